#include "platform/core/KeptFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/core/PlainFile.h"

namespace rp {

namespace {

constexpr char kMagic[8] = {'R', 'P', 'K', 'E', 'P', 'T', '0', '1'};
// Far above what is kept (the sounds take about 3 MB, the sprites under 2 MB).
constexpr size_t kMaxKeptBytes = 256u * 1024u * 1024u;

// 64-bit words mixed one by one (a flipped bit anywhere changes it), the tail byte by byte.
uint64_t checksum(const char* p, size_t n) {
  uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0xff51afd7ed558ccdull;
    h ^= h >> 29;
  }
  for (; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 0x100000001b3ull;
  return h ^ (h >> 31);
}

}  // namespace

std::string programKey() {
  struct stat st {};
  if (stat("/proc/self/exe", &st) != 0) return {};
  return "size " + std::to_string(st.st_size) + " time " + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

bool readKept(const std::string& path, const std::string& key, std::string& body) {
  // Only a plain file is read: a FIFO in its place would block the start for ever.
  std::string data, error;
  if (!readPlainFile(path, data, error, kMaxKeptBytes)) return false;
  if (data.size() < sizeof kMagic + 2 * sizeof(uint64_t)) return false;
  size_t end = data.size() - sizeof(uint64_t);
  uint64_t sum = 0;
  std::memcpy(&sum, data.data() + end, sizeof sum);
  if (std::memcmp(data.data(), kMagic, sizeof kMagic) != 0 || sum != checksum(data.data(), end)) return false;
  data.resize(end);
  KeptReader r(data);
  r.p += sizeof kMagic;
  if (r.text() != key || !r.ok) return false;
  body.assign(r.p, r.end);
  return true;
}

bool writeKept(const std::string& path, const std::string& key, const std::string& body) {
  std::string b(kMagic, sizeof kMagic);
  keepText(b, key);
  b += body;
  keep<uint64_t>(b, checksum(b.data(), b.size()));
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
