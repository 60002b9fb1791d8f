/*
 * Declares, in namespace clap, the records that plug-in and host exchange. The entry record hands
 * out the factory, the factory creates Plugin records, and each side fetches the other's extension
 * tables by the text ids declared here. A process call receives a Process record carrying audio
 * buffers and event lists, and state passes through stream records. Plug-in and host tables take
 * their Plugin or Host record as the first argument, so per-instance data travels in pluginData
 * and hostData.
 */
#pragma once

// The CLAP binary interface as a Linux x86_64 host sees it, declared for our
// own use: plain C structs of data and function pointers (System V calls),
// natural alignment, every string UTF-8 and zero-terminated. Only what this
// plug-in and the command-line host use is declared; field order, sizes and
// the numeric and text constants are what binds, and the static_asserts at
// the end check the layouts.

#include <cstddef>
#include <cstdint>

namespace clap {

using Id = uint32_t;
// The largest uint32_t value, reserved as the Id that names nothing.
inline constexpr Id kInvalidId = 0xFFFFFFFFu;
// Byte capacities of the fixed char arrays in ParamInfo and AudioPortInfo, terminating zero
// included; they set the sizes that the layout checks test.
inline constexpr size_t kNameSize = 256;
inline constexpr size_t kPathSize = 1024;

struct Version {
  uint32_t major;
  uint32_t minor;
  uint32_t revision;
};
// The interface version this declaration follows; any 1.x host takes it.
inline constexpr Version kVersion{1, 2, 10};
// Only the major number is tested: {0, 9, 0} fails, while {1, 0, 0} and {2, 0, 0} both pass.
inline constexpr bool VersionIsCompatible(const Version& v) {
  return v.major >= 1;
}

struct Host;
struct Plugin;

// --- Entry and factory ---

struct PluginEntry {
  Version clapVersion;
  bool (*init)(const char* pluginPath);
  void (*deinit)();
  // Returns an untyped pointer for a factory id such as kPluginFactoryId, which the caller casts
  // to the matching table, PluginFactory for that id.
  const void* (*getFactory)(const char* factoryId);
};

inline constexpr const char* kPluginFactoryId = "clap.plugin-factory";

struct PluginDescriptor {
  Version clapVersion;
  const char* id;
  const char* name;
  const char* vendor;
  const char* url;
  const char* manualUrl;
  const char* supportUrl;
  const char* version;
  const char* description;
  const char* const* features; // ends with a null entry
};

struct PluginFactory {
  uint32_t (*getPluginCount)(const PluginFactory* factory);
  const PluginDescriptor* (*getPluginDescriptor)(const PluginFactory* factory, uint32_t index);
  const Plugin* (*createPlugin)(const PluginFactory* factory, const Host* host,
                                const char* pluginId);
};

// --- Plug-in and host ---

struct Process;

struct Plugin {
  const PluginDescriptor* desc;
  // The plug-in's own pointer; every Plugin callback receives the record and reaches its instance
  // through it.
  void* pluginData;
  bool (*init)(const Plugin* plugin);
  void (*destroy)(const Plugin* plugin);
  bool (*activate)(const Plugin* plugin, double sampleRate, uint32_t minFrames, uint32_t maxFrames);
  void (*deactivate)(const Plugin* plugin);
  bool (*startProcessing)(const Plugin* plugin);
  void (*stopProcessing)(const Plugin* plugin);
  void (*reset)(const Plugin* plugin);
  // Returns a ProcessStatus value as a plain int32_t, so the record stays C.
  int32_t (*process)(const Plugin* plugin, const Process* process);
  const void* (*getExtension)(const Plugin* plugin, const char* id);
  void (*onMainThread)(const Plugin* plugin);
};

struct Host {
  Version clapVersion;
  void* hostData;
  const char* name;
  const char* vendor;
  const char* url;
  const char* version;
  // Returns an untyped table for an extension id such as kExtLog, which the caller casts to the
  // matching struct, for example HostLog.
  const void* (*getExtension)(const Host* host, const char* extensionId);
  void (*requestRestart)(const Host* host);
  void (*requestProcess)(const Host* host);
  void (*requestCallback)(const Host* host);
};

// --- Processing ---

enum ProcessStatus : int32_t {
  // The error status is 0, so a zero result reads as an error.
  kProcessError = 0,
  kProcessContinue = 1,
  kProcessContinueIfNotQuiet = 2,
  kProcessTail = 3,
  kProcessSleep = 4,
};

struct AudioBuffer {
  // One array of channelCount channel pointers for each sample format.
  float** data32;
  double** data64;
  uint32_t channelCount;
  uint32_t latency;
  uint64_t constantMask;
};

struct EventHeader {
  // The byte size of the whole event, header included. A reader can check it before treating the
  // event as an EventParamValue (56) or an EventParamGesture (20).
  uint32_t size;
  uint32_t time;
  uint16_t spaceId;
  uint16_t type;
  uint32_t flags;
};

// The number of the core event space; the EventType values below belong to it.
inline constexpr uint16_t kCoreEventSpace = 0;
enum EventType : uint16_t {
  kEventParamValue = 5,
  kEventParamMod = 6,
  kEventParamGestureBegin = 7,
  kEventParamGestureEnd = 8,
  kEventTransport = 9,
};
enum EventFlag : uint32_t {
  kEventIsLive = 1u << 0,
  kEventDontRecord = 1u << 1,
};

// Serves both value and modulation events, which header.type tells apart.
struct EventParamValue {
  EventHeader header;
  Id paramId;
  void* cookie;
  int32_t noteId;
  int16_t portIndex;
  int16_t channel;
  int16_t key;
  double value; // plain; the amount for a modulation event
};

struct EventParamGesture {
  EventHeader header;
  Id paramId;
};

struct EventTransport; // not read: this plug-in does not follow the transport

// ctx is the list owner's data; size and get read the list without the plug-in knowing how it is
// stored.
struct InputEvents {
  void* ctx;
  uint32_t (*size)(const InputEvents* list);
  const EventHeader* (*get)(const InputEvents* list, uint32_t index);
};

struct OutputEvents {
  void* ctx;
  bool (*tryPush)(const OutputEvents* list, const EventHeader* event);
};

struct Process {
  int64_t steadyTime;
  uint32_t framesCount;
  // EventTransport stays incomplete, but a pointer to it is still 8 bytes, so Process keeps its
  // 64-byte layout.
  const EventTransport* transport;
  const AudioBuffer* audioInputs;
  AudioBuffer* audioOutputs;
  uint32_t audioInputsCount;
  uint32_t audioOutputsCount;
  const InputEvents* inEvents;
  const OutputEvents* outEvents;
};

// --- Streams ---

struct IStream {
  void* ctx;
  int64_t (*read)(const IStream* stream, void* buffer, uint64_t size);
};

struct OStream {
  void* ctx;
  int64_t (*write)(const OStream* stream, const void* buffer, uint64_t size);
};

// --- Extension identifiers ---

inline constexpr const char* kExtParams = "clap.params";
// Extension ids are compared as texts, so each must be spelled exactly as declared here.
inline constexpr const char* kExtState = "clap.state";
inline constexpr const char* kExtAudioPorts = "clap.audio-ports";
inline constexpr const char* kExtLatency = "clap.latency";
inline constexpr const char* kExtRender = "clap.render";
inline constexpr const char* kExtGui = "clap.gui";
inline constexpr const char* kExtTimerSupport = "clap.timer-support";
inline constexpr const char* kExtPosixFdSupport = "clap.posix-fd-support";
inline constexpr const char* kExtThreadCheck = "clap.thread-check";
inline constexpr const char* kExtLog = "clap.log";

// --- Parameters ---

enum ParamFlag : uint32_t {
  // Single bits that combine by OR into ParamInfo::flags; the bit positions are fixed by the
  // interface, including the gaps between them.
  kParamIsStepped = 1u << 0,
  kParamIsPeriodic = 1u << 1,
  kParamIsHidden = 1u << 2,
  kParamIsReadonly = 1u << 3,
  kParamIsBypass = 1u << 4,
  kParamIsAutomatable = 1u << 5,
  kParamIsModulatable = 1u << 10,
  kParamRequiresProcess = 1u << 15,
  kParamIsEnum = 1u << 16,
};

struct ParamInfo {
  Id id;
  uint32_t flags;
  void* cookie;
  // The texts are copied into arrays inside the record rather than pointed to. Writers must fit
  // within 256 and 1024 bytes, terminating zero included.
  char name[kNameSize];
  char module[kPathSize];
  double minValue;
  double maxValue;
  double defaultValue;
};

struct PluginParams {
  uint32_t (*count)(const Plugin* plugin);
  // getInfo works by index into a caller-owned ParamInfo, while getValue and the text conversions
  // work by Id, so the plug-in maps Ids to indexes itself.
  bool (*getInfo)(const Plugin* plugin, uint32_t paramIndex, ParamInfo* info);
  bool (*getValue)(const Plugin* plugin, Id paramId, double* value);
  bool (*valueToText)(const Plugin* plugin, Id paramId, double value, char* buffer,
                      uint32_t capacity);
  bool (*textToValue)(const Plugin* plugin, Id paramId, const char* text, double* value);
  // Takes input and output event lists without a Process record, so parameter events can pass
  // outside a process call.
  void (*flush)(const Plugin* plugin, const InputEvents* in, const OutputEvents* out);
};

enum ParamRescanFlag : uint32_t {
  kParamRescanValues = 1u << 0,
  kParamRescanText = 1u << 1,
  kParamRescanInfo = 1u << 2,
  kParamRescanAll = 1u << 3,
};

struct HostParams {
  void (*rescan)(const Host* host, uint32_t flags);
  void (*clear)(const Host* host, Id paramId, uint32_t flags);
  void (*requestFlush)(const Host* host);
};

// --- State ---

struct PluginState {
  // The streams belong to the host; the plug-in reaches them only through their callbacks.
  bool (*save)(const Plugin* plugin, const OStream* stream);
  bool (*load)(const Plugin* plugin, const IStream* stream);
};

struct HostState {
  void (*markDirty)(const Host* host);
};

// --- Audio ports ---

enum AudioPortFlag : uint32_t {
  kPortIsMain = 1u << 0,
  kPortSupports64Bits = 1u << 1,
  kPortPrefers64Bits = 1u << 2,
  kPortRequiresCommonSampleSize = 1u << 3,
};
inline constexpr const char* kPortStereo = "stereo";
inline constexpr const char* kPortMono = "mono";

struct AudioPortInfo {
  Id id;
  char name[kNameSize];
  uint32_t flags;
  uint32_t channelCount;
  // A pointer, not a copy, so the text it names, such as kPortStereo, must outlive the call.
  const char* portType;
  Id inPlacePair;
};

struct PluginAudioPorts {
  // isInput picks the input or output side; count and get answer for that side only.
  uint32_t (*count)(const Plugin* plugin, bool isInput);
  bool (*get)(const Plugin* plugin, uint32_t index, bool isInput, AudioPortInfo* info);
};

// --- Latency, render ---

struct PluginLatency {
  uint32_t (*get)(const Plugin* plugin);
};

struct HostLatency {
  void (*changed)(const Host* host);
};

enum RenderMode : int32_t {
  kRenderRealtime = 0,
  kRenderOffline = 1,
};

struct PluginRender {
  bool (*hasHardRealtimeRequirement)(const Plugin* plugin);
  bool (*set)(const Plugin* plugin, int32_t mode);
};

// --- Editor ---

inline constexpr const char* kWindowApiX11 = "x11";
inline constexpr const char* kWindowApiWin32 = "win32";

struct Window {
  const char* api;
  // Holds the handle of whichever API api names. On LP64, unsigned long and void* are both 8
  // bytes, so the union fills offsets 8 to 15.
  union {
    unsigned long x11; // an X11 window id
    void* win32;       // an HWND
    void* ptr;
  };
};

// The window API of this build's platform, and a window record of it for a
// native window (an X11 window id or an HWND) and back.
#if defined(_WIN32)
inline constexpr const char* kWindowApiNative = kWindowApiWin32;
inline Window NativeWindow(uintptr_t handle) {
  // Window{} zeroes api and the union before one member is set.
  Window window{};
  window.api = kWindowApiWin32;
  window.win32 = reinterpret_cast<void*>(handle);
  return window;
}
inline uintptr_t NativeHandle(const Window& window) {
  return reinterpret_cast<uintptr_t>(window.win32);
}
#else
inline constexpr const char* kWindowApiNative = kWindowApiX11;
inline Window NativeWindow(uintptr_t handle) {
  Window window{};
  window.api = kWindowApiX11;
  // unsigned long is 64 bits on the Linux x86_64 target, as wide as uintptr_t, so NativeHandle
  // returns the id unchanged.
  window.x11 = static_cast<unsigned long>(handle);
  return window;
}
inline uintptr_t NativeHandle(const Window& window) {
  return static_cast<uintptr_t>(window.x11);
}
#endif

struct GuiResizeHints {
  bool canResizeHorizontally;
  bool canResizeVertically;
  bool preserveAspectRatio;
  uint32_t aspectRatioWidth;
  uint32_t aspectRatioHeight;
};

struct PluginGui {
  bool (*isApiSupported)(const Plugin* plugin, const char* api, bool isFloating);
  bool (*getPreferredApi)(const Plugin* plugin, const char** api, bool* isFloating);
  bool (*create)(const Plugin* plugin, const char* api, bool isFloating);
  void (*destroy)(const Plugin* plugin);
  bool (*setScale)(const Plugin* plugin, double scale);
  bool (*getSize)(const Plugin* plugin, uint32_t* width, uint32_t* height);
  bool (*canResize)(const Plugin* plugin);
  bool (*getResizeHints)(const Plugin* plugin, GuiResizeHints* hints);
  bool (*adjustSize)(const Plugin* plugin, uint32_t* width, uint32_t* height);
  bool (*setSize)(const Plugin* plugin, uint32_t width, uint32_t height);
  bool (*setParent)(const Plugin* plugin, const Window* window);
  bool (*setTransient)(const Plugin* plugin, const Window* window);
  void (*suggestTitle)(const Plugin* plugin, const char* title);
  bool (*show)(const Plugin* plugin);
  bool (*hide)(const Plugin* plugin);
};

struct HostGui {
  void (*resizeHintsChanged)(const Host* host);
  bool (*requestResize)(const Host* host, uint32_t width, uint32_t height);
  bool (*requestShow)(const Host* host);
  bool (*requestHide)(const Host* host);
  void (*closed)(const Host* host, bool wasDestroyed);
};

struct PluginTimerSupport {
  void (*onTimer)(const Plugin* plugin, Id timerId);
};

struct HostTimerSupport {
  // The new id is written through timerId, and onTimer later receives that id, so one plug-in can
  // tell several timers apart.
  bool (*registerTimer)(const Host* host, uint32_t periodMs, Id* timerId);
  bool (*unregisterTimer)(const Host* host, Id timerId);
};

enum PosixFdFlag : uint32_t {
  // Bits that combine by OR in registerFd, modifyFd and onFd.
  kFdRead = 1u << 0,
  kFdWrite = 1u << 1,
  kFdError = 1u << 2,
};

struct PluginPosixFdSupport {
  void (*onFd)(const Plugin* plugin, int fd, uint32_t flags);
};

struct HostPosixFdSupport {
  bool (*registerFd)(const Host* host, int fd, uint32_t flags);
  bool (*modifyFd)(const Host* host, int fd, uint32_t flags);
  bool (*unregisterFd)(const Host* host, int fd);
};

// --- Host services ---

struct HostThreadCheck {
  bool (*isMainThread)(const Host* host);
  bool (*isAudioThread)(const Host* host);
};

// Levels rise from debug at 0 to fatal at 4; the two misbehaving levels follow at 5 and 6.
enum LogSeverity : int32_t {
  kLogDebug = 0,
  kLogInfo = 1,
  kLogWarning = 2,
  kLogError = 3,
  kLogFatal = 4,
  kLogHostMisbehaving = 5,
  kLogPluginMisbehaving = 6,
};

struct HostLog {
  void (*log)(const Host* host, int32_t severity, const char* message);
};

// --- Layout checks against the interface's measured sizes and offsets ---

static_assert(sizeof(Version) == 12 && alignof(Version) == 4);
// Version is three uint32_t fields, 12 bytes with 4-byte alignment. init needs 8-byte alignment,
// so 4 bytes of padding put it at 16, and three pointers end the record at 40.
static_assert(sizeof(PluginEntry) == 40 && offsetof(PluginEntry, init) == 16 &&
              offsetof(PluginEntry, getFactory) == 32);
// Three function pointers of 8 bytes each.
static_assert(sizeof(PluginFactory) == 24);
// Version and its padding fill bytes 0 to 15. Nine pointers follow, 8 bytes apart from 16, so
// version, the seventh, sits at 64, features at 80, and the record ends at 88.
static_assert(sizeof(PluginDescriptor) == 88 && offsetof(PluginDescriptor, id) == 16 &&
              offsetof(PluginDescriptor, version) == 64 &&
              offsetof(PluginDescriptor, features) == 80);
// Twelve pointers, 8 bytes apart from 0: init is the third at 16, process the tenth at 72 and
// onMainThread the twelfth at 88.
static_assert(sizeof(Plugin) == 96 && offsetof(Plugin, init) == 16 &&
              offsetof(Plugin, process) == 72 && offsetof(Plugin, onMainThread) == 88);
// Version and its padding fill 0 to 15, and nine pointers start at 16; getExtension is the sixth
// at 56 and requestCallback the ninth at 80.
static_assert(sizeof(Host) == 88 && offsetof(Host, hostData) == 16 &&
              offsetof(Host, getExtension) == 56 && offsetof(Host, requestCallback) == 80);
// steadyTime fills 0 to 7 and framesCount 8 to 11. Padding puts transport at 16, the buffer
// pointers at 24 and 32, the two counts at 40 and 44, and the event lists at 48 and 56.
static_assert(sizeof(Process) == 64 && offsetof(Process, framesCount) == 8 &&
              offsetof(Process, transport) == 16 && offsetof(Process, audioInputsCount) == 40 &&
              offsetof(Process, inEvents) == 48 && offsetof(Process, outEvents) == 56);
// Two pointers fill 0 to 15, the two counts 16 to 23, and constantMask 24 to 31.
static_assert(sizeof(AudioBuffer) == 32 && offsetof(AudioBuffer, channelCount) == 16 &&
              offsetof(AudioBuffer, constantMask) == 24);
// size and time take 0 to 7, the two 16-bit fields 8 to 11, and flags 12 to 15; with no pointer,
// alignment stays 4.
static_assert(sizeof(EventHeader) == 16 && alignof(EventHeader) == 4 &&
              offsetof(EventHeader, spaceId) == 8 && offsetof(EventHeader, flags) == 12);
// paramId at 16 ends at 20, and padding aligns cookie to 24. noteId sits at 32, the three 16-bit
// fields at 36, 38 and 40, and the double is padded to 48, ending at 56.
static_assert(sizeof(EventParamValue) == 56 && offsetof(EventParamValue, paramId) == 16 &&
              offsetof(EventParamValue, cookie) == 24 && offsetof(EventParamValue, noteId) == 32 &&
              offsetof(EventParamValue, portIndex) == 36 &&
              offsetof(EventParamValue, channel) == 38 && offsetof(EventParamValue, key) == 40 &&
              offsetof(EventParamValue, value) == 48);
// A 16-byte header plus a 4-byte Id; with only 4-byte members there is no tail padding.
static_assert(sizeof(EventParamGesture) == 20 && alignof(EventParamGesture) == 4);
static_assert(sizeof(InputEvents) == 24 && sizeof(OutputEvents) == 16);
static_assert(sizeof(IStream) == 16 && sizeof(OStream) == 16);
// id and flags fill 0 to 7 and cookie 8 to 15. name spans 16 to 271 and module 272 to 1295, then
// the three doubles sit at 1296, 1304 and 1312.
static_assert(sizeof(ParamInfo) == 1320 && offsetof(ParamInfo, cookie) == 8 &&
              offsetof(ParamInfo, name) == 16 && offsetof(ParamInfo, module) == 272 &&
              offsetof(ParamInfo, minValue) == 1296 && offsetof(ParamInfo, defaultValue) == 1312);
static_assert(sizeof(PluginParams) == 48 && sizeof(HostParams) == 24);
static_assert(sizeof(PluginState) == 16 && sizeof(HostState) == 8);
// id takes 0 to 3 and name 4 to 259. flags and channelCount sit at 260 and 264, padding aligns
// portType to 272, and inPlacePair at 280 is padded out to 288.
static_assert(sizeof(AudioPortInfo) == 288 && offsetof(AudioPortInfo, flags) == 260 &&
              offsetof(AudioPortInfo, channelCount) == 264 &&
              offsetof(AudioPortInfo, portType) == 272 &&
              offsetof(AudioPortInfo, inPlacePair) == 280);
static_assert(sizeof(PluginAudioPorts) == 16);
static_assert(sizeof(PluginLatency) == 8 && sizeof(HostLatency) == 8);
static_assert(sizeof(PluginRender) == 16);
// api fills 0 to 7 and the 8-byte union 8 to 15.
static_assert(sizeof(Window) == 16 && offsetof(Window, x11) == 8);
// Three bools fill bytes 0 to 2, one padding byte aligns the first uint32_t to 4, and the second
// ends the record at 12.
static_assert(sizeof(GuiResizeHints) == 12 && alignof(GuiResizeHints) == 4 &&
              offsetof(GuiResizeHints, aspectRatioWidth) == 4);
// Fifteen pointers make 120 bytes; setParent is the eleventh at 80 and hide the fifteenth at 112.
static_assert(sizeof(PluginGui) == 120 && offsetof(PluginGui, setParent) == 80 &&
              offsetof(PluginGui, hide) == 112);
static_assert(sizeof(HostGui) == 40);
static_assert(sizeof(PluginTimerSupport) == 8 && sizeof(HostTimerSupport) == 16);
static_assert(sizeof(PluginPosixFdSupport) == 8 && sizeof(HostPosixFdSupport) == 24);
static_assert(sizeof(HostThreadCheck) == 16 && sizeof(HostLog) == 8);

} // namespace clap
