#include "platform/audio/ClipCache.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace rp {

namespace {

constexpr char kMagic[8] = {'R', 'P', 'C', 'L', 'I', 'P', 'S', '1'};

uint64_t fnv1a(const char* p, size_t n) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (size_t i = 0; i < n; ++i) {
    h ^= static_cast<unsigned char>(p[i]);
    h *= 0x100000001b3ull;
  }
  return h;
}

template <class T>
void put(std::string& b, T v) {
  b.append(reinterpret_cast<const char*>(&v), sizeof v);
}

void putText(std::string& b, const std::string& s) {
  put<uint32_t>(b, static_cast<uint32_t>(s.size()));
  b += s;
}

// Reads from a byte range, failing (for good) on any overrun.
struct Reader {
  const char* p;
  const char* end;
  bool ok = true;
  template <class T>
  T get() {
    T v{};
    if (!ok || static_cast<size_t>(end - p) < sizeof v) {
      ok = false;
      return v;
    }
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
  }
  bool bytes(void* into, size_t n) {
    if (!ok || static_cast<size_t>(end - p) < n) return ok = false;
    if (n) std::memcpy(into, p, n);
    p += n;
    return true;
  }
  std::string text() {
    uint32_t n = get<uint32_t>();
    std::string s;
    if (!ok || static_cast<size_t>(end - p) < n) {
      ok = false;
      return s;
    }
    s.assign(p, n);
    p += n;
    return s;
  }
};

}  // namespace

bool loadClips(const std::string& path, const std::string& key, std::vector<Clip>& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (data.size() < sizeof kMagic + sizeof(uint64_t) || std::memcmp(data.data(), kMagic, sizeof kMagic) != 0)
    return false;
  size_t body = data.size() - sizeof(uint64_t);
  uint64_t sum = 0;
  std::memcpy(&sum, data.data() + body, sizeof sum);
  if (sum != fnv1a(data.data(), body)) return false;
  Reader r{data.data() + sizeof kMagic, data.data() + body};
  if (r.text() != key || !r.ok) return false;
  uint32_t count = r.get<uint32_t>();
  std::vector<Clip> clips;
  for (uint32_t i = 0; r.ok && i < count; ++i) {
    Clip c;
    c.index = r.get<int32_t>();
    c.name = r.text();
    c.sampleRate = r.get<int32_t>();
    c.loops = r.get<uint8_t>() != 0;
    uint64_t n = r.get<uint64_t>();
    if (!r.ok || n > static_cast<uint64_t>(r.end - r.p) / sizeof(int16_t)) return false;
    c.samples.resize(static_cast<size_t>(n));
    r.bytes(c.samples.data(), c.samples.size() * sizeof(int16_t));
    clips.push_back(std::move(c));
  }
  if (!r.ok || r.p != r.end) return false;
  out = std::move(clips);
  return true;
}

bool saveClips(const std::string& path, const std::string& key, const std::vector<Clip>& clips) {
  std::string b(kMagic, sizeof kMagic);
  putText(b, key);
  put<uint32_t>(b, static_cast<uint32_t>(clips.size()));
  for (const Clip& c : clips) {
    put<int32_t>(b, c.index);
    putText(b, c.name);
    put<int32_t>(b, c.sampleRate);
    put<uint8_t>(b, c.loops ? 1 : 0);
    put<uint64_t>(b, c.samples.size());
    b.append(reinterpret_cast<const char*>(c.samples.data()), c.samples.size() * sizeof(int16_t));
  }
  put<uint64_t>(b, fnv1a(b.data(), b.size()));
  // One temporary per process: two games starting at once must not write into one file.
  std::string tmp = path + "." + std::to_string(getpid()) + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(b.data(), static_cast<std::streamsize>(b.size()));
    if (!f.good()) {
      f.close();
      std::remove(tmp.c_str());
      return false;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace rp
