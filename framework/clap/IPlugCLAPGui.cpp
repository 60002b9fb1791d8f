// The editor of the CLAP build: embedded in the host's window (X11 or
// win32). On X11 it runs on the host's main thread by the host's timers (the
// frame timer while the editor is open) and its watch of the editor's display
// connection, and a host without timers gets the editor run on a thread of
// the plug-in's own; a Windows editor window runs on timers of its own in the
// host's message loop.

#include "framework/clap/IPlugCLAP.h"

#include "framework/EditorThread.h"
#include "framework/graphics/IGraphics.h"

#include <algorithm>
#include <climits>

#include <cstring>

using namespace clap;

namespace {

IPlugCLAP* Self(const Plugin* p) {
  return IPlugCLAP::FromPlugin(p);
}

bool GuiIsApiSupported(const Plugin* p, const char* api, bool isFloating) {
  IPlugCLAP* self = Self(p);
  return self && self->GuiIsApiSupported(api, isFloating);
}

bool GuiGetPreferredApi(const Plugin* p, const char** api, bool* isFloating) {
  if (Self(p) == nullptr || api == nullptr || isFloating == nullptr) return false;
  *api = kWindowApiNative;
  *isFloating = false;
  return true;
}

bool GuiCreate(const Plugin* p, const char* api, bool isFloating) {
  IPlugCLAP* self = Self(p);
  return self && self->GuiCreate(api, isFloating);
}

void GuiDestroy(const Plugin* p) {
  if (IPlugCLAP* self = Self(p)) self->GuiDestroy();
}

// The editor keeps its own scale (the "GUI Scale" parameter): the host's is not applied.
bool GuiSetScale(const Plugin*, double) {
  return false;
}

bool GuiGetSize(const Plugin* p, uint32_t* width, uint32_t* height) {
  IPlugCLAP* self = Self(p);
  return self && width && height && self->GuiGetSize(*width, *height);
}

bool GuiCanResize(const Plugin* p) {
  IPlugCLAP* self = Self(p);
  return self && self->GuiCanResize();
}

bool GuiGetResizeHints(const Plugin* p, GuiResizeHints* hints) {
  IPlugCLAP* self = Self(p);
  return self && hints && self->GuiGetResizeHints(*hints);
}

bool GuiAdjustSize(const Plugin* p, uint32_t* width, uint32_t* height) {
  IPlugCLAP* self = Self(p);
  return self && width && height && self->GuiAdjustSize(*width, *height);
}

bool GuiSetSize(const Plugin* p, uint32_t width, uint32_t height) {
  IPlugCLAP* self = Self(p);
  return self && self->GuiSetSize(width, height);
}

bool GuiSetParent(const Plugin* p, const Window* window) {
  IPlugCLAP* self = Self(p);
  return self && self->GuiSetParent(window);
}

// Only embedded windows: nothing floats.
bool GuiSetTransient(const Plugin*, const Window*) {
  return false;
}

void GuiSuggestTitle(const Plugin*, const char*) {}

bool GuiShow(const Plugin* p) {
  IPlugCLAP* self = Self(p);
  return self && self->GuiShow(true);
}

bool GuiHide(const Plugin* p) {
  IPlugCLAP* self = Self(p);
  return self && self->GuiShow(false);
}

void TimerOnTimer(const Plugin* p, Id timerId) {
  if (IPlugCLAP* self = Self(p)) self->OnTimer(timerId);
}

void FdOnFd(const Plugin* p, int fd, uint32_t flags) {
  if (IPlugCLAP* self = Self(p)) self->OnFd(fd, flags);
}

} // namespace

extern const PluginGui kClapGuiExtension;
extern const PluginTimerSupport kClapTimerExtension;
extern const PluginPosixFdSupport kClapFdExtension;

