#pragma once

// The editor's view: the plug-in's view object, its rectangle and the host's
// frame around it.

#include "framework/vst3/Vst3Base.h"

#include <cstddef>

namespace vst3 {

// The view's rectangle in physical pixels (left, top, right, bottom).
struct ViewRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
};

static_assert(sizeof(ViewRect) == 16 && offsetof(ViewRect, right) == 8);

// The view type a host asks createView for, the Linux and Windows window
// types, and the one of this build's platform.
inline constexpr const char* kEditorViewType = "editor";
inline constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";
inline constexpr const char* kPlatformTypeHWND = "HWND";
#if defined(_WIN32)
inline constexpr const char* kPlatformTypeNative = kPlatformTypeHWND;
#else
inline constexpr const char* kPlatformTypeNative = kPlatformTypeX11EmbedWindowID;
#endif

class IPlugView;

// The host's frame around a view: it resizes the view's window on request.
// On Linux the frame also answers the host's run loop.
class IPlugFrame : public FUnknown {
public:
  static constexpr Tuid iid = Tuid::FromWords(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);

  virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;

protected:
  ~IPlugFrame() = default;
};

class IPlugView : public FUnknown {
public:
  static constexpr Tuid iid = Tuid::FromWords(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);

  virtual tresult isPlatformTypeSupported(FIDString type) = 0;
  // parent: on Linux the X11 window id as a pointer's value, on Windows the HWND.
  virtual tresult attached(void* parent, FIDString type) = 0;
  virtual tresult removed() = 0;
  virtual tresult onWheel(float distance) = 0;
  virtual tresult onKeyDown(char16 key, int16_t keyCode, int16_t modifiers) = 0;
  virtual tresult onKeyUp(char16 key, int16_t keyCode, int16_t modifiers) = 0;
  virtual tresult getSize(ViewRect* size) = 0;
  virtual tresult onSize(ViewRect* newSize) = 0;
  virtual tresult onFocus(TBool state) = 0;
  virtual tresult setFrame(IPlugFrame* frame) = 0;
  virtual tresult canResize() = 0;
  virtual tresult checkSizeConstraint(ViewRect* rect) = 0;

protected:
  ~IPlugView() = default;
};

} // namespace vst3
