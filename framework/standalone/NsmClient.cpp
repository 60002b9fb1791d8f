/*
 * Runs the client side of the session manager's handshake over a nonblocking UDP socket. Start
 * resolves NSM_URL, binds a socket on the loopback or the server's own address, and sends the
 * announce. HandleMessages drains the socket, drops datagrams from other senders or without a
 * terminated path, and Dispatch routes reply, error, open and save to handlers that set announced,
 * refusal and opened. Open and save are answered through Answer as /reply or /error. Start must
 * succeed first, since every send and receive uses the socket and server address it sets.
 */
#include "framework/standalone/NsmClient.h"
#include "framework/standalone/OscArgs.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr const char* kApplicationName = "VANTOnogpu";
// No optional features: a new session is a new process.
constexpr const char* kCapabilities = ":";
constexpr int kApiMajor = 1;
constexpr int kApiMinor = 2;
// JACK's limit for client names, without the terminator.
constexpr size_t kMaxClientName = 63;

// OSC strings and symbols both arrive as terminated text that OscText can read.
bool IsString(char type) {
  return type == LO_STRING || type == LO_SYMBOL;
}

} // namespace

NsmClient::NsmClient() = default;

NsmClient::~NsmClient() {
  if (socketFd >= 0) ::close(socketFd);
}

namespace {

bool IsLoopback(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET)
    return (ntohl(reinterpret_cast<const sockaddr_in&>(address).sin_addr.s_addr) >> 24) == 127;
  if (address.ss_family == AF_INET6)
    return IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6&>(address).sin6_addr);
  return false;
}

// The server's address from NSM_URL, resolved; "" or the problem.
std::string ServerAddress(const std::string& url, sockaddr_storage& address, socklen_t& size) {
  // Other transports are refused because the socket made in Start is datagram only.
  if (lo_url_get_protocol_id(url.c_str()) != LO_UDP)
    return "NSM_URL is not an osc.udp:// address: " + url;
  char* host = lo_url_get_hostname(url.c_str());
  char* port = lo_url_get_port(url.c_str());
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  // A URL lacking host or port counts as unresolvable; liblo's strings are freed with free either
  // way.
  const int error = host && port ? ::getaddrinfo(host, port, &hints, &found) : EAI_NONAME;
  std::free(host);
  std::free(port);
  if (error != 0 || found == nullptr) return "NSM_URL names no address this machine knows: " + url;
  // An IPv4 address first, as session managers listen there.
  const addrinfo* chosen = found;
  // With no IPv4 entry the first entry is used, for instance an IPv6 one.
  for (const addrinfo* a = found; a != nullptr; a = a->ai_next)
    if (a->ai_family == AF_INET) {
      chosen = a;
      break;
    }
  std::memcpy(&address, chosen->ai_addr, chosen->ai_addrlen);
  size = chosen->ai_addrlen;
  ::freeaddrinfo(found);
  return "";
}

} // namespace

bool NsmClient::Start(const std::string& url, const std::string& executable, OpenHandler onOpen,
                      SaveHandler onSave, std::string& error) {
  openHandler = std::move(onOpen);
  saveHandler = std::move(onSave);
  error = ServerAddress(url, serverAddress, serverAddressSize);
  if (!error.empty()) return false;
  // The session manager runs its clients on its own machine: our socket
  // listens on the loopback interface, or on the server's own address when
  // its URL names another interface of this machine.
  sockaddr_storage local = serverAddress;
  if (local.ss_family == AF_INET) {
    auto& v4 = reinterpret_cast<sockaddr_in&>(local);
    // Port 0 lets the kernel pick a free port; the server's replies come back to it as the
    // announce's source port.
    v4.sin_port = 0;
    if (IsLoopback(serverAddress)) v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  } else {
    auto& v6 = reinterpret_cast<sockaddr_in6&>(local);
    v6.sin6_port = 0;
    if (IsLoopback(serverAddress)) v6.sin6_addr = in6addr_loopback;
  }
  socketFd = ::socket(local.ss_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socketFd < 0 ||
      ::bind(socketFd, reinterpret_cast<const sockaddr*>(&local), serverAddressSize) != 0) {
    error = "cannot open a socket for the session manager: " + std::string(std::strerror(errno));
    return false;
  }
  // Announce arguments in order: name, capabilities, executable, API major, API minor, process id.
  lo_message announce = lo_message_new();
  lo_message_add_string(announce, kApplicationName);
  lo_message_add_string(announce, kCapabilities);
  lo_message_add_string(announce, executable.c_str());
  lo_message_add_int32(announce, kApiMajor);
  lo_message_add_int32(announce, kApiMinor);
  lo_message_add_int32(announce, static_cast<int32_t>(::getpid()));
  const bool sent = Send("/nsm/server/announce", announce);
  if (!sent) error = "cannot reach the session manager at " + url;
  return sent;
}

