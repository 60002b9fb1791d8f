#pragma once

#include <stdexcept>
#include <string>

// A failure of the plug-in or of the host's own set-up, with a message for the
// user. The host reports it and stops; nothing is retried.
class HostError : public std::runtime_error {
public:
  explicit HostError(const std::string& message) : std::runtime_error(message) {}
};
