#pragma once
// Local stand-in for the analytics service and its services core. Initialising the core runs on a
// worker thread and completes (or fails) later; the caller polls the returned task from the main
// thread, so whatever follows runs there. Data collection is only recorded: every request goes to
// requests() and, when an event file is set, is appended to it as one line. Nothing is sent anywhere.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"

namespace rp {

// One asynchronous initialisation of the services core. Read it on the main thread only.
class AnalyticsInit {
 public:
  bool done() const;
  bool failed() const;
  std::string error() const;

 private:
  friend class Analytics;
  struct State {
    std::atomic<bool> done{false};
    std::mutex m;
    std::string error;  // empty when it succeeded
  };
  std::shared_ptr<State> s_;
};

class Analytics final : public EngineSystem {
 public:
  struct Timing {
    double initSeconds = 0.4;  // real time the core takes to initialise
  };

  Analytics() = default;
  ~Analytics() override;

  // The running engine's service; without one installed, a dormant one that still records.
  static Analytics& get();

  // Lines of the form "<what>" are appended to this file (empty: no file). Process-wide. Only a plain
  // file is taken: otherwise false, with the reason in `error`, and no file is written.
  static bool setEventFile(const std::string& path, std::string* error = nullptr);

  // Starts initialising the services core, with default options, off the main thread.
  AnalyticsInit initializeCore();
  // Starts data collection. False (and a reason) when it cannot.
  bool startDataCollection(std::string* error = nullptr);
  bool collecting() const { return collecting_; }

  // Every request made, in order: "initialize", "startDataCollection".
  const std::vector<std::string>& requests() const { return requests_; }
  int requestCount(const std::string& request) const;

  // Test controls.
  void setTiming(Timing t) { timing_ = t; }
  void setFailInitialize(bool on) { failInit_ = on; }
  void setFailStart(bool on) { failStart_ = on; }
  // While held, an initialisation in progress does not complete; release() lets it finish.
  void hold(bool on);
  // Waits (real time) until every initialisation in progress has completed.
  void finishPending();

 private:
  void record(const std::string& what);

  Timing timing_;
  bool failInit_ = false;
  bool failStart_ = false;
  bool collecting_ = false;
  std::vector<std::string> requests_;
  std::vector<std::thread> workers_;
  struct Gate {
    std::mutex m;
    bool held = false;
    bool quit = false;
    std::condition_variable cv;
  };
  std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

}  // namespace rp
