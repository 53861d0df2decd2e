#include "platform/core/PlainFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace rp {

bool readPlainFile(const std::string& path, std::string& text, std::string& error, size_t maxBytes) {
  text.clear();
  // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  struct stat st {};
  bool ok = false;
  if (fstat(fd, &st) != 0) {
    error = std::string("cannot be read (") + std::strerror(errno) + ")";
  } else if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file (a FIFO, socket or device)";
  } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    error = "is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
  } else {
    // Room for the measured size and one byte more, so a file that grew since it was measured is
    // noticed; the buffer grows (up to one byte past the bound) only if it did. Sizing it by the bound
    // would touch hundreds of megabytes for a few-megabyte cache.
    text.resize(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    ok = true;
    for (;;) {
      if (got == text.size()) {
        if (text.size() > maxBytes) break;
        text.resize(std::min(maxBytes + 1, text.size() * 2));
      }
      ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        ok = false;
        break;
      }
      got += static_cast<size_t>(n);
    }
    text.resize(got);
    if (ok && got > maxBytes) {
      error = "holds more than the " + std::to_string(maxBytes) + " bytes allowed";
      ok = false;
    }
  }
  ::close(fd);
  if (!ok) text.clear();
  return ok;
}

bool checkPlainAppend(const std::string& path, std::string& error) {
  struct stat st {};
  int fd = -1;
  error.clear();
  if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    error = S_ISLNK(st.st_mode) ? "is a symbolic link, not a plain file" : "is not a plain file";
  else if ((fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644)) < 0)
    error = std::string("cannot be written (") + std::strerror(errno) + ")";
  else if (fstat(fd, &st) != 0)
    error = std::string("cannot be written (") + std::strerror(errno) + ")";
  else if (!S_ISREG(st.st_mode))
    error = "is not a plain file";
  if (fd >= 0) ::close(fd);
  return error.empty();
}

}  // namespace rp
