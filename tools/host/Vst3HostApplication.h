#pragma once

#include "framework/vst3/Vst3Host.h"

#include <atomic>
#include <string>

// The host context handed to the plug-in's initialise call and to the factory:
// it tells the plug-in the host's name. It creates no objects for the plug-in.
// The host owns it; references the plug-in takes are counted but never free it.
class Vst3HostApplication final : public vst3::IHostApplication {
public:
  explicit Vst3HostApplication(std::string name) : hostName(std::move(name)) {}

  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  uint32_t addRef() override { return ++refCount; }
  uint32_t release() override { return --refCount; }

  vst3::tresult getName(vst3::String128 name) override;
  vst3::tresult createInstance(vst3::TUID cid, vst3::TUID iid, void** obj) override;

private:
  std::string hostName;
  std::atomic<uint32_t> refCount{1};
};
