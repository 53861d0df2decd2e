#pragma once
// The engine log: plain text lines, to stderr and to a file in the data folder.
#include <string>
#include <string_view>
#include <vector>

namespace rp::Log {

void write(std::string_view line);
// Also append lines to this file (empty path: no file).
void setFile(const std::string& path);
// Keep stderr quiet (tests that expect log lines).
void setEcho(bool toStderr);
// Tests: collect every line written from now on.
void startCapture();
std::vector<std::string> captured();
void stopCapture();

}  // namespace rp::Log

namespace rp {
inline void log(std::string_view line) { Log::write(line); }
}  // namespace rp
