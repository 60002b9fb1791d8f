/*
 * Turns EditorEvents into sequences of headless-editor requests sent through the host's
 * EditorRequest. RunEditorSession opens the editor, gives it one idle tick, plays each event
 * through a Session and then closes it. A refused request throws HostError and ends the session
 * before the close request. The Session remembers the last position sent, so key events go to
 * where the mouse last was.
 */
#include "tools/host/EditorSession.h"

#include "tools/host/HostError.h"

namespace {

using Request = HeadlessEditorRequest;

// A drag reaches its end in this many moves, as a real mouse would.
constexpr int kDragSteps = 8;
// The idle time after opening and after each pointer or key event.
constexpr int kTickMs = 20;

class Session {
public:
  explicit Session(PluginHost& host) : host(host) {}

  void Send(Request::Op op, const char* what, float x = 0.0f, float y = 0.0f,
            uint32_t modifiers = 0) {
    // Only Send updates the position; drag steps and wheel turns go through Perform, but each of
    // them comes with a Send to its place.
    lastX = x;
    lastY = y;
    Request r;
    r.op = op;
    r.x = x;
    r.y = y;
    r.modifiers = modifiers;
    Perform(r, what);
  }
  void Perform(const Request& r, const std::string& what) {
    if (!host.EditorRequest(r)) throw HostError("the plug-in's editor refused " + what);
  }
  void Idle(int milliseconds) {
    Request r;
    r.op = Request::kIdle;
    r.milliseconds = milliseconds;
    Perform(r, "the idle time");
  }

  void Play(const EditorEvent& e) {
    // Presses, releases and drag steps carry the left button bit on top of the user's modifiers,
    // while wheel turns carry only the user's modifiers.
    const uint32_t pressed = e.modifiers | Request::kLeft;
    switch (e.kind) {
    case EditorEvent::Kind::Click:
      Send(Request::kMouseMove, "a mouse move", e.x, e.y);
      Send(Request::kMouseDown, "a click", e.x, e.y, pressed);
      Send(Request::kMouseUp, "a click", e.x, e.y, pressed);
      break;
    case EditorEvent::Kind::DoubleClick:
      Send(Request::kMouseMove, "a mouse move", e.x, e.y);
      Send(Request::kMouseDown, "a double click", e.x, e.y, pressed);
      Send(Request::kMouseUp, "a double click", e.x, e.y, pressed);
      // The second press arrives as kDoubleClick instead of kMouseDown, and is followed by its own
      // release.
      Send(Request::kDoubleClick, "a double click", e.x, e.y, pressed);
      Send(Request::kMouseUp, "a double click", e.x, e.y, pressed);
      break;
    case EditorEvent::Kind::Drag: {
      Send(Request::kMouseMove, "a mouse move", e.x, e.y);
      Send(Request::kMouseDown, "a drag", e.x, e.y, pressed);
      for (int i = 1; i <= kDragSteps; ++i) {
        Request r;
        r.op = Request::kMouseDrag;
        // Step i lands at the fraction i/8 of the way, so the eighth step reaches X+DX exactly;
        // with DX 40, each step moves 5 and reports a dx of 5.
        r.x = e.x + e.dx * i / kDragSteps;
        r.y = e.y + e.dy * i / kDragSteps;
        r.dx = e.dx / kDragSteps;
        r.dy = e.dy / kDragSteps;
        r.modifiers = pressed;
        Perform(r, "a drag");
      }
      Send(Request::kMouseUp, "a drag", e.x + e.dx, e.y + e.dy, pressed);
      break;
    }
    case EditorEvent::Kind::Wheel: {
      Send(Request::kMouseMove, "a mouse move", e.x, e.y);
      Request r;
      r.op = Request::kMouseWheel;
      r.x = e.x;
      r.y = e.y;
      r.notches = e.notches;
      r.modifiers = e.modifiers;
      Perform(r, "a wheel turn");
      break;
    }
    case EditorEvent::Kind::Move:
      Send(Request::kMouseMove, "a mouse move", e.x, e.y);
      break;
    case EditorEvent::Kind::Key: {
      Request r;
      // Names of sizeof r.key characters or more are refused, so the copy, which takes at most one
      // byte less, never cuts a name short.
      if (e.text.size() >= sizeof r.key) throw HostError("no key is called \"" + e.text + "\"");
      e.text.copy(r.key, sizeof r.key - 1);
      // Keys reach the control under the mouse first.
      r.x = lastX;
      r.y = lastY;
      r.modifiers = e.modifiers;
      r.op = Request::kKeyDown;
      Perform(r, "the key \"" + e.text + "\"");
      r.op = Request::kKeyUp;
      Perform(r, "the key \"" + e.text + "\"");
      break;
    }
    case EditorEvent::Kind::Idle:
      Idle(e.milliseconds);
      // Idle and Png events return here and skip the tick that every other event gets at the end.
      return;
    case EditorEvent::Kind::Png: {
      Request r;
      r.op = Request::kRenderPng;
      // path points into e.text, which stays in the caller's vector while this request is
      // performed.
      r.path = e.text.c_str();
      Perform(r, "to write " + e.text);
      return;
    }
    }
    Idle(kTickMs);
  }

private:
  PluginHost& host;
  float lastX = 0.0f, lastY = 0.0f;
};

} // namespace

void RunEditorSession(PluginHost& host, float scale, const std::vector<EditorEvent>& events) {
  Session session(host);
  Request open;
  open.op = Request::kOpen;
  open.scale = scale;
  session.Perform(open, "to open");
  session.Idle(kTickMs);
  for (const EditorEvent& e : events) session.Play(e);
  // This runs only when every event succeeded; after a thrown HostError, no close is requested.
  session.Send(Request::kClose, "to close");
}
