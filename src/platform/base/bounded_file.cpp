/*
 * Reads a whole file into a string through one descriptor: open, check type and size with fstat,
 * then read until end of file. The size from fstat only sets the starting buffer; the read loop
 * copes with a file that shrinks or grows meanwhile. Each return after a successful open closes
 * the descriptor first.
 */
#include "platform/base/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rt {

FileRead readBoundedFile(const std::string& path, size_t limit, std::string& text, std::string& why) {
  text.clear();
  if (path.empty()) {
    why = "is an empty path";
    return FileRead::Failed;
  }
  // Non-blocking, so opening a FIFO with no writer returns at once; fstat then turns it away.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return FileRead::Missing;
    why = std::string("cannot be opened (") + std::strerror(errno) + ")";
    return FileRead::Failed;
  }
  struct stat st {};
  // If fstat itself fails, st is still all zero, so the message is the one for a non-regular file.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file";
    ::close(fd);
    return FileRead::Failed;
  }
  if (static_cast<unsigned long long>(st.st_size) > limit) {
    why = "is larger than " + std::to_string(limit) + " bytes";
    ::close(fd);
    return FileRead::Failed;
  }
  text.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  // One byte past the limit tells a file that grew while we read it.
  char extra = 0;
  for (;;) {
    char* dst = got < text.size() ? text.data() + got : &extra;
    const size_t want = got < text.size() ? text.size() - got : 1;
    const ssize_t n = ::read(fd, dst, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::string("cannot be read (") + std::strerror(errno) + ")";
      ::close(fd);
      text.clear();
      return FileRead::Failed;
    }
    if (n == 0) break;
    // The buffer was already full. With a limit of 10, a file that grew from 8 bytes to 9 gets its
    // byte appended; one that grows past 10 is refused.
    if (dst == &extra) {
      if (text.size() >= limit) {
        why = "is larger than " + std::to_string(limit) + " bytes";
        ::close(fd);
        text.clear();
        return FileRead::Failed;
      }
      text.push_back(extra);
    }
    got += static_cast<size_t>(n);
  }
  // A file that shrank leaves got below the size; this drops the zero bytes never read into.
  text.resize(got);
  ::close(fd);
  return FileRead::Ok;
}

}  // namespace rt
