#pragma once
// A few threads kept for short bursts of work that splits into independent pieces (the contact
// tests of one physics step, say). The caller works too, so a burst never waits for a thread to
// wake before it starts.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <mutex>
#include <thread>
#include <vector>

namespace rp {

class WorkerPool {
 public:
  // `helpers` threads besides the caller; 0 runs everything on the caller.
  explicit WorkerPool(unsigned helpers);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The one the engine's systems share, with a helper per spare core, at most kMostHelpers.
  static WorkerPool& shared();
  // Seven did no better than five on the busiest level of the game.
  static constexpr unsigned kMostHelpers = 5;
  // Makes the shared one anew with this many helpers (a test's way to compare); not while it runs.
  static void setSharedHelpers(unsigned helpers);

  // Says a burst is coming soon: the helpers wake now and wait for it awake, for a little while,
  // so that they are at work as soon as it starts (waking takes longer than many bursts last).
  void expect();
  // Runs job(k) once for every k in [0, count), spread over the helpers and the caller, and
  // returns when all have run. Pieces may run in any order and at the same time; one burst at a
  // time (a second caller waits).
  template <class Job>
  void run(size_t count, Job&& job) {
    using J = std::remove_reference_t<Job>;
    runPieces(count, [](void* j, size_t k) { (*static_cast<J*>(j))(k); }, &job, nullptr, nullptr);
  }
  // The same, and the caller runs own() first, once the pieces are handed out, then helps.
  template <class Job, class Own>
  void run(size_t count, Job&& job, Own&& own) {
    using J = std::remove_reference_t<Job>;
    using O = std::remove_reference_t<Own>;
    runPieces(count, [](void* j, size_t k) { (*static_cast<J*>(j))(k); }, &job,
              [](void* o, size_t) { (*static_cast<O*>(o))(); }, &own);
  }
  unsigned helpers() const { return static_cast<unsigned>(threads_.size()); }
  // A spinning thread's breath: lets the core's other thread run and saves power.
  static void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
  }

  // How long a helper stays awake for an expected burst, or for the next one after a burst.
  static constexpr int kAwakeMicros = 500;

 private:
  using Piece = void (*)(void*, size_t);
  // Without a std::function, so that a burst allocates nothing.
  void runPieces(size_t count, Piece piece, void* job, Piece own, void* ownJob);
  void work();
  void take();

  std::vector<std::thread> threads_;
  std::mutex one_;  // one run at a time
  std::mutex m_;    // for sleeping and waking only
  std::condition_variable wake_;
  // Set before the burst's pieces are handed out, read only by whoever took one of them: the
  // caller changes them only once every piece is finished.
  Piece piece_ = nullptr;
  void* job_ = nullptr;
  // The burst's piece count (high half) and its next piece (low half), taken by one atomic add:
  // a hand-out without a lock.
  std::atomic<uint64_t> ticket_{0};
  std::atomic<size_t> finished_{0};  // pieces done
  std::atomic<uint64_t> burst_{0};
  std::atomic<uint64_t> alert_{0};
  bool stop_ = false;
};

}  // namespace rp
