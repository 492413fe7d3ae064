// Reading a whole file that comes from outside the program (scenes, the build list, settings,
// scripts): only a regular file is read, and never more than a limit, so a folder, a FIFO or a
// device standing where the file should be is a clear error instead of a crash or a hang.
#pragma once
#include <cstddef>
#include <string>

namespace rt {

enum class FileRead { Ok, Missing, Failed };

// Read all of `path` into `text`. Missing: nothing at that path. Failed: `why` says what is
// wrong ("is a folder, not a file", "is larger than 1048576 bytes", ...).
FileRead readBoundedFile(const std::string& path, size_t limit, std::string& text, std::string& why);

}  // namespace rt
