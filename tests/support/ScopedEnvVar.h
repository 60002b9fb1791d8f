#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets or unsets an environment variable for the life of the object and puts
// the previous value back afterwards.
class ScopedEnvVar {
public:
  ScopedEnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    Set(name, value);
  }
  ScopedEnvVar(const char* name, const std::string& value) : ScopedEnvVar(name, value.c_str()) {}
  ~ScopedEnvVar() { Set(name_.c_str(), previous_ ? previous_->c_str() : nullptr); }
  ScopedEnvVar(const ScopedEnvVar&) = delete;
  ScopedEnvVar& operator=(const ScopedEnvVar&) = delete;

  // Sets the variable, or unsets it for a null value.
  static void Set(const char* name, const char* value) {
#if defined(_WIN32)
    // An empty value removes the variable there; no value can be set empty.
    _putenv_s(name, value != nullptr ? value : "");
#else
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
#endif
  }

private:
  std::string name_;
  std::optional<std::string> previous_;
};
