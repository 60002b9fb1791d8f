#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where the editor finds its bitmaps and fonts by resource name. The product
// uses the resources compiled into it; a library of added resources (a tool's
// or a test's) is searched first and falls back to those.
class ResourceLibrary {
public:
  // The resources compiled into this build.
  static const ResourceLibrary& Embedded();

  ResourceLibrary() = default;
  explicit ResourceLibrary(const ResourceLibrary* fallback) : fallback(fallback) {}

  void Add(const std::string& name, std::vector<unsigned char> bytes);
  // The bytes of a resource; empty when neither this library nor its fallback has it.
  std::span<const unsigned char> Find(std::string_view name) const;
  // Whether bytes that Find gave are compiled in, and so live as long as the process.
  static bool LivesForProcess(std::span<const unsigned char> bytes);

private:
  std::map<std::string, std::vector<unsigned char>, std::less<>> added;
  const ResourceLibrary* fallback = nullptr;
};

// The resource name of a file: the file name in capitals ("verdana.ttf" is
// "VERDANA.TTF").
std::string ResourceNameOfFile(std::string_view fileName);
// The resource that holds a bitmap's artwork, stored at twice the design
// resolution: "bypass.png" is "BYPASS@2X.PNG".
std::string BitmapResourceName(std::string_view fileName);
