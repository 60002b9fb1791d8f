// Prints the parameter table of a fresh plug-in instance: index, name, group,
// range, step, default (plain, normalised and as shown) and the display texts.

#include "core/VANTOnogpu.h"

#include <cstdio>
#include <memory>
#include <string>

int main() {
  std::unique_ptr<VANTOnogpu> plugin(CreatePluginInstance(InstanceInfo{}));
  std::printf("%-3s %-24s %-11s %9s %9s %6s %9s %7s  %-10s %s\n", "idx", "name", "group", "min",
              "max", "step", "default", "norm", "shown", "texts");
  for (int i = 0; i < plugin->NParams(); ++i) {
    const IParam* p = plugin->GetParam(i);
    std::string shown;
    p->FormatParamDisplay(p->Value(), false, shown, true);
    if (p->GetUnitLabel()[0]) shown += std::string(" ") + p->GetUnitLabel();
    std::string texts;
    for (int t = 0; t < p->CountValueTexts(); ++t)
      texts += (t ? ", " : "") + std::string(p->GetValueTextAt(t));
    std::printf("%-3d %-24s %-11s %9g %9g %6g %9g %7.4f  %-10s %s%s\n", i, p->GetParamName(),
                p->GetParamGroupName(), p->MinValue(), p->MaxValue(), p->Step(), p->DefaultValue(),
                p->NormalizeValue(p->DefaultValue()), shown.c_str(), texts.c_str(),
                p->HasFlag(IParam::NotAutomatable) ? "  (not automatable)" : "");
  }
  return 0;
}