const PluginGui kClapGuiExtension{
    GuiIsApiSupported, GuiGetPreferredApi, GuiCreate,         GuiDestroy,    GuiSetScale,
    GuiGetSize,        GuiCanResize,       GuiGetResizeHints, GuiAdjustSize, GuiSetSize,
    GuiSetParent,      GuiSetTransient,    GuiSuggestTitle,   GuiShow,       GuiHide};
const PluginTimerSupport kClapTimerExtension{TimerOnTimer};
const PluginPosixFdSupport kClapFdExtension{FdOnFd};

bool IPlugCLAP::GuiIsApiSupported(const char* api, bool isFloating) const {
  return api != nullptr && std::strcmp(api, kWindowApiNative) == 0 && !isFloating &&
         CanOpenEditor();
}

std::unique_lock<std::recursive_mutex> IPlugCLAP::HoldEditor() {
  return ownThread ? std::unique_lock<std::recursive_mutex>(ownThread->Lock())
                   : std::unique_lock<std::recursive_mutex>();
}

bool IPlugCLAP::GuiCreate(const char* api, bool isFloating) {
  if (OffMainThread("gui.create")) return false;
  if (guiCreated || !GuiIsApiSupported(api, isFloating)) return false;
  RegisterIdleTimer();
  guiCreated = true;
  pendingWidth = pendingHeight = 0;
  return true;
}

void IPlugCLAP::GuiDestroy() {
  if (!guiCreated) return;
  ownThread.reset();
  UnregisterEditorSources();
  if (embeddedEditor.IsOpen()) embeddedEditor.Close();
  guiCreated = false;
}

bool IPlugCLAP::GuiGetSize(uint32_t& width, uint32_t& height) {
  auto hold = HoldEditor();
  int w = 0;
  int h = 0;
  if (!guiCreated || !embeddedEditor.PixelSize(w, h)) return false;
  width = static_cast<uint32_t>(w);
  height = static_cast<uint32_t>(h);
  return true;
}

bool IPlugCLAP::GuiGetResizeHints(GuiResizeHints& hints) const {
  // The editor scales as a whole, keeping its design's proportions.
  const PluginConfig& config = GetConfig();
  hints.canResizeHorizontally = GuiCanResize();
  hints.canResizeVertically = GuiCanResize();
  hints.preserveAspectRatio = config.plugWidth > 0 && config.plugHeight > 0;
  hints.aspectRatioWidth = static_cast<uint32_t>(std::max(config.plugWidth, 0));
  hints.aspectRatioHeight = static_cast<uint32_t>(std::max(config.plugHeight, 0));
  return true;
}

bool IPlugCLAP::GuiAdjustSize(uint32_t& width, uint32_t& height) {
  if (!guiCreated) return false;
  auto hold = HoldEditor();
  int w = static_cast<int>(std::min<uint32_t>(width, 1u << 16));
  int h = static_cast<int>(std::min<uint32_t>(height, 1u << 16));
  // Without host resizing the only size is the editor's own.
  if (!(GuiCanResize() ? ConstrainEditorSize(w, h) : GetEditorPixelSize(w, h))) return false;
  width = static_cast<uint32_t>(w);
  height = static_cast<uint32_t>(h);
  return true;
}

bool IPlugCLAP::GuiSetSize(uint32_t width, uint32_t height) {
  if (!guiCreated || width == 0 || height == 0) return false;
  const int w = static_cast<int>(std::min<uint32_t>(width, 1u << 16));
  const int h = static_cast<int>(std::min<uint32_t>(height, 1u << 16));
  auto hold = HoldEditor();
  if (!GuiCanResize()) {
    // A host's echo of the editor's own size is taken and changes nothing.
    int ownW = 0, ownH = 0;
    return GetEditorPixelSize(ownW, ownH) && ownW == w && ownH == h;
  }
  if (embeddedEditor.IsOpen()) {
    GetUI()->FollowHostSize(w, h);
    return true;
  }
  // Before the window exists: the editor takes the size once it opens.
  pendingWidth = width;
  pendingHeight = height;
  return true;
}

