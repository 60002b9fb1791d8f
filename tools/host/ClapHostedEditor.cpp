/*
 * Drives a CLAP plug-in's GUI extension through create, size, parent, show, hide and destroy. Two
 * flags track whether the GUI exists and whether it is shown. Create runs lazily from Size and
 * Open. Close hides only what is shown and destroys only what was created, so a second Close, or
 * the destructor after an explicit Close, does nothing more.
 */
#include "tools/host/ClapHostedEditor.h"

#include "tools/host/ClapHost.h"
#include "tools/host/HostError.h"

ClapHostedEditor::~ClapHostedEditor() {
  Close();
}

bool ClapHostedEditor::Create() {
  // A failed create leaves created false, so the next Size or Open asks the plug-in again.
  if (!created) created = gui.create(&host.Plugin(), clap::kWindowApiNative, false);
  return created;
}

bool ClapHostedEditor::Size(int& width, int& height) {
  uint32_t w = 0;
  uint32_t h = 0;
  // When create or getSize fails, width and height are left as the caller passed them.
  if (!Create() || !gui.getSize(&host.Plugin(), &w, &h)) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return width > 0 && height > 0;
}

void ClapHostedEditor::Open(uintptr_t parentWindow) {
  if (open) return;
  if (!Create()) throw HostError("the plug-in did not create its editor");
  // The order a host follows: scale, resizability, size, parent, show.
  gui.setScale(&host.Plugin(), 1.0);
  gui.canResize(&host.Plugin());
  const clap::Window window = clap::NativeWindow(parentWindow);
  if (!gui.setParent(&host.Plugin(), &window))
    throw HostError("the plug-in did not take the host's window as its editor's parent");
  gui.show(&host.Plugin());
  open = true;
}

void ClapHostedEditor::Close() {
  if (!created) return;
  if (open) gui.hide(&host.Plugin());
  gui.destroy(&host.Plugin());
  created = false;
  open = false;
}

void ClapHostedEditor::HostResized(int& width, int& height) {
  // A closed editor or a non-positive size leaves the caller's width and height untouched.
  if (!open || width <= 0 || height <= 0) return;
  uint32_t w = static_cast<uint32_t>(width);
  uint32_t h = static_cast<uint32_t>(height);
  if (gui.canResize(&host.Plugin()) && gui.adjustSize(&host.Plugin(), &w, &h))
    gui.setSize(&host.Plugin(), w, h);
  // Whatever adjustSize and setSize did, width and height end up as the size the plug-in now
  // reports, unless getSize fails, in which case they keep the host's values.
  Size(width, height);
}
