#pragma once

#include <lo/lo.h>

#include <functional>
#include <string>

// A client of the Non Session Manager protocol over OSC (liblo), for session
// managers such as RaySession: it announces the program to the server named
// by NSM_URL, answers "open" with the folder and client id the session gives
// and "save" with a save of the state. Quitting is the session manager's
// SIGTERM. Every call runs on the main loop's thread.
class NsmClient {
public:
  // What the server's "open" hands over, already checked.
  struct OpenRequest {
    std::string folder;      // absolute, normalised folder for this client's files
    std::string clientName;  // the client id as a JACK client name
    std::string displayName; // printable text for the window title
  };
  // Each returns "" on success or a message for the server.
  using OpenHandler = std::function<std::string(const OpenRequest&)>;
  using SaveHandler = std::function<std::string()>;

  NsmClient();
  ~NsmClient();
  NsmClient(const NsmClient&) = delete;
  NsmClient& operator=(const NsmClient&) = delete;

  // Connects to the server at url and announces the program. False with a
  // message when the url or the local socket does not work.
  bool Start(const std::string& url, const std::string& executable, OpenHandler onOpen,
             SaveHandler onSave, std::string& error);
  // Readable when messages wait.
  int Descriptor() const;
  // Handles the waiting messages without blocking.
  void HandleMessages();

  bool Announced() const { return announced; }
  bool Opened() const { return opened; }
  // The server refused the announce (with its message).
  bool Refused() const { return !refusal.empty(); }
  const std::string& Refusal() const { return refusal; }

  // The checks applied to the server's texts (public for the tests): a folder
  // must be absolute and free of "." and ".." parts; a client id keeps its
  // letters, digits, '.', '_' and '-', at most maxLength bytes.
  static bool CheckedFolder(const std::string& path, std::string& folder);
  static std::string ClientNameFromId(const std::string& id, size_t maxLength);
  static std::string PrintableText(const std::string& text);

private:
  static int OnReply(const char* path, const char* types, lo_arg** argv, int argc,
                     lo_message message, void* self);
  static int OnError(const char* path, const char* types, lo_arg** argv, int argc,
                     lo_message message, void* self);
  static int OnOpen(const char* path, const char* types, lo_arg** argv, int argc,
                    lo_message message, void* self);
  static int OnSave(const char* path, const char* types, lo_arg** argv, int argc,
                    lo_message message, void* self);
  void Answer(const char* request, const std::string& problem);

  lo_server server = nullptr;
  lo_address address = nullptr;
  OpenHandler openHandler;
  SaveHandler saveHandler;
  bool announced = false;
  bool opened = false;
  std::string refusal;
};
