#pragma once

#include <lo/lo.h>
#include <sys/socket.h>

#include <functional>
#include <string>

// A client of the Non Session Manager protocol over OSC (messages made and
// read with liblo), for session managers such as RaySession: it announces the
// program to the server named by NSM_URL, answers "open" with the folder and
// client id the session gives and "save" with a save of the state. Quitting
// is the session manager's SIGTERM. Its UDP socket listens on the loopback
// interface (on the server's own address when that is not a loopback one),
// and only messages from the server's address and port are acted on. Every
// call runs on the main loop's thread.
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

  // Opens the socket for the server at url (osc.udp) and announces the
  // program. False with a message when the url or the socket does not work.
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
  // Whether a message from this address comes from the server at that one:
  // the same port, and the same address or both on the loopback interface
  // (a server named 127.0.1.1 answers from 127.0.0.1).
  static bool SameSender(const sockaddr_storage& from, const sockaddr_storage& server);

private:
  void Dispatch(const std::string& path, lo_message message);
  void OnReply(const char* types, lo_arg** argv, int argc);
  void OnError(const char* types, lo_arg** argv, int argc);
  void OnOpen(lo_arg** argv);
  void OnSave();
  // Sends the message (taking it over) to the server.
  bool Send(const char* path, lo_message message);
  void Answer(const char* request, const std::string& problem);

  int socketFd = -1;
  sockaddr_storage serverAddress{};
  socklen_t serverAddressSize = 0;
  OpenHandler openHandler;
  SaveHandler saveHandler;
  bool announced = false;
  bool opened = false;
  std::string refusal;
};
