#pragma once

// The XML parameter text of the state and the presets; the operations take the
// plug-in object and keep no state here.
class IXMLParameters {};
class IExtSerializer {};
