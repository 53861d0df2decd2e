#pragma once
// The advert service: initialises the ad network, keeps both placements loaded and paces the
// interstitials (first one due 240 s of scaled time after start-up, then 120 s after each request).
// The first instance survives scene changes; a duplicate from a reloaded menu removes itself.
#include <string>

#include "platform/core/Object.h"
#include "platform/services/AdNetwork.h"

class Ads : public rp::Component,
            public rp::AdInitListener,
            public rp::AdLoadListener,
            public rp::AdShowListener {
  RP_COMPONENT(Ads)

  static inline rp::Ref<Ads> inst;
  static inline bool adsInter = false;
  // Back to the start-up values of the class-wide fields above.
  static void resetStatics() {
    inst.reset();
    adsInter = false;
  }

  std::string gameID;
  std::string RewardedID;
  std::string IntersitialID;
  int adsStatus = 0;

  Ads() = default;
  Ads(const Ads& o);

  void onCreate() override;
  void onFirstFrame() override;

  void MostrarIntersticial();
  void MostrarRewarded();

  // Initialisation listener.
  void onInitComplete() override;
  void onInitFailed(rp::AdInitError error, const std::string& message) override;
  // Load listener.
  void onAdLoaded(const std::string& placementId) override;
  void onAdLoadFailed(const std::string& placementId, rp::AdLoadError error, const std::string& message) override;
  // Show listener.
  void onShowFailed(const std::string& placementId, rp::AdShowError error, const std::string& message) override;
  void onShowStarted(const std::string& placementId) override;
  void onShowClicked(const std::string& placementId) override;
  void onShowCompleted(const std::string& placementId, rp::AdShowCompletion state) override;

  rp::Routine EsperaInter();
  rp::Routine InicializarAgain();
  rp::Routine VolverCargar();

  // Pacing state for inspection: "not started", "first wait", "due" or "cooling", and the scaled
  // time at which the running wait ends.
  std::string pacingState() const;
  double dueAt() const { return dueAt_; }

  void fields(rp::Fields& f) override;

 private:
  void Inicializar();
  void CargarAmbos();

  // A failed load reloads both placements, so one waiting reload covers every failure
  // reported meanwhile; without this bound the waiting reloads double every 10 s.
  rp::RoutineHandle recarga_;
  double dueAt_ = 0.0;
  bool waiting_ = false;
  bool firstWait_ = false;
  std::string pacing_;  // scene-dump copy of pacingState()
};
