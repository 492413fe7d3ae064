// The asset catalogue's build list on any bytes: a scan succeeds with only good entries (each
// a file inside the scenes folder), or fails with a reason.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "platform/load/assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const fs::path root = [] {
    const fs::path r = fuzzsupport::scratch() / "assets";
    fs::create_directories(r / "scenes" / "sub");
    fuzzsupport::writeFile(r / "scenes" / "a.json", reinterpret_cast<const uint8_t*>("{}"), 2);
    return r;
  }();
  fuzzsupport::writeFile(root / "scenes" / "build.json", data, size);
  rt::AssetCatalog cat;
  std::string error;
  if (!cat.scan(root.string(), error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  static const fs::path scenes = fs::canonical(root / "scenes");
  for (const auto& [index, path] : cat.buildList()) {
    std::error_code ec;
    // Every accepted entry leads to a file strictly inside the scenes folder.
    const fs::path real = fs::weakly_canonical(path, ec);
    const auto rel = real.lexically_relative(scenes);
    const bool inside = !ec && !rel.empty() && *rel.begin() != ".." && rel != ".";
    if (index < 0 || fs::is_directory(path, ec) || !inside) {
      std::fprintf(stderr, "build_list_fuzz: entry %d accepted: %s\n", index, path.c_str());
      std::abort();
    }
  }
  return 0;
}
