// Starts collecting play analytics once the service is up, at every launch.
#include "SCRIPTS/Analisis.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"

namespace {
void unhandled(const std::string& what) { rp::log("Analisis: unhandled error: " + what); }

// Starts data collection; a failure is logged.
bool empezarRecogida() {
  std::string error;
  if (rp::Analytics::get().startDataCollection(&error)) return true;
  unhandled(error);
  return false;
}
}  // namespace

void Analisis::onCreate() {
  if (Inst) {
    duplicado_ = true;
    rp::Engine::get().destroy(&object());
    return;
  }
  Inst = this;
  object().dontDestroyOnLoad();
}

void Analisis::onFirstFrame() {
  // A duplicate is on its way out and starts nothing.
  if (duplicado_) return;
  startRoutine(Arranque());
}

rp::Routine Analisis::Arranque() {
  rp::AnalyticsInit core = rp::Analytics::get().initializeCore();
  // The core works off the main thread; this routine only ever resumes on it.
  while (!core.done()) {
    co_await rp::nextFrame();
  }
  if (core.failed()) {
    unhandled(core.error());
    co_return;
  }
  if (!empezarRecogida()) co_return;
  isInitialized = true;
}

void Analisis::GiveConsent() {
  if (!empezarRecogida()) return;
  rp::log("Consent has been provided. The SDK is now collecting data!");
}

void Analisis::fields(rp::Fields& f) {
  f("isInitialized", isInitialized);
}
