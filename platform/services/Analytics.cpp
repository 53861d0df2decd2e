/*
 * Logs each request to a list and, when a file is set, to that file, and simulates start-up of a
 * services core on worker threads. A worker touches only two shared blocks, the task's state and
 * the service's gate, so the task may outlive the service. The caller polls done() and only then
 * reads the error. The destructor opens the gate and joins the workers.
 */
#include "platform/services/Analytics.h"

#include "platform/core/PlainFile.h"

#include <algorithm>
#include <chrono>
#include <fstream>

namespace rp {

namespace {
std::mutex& fileMutex() {
  static std::mutex m;
  return m;
}
std::string& eventFile() {
  static std::string path;
  return path;
}
}  // namespace

bool AnalyticsInit::done() const { return s_ && s_->done.load(); }

bool AnalyticsInit::failed() const { return done() && !error().empty(); }

std::string AnalyticsInit::error() const {
  if (!s_) return "the services core was never asked to initialise";
  std::lock_guard lock(s_->m);
  return s_->error;
}

Analytics::~Analytics() {
  {
    std::lock_guard lock(gate_->m);
    // Set under the lock, so a worker between its test of quit and its sleep cannot miss the
    // wake-up.
    gate_->quit = true;
  }
  gate_->cv.notify_all();
  finishPending();
}

Analytics& Analytics::get() {
  if (Engine* e = Engine::tryGet())
    if (Analytics* a = e->system<Analytics>()) return *a;
  static Analytics dormant;
  return dormant;
}

bool Analytics::setEventFile(const std::string& path, std::string* error) {
  std::string why;
  bool ok = path.empty() || checkPlainAppend(path, why);
  std::lock_guard lock(fileMutex());
  // A refused path also clears any file set before.
  eventFile() = ok ? path : std::string();
  if (!ok && error) *error = "analytics event file " + path + " " + why;
  return ok;
}

void Analytics::record(const std::string& what) {
  requests_.push_back(what);
  std::lock_guard lock(fileMutex());
  if (eventFile().empty()) return;
  std::ofstream f(eventFile(), std::ios::app);
  f << what << "\n";
}

int Analytics::requestCount(const std::string& request) const {
  return int(std::count(requests_.begin(), requests_.end(), request));
}

AnalyticsInit Analytics::initializeCore() {
  record("initialize");
  AnalyticsInit task;
  task.s_ = std::make_shared<AnalyticsInit::State>();
  auto state = task.s_;
  auto gate = gate_;
  const bool fail = failInit_;
  const auto delay = std::chrono::duration<double>(timing_.initSeconds);
  workers_.emplace_back([state, gate, fail, delay] {
    {
      // A service going away cuts the wait short.
      std::unique_lock lock(gate->m);
      // The predicate looks at quit alone, so lifting a hold does not shorten this delay;
      // finishPending() therefore waits out what is left of it.
      gate->cv.wait_for(lock, delay, [&] { return gate->quit; });
      gate->cv.wait(lock, [&] { return !gate->held || gate->quit; });
    }
    {
      std::lock_guard lock(state->m);
      if (fail) state->error = "the services core could not be initialised";
    }
    // Stored after the error is written, so a caller that sees done also sees the final error.
    state->done.store(true);
  });
  return task;
}

bool Analytics::startDataCollection(std::string* error) {
  record("startDataCollection");
  if (failStart_) {
    if (error) *error = "data collection could not be started";
    return false;
  }
  collecting_ = true;
  return true;
}

void Analytics::hold(bool on) {
  {
    std::lock_guard lock(gate_->m);
    gate_->held = on;
  }
  gate_->cv.notify_all();
}

void Analytics::finishPending() {
  // Lifts the hold first, since a held worker would never end and the join would hang.
  hold(false);
  for (std::thread& t : workers_)
    if (t.joinable()) t.join();
  workers_.clear();
}

}  // namespace rp