int NsmClient::Descriptor() const {
  return socketFd;
}

bool NsmClient::SameSender(const sockaddr_storage& from, const sockaddr_storage& server) {
  if (from.ss_family != server.ss_family) return false;
  if (from.ss_family == AF_INET) {
    const auto& a = reinterpret_cast<const sockaddr_in&>(from);
    const auto& b = reinterpret_cast<const sockaddr_in&>(server);
    return a.sin_port == b.sin_port &&
           (a.sin_addr.s_addr == b.sin_addr.s_addr || (IsLoopback(from) && IsLoopback(server)));
  }
  if (from.ss_family == AF_INET6) {
    const auto& a = reinterpret_cast<const sockaddr_in6&>(from);
    const auto& b = reinterpret_cast<const sockaddr_in6&>(server);
    return a.sin6_port == b.sin6_port &&
           (std::memcmp(&a.sin6_addr, &b.sin6_addr, sizeof a.sin6_addr) == 0 ||
            (IsLoopback(from) && IsLoopback(server)));
  }
  return false;
}

void NsmClient::HandleMessages() {
  if (socketFd < 0) return;
  // The largest datagram UDP carries.
  std::vector<char> data(65536);
  while (true) {
    sockaddr_storage from{};
    socklen_t fromSize = sizeof from;
    const ssize_t n = ::recvfrom(socketFd, data.data(), data.size(), 0,
                                 reinterpret_cast<sockaddr*>(&from), &fromSize);
    // A signal retries the read; the nonblocking socket's EAGAIN ends the drain, and so does an
    // empty datagram, with poll waking again for anything still queued.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    // Anyone else on the machine could send to this port.
    if (!SameSender(from, serverAddress)) continue;
    const size_t size = static_cast<size_t>(n);
    // The OSC path is the datagram's leading terminated string; without a zero byte, copying it
    // would read past the data.
    if (std::memchr(data.data(), '\0', size) == nullptr) continue;
    const std::string path = data.data();
    int result = 0;
    lo_message message = lo_message_deserialise(data.data(), size, &result);
    // Malformed OSC yields null and the datagram is skipped.
    if (message == nullptr) continue;
    Dispatch(path, message);
    lo_message_free(message);
  }
}

void NsmClient::Dispatch(const std::string& path, lo_message message) {
  const char* types = lo_message_get_types(message);
  lo_arg** argv = lo_message_get_argv(message);
  const int argc = lo_message_get_argc(message);
  // Open needs exactly three strings and save none; other signatures and unknown paths get no
  // answer, while /reply and /error check their own types.
  const std::string signature = types != nullptr ? types : "";
  if (path == "/reply")
    OnReply(types, argv, argc);
  else if (path == "/error")
    OnError(types, argv, argc);
  else if (path == "/nsm/client/open" && signature == "sss")
    OnOpen(argv);
  else if (path == "/nsm/client/save" && signature.empty())
    OnSave();
}