bool IPlugCLAP::GuiSetParent(const Window* window) {
  if (OffMainThread("gui.set_parent")) return false;
  if (!guiCreated || window == nullptr || window->api == nullptr ||
      std::strcmp(window->api, kWindowApiNative) != 0 || embeddedEditor.IsOpen())
    return false;
  if (!embeddedEditor.Open(NativeHandle(*window))) return false;
  RegisterEditorSources();
  if (pendingWidth > 0 && pendingHeight > 0)
    GetUI()->FollowHostSize(static_cast<int>(std::min<uint32_t>(pendingWidth, 1u << 16)),
                            static_cast<int>(std::min<uint32_t>(pendingHeight, 1u << 16)));
  pendingWidth = pendingHeight = 0;
  if (frameTimerId == kInvalidId && !EditorDrivesItself())
    ownThread = std::make_unique<EditorThread>(*this);
  return true;
}

bool IPlugCLAP::GuiShow(bool shown) {
  if (!embeddedEditor.IsOpen()) return false;
  auto hold = HoldEditor();
  embeddedEditor.Show(shown);
  return true;
}

bool IPlugCLAP::ConstrainEditorSize(int& width, int& height) {
  int w = width;
  int h = height;
  // The constraint rounds a scale to whole pixels; a few passes reach the
  // size that stays as it is.
  for (int pass = 0; pass < 4; ++pass) {
    int nextW = w;
    int nextH = h;
    if (!ConstrainEditorPixelSize(nextW, nextH)) return false;
    const bool settled = nextW == w && nextH == h;
    w = nextW;
    h = nextH;
    if (settled) break;
  }
  width = w;
  height = h;
  return true;
}

void IPlugCLAP::RegisterEditorSources() {
  // A window on timers of its own needs neither timers nor a watch.
  if (EditorDrivesItself()) return;
  if (hostTimers != nullptr && frameTimerId == kInvalidId) {
    Id id = kInvalidId;
    const int fps = GetUI() ? std::max(GetUI()->FPS(), 1) : 60;
    if (hostTimers->registerTimer(host, static_cast<uint32_t>(std::max(1, 1000 / fps)), &id))
      frameTimerId = id;
  }
  const int fd = embeddedEditor.FileDescriptor();
  if (hostFds != nullptr && fd >= 0 && watchedFd < 0 && hostFds->registerFd(host, fd, kFdRead))
    watchedFd = fd;
}

void IPlugCLAP::UnregisterEditorSources() {
  if (hostTimers != nullptr && frameTimerId != kInvalidId)
    hostTimers->unregisterTimer(host, frameTimerId);
  frameTimerId = kInvalidId;
  if (hostFds != nullptr && watchedFd >= 0) hostFds->unregisterFd(host, watchedFd);
  watchedFd = -1;
}

void IPlugCLAP::OnTimer(Id timerId) {
  if (timerId == kInvalidId) return;
  // A window on timers of its own ticks the idle timer while it is open.
  if (timerId == idleTimerId && !EditorDrivesItself()) GetTimer().Fire();
  if (timerId == frameTimerId) {
    // Without an idle timer of its own the frame timer ticks it too.
    if (idleTimerId == kInvalidId)
      embeddedEditor.Idle();
    else if (IGraphics* ui = embeddedEditor.IsOpen() ? GetUI() : nullptr)
      ui->OnFrameTimer();
  }
}

void IPlugCLAP::OnFd(int fd, uint32_t) {
  if (IGraphics* ui = fd >= 0 && fd == watchedFd && embeddedEditor.IsOpen() ? GetUI() : nullptr)
    ui->ProcessWindowEvents();
}

void IPlugCLAP::EditorResizeFromUI(int pixelWidth, int pixelHeight) {
  if (hostGui == nullptr || !guiCreated || pixelWidth <= 0 || pixelHeight <= 0) return;
  hostGui->requestResize(host, static_cast<uint32_t>(pixelWidth),
                         static_cast<uint32_t>(pixelHeight));
}
