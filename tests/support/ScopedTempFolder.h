#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

// A path in UTF-8, as the plug-in takes paths (string() gives the ANSI code
// page on Windows), and a path from UTF-8.
inline std::string Utf8(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}
inline std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes out of scope. str() gives the path in UTF-8, as
// the plug-in takes paths.
class ScopedTempFolder {
public:
  ScopedTempFolder() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // A name nobody else has taken: create_directory makes it only when new.
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
      const auto candidate = base / ("vanto-test-" + std::to_string(random() % 1000000000));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) {
        path_ = candidate;
        return;
      }
    }
    throw std::runtime_error("cannot create a temporary folder in " + base.string());
  }
  ~ScopedTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScopedTempFolder(const ScopedTempFolder&) = delete;
  ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return Utf8(path_); }

private:
  std::filesystem::path path_;
};
