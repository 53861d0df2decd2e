#pragma once
// Reading a file whole, safely: only a regular file of bounded size is read. A FIFO would block the
// reader for ever, and a link to an endless device (or a huge file) would take the memory.
#include <cstddef>
#include <string>

namespace rp {

// Reads `path` whole into `text`. False, with the reason in `error` (which does not repeat the path),
// when it is missing, not a regular file or larger than `maxBytes`.
bool readPlainFile(const std::string& path, std::string& text, std::string& error, size_t maxBytes);

}  // namespace rp
