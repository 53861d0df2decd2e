#pragma once
// Counts every operator new of the benchmark program it is included in (once per program): the
// allocations a loop makes once running, which should be none.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> g_allocs{0};
inline long allocations() { return g_allocs.load(std::memory_order_relaxed); }
}  // namespace bench

// Counting allocator: every new goes through malloc, so free is its match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  bench::g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
