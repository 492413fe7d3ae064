// Shared pieces of the fuzz targets: a folder of their own for readers that take a path, and
// the built asset folder the scene loader checks sprite and clip names against.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzsupport {

// One folder per process, removed at exit.
inline const std::filesystem::path& scratch() {
  struct Dir {
    std::filesystem::path path;
    Dir() {
      std::string pattern = (std::filesystem::temp_directory_path() / "cookgame_fuzz_XXXXXX").string();
      if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~Dir() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static Dir dir;
  return dir.path;
}

inline void writeFile(const std::filesystem::path& p, const uint8_t* data, size_t size) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

#ifndef COOKGAME_ASSET_DIR
#define COOKGAME_ASSET_DIR "assets"
#endif
inline std::string assetDir() {
  const char* env = std::getenv("COOKGAME_FUZZ_ASSETS");
  return env && *env ? env : COOKGAME_ASSET_DIR;
}

}  // namespace fuzzsupport
