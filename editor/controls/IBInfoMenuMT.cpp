/*
 * Builds and runs the plug-in popup menu. Each click rebuilds the menu and records, for every
 * optional entry, the index it got, or kNoItem. The selection handler matches the chosen index
 * against these records and the chosen menu against stored submenu pointers, so a build must come
 * before any selection. Choices reach the plug-in as action codes through OnParamChange, as
 * parameter changes sent as a control sends them, or as addresses for the URL opener.
 */
#include "editor/controls/IBInfoMenuMT.h"

#include "core/IParam.h"
#include "framework/IPluginBase.h"
#include "framework/PlatformFiles.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/UrlOpener.h"

using Item = IPopupMenu::Item;

namespace {

// The longest address handed to the URL opener. A longer one would name
// another file or folder if it were cut, so it is not opened.
constexpr size_t kMaxAddressLength = 4096;

} // namespace

IBInfoMenuMT::IBInfoMenuMT(IPluginBase* delegate, int x, int y, const IBitmap& bitmap,
                           int aboutAction, int updateCheckAction, const std::string& dataFolder,
                           const std::string& changelogUrl, int tooltipsParam, int autoUpdateParam,
                           int scaleMenuParam, int resetSizeAction, int resetScaleAction,
                           int minScaleAction, const std::vector<int>& paramMenus,
                           const std::vector<int>& actionCodes,
                           const std::vector<std::string>& actionNames,
                           const std::vector<IParam*>& extraParamList, int extraActionBase)
    : IControl(FrameBounds(static_cast<float>(x), static_cast<float>(y), bitmap)),
      IBitmapBase(bitmap), delegate(delegate), aboutAction(aboutAction),
      updateCheckAction(updateCheckAction), dataFolder(dataFolder), changelogUrl(changelogUrl),
      tooltipsParam(tooltipsParam), autoUpdateParam(autoUpdateParam),
      scaleMenuParam(scaleMenuParam), resetSizeAction(resetSizeAction),
      resetScaleAction(resetScaleAction), minScaleAction(minScaleAction), paramMenus(paramMenus),
      actionCodes(actionCodes), actionNames(actionNames), extraParamList(extraParamList),
      extraActionBase(extraActionBase) {}

void IBInfoMenuMT::OnMouseDown(float, float, const MouseModifiers&) {
  SetDirty(false);
  BuildPluginMenu();
}

void IBInfoMenuMT::OnMouseUp(float, float, const MouseModifiers&) {
  SetDirty(false);
}

void IBInfoMenuMT::OnMouseOver(float, float, const MouseModifiers&) {
  hovered = true;
  SetDirty(false);
}

void IBInfoMenuMT::OnMouseOut() {
  hovered = false;
  SetDirty(false);
}

void IBInfoMenuMT::OnPopupMenuSelection(IPopupMenu* chosenMenu, int valIdx) {
  OnPluginMenuSelection(chosenMenu, valIdx);
}

void IBInfoMenuMT::Draw(IGraphics& g) {
  DrawBitmapFrame(g, *this, hovered ? 2 : 1);
}

// The index returned is the item count after adding, less one: the index the selection handler
// later receives for this item.
int IBInfoMenuMT::AddItem(const char* text, int flags) {
  menu.AddItem(text, flags);
  return menu.NItems() - 1;
}

// Value texts are indexed 0 to N - 1, so the index chosen in this submenu is itself the plain
// value to set.
IPopupMenu* IBInfoMenuMT::AddParamSubmenu(const IParam& param, bool checkCurrent) {
  auto* submenu = new IPopupMenu();
  const int n = param.CountValueTexts();
  for (int v = 0; v < n; ++v) submenu->AddItem(param.GetValueText(v));
  if (checkCurrent) {
    const int current = static_cast<int>(param.Value());
    // A current value outside the texts, such as 5 with three texts, leaves every item unchecked.
    if (current >= 0 && current < n) submenu->CheckItem(current, true);
  }
  menu.AddItem(param.GetParamName(), submenu);
  return submenu;
}

