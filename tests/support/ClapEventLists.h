#pragma once

// Host-side CLAP event lists for tests: parameter values as a host sends them
// and an input list over them.

#include "framework/clap/ClapAbi.h"

#include <cstdint>
#include <vector>

// A host's value event for every note, key, channel and port, at a sample.
inline clap::EventParamValue ValueEvent(clap::Id id, double value, uint32_t time) {
  clap::EventParamValue e{};
  e.header = {sizeof e, time, clap::kCoreEventSpace, clap::kEventParamValue, 0};
  e.paramId = id;
  e.noteId = -1;
  e.portIndex = -1;
  e.channel = -1;
  e.key = -1;
  e.value = value;
  return e;
}

// The events as the input list of a process or flush call.
struct InList {
  std::vector<clap::EventParamValue> events;
  clap::InputEvents list{this,
                         [](const clap::InputEvents* l) {
                           return static_cast<uint32_t>(
                               static_cast<const InList*>(l->ctx)->events.size());
                         },
                         [](const clap::InputEvents* l, uint32_t i) -> const clap::EventHeader* {
                           return &static_cast<const InList*>(l->ctx)->events[i].header;
                         }};
};