bool NsmClient::Send(const char* path, lo_message message) {
  size_t size = 0;
  // The message is freed before the result is checked, so callers never free what they pass in.
  void* data = lo_message_serialise(message, path, nullptr, &size);
  lo_message_free(message);
  if (data == nullptr) return false;
  const ssize_t sent =
      ::sendto(socketFd, data, size, 0, reinterpret_cast<const sockaddr*>(&serverAddress),
               serverAddressSize);
  std::free(data);
  // A partial send counts as a failure.
  return sent == static_cast<ssize_t>(size);
}

void NsmClient::Answer(const char* request, const std::string& problem) {
  lo_message answer = lo_message_new();
  // Success sends "/reply" with the request and "OK"; failure sends "/error" with the request, -1
  // and the problem.
  lo_message_add_string(answer, request);
  if (problem.empty()) {
    lo_message_add_string(answer, "OK");
    Send("/reply", answer);
  } else {
    lo_message_add_int32(answer, -1);
    lo_message_add_string(answer, problem.c_str());
    Send("/error", answer);
  }
}

void NsmClient::OnReply(const char* types, lo_arg** argv, int argc) {
  // Only a reply to our announce marks the client announced, and the first type is checked before
  // argv[0] is read as text.
  if (argc >= 1 && IsString(types[0]) && std::strcmp(OscText(argv[0]), "/nsm/server/announce") == 0)
    announced = true;
}

void NsmClient::OnError(const char* types, lo_arg** argv, int argc) {
  if (argc >= 1 && IsString(types[0]) &&
      std::strcmp(OscText(argv[0]), "/nsm/server/announce") == 0) {
    // A missing or wholly unprintable message still becomes "refused", so Refused() stays true
    // after any announce error.
    const bool hasText = argc >= 3 && IsString(types[2]);
    refusal = hasText ? PrintableText(OscText(argv[2])) : "refused";
    if (refusal.empty()) refusal = "refused";
  }
}

void NsmClient::OnOpen(lo_arg** argv) {
  OpenRequest request;
  std::string problem;
  // A second open is refused once one has succeeded.
  if (opened) {
    problem = "this client opens one session per process";
  } else if (!CheckedFolder(OscText(argv[0]), request.folder)) {
    problem = "the session folder must be an absolute path without . or .. parts";
  } else {
    request.displayName = PrintableText(OscText(argv[1]));
    // The id "my client!" becomes "myclient"; an id with nothing kept is refused.
    request.clientName = ClientNameFromId(OscText(argv[2]), kMaxClientName);
    if (request.clientName.empty()) problem = "the client id holds no usable character";
  }
  // The handler runs only after the checks pass, and any message it returns becomes the error
  // answer.
  if (problem.empty() && openHandler) problem = openHandler(request);
  if (problem.empty()) opened = true;
  Answer("/nsm/client/open", problem);
}

void NsmClient::OnSave() {
  // A save before any successful open is answered with an error and never reaches the handler.
  std::string problem = !opened ? "no session is open" : "";
  if (problem.empty() && saveHandler) problem = saveHandler();
  Answer("/nsm/client/save", problem);
}

bool NsmClient::CheckedFolder(const std::string& path, std::string& folder) {
  if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) return false;
  for (const auto& part : std::filesystem::path(path)) {
    const std::string text = part.string();
    if (text == "." || text == "..") return false;
  }
  // lexically_normal folds repeated slashes, so "/home//a/" becomes "/home/a/" and then loses its
  // trailing slash; the root itself is refused as a folder.
  std::string normal = std::filesystem::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  if (normal == "/") return false;
  folder = normal;
  return true;
}

std::string NsmClient::ClientNameFromId(const std::string& id, size_t maxLength) {
  std::string name;
  for (char c : id) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_' || c == '-';
    // Once maxLength is reached, later characters are dropped, but they are still scanned.
    if (keep && name.size() < maxLength) name += c;
  }
  return name;
}

std::string NsmClient::PrintableText(const std::string& text) {
  std::string out;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
  return out.substr(0, 200);
}
