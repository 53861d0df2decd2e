#pragma once
// Local stand-in for the ad network: initialise with a game identifier, load and show placements,
// and eight callbacks in listener order. Callbacks are queued and delivered on the main thread
// (in the engine's every-frame step), never inside the call that caused them. Network delays and
// the interstitial card run on real (unscaled) time, so a paused game still sees them.
//
// A shown placement puts a full-screen card over the game that closes itself after a few seconds.
// As on a phone, the game stands still under it: while the card shows, the engine's frames pass no
// game time (the time scale itself is never touched). Tests can make initialise, load or show fail.
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace rp {

class UiBatch;

enum class AdInitError { Internal, InvalidArgument };
enum class AdLoadError { Internal, InitializeFailed, NoFill };
enum class AdShowError { NotInitialized, NotReady, AlreadyShowing, Internal };
enum class AdShowCompletion { Skipped, Completed, Unknown };

const char* adShowCompletionName(AdShowCompletion c);  // "SKIPPED", "COMPLETED", "UNKNOWN"

// The three listener roles. A listener that goes away takes its pending callbacks with it.
class AdInitListener {
 public:
  virtual ~AdInitListener();
  virtual void onInitComplete() = 0;
  virtual void onInitFailed(AdInitError error, const std::string& message) = 0;
};

class AdLoadListener {
 public:
  virtual ~AdLoadListener();
  virtual void onAdLoaded(const std::string& placement) = 0;
  virtual void onAdLoadFailed(const std::string& placement, AdLoadError error, const std::string& message) = 0;
};

class AdShowListener {
 public:
  virtual ~AdShowListener();
  virtual void onShowFailed(const std::string& placement, AdShowError error, const std::string& message) = 0;
  virtual void onShowStarted(const std::string& placement) = 0;
  virtual void onShowClicked(const std::string& placement) = 0;
  virtual void onShowCompleted(const std::string& placement, AdShowCompletion state) = 0;
};

// The game identifier setting: $RIVERPUSH_AD_GAME_ID, else the built-in default.
std::string adGameIdSetting();
inline constexpr const char* kDefaultAdGameId = "5301827";

class AdNetwork final : public EngineSystem {
 public:
  // Real-time delays of the stand-in.
  struct Timing {
    double initSeconds = 0.3;
    double loadSeconds = 0.5;
    double cardSeconds = 4.0;
  };

  AdNetwork();
  ~AdNetwork() override;

  // The running engine's network. Without one installed, a dormant network that never answers.
  static AdNetwork& get();

  void initialize(const std::string& gameId, bool testMode, AdInitListener* listener);
  void load(const std::string& placement, AdLoadListener* listener);
  void show(const std::string& placement, AdShowListener* listener);

  bool initialized() const { return initialized_; }
  bool testMode() const { return testMode_; }
  bool loaded(const std::string& placement) const { return loaded_.count(placement) > 0; }
  // The card on screen: its placement, or empty.
  bool cardShowing() const { return !card_.placement.empty(); }
  const std::string& cardPlacement() const { return card_.placement; }
  double cardSecondsLeft() const;

  // The player taps the card: a click callback (the card stays).
  void clickCard();

  // Test controls.
  void setFailInitialize(bool on) { failInit_ = on; }
  // Fails every load, or only loads of one placement.
  void setFailLoad(bool on) { failLoadAll_ = on; }
  void setFailLoad(const std::string& placement, bool on);
  void setFailShow(bool on) { failShow_ = on; }
  void setTiming(Timing t) { timing_ = t; }
  const Timing& timing() const { return timing_; }

  // Every request made, in order: "initialize <id>", "load <placement>", "show <placement>".
  const std::vector<std::string>& requests() const { return requests_; }
  int requestCount(const std::string& request) const;
  // Callbacks queued and not yet delivered (including ones whose listener has gone).
  size_t pendingCallbacks() const { return queue_.size(); }

  // Engine hook: closes the card when its time is up and delivers the callbacks that are due.
  void frame(float dt) override;
  // The card holds the game; under it only the card's own clock and the callbacks go on.
  bool holdsGame() const override { return cardShowing(); }
  void heldFrame(float dt) override { frame(dt); }
  // Overlay drawer for the renderer: the card, when one is up. Register it after the UI's overlay
  // so the card covers the HUD.
  void drawOverlay(int drawableW, int drawableH);
  // The card's quads, without GL (what drawOverlay draws).
  void buildCard(UiBatch& batch, int drawableW, int drawableH) const;

  // Listener lifetimes (called by the listener destructors).
  static void forget(const void* listener);

 private:
  struct Pending {
    double due = 0.0;  // unscaled engine time
    const void* listener = nullptr;
    bool listenerGone = false;
    // Applies the network's own change, then calls the listener if it is still there.
    std::function<void(bool listenerAlive)> deliver;
  };
  struct Card {
    std::string placement;
    AdShowListener* listener = nullptr;
    double closesAt = 0.0;
  };

  double now() const;
  void post(double delay, const void* listener, std::function<void(bool)> deliver);
  void closeCard();

  Timing timing_;
  bool initialized_ = false;
  bool testMode_ = false;
  bool failInit_ = false;
  bool failLoadAll_ = false;
  bool failShow_ = false;
  std::set<std::string> failLoad_;
  std::set<std::string> loaded_;
  std::deque<Pending> queue_;
  Card card_;
  std::vector<std::string> requests_;
  std::unique_ptr<UiBatch> batch_;
};

}  // namespace rp
