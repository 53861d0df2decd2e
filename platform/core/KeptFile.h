#pragma once
// Things made at start-up and kept in a file for the next start (sounds, sprites). A kept file is
// trusted only when it is whole, its checksum holds and it was written for the same key; anything
// else reads as missing, so that it is made and written afresh.
#include <cstdint>
#include <cstring>
#include <string>

namespace rp {

// A key that changes with every build of the program: what is made in code is kept per build.
// Empty where the program file cannot be looked at (nothing is kept then).
std::string programKey();

// The body written for `key`, or false.
bool readKept(const std::string& path, const std::string& key, std::string& body);
// Writes through a temporary file renamed into place: false, and nothing half-written, if the
// folder cannot be written.
bool writeKept(const std::string& path, const std::string& key, const std::string& body);

// Plain values into and out of a body.
template <class T>
void keep(std::string& b, const T& v) {
  b.append(reinterpret_cast<const char*>(&v), sizeof v);
}
inline void keepText(std::string& b, const std::string& s) {
  keep<uint32_t>(b, static_cast<uint32_t>(s.size()));
  b += s;
}
inline void keepBytes(std::string& b, const void* p, size_t n) {
  keep<uint64_t>(b, n);
  b.append(static_cast<const char*>(p), n);
}

// Reads back what keep() wrote; any overrun fails it for good.
struct KeptReader {
  const char* p;
  const char* end;
  bool ok = true;
  explicit KeptReader(const std::string& b) : p(b.data()), end(b.data() + b.size()) {}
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
  std::string text() {
    uint32_t n = get<uint32_t>();
    if (!ok || static_cast<size_t>(end - p) < n) {
      ok = false;
      return {};
    }
    std::string s(p, n);
    p += n;
    return s;
  }
  // A run of bytes of `unit` each, sized to it; false (and nothing read) if it does not fit.
  template <class V>
  bool bytes(V& out) {
    uint64_t n = get<uint64_t>();
    using E = typename V::value_type;
    if (!ok || n % sizeof(E) != 0 || n > static_cast<uint64_t>(end - p)) return ok = false;
    out.resize(static_cast<size_t>(n / sizeof(E)));
    if (n) std::memcpy(out.data(), p, static_cast<size_t>(n));
    p += n;
    return true;
  }
  bool done() const { return ok && p == end; }
};

}  // namespace rp