// A missing parameter reads as off.
bool IBInfoMenuMT::ParamIsOne(int paramIdx) const {
  const IParam* param = delegate->GetParam(paramIdx);
  return param != nullptr && static_cast<int>(param->Value()) == 1;
}

void IBInfoMenuMT::BuildPluginMenu() {
  // Every record is reset first, so an item left out of this build cannot match an index left over
  // from the last one.
  paramSubmenus.clear();
  paramSubmenuParams.clear();
  extraSubmenus.clear();
  extraSubmenuActions.clear();
  actionItems.clear();
  aboutItem = updateCheckItem = manualItem = changelogItem = dataFolderItem = kNoItem;
  tooltipsItem = autoUpdateItem = resetSizeItem = resetScaleItem = minScaleItem = kNoItem;
  scaleSubmenu = nullptr;
  menu.Clear();

  // The title is not recorded, so choosing it matches nothing and does nothing.
  AddItem(">> Plugin menu <<");
  menu.AddSeparator();
  aboutItem = AddItem("About ...");
  menu.AddSeparator();
  manualItem = AddItem("Open manual ...");
  changelogItem = AddItem("Changelog ...");
  if (updateCheckAction != -1) updateCheckItem = AddItem("Check for update ...");
  if (autoUpdateParam != -1)
    autoUpdateItem = AddItem("Check for updates automatically",
                             ParamIsOne(autoUpdateParam) ? Item::kChecked : Item::kNoFlags);
  menu.AddSeparator();
  dataFolderItem = AddItem("Open data folder ...");
  if (tooltipsParam != -1) {
    menu.AddSeparator();
    tooltipsItem = AddItem("Tooltips", ParamIsOne(tooltipsParam) ? Item::kChecked : Item::kNoFlags);
  }
  if (scaleMenuParam != -1) {
    menu.AddSeparator();
    // scaleMenuParam must name an existing parameter here, as must every entry of paramMenus
    // below.
    scaleSubmenu = AddParamSubmenu(*delegate->GetParam(scaleMenuParam), true);
  }
  if (resetSizeAction != -1) {
    menu.AddSeparator();
    resetSizeItem = AddItem("Reset GUI size");
  }
  if (resetScaleAction != -1) {
    menu.AddSeparator();
    resetScaleItem = AddItem("Reset GUI scale");
  }
  if (minScaleAction != -1) minScaleItem = AddItem("Set min GUI scale");
  if (!paramMenus.empty()) {
    menu.AddSeparator();
    for (int p : paramMenus) {
      paramSubmenus.push_back(AddParamSubmenu(*delegate->GetParam(p), true));
      paramSubmenuParams.push_back(p);
    }
  }
  if (!extraParamList.empty()) {
    menu.AddSeparator();
    for (size_t i = 0; i < extraParamList.size(); ++i) {
      extraSubmenus.push_back(AddParamSubmenu(*extraParamList[i], false));
      // Action codes follow extraActionBase in list order: a base of 100 with two extra parameters
      // gives 100 and 101.
      extraSubmenuActions.push_back(extraActionBase + static_cast<int>(i));
    }
  }
  if (!actionCodes.empty()) {
    menu.AddSeparator();
    for (size_t i = 0; i < actionCodes.size(); ++i)
      actionItems.push_back(AddItem(i < actionNames.size() ? actionNames[i].c_str() : ""));
  }

  // Without an attached graphics the menu is built but not shown.
  if (IGraphics* ui = GetUI()) ui->CreatePopupMenu(*this, menu, GetRECT(), 0);
}

void IBInfoMenuMT::SendAction(int code) {
  // Action codes travel through OnParamChange in the place of a parameter index, with kUI as the
  // source.
  delegate->OnParamChange(code, kUI, -1);
}

void IBInfoMenuMT::OpenAddress(const std::string& address) {
  IGraphics* ui = GetUI();
  // Empty addresses and ones longer than kMaxAddressLength are dropped, not shortened.
  if (ui == nullptr || address.empty() || address.size() > kMaxAddressLength) return;
  ui->OpenURL(address);
}

