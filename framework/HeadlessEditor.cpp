/*
 * Carries out one headless-editor record. Valid checks its header and the ranges of its values
 * before anything happens. Perform then opens the editor or lets time pass. With an editor open,
 * it can also turn the record into a close, mouse, key or PNG call on the editor's graphics. The
 * editor's clock lives in clockMs and moves only with idle records.
 */
#include "framework/HeadlessEditor.h"

#include "framework/IPlugAPIBase.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/IKeyPress.h"

#include <cmath>
#include <cstring>

namespace {

using Request = HeadlessEditorRequest;

constexpr float kMaxScale = 10.0f;
// Coordinates beyond this bound, or NaN and infinities, make the whole record invalid.
constexpr float kMaxCoordinate = 1.0e6f;
constexpr int kMaxIdleMs = 60000;
constexpr int kMaxNotches = 100;

bool Finite(float v) {
  return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}

MouseModifiers ToModifiers(uint32_t bits) {
  MouseModifiers mod;
  mod.L = (bits & Request::kLeft) != 0;
  mod.R = (bits & Request::kRight) != 0;
  mod.S = (bits & Request::kShift) != 0;
  mod.C = (bits & Request::kCtrl) != 0;
  mod.A = (bits & Request::kAlt) != 0;
  return mod;
}

// The key of a request: a named key that types nothing, or the typed text.
bool ToKeyPress(const Request& r, IKeyPress& key) {
  const size_t length = strnlen(r.key, Request::kKeySize);
  // A length of kKeySize means no terminator lies inside the array, so the key is refused, as is
  // an empty key.
  if (length == 0 || length == Request::kKeySize) return false;
  static const struct {
    const char* name;
    KeyCode code;
  } kNamed[] = {
      {"Enter", KeyCode::Enter},         {"Escape", KeyCode::Escape}, {"Tab", KeyCode::Tab},
      {"Backspace", KeyCode::Backspace}, {"Delete", KeyCode::Delete}, {"Left", KeyCode::Left},
      {"Right", KeyCode::Right},         {"Up", KeyCode::Up},         {"Down", KeyCode::Down},
      {"Home", KeyCode::Home},           {"End", KeyCode::End}};
  const MouseModifiers mod = ToModifiers(r.modifiers);
  for (const auto& named : kNamed) {
    // Named keys are matched before the four-byte limit, so "Backspace" (9 bytes) is accepted.
    if (std::strcmp(r.key, named.name) == 0) {
      key = IKeyPress(named.code, mod.S, mod.C, mod.A);
      return true;
    }
  }
  if (length > 4) return false; // one character of UTF-8 at most
  key = IKeyPress(KeyCode::None, mod.S, mod.C, mod.A);
  std::memcpy(key.utf8, r.key, length);
  return true;
}

// The checks every record passes before anything is done.
bool Valid(const Request* r) {
  if (r == nullptr || r->size != sizeof(Request) || r->magic != Request::kMagic ||
      r->version != Request::kVersion)
    return false;
  // Every op's coordinates are checked, even for ops that ignore them, so a kIdle record with an
  // infinite x is refused.
  if (!Finite(r->x) || !Finite(r->y) || !Finite(r->dx) || !Finite(r->dy)) return false;
  switch (r->op) {
  case Request::kOpen:
    // A scale of 0 is allowed and leaves the editor's own scale.
    return std::isfinite(r->scale) && r->scale >= 0.0f && r->scale <= kMaxScale;
  case Request::kMouseWheel:
    return r->notches >= -kMaxNotches && r->notches <= kMaxNotches;
  case Request::kIdle:
    return r->milliseconds >= 0 && r->milliseconds <= kMaxIdleMs;
  case Request::kRenderPng:
    // The path must be non-empty and end within kMaxPathLength bytes: 4095 characters pass, 4096
    // do not.
    return r->path != nullptr && r->path[0] != '\0' &&
           strnlen(r->path, Request::kMaxPathLength) < Request::kMaxPathLength;
  case Request::kClose:
  case Request::kMouseDown:
  case Request::kMouseUp:
  case Request::kMouseDrag:
  case Request::kDoubleClick:
  case Request::kMouseMove:
  case Request::kMouseOut:
  case Request::kKeyDown:
  case Request::kKeyUp:
    return true;
  default:
    return false;
  }
}

} // namespace

bool HeadlessEditor::Perform(const Request* r) {
  if (!Valid(r)) return false;

  if (r->op == Request::kOpen) {
    // A null parent opens the editor with no window.
    if (!plug.OpenEditor(nullptr)) return false;
    if (r->scale > 0.0f) {
      // One idle tick first, so that a scale the plug-in still has to apply
      // (from a restored state) does not replace the one asked for.
      plug.GetTimer().Fire();
      IGraphics* ui = plug.GetUI();
      // Only the scale changes; the editor keeps its width and height.
      ui->Resize(ui->Width(), ui->Height(), r->scale);
    }
    return true;
  }
  if (r->op == Request::kIdle) {
    // In steps of the idle timer's period; the editor gets a frame after each.
    for (int left = r->milliseconds; left > 0; left -= IdleTimer::kPeriodMs) {
      const int step = left < IdleTimer::kPeriodMs ? left : IdleTimer::kPeriodMs;
      clockMs += step;
      plug.GetTimer().Advance(step);
      // Checked on each step: the idle timer advances even with no editor open, and the editor's
      // frames get the running clock.
      if (plug.EditorIsOpen()) plug.GetUI()->OnTimer(clockMs);
    }
    return true;
  }

  // Every remaining op needs an open editor; otherwise the record is refused with nothing done.
  if (!plug.EditorIsOpen()) return false;
  IGraphics& ui = *plug.GetUI();
  const MouseModifiers mod = ToModifiers(r->modifiers);
  IKeyPress key;
  switch (r->op) {
  case Request::kClose:
    plug.CloseEditor();
    return true;
  case Request::kMouseDown:
    ui.OnMouseDown(r->x, r->y, mod);
    return true;
  case Request::kMouseUp:
    ui.OnMouseUp(r->x, r->y, mod);
    return true;
  case Request::kMouseDrag:
    ui.OnMouseDrag(r->x, r->y, r->dx, r->dy, mod);
    return true;
  case Request::kDoubleClick:
    ui.OnMouseDblClick(r->x, r->y, mod);
    return true;
  case Request::kMouseWheel:
    ui.OnMouseWheel(r->x, r->y, mod, r->notches);
    return true;
  case Request::kMouseMove:
    ui.OnMouseMove(r->x, r->y, mod);
    return true;
  case Request::kMouseOut:
    ui.OnMouseOut();
    return true;
  case Request::kKeyDown:
    // A key that ToKeyPress refuses sends no event and fails the record.
    if (!ToKeyPress(*r, key)) return false;
    ui.OnKeyDown(r->x, r->y, key);
    return true;
  case Request::kKeyUp:
    if (!ToKeyPress(*r, key)) return false;
    ui.OnKeyUp(r->x, r->y, key);
    return true;
  case Request::kRenderPng:
    // The record succeeds only if the file was written.
    return ui.WritePNG(r->path);
  default:
    return false;
  }
}
