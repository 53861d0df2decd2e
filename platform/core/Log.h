#pragma once
// The engine log: plain text lines, to stderr and to a file in the data folder.
#include <string>
#include <string_view>
#include <vector>

namespace rp::Log {

void write(std::string_view line);
// Also append lines to this file (empty path: no file). A path that is no plain file (a FIFO, a
// device, a link) is not opened: false, with the reason in `error`, and lines go to stderr only.
bool setFile(const std::string& path, std::string* error = nullptr);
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