void IBInfoMenuMT::OnPluginMenuSelection(IPopupMenu* chosenMenu, int) {
  SetDirty(false);
  if (chosenMenu == nullptr) return;
  const int k = chosenMenu->GetChosenItemIdx();
  if (k < 0) return;

  // kNoItem is -1 and k is at least 0 here, so an item left out of the build never matches.
  if (chosenMenu == &menu) {
    if (k == aboutItem) {
      // A negative action code leaves the item with nothing to do.
      if (aboutAction >= 0) SendAction(aboutAction);
    } else if (k == updateCheckItem) {
      if (updateCheckAction >= 0) SendAction(updateCheckAction);
    } else if (k == manualItem) {
      // The manual is the file named after the plug-in in the data folder.
      if (!dataFolder.empty())
        OpenAddress(
            FileUrl(dataFolder + kPathSeparator + delegate->GetPluginName() + " manual.pdf"));
    } else if (k == changelogItem) {
      OpenAddress(changelogUrl);
    } else if (k == dataFolderItem) {
      if (!dataFolder.empty()) OpenAddress(FileUrl(dataFolder));
    } else if (k == tooltipsItem) {
      // The toggle reads the current value, so any value other than 1, such as 2, becomes 1 and 1
      // becomes 0.
      SetParamFromMenu(tooltipsParam, ParamIsOne(tooltipsParam) ? 0.0 : 1.0);
    } else if (k == autoUpdateItem) {
      SetParamFromMenu(autoUpdateParam, ParamIsOne(autoUpdateParam) ? 0.0 : 1.0);
    } else if (k == resetSizeItem) {
      SendAction(resetSizeAction);
    } else if (k == resetScaleItem) {
      SendAction(resetScaleAction);
    } else if (k == minScaleItem) {
      SendAction(minScaleAction);
    } else {
      // Indices from AddItem are distinct, so at most one code is sent.
      for (size_t i = 0; i < actionItems.size(); ++i)
        if (actionItems[i] == k) SendAction(actionCodes[i]);
    }
    return;
  }
  if (scaleSubmenu != nullptr && chosenMenu == scaleSubmenu) {
    // Choosing the third text sets 2; choosing the checked one sends nothing.
    SetParamFromMenu(scaleMenuParam, k);
    return;
  }
  for (size_t i = 0; i < paramSubmenus.size(); ++i) {
    if (chosenMenu != paramSubmenus[i]) continue;
    // A negative parameter index makes the choice do nothing.
    if (paramSubmenuParams[i] >= 0) SetParamFromMenu(paramSubmenuParams[i], k);
    return;
  }
  for (size_t i = 0; i < extraSubmenus.size(); ++i) {
    if (chosenMenu != extraSubmenus[i]) continue;
    const int action = extraSubmenuActions[i];
    if (action < 0) return;
    // The extra parameter is the editor's own: it takes the choice without a
    // push or a host message, and the action always follows, also for the
    // value it already had.
    const size_t position = static_cast<size_t>(action - extraActionBase);
    // The position is recovered from the action: a base of 100 and action 101 give position 1.
    if (position < extraParamList.size()) extraParamList[position]->SetPlainValue(k);
    SendAction(action);
    return;
  }
}

// A current value of 2.7 counts as 2, so choosing 2 sends nothing.
void IBInfoMenuMT::SetParamFromMenu(int paramIdx, int value) {
  const IParam* param = delegate->GetParam(paramIdx);
  if (param == nullptr || static_cast<int>(param->Value()) == value) return;
  SetParamFromMenu(paramIdx, static_cast<double>(value));
}

void IBInfoMenuMT::SetParamFromMenu(int paramIdx, double value) {
  IParam* param = delegate->GetParam(paramIdx);
  // The comparison is exact, so a fractional current value still counts as different from a whole
  // choice.
  if (param == nullptr || param->Value() == value) return;
  // The value is stored first, then pushed into the controls, then sent to the host normalised to
  // the 0 to 1 range.
  param->SetPlainValue(value);
  delegate->SendParameterValueFromDelegate(paramIdx, value, false);
  delegate->SendParameterValueFromUI(paramIdx, param->NormalizeValue(value));
}
