#pragma once

#include "framework/clap/ClapAbi.h"
#include "tools/host/HostedEditor.h"

class ClapHost;

// A CLAP editor embedded the way a host embeds it: created for the
// platform's window API (X11, win32), given the host's window as its parent
// and shown; it runs on the timers and the descriptor it registers with the
// host's run loop (X11) or on timers of its own (Windows). A host resize asks
// the editor for the nearest size it takes and sets that; the editor's own
// resize requests reach the host's listener.
class ClapHostedEditor final : public HostedEditor {
public:
  ClapHostedEditor(ClapHost& host, const clap::PluginGui& gui) : host(host), gui(gui) {}
  ~ClapHostedEditor() override;

  bool Size(int& width, int& height) override;
  void Open(uintptr_t parentWindow) override;
  void Close() override;
  bool IsOpen() const override { return open; }
  // The editor runs on its timers; the host's idle call has nothing to do.
  void Idle() override {}
  void HostResized(int& width, int& height) override;
  // CLAP has no call by which a host passes keys to a plug-in's editor: every
  // key stays the host's.
  bool Key(bool, uint32_t, int, int) override { return false; }

private:
  bool Create();

  ClapHost& host;
  const clap::PluginGui& gui;
  bool created = false;
  bool open = false;
};
