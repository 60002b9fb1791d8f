// The LV2 layer's editor side in this process, in a window of the virtual X
// server: what it writes to the host (control ports, editor-setting messages),
// its touch gestures and size requests, and what it takes from the host's
// port events and the plug-in's messages.

#include "Lv2TestHost.h"
#include "framework/graphics/IGraphics.h"
#include "framework/x11/X11TopLevelWindow.h"
#include "support/XvfbDisplay.h"

#include <lv2/ui/ui.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The host's side of a UI instance: every write, touch and resize it asked for.
struct UIHost {
  struct Write {
    uint32_t port;
    uint32_t protocol;
    std::vector<uint8_t> bytes;
    float Value() const {
      float v = 0.0f;
      std::memcpy(&v, bytes.data(), sizeof v);
      return v;
    }
  };
  std::vector<Write> writes;
  std::vector<std::pair<uint32_t, bool>> touches;
  std::vector<std::pair<int, int>> resizes;

  static void WriteProc(LV2UI_Controller controller, uint32_t port, uint32_t size,
                        uint32_t protocol, const void* buffer) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    static_cast<UIHost*>(controller)
        ->writes.push_back({port, protocol, std::vector<uint8_t>(bytes, bytes + size)});
  }
  static void TouchProc(LV2UI_Feature_Handle handle, uint32_t port, bool grabbed) {
    static_cast<UIHost*>(handle)->touches.emplace_back(port, grabbed);
  }
  static int ResizeProc(LV2UI_Feature_Handle handle, int width, int height) {
    static_cast<UIHost*>(handle)->resizes.emplace_back(width, height);
    return 0;
  }
};

class IPlugLV2UI : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(XvfbDisplay::Get().Running()) << "no virtual X server";
    parent = std::make_unique<X11TopLevelWindow>("LV2 host", 548, 520);
    plugin.reset(CreatePluginInstance(InstanceInfo{}));
  }
  void TearDown() override {
    if (opened) IPlugLV2::UICleanupProc(static_cast<IPlugLV2*>(plugin.release()));
  }
  bool Open(bool withParent = true) {
    const LV2_Feature parentFeature{LV2_UI__parent,
                                    reinterpret_cast<void*>(uintptr_t{parent->WindowId()})};
    const LV2_Feature resizeFeature{LV2_UI__resize, &resize};
    const LV2_Feature touchFeature{LV2_UI__touch, &touch};
    const LV2_Feature* features[] = {withParent ? &parentFeature : &resizeFeature, &resizeFeature,
                                     &touchFeature, &urids.feature, nullptr};
    opened = plugin->InstantiateUI(kTestPluginUri, &UIHost::WriteProc, &host, &widget, features);
    return opened;
  }
  void Idle(int times = 3) {
    const auto* idle = static_cast<const LV2UI_Idle_Interface*>(
        IPlugLV2::UIExtensionDataProc(LV2_UI__idleInterface));
    for (int i = 0; i < times; ++i) idle->idle(static_cast<IPlugLV2*>(plugin.get()));
  }
  uint32_t PortOf(const char* symbol) {
    for (const Lv2Port& port : plugin->PortLayout().ports)
      if (port.symbol == symbol) return port.index;
    return UINT32_MAX;
  }
  void PortEvent(const char* symbol, float value) {
    IPlugLV2::UIPortEventProc(static_cast<IPlugLV2*>(plugin.get()), PortOf(symbol), sizeof value, 0,
                              &value);
  }

  std::unique_ptr<X11TopLevelWindow> parent;
  std::unique_ptr<VANTOnogpu> plugin;
  UridMap urids;
  UIHost host;
  LV2UI_Resize resize{&host, &UIHost::ResizeProc};
  LV2UI_Touch touch{&host, &UIHost::TouchProc};
  LV2UI_Widget widget = nullptr;
  bool opened = false;
};

TEST_F(IPlugLV2UI, OpensInTheHostsWindowOnlyWithOne) {
  EXPECT_FALSE(Open(false));
  plugin.reset(CreatePluginInstance(InstanceInfo{}));
  ASSERT_TRUE(Open());
  EXPECT_NE(reinterpret_cast<uintptr_t>(widget), 0u);
  EXPECT_TRUE(plugin->EditorIsOpen());
  // It asks for its size and for the plug-in's editor settings.
  ASSERT_FALSE(host.resizes.empty());
  EXPECT_EQ(host.resizes.front(), std::make_pair(548, 520));
  ASSERT_EQ(host.writes.size(), 1u);
  EXPECT_EQ(host.writes[0].port, PortOf("messages_in"));
  EXPECT_EQ(host.writes[0].protocol, urids.Id(LV2_ATOM__eventTransfer));
  const auto* get = reinterpret_cast<const LV2_Atom_Object*>(host.writes[0].bytes.data());
  EXPECT_EQ(get->body.otype, urids.Id(LV2_PATCH__Get));
}

