#pragma once

#include "framework/vst3/Vst3Factory.h"

// The plug-in's class as the VST 3 factory describes it to hosts.

// The 16-byte class identifier: two fixed words, then the maker identifier
// "MTWQ" and the unique identifier "MT74", first character first.
extern const vst3::TUID kPluginClassId;

// The factory information: vendor, web address, contact address and flags.
// Filled once per process.
const vst3::PFactoryInfo& FactoryInfo();

// Fills the extended class record for the class identifier and returns it.
// Filled once per process; later calls return the same record.
const vst3::PClassInfo2& FillClassInfo(const vst3::TUID classId);
