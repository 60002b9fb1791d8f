#pragma once

// What the host handed the entry: the VST 2.4 build keeps the host's callback;
// the other builds pass an empty record.
struct InstanceInfo {
  void* hostCallback = nullptr;
};
