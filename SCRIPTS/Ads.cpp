// The advert service that paces interstitials and keeps the rewarded advert ready.
#include "SCRIPTS/Ads.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

// The listener roles are bound to this object, never copied from a template.
Ads::Ads(const Ads& o)
    : rp::Component(o),
      rp::AdInitListener(),
      rp::AdLoadListener(),
      rp::AdShowListener(),
      gameID(o.gameID),
      RewardedID(o.RewardedID),
      IntersitialID(o.IntersitialID),
      adsStatus(o.adsStatus) {}

void Ads::onCreate() {
  if (!inst) {
    inst = this;
    object().dontDestroyOnLoad();
  } else {
    rp::Engine::get().destroy(&object());
  }
  gameID = rp::adGameIdSetting();
  RewardedID = "Rewarded_Android";
  IntersitialID = "Interstitial_Android";
}

void Ads::onFirstFrame() {
  // Only the kept instance talks to the network: a duplicate is already on its way out.
  if (inst.get() != this) return;
  Inicializar();
  startRoutine(EsperaInter());
}

void Ads::Inicializar() { rp::AdNetwork::get().initialize(gameID, false, this); }

void Ads::CargarAmbos() {
  rp::AdNetwork::get().load(RewardedID, this);
  rp::AdNetwork::get().load(IntersitialID, this);
}

void Ads::MostrarIntersticial() {
  if (!adsInter) return;
  adsInter = false;
  rp::AdNetwork::get().show(IntersitialID, this);
  startRoutine(EsperaInter());
}

void Ads::MostrarRewarded() { rp::AdNetwork::get().show(RewardedID, this); }

void Ads::onInitComplete() { CargarAmbos(); }

void Ads::onInitFailed(rp::AdInitError, const std::string&) { startRoutine(InicializarAgain()); }

void Ads::onAdLoaded(const std::string&) {}

void Ads::onAdLoadFailed(const std::string&, rp::AdLoadError, const std::string&) {
  if (!recarga_.running()) recarga_ = startRoutine(VolverCargar());
}

void Ads::onShowFailed(const std::string&, rp::AdShowError, const std::string& message) {
  rp::log("Ads: show failed: " + message);
}

void Ads::onShowStarted(const std::string& placementId) {
  if (placementId == IntersitialID) rp::AdNetwork::get().load(IntersitialID, this);
  else rp::AdNetwork::get().load(RewardedID, this);
}

void Ads::onShowClicked(const std::string&) { rp::log("Ads: show clicked"); }

void Ads::onShowCompleted(const std::string& placementId, rp::AdShowCompletion state) {
  if (placementId == RewardedID) {
    // A finished rewarded view grants nothing.
    [[maybe_unused]] bool completed = std::string(rp::adShowCompletionName(state)) == "COMPLETED";
  }
}

rp::Routine Ads::EsperaInter() {
  float espera = 120.0f;
  firstWait_ = false;
  if (adsStatus == 0) {
    adsStatus = 1;
    espera = 240.0f;
    firstWait_ = true;
  }
  dueAt_ = rp::Engine::get().time() + espera;
  waiting_ = true;
  co_await rp::wait(espera);
  waiting_ = false;
  adsInter = true;
}

rp::Routine Ads::InicializarAgain() {
  co_await rp::wait(15.0f);
  Inicializar();
}

rp::Routine Ads::VolverCargar() {
  co_await rp::wait(10.0f);
  // Let a failure of these loads start the next reload, even if it were reported at once.
  recarga_ = {};
  CargarAmbos();
}

std::string Ads::pacingState() const {
  if (adsInter) return "due";
  if (!waiting_) return "not started";
  return firstWait_ ? "first wait" : "cooling";
}

void Ads::fields(rp::Fields& f) {
  f("adsInter", adsInter);
  f("gameID", gameID);
  f("RewardedID", RewardedID);
  f("IntersitialID", IntersitialID);
  f("adsStatus", adsStatus);
  pacing_ = pacingState();
  f("pacing", pacing_);
  f("dueAt", dueAt_);
  double left = waiting_ ? dueAt_ - rp::Engine::get().time() : 0.0;
  f("secondsUntilDue", left);
}
