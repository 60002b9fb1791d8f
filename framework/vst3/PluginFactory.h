#pragma once

#include "framework/vst3/Vst3Factory.h"

#include <atomic>
#include <vector>

// The module's plug-in factory: it describes the module's classes to the host
// and creates their instances. It starts with one reference; its last release
// destroys it, and the process's factory pointer is cleared when it points at
// the factory being destroyed.
class PluginFactory final : public vst3::IPluginFactory3 {
public:
  // Creates one instance and returns it with one reference, or null.
  using CreateFunc = vst3::FUnknown* (*)(void* context);

  explicit PluginFactory(const vst3::PFactoryInfo& info);

  // Registers a class: the factory keeps a copy of the record and of its texts in UTF-16.
  bool RegisterClass(const vst3::PClassInfo2& info, CreateFunc create, void* context);

  // The process's factory (null until a factory is stored, and after its last release).
  static PluginFactory* Current() { return current; }
  static void SetCurrent(PluginFactory* factory) { current = factory; }
  // The context the host handed through setHostContext (held until the factory goes), or null.
  vst3::FUnknown* HostContext() const { return hostContext; }

  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  uint32_t addRef() override;
  uint32_t release() override;

  vst3::tresult getFactoryInfo(vst3::PFactoryInfo* info) override;
  int32_t countClasses() override;
  vst3::tresult getClassInfo(int32_t index, vst3::PClassInfo* info) override;
  vst3::tresult createInstance(vst3::FIDString cid, vst3::FIDString iid, void** obj) override;
  vst3::tresult getClassInfo2(int32_t index, vst3::PClassInfo2* info) override;
  vst3::tresult getClassInfoUnicode(int32_t index, vst3::PClassInfoW* info) override;
  vst3::tresult setHostContext(vst3::FUnknown* context) override;

private:
  struct ClassEntry {
    vst3::PClassInfo2 info;
    vst3::PClassInfoW wideInfo;
    CreateFunc create;
    void* context;
  };
  // The class list grows this many entries at a time.
  static constexpr size_t kClassGrowth = 10;

  ~PluginFactory();
  const ClassEntry* Entry(int32_t index) const;

  static PluginFactory* current;
  std::atomic<uint32_t> refCount{1};
  vst3::PFactoryInfo factoryInfo;
  std::vector<ClassEntry> classes;
  vst3::FUnknown* hostContext = nullptr;
};
