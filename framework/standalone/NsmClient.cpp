#include "framework/standalone/NsmClient.h"
#include "framework/standalone/OscArgs.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr const char* kApplicationName = "VANTOnogpu";
// No optional features: a new session is a new process.
constexpr const char* kCapabilities = ":";
constexpr int kApiMajor = 1;
constexpr int kApiMinor = 2;
// JACK's limit for client names, without the terminator.
constexpr size_t kMaxClientName = 63;

bool IsString(char type) {
  return type == LO_STRING || type == LO_SYMBOL;
}

} // namespace

NsmClient::NsmClient() = default;

NsmClient::~NsmClient() {
  if (address != nullptr) lo_address_free(address);
  if (server != nullptr) lo_server_free(server);
}

bool NsmClient::Start(const std::string& url, const std::string& executable, OpenHandler onOpen,
                      SaveHandler onSave, std::string& error) {
  openHandler = std::move(onOpen);
  saveHandler = std::move(onSave);
  address = lo_address_new_from_url(url.c_str());
  if (address == nullptr) {
    error = "NSM_URL is not an OSC address: " + url;
    return false;
  }
  // Our socket, on a free port of the server's protocol.
  server = lo_server_new_with_proto(nullptr, lo_address_get_protocol(address), nullptr);
  if (server == nullptr) {
    error = "cannot open a socket for the session manager";
    return false;
  }
  lo_server_add_method(server, "/reply", nullptr, &NsmClient::OnReply, this);
  lo_server_add_method(server, "/error", nullptr, &NsmClient::OnError, this);
  lo_server_add_method(server, "/nsm/client/open", "sss", &NsmClient::OnOpen, this);
  lo_server_add_method(server, "/nsm/client/save", "", &NsmClient::OnSave, this);
  if (lo_send_from(address, server, LO_TT_IMMEDIATE, "/nsm/server/announce", "sssiii",
                   kApplicationName, kCapabilities, executable.c_str(), kApiMajor, kApiMinor,
                   static_cast<int>(::getpid())) < 0) {
    error = "cannot reach the session manager at " + url;
    return false;
  }
  return true;
}

int NsmClient::Descriptor() const {
  return server != nullptr ? lo_server_get_socket_fd(server) : -1;
}

void NsmClient::HandleMessages() {
  if (server == nullptr) return;
  while (lo_server_recv_noblock(server, 0) > 0) {
  }
}

void NsmClient::Answer(const char* request, const std::string& problem) {
  if (problem.empty())
    lo_send_from(address, server, LO_TT_IMMEDIATE, "/reply", "ss", request, "OK");
  else
    lo_send_from(address, server, LO_TT_IMMEDIATE, "/error", "sis", request, -1, problem.c_str());
}

int NsmClient::OnReply(const char*, const char* types, lo_arg** argv, int argc, lo_message,
                       void* self) {
  auto* nsm = static_cast<NsmClient*>(self);
  if (argc >= 1 && IsString(types[0]) && std::strcmp(OscText(argv[0]), "/nsm/server/announce") == 0)
    nsm->announced = true;
  return 0;
}

int NsmClient::OnError(const char*, const char* types, lo_arg** argv, int argc, lo_message,
                       void* self) {
  auto* nsm = static_cast<NsmClient*>(self);
  if (argc >= 1 && IsString(types[0]) &&
      std::strcmp(OscText(argv[0]), "/nsm/server/announce") == 0) {
    const bool hasText = argc >= 3 && IsString(types[2]);
    nsm->refusal = hasText ? PrintableText(OscText(argv[2])) : "refused";
    if (nsm->refusal.empty()) nsm->refusal = "refused";
  }
  return 0;
}

int NsmClient::OnOpen(const char*, const char*, lo_arg** argv, int, lo_message, void* self) {
  auto* nsm = static_cast<NsmClient*>(self);
  OpenRequest request;
  std::string problem;
  if (nsm->opened) {
    problem = "this client opens one session per process";
  } else if (!CheckedFolder(OscText(argv[0]), request.folder)) {
    problem = "the session folder must be an absolute path without . or .. parts";
  } else {
    request.displayName = PrintableText(OscText(argv[1]));
    request.clientName = ClientNameFromId(OscText(argv[2]), kMaxClientName);
    if (request.clientName.empty()) problem = "the client id holds no usable character";
  }
  if (problem.empty() && nsm->openHandler) problem = nsm->openHandler(request);
  if (problem.empty()) nsm->opened = true;
  nsm->Answer("/nsm/client/open", problem);
  return 0;
}

int NsmClient::OnSave(const char*, const char*, lo_arg**, int, lo_message, void* self) {
  auto* nsm = static_cast<NsmClient*>(self);
  std::string problem = !nsm->opened ? "no session is open" : "";
  if (problem.empty() && nsm->saveHandler) problem = nsm->saveHandler();
  nsm->Answer("/nsm/client/save", problem);
  return 0;
}

bool NsmClient::CheckedFolder(const std::string& path, std::string& folder) {
  if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) return false;
  for (const auto& part : std::filesystem::path(path)) {
    const std::string text = part.string();
    if (text == "." || text == "..") return false;
  }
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
