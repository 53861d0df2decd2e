#pragma once
// Reading a file whole, safely: only a regular file of bounded size is read. A FIFO would block the
// reader for ever, and a link to an endless device (or a huge file) would take the memory.
#include <cstddef>
#include <string>

namespace rp {

// Reads `path` whole into `text`. False, with the reason in `error` (which does not repeat the path),
// when it is missing, not a regular file or larger than `maxBytes`.
bool readPlainFile(const std::string& path, std::string& text, std::string& error, size_t maxBytes);

// Whether `path` may be appended to: a plain file, or none yet (it is created). A FIFO would block the
// writer for ever, and a link would send the lines somewhere outside the data folder. False, with the
// reason in `error` (which does not repeat the path).
bool checkPlainAppend(const std::string& path, std::string& error);

}  // namespace rp
