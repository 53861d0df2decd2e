#include "platform/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace rp::Log {
namespace {
struct State {
  bool echo = true;
  bool capturing = false;
  std::vector<std::string> lines;
  std::ofstream file;
};
State& st() {
  static State s;
  return s;
}
}  // namespace

void write(std::string_view line) {
  State& s = st();
  if (s.echo) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file.is_open()) {
    s.file << line << '\n';
    s.file.flush();
  }
  if (s.capturing) s.lines.emplace_back(line);
}

bool setFile(const std::string& path, std::string* error) {
  State& s = st();
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return true;
  // Only a plain file (or a new one) is written: a FIFO would block the start for ever, and a link
  // would send the lines somewhere outside the data folder.
  struct stat st {};
  std::string why;
  int fd = -1;
  if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    why = S_ISLNK(st.st_mode) ? "is a symbolic link, not a plain file" : "is not a plain file";
  else if ((fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644)) < 0)
    why = std::strerror(errno);
  else if (fstat(fd, &st) != 0)
    why = std::strerror(errno);
  else if (!S_ISREG(st.st_mode))
    why = "is not a plain file";
  if (fd >= 0) ::close(fd);
  if (why.empty()) s.file.open(path, std::ios::app);
  if (why.empty() && !s.file.is_open()) why = "cannot be opened";
  if (why.empty()) return true;
  if (error) *error = "log file " + path + " " + (why.rfind("is ", 0) == 0 ? why : "cannot be written (" + why + ")");
  return false;
}
void setEcho(bool on) { st().echo = on; }
void startCapture() {
  st().capturing = true;
  st().lines.clear();
}
std::vector<std::string> captured() { return st().lines; }
void stopCapture() {
  st().capturing = false;
  st().lines.clear();
}

}  // namespace rp::Log
