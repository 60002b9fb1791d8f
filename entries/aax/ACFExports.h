#pragma once

// The exported entry points of the AAX deliverable, the only symbols it
// exports. A host calls them in this order: ACFStartup (optionally with its
// services), ACFRegisterPlugin, then ACFRegisterComponent and ACFGetClassFactory
// to find and create the effect's parts, ACFCanUnloadNow before unloading, and
// ACFShutdown last. Every call returns an AAX result code (0 is success).

#include "framework/aax/AAXCollection.h"
#include "framework/aax/AAXHostServices.h"
#include "framework/aax/AAXProcedure.h"
#include "framework/aax/AAXResult.h"

#include <cstdint>

extern "C" {

// Keeps a copy of the host's services for the following calls; null means the
// host offers none. What the record's context points at must stay valid until
// ACFShutdown.
AAXResult ACFStartup(const AAXHostServices* services);

// Forgets the host's services and the registered description. Instances and
// GUI objects still alive keep working.
AAXResult ACFShutdown(void);

// The version of the AAX interface this library was built for.
AAXResult ACFGetSDKVersion(uint64_t* version);

// AAX_SUCCESS when no effect instance or GUI object of this library is alive,
// else AAX_RESULT_FALSE.
AAXResult ACFCanUnloadNow(void);

// Builds a new description collection (with the services of ACFStartup),
// describes the effect into it and hands it to the host through *collection.
// Returns the description's result. The collection stays valid until the next
// ACFRegisterPlugin or ACFShutdown; a registration that fails is still handed
// out, so the host can see what was registered.
AAXResult ACFRegisterPlugin(const AAXCollection** collection);

// The index-th creatable component of the registered effects: the effect's
// identifier and the procedure number of its factory callback.
// AAX_ERROR_NO_MORE_ITEMS past the last one, AAX_ERROR_NOT_REGISTERED before
// ACFRegisterPlugin.
AAXResult ACFRegisterComponent(int32_t index, const char** effectIdentifier,
                               int32_t* procedureNumber);

// The factory callback that the registered effect with this identifier added
// under the procedure number. AAX_ERROR_INVALID_ARGUMENT when there is none.
AAXResult ACFGetClassFactory(const char* effectIdentifier, int32_t procedureNumber,
                             AAXProcEntry* factory);

} // extern "C"

// The entries' types, for hosts that look them up by name.
using ACFStartupFunc = AAXResult (*)(const AAXHostServices*);
using ACFShutdownFunc = AAXResult (*)();
using ACFGetSDKVersionFunc = AAXResult (*)(uint64_t*);
using ACFCanUnloadNowFunc = AAXResult (*)();
using ACFRegisterPluginFunc = AAXResult (*)(const AAXCollection**);
using ACFRegisterComponentFunc = AAXResult (*)(int32_t, const char**, int32_t*);
using ACFGetClassFactoryFunc = AAXResult (*)(const char*, int32_t, AAXProcEntry*);
