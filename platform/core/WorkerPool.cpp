#include "platform/core/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace rp {

WorkerPool::WorkerPool(unsigned helpers) {
  threads_.reserve(helpers);
  for (unsigned i = 0; i < helpers; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(m_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

namespace {
std::unique_ptr<WorkerPool>& sharedPool() {
  static std::unique_ptr<WorkerPool> pool;
  return pool;
}
}  // namespace

WorkerPool& WorkerPool::shared() {
  auto& pool = sharedPool();
  if (!pool) pool = std::make_unique<WorkerPool>(std::min(kMostHelpers, std::max(1u, std::thread::hardware_concurrency()) - 1u));
  return *pool;
}

void WorkerPool::setSharedHelpers(unsigned helpers) {
  auto& pool = sharedPool();
  pool.reset();
  pool = std::make_unique<WorkerPool>(helpers);
}

// Whoever adds to the ticket while pieces are left owns the piece it drew. A helper that comes
// late may draw from the next burst: the piece is that burst's, and so are the job it reads and
// the count it adds to, since the caller moves on only when every piece drawn is finished.
void WorkerPool::take() {
  for (;;) {
    const uint64_t t = ticket_.fetch_add(1, std::memory_order_acq_rel);
    const size_t k = static_cast<size_t>(t & 0xffffffffu);
    if (k >= static_cast<size_t>(t >> 32)) return;
    piece_(job_, k);
    finished_.fetch_add(1, std::memory_order_acq_rel);
  }
}

void WorkerPool::work() {
  uint64_t seenBurst = 0, seenAlert = 0;
  bool awake = false;  // told of a burst to come, or just out of one: another may follow soon
  for (;;) {
    if (awake) {
      // Wait for it awake, a little while, without asking the system for anything.
      const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(kAwakeMicros);
      for (int i = 0; burst_.load(std::memory_order_acquire) == seenBurst; ++i) {
        pause();
        if ((i & 63) == 0 && std::chrono::steady_clock::now() >= until) break;
      }
    }
    if (burst_.load() == seenBurst) {
      std::unique_lock lock(m_);
      wake_.wait(lock, [&] { return stop_ || burst_.load() != seenBurst || alert_.load() != seenAlert; });
      if (stop_) return;
      seenAlert = alert_.load();
      awake = true;
      if (burst_.load() == seenBurst) continue;
    }
    seenBurst = burst_.load();
    take();
    awake = true;
  }
}

void WorkerPool::expect() {
  if (threads_.empty()) return;
  {
    std::lock_guard lock(m_);
    alert_.fetch_add(1);
  }
  wake_.notify_all();
}

void WorkerPool::runPieces(size_t count, Piece piece, void* job, Piece own, void* ownJob) {
  if (threads_.empty() || count <= 1) {
    if (own) own(ownJob, 0);
    for (size_t k = 0; k < count; ++k) piece(job, k);
    return;
  }
  std::lock_guard one(one_);
  {
    std::lock_guard lock(m_);
    piece_ = piece;
    job_ = job;
    finished_.store(0);
    ticket_.store(static_cast<uint64_t>(count) << 32, std::memory_order_release);
    burst_.fetch_add(1);
  }
  wake_.notify_all();
  if (own) own(ownJob, 0);
  take();
  // Only the pieces are waited for, not the helpers: one that comes late finds nothing left.
  while (finished_.load(std::memory_order_acquire) != count) pause();
}

}  // namespace rp
