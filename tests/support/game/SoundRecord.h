#pragma once
// What the audio device has played since the record was last cleared (every world shares the
// process's device, so a test clears it where its own sounds start).
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace support {

std::vector<rp::PlayRecord> plays();
// The plays of one clip, in the order they came.
std::vector<rp::PlayRecord> plays(int clip);
int playCount(int clip);
void clearPlays();

}  // namespace support
