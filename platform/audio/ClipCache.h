#pragma once
// Synthesised clips kept in a file (see KeptFile.h), so that a start does not make them again.
#include <string>
#include <vector>

#include "platform/audio/Clips.h"

namespace rp {

// The clips (and their names, rates and loop flags) read back for `key`, or false.
bool loadClips(const std::string& path, const std::string& key, std::vector<Clip>& out);
// Writes them through a temporary file renamed into place; false (and nothing half-written) if
// the folder cannot be written.
bool saveClips(const std::string& path, const std::string& key, const std::vector<Clip>& clips);

}  // namespace rp
