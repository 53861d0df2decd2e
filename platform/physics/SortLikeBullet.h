#pragma once
// Bullet's island sort, to the same order, on keys kept beside each element.
#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

#include "platform/core/WorkerPool.h"

namespace rp::detail {

// The same steps as Bullet's own array sort (middle pivot, both ends closing in), so the same
// order comes out of the same input, but on keys read once instead of through the bodies at every
// comparison. It is not a stable sort: only the same steps give the same order. Elements have an
// int `island`, the key.

// One partition of [lo, hi]: what is left to sort is [lo, j] and [i, hi].
template <class T>
void partitionLikeBullet(std::vector<T>& v, int lo, int hi, int& i, int& j) {
  i = lo;
  j = hi;
  const int x = v[static_cast<size_t>((lo + hi) / 2)].island;
  do {
    while (v[static_cast<size_t>(i)].island < x) ++i;
    while (x < v[static_cast<size_t>(j)].island) --j;
    if (i <= j) {
      std::swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(j)]);
      ++i;
      --j;
    }
  } while (i <= j);
}

// Sorts [lo, hi], lo < hi.
template <class T>
void sortLikeBullet(std::vector<T>& v, int lo, int hi) {
  int i, j;
  partitionLikeBullet(v, lo, hi, i, j);
  if (lo < j) sortLikeBullet(v, lo, j);
  if (i < hi) sortLikeBullet(v, i, hi);
}

// Sorts all of v (two elements or more) on several threads: the two sides of a partition are
// sorted apart from each other, so each thread goes on with one side and leaves the other on a
// shared list for whoever is free. Every part goes through the same partitions as on one thread:
// the same order comes out. `open` is its scratch list; the calling thread runs `own` first,
// while the helpers start.
template <class T, class Own>
void sortLikeBulletSpread(std::vector<T>& v, std::vector<std::pair<int, int>>& open, Own&& own) {
  constexpr int kAlone = 64;  // a part this small is sorted by whoever has it
  std::atomic_flag lock = ATOMIC_FLAG_INIT;
  std::atomic<int> left{static_cast<int>(v.size())};  // elements not yet in their place
  open.reserve(v.size() / kAlone + 1);  // the most left open at once: they are apart
  open.assign(1, {0, static_cast<int>(v.size()) - 1});
  auto locked = [&](auto&& f) {
    while (lock.test_and_set(std::memory_order_acquire)) WorkerPool::pause();
    f();
    lock.clear(std::memory_order_release);
  };
  auto work = [&](size_t) {
    for (;;) {
      std::pair<int, int> part;
      bool got = false;
      locked([&] {
        got = !open.empty();
        if (got) {
          part = open.back();
          open.pop_back();
        }
      });
      if (!got) {
        if (left.load(std::memory_order_acquire) == 0) return;
        WorkerPool::pause();
        continue;
      }
      int placed = 0;
      auto [lo, hi] = part;
      // Bullet sorts a side only when it has two elements or more.
      auto alone = [&](int a, int b) {
        if (a < b) sortLikeBullet(v, a, b);
        placed += std::max(0, b - a + 1);
      };
      while (hi - lo >= kAlone) {
        int i, j;
        partitionLikeBullet(v, lo, hi, i, j);
        placed += i - j - 1;
        std::pair<int, int> keep{lo, j}, leave{i, hi};
        if (keep.second - keep.first < leave.second - leave.first) std::swap(keep, leave);
        if (leave.second - leave.first < kAlone) {
          alone(leave.first, leave.second);
        } else {
          locked([&] { open.push_back(leave); });
        }
        lo = keep.first;
        hi = keep.second;
      }
      alone(lo, hi);
      left.fetch_sub(placed, std::memory_order_acq_rel);
    }
  };
  WorkerPool& pool = WorkerPool::shared();
  pool.run(pool.helpers() + 1u, work, own);
}

}  // namespace rp::detail