TEST_F(IPlugLV2UI, HostPortEventsReachTheEditorAndItsEditsGoToThePorts) {
  ASSERT_TRUE(Open());
  host.writes.clear();
  PortEvent("lf_mute", 1.0f);
  Idle();
  EXPECT_EQ(plugin->GetParam(kParamMuteFirst)->Value(), 1.0);
  // The host's echo of a value the parameter has is not a change.
  PortEvent("lf_mute", 1.0f);
  EXPECT_TRUE(host.writes.empty());

  // A drag on the second crossover knob: touch, values, release.
  IGraphics& ui = *plugin->GetUI();
  ui.OnMouseDown(227, 58, {.L = true});
  ui.OnMouseDrag(227, 50, 0, -8, {.L = true});
  ui.OnMouseDrag(227, 42, 0, -8, {.L = true});
  ui.OnMouseUp(227, 42, {.L = true});
  const uint32_t xover2 = PortOf("xover2_freq");
  ASSERT_EQ(host.touches.size(), 2u);
  EXPECT_EQ(host.touches[0], std::make_pair(xover2, true));
  EXPECT_EQ(host.touches[1], std::make_pair(xover2, false));
  ASSERT_GE(host.writes.size(), 2u);
  for (const UIHost::Write& w : host.writes) {
    EXPECT_EQ(w.port, xover2);
    EXPECT_EQ(w.protocol, 0u);
  }
  EXPECT_GT(host.writes.back().Value(), 700.0f);
  EXPECT_FLOAT_EQ(host.writes.back().Value(),
                  static_cast<float>(plugin->GetParam(kParamXOver2)->Value()));
}

// A host value the plug-in corrects (a crossover below its neighbour) goes
// back to the port alone: ui:touch marks a person's adjustment only.
TEST_F(IPlugLV2UI, ACorrectedHostValueIsWrittenWithoutTouch) {
  ASSERT_TRUE(Open());
  host.writes.clear();
  PortEvent("xover2_freq", 150.0f); // "XOver1 Freq." is at 200 Hz
  ASSERT_EQ(host.writes.size(), 1u);
  EXPECT_EQ(host.writes[0].port, PortOf("xover2_freq"));
  EXPECT_FLOAT_EQ(host.writes[0].Value(), 201.0f);
  EXPECT_TRUE(host.touches.empty());
}

TEST_F(IPlugLV2UI, EditorSettingsComeAsMessagesAndGoBackAsMessages) {
  ASSERT_TRUE(Open());
  host.resizes.clear();
  host.writes.clear();
  // The plug-in tells its "GUI Scale": the editor takes it and asks the host
  // for the new size.
  alignas(8) uint8_t buffer[256];
  LV2_Atom_Forge forge;
  lv2_atom_forge_init(&forge, &urids.map);
  lv2_atom_forge_set_buffer(&forge, buffer, sizeof buffer);
  LV2_Atom_Forge_Frame frame;
  lv2_atom_forge_object(&forge, &frame, 0, urids.Id(LV2_PATCH__Set));
  lv2_atom_forge_key(&forge, urids.Id(LV2_PATCH__property));
  lv2_atom_forge_urid(&forge, urids.Id(std::string(kTestPluginUri) + "#gui_scale"));
  lv2_atom_forge_key(&forge, urids.Id(LV2_PATCH__value));
  lv2_atom_forge_double(&forge, 1.5);
  lv2_atom_forge_pop(&forge, &frame);
  const auto* atom = reinterpret_cast<const LV2_Atom*>(buffer);
  IPlugLV2::UIPortEventProc(static_cast<IPlugLV2*>(plugin.get()), PortOf("messages_out"),
                            static_cast<uint32_t>(sizeof(LV2_Atom) + atom->size),
                            urids.Id(LV2_ATOM__eventTransfer), buffer);
  Idle();
  EXPECT_EQ(plugin->GetParam(kParamGuiScale)->Value(), 1.5);
  ASSERT_FALSE(host.resizes.empty());
  EXPECT_EQ(host.resizes.back(), std::make_pair(822, 780));
  // Settings are no ports: nothing was written to a control port.
  for (const UIHost::Write& w : host.writes) EXPECT_EQ(w.port, PortOf("messages_in"));

  // The editor's own change of a setting goes to the plug-in as a message.
  host.writes.clear();
  plugin->SetParameterFromEditor(kParamTooltips, 0.0, true);
  ASSERT_EQ(host.writes.size(), 1u);
  const auto* set = reinterpret_cast<const LV2_Atom_Object*>(host.writes[0].bytes.data());
  EXPECT_EQ(set->body.otype, urids.Id(LV2_PATCH__Set));
  const LV2_Atom* property = nullptr;
  const LV2_Atom* value = nullptr;
  lv2_atom_object_get(set, urids.Id(LV2_PATCH__property), &property, urids.Id(LV2_PATCH__value),
                      &value, 0);
  ASSERT_NE(property, nullptr);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(reinterpret_cast<const LV2_Atom_URID*>(property)->body,
            urids.Id(std::string(kTestPluginUri) + "#toggle_tooltips"));
  EXPECT_EQ(reinterpret_cast<const LV2_Atom_Double*>(value)->body, 0.0);
}

} // namespace
