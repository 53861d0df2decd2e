/*
 * Packs a list of clips into one byte string and unpacks it again; the reader takes the fields in
 * the order and widths the writer puts them, so the two must change together.
 */
#include "platform/audio/ClipCache.h"

#include "platform/core/KeptFile.h"

namespace rp {

bool loadClips(const std::string& path, const std::string& key, std::vector<Clip>& out) {
  std::string body;
  if (!readKept(path, key, body)) return false;
  KeptReader r(body);
  uint32_t count = r.get<uint32_t>();
  std::vector<Clip> clips;
  for (uint32_t i = 0; r.ok && i < count; ++i) {
    Clip c;
    c.index = r.get<int32_t>();
    c.name = r.text();
    c.sampleRate = r.get<int32_t>();
    c.loops = r.get<uint8_t>() != 0;
    r.bytes(c.samples);
    clips.push_back(std::move(c));
  }
  // The clips are gathered in a local list and handed over only after this check, so a failed read
  // leaves the caller's list untouched.
  if (!r.done()) return false;
  out = std::move(clips);
  return true;
}

bool saveClips(const std::string& path, const std::string& key, const std::vector<Clip>& clips) {
  std::string b;
  keep<uint32_t>(b, static_cast<uint32_t>(clips.size()));
  for (const Clip& c : clips) {
    keep<int32_t>(b, c.index);
    keepText(b, c.name);
    keep<int32_t>(b, c.sampleRate);
    keep<uint8_t>(b, c.loops ? 1 : 0);
    keepBytes(b, c.samples.data(), c.samples.size() * sizeof(int16_t));
  }
  return writeKept(path, key, b);
}

}  // namespace rp
