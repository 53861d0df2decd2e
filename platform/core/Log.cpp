/*
 * Sends each line to whichever of stderr, file and memory is switched on, all kept in one State
 * that is built on first use.
 */
#include "platform/core/Log.h"

#include "platform/core/PlainFile.h"

#include <cstdio>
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
    // Flushed per line, so that a crash does not lose lines held in the stream's buffer.
    s.file.flush();
  }
  if (s.capturing) s.lines.emplace_back(line);
}

bool setFile(const std::string& path, std::string* error) {
  State& s = st();
  // Closed before the new path is checked: a refused path leaves no file open, not the previous
  // one.
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return true;
  std::string why;
  if (checkPlainAppend(path, why)) {
    s.file.open(path, std::ios::app);
    if (!s.file.is_open()) why = "cannot be opened";
  }
  if (why.empty()) return true;
  if (error) *error = "log file " + path + " " + why;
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
