/*
 * Reads the audio device's play record, whole or filtered by clip; the count is the size of the
 * filtered copy.
 */
#include "support/game/SoundRecord.h"

namespace support {

std::vector<rp::PlayRecord> plays() { return rp::AudioDevice::get().plays(); }

std::vector<rp::PlayRecord> plays(int clip) {
  std::vector<rp::PlayRecord> r;
  for (auto& p : rp::AudioDevice::get().plays())
    if (p.clip == clip) r.push_back(p);
  return r;
}

int playCount(int clip) { return static_cast<int>(plays(clip).size()); }

void clearPlays() {
  // A null result from ifOpen makes this a no-op.
  if (auto* a = rp::AudioDevice::ifOpen()) a->clearPlays();
}

}  // namespace support
