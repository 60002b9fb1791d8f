#pragma once

#include <string>

// A message the idle handler shows in a message box while messageBoxPending
// is set. Nothing in this plug-in raises one yet.
class ICMessageBox {
public:
  std::string messageText;
  std::string messageCaption;
  bool messageBoxPending = false;
};
