/*
 * Imitates an advertising service inside the process, with a drawn card as the advert. Calls to
 * initialize(), load() and show() are logged in requests_, and their answers wait in a queue
 * ordered by due time. frame() closes an expired card and delivers the answers that are due, so
 * listeners are called from there and not from the request itself. The order of use is initialize,
 * load, show, and a shown placement has to be loaded again. Destroyed listeners are reported to
 * forget(), so that queued answers do not call them.
 */
#include "platform/services/AdNetwork.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBatch.h"

namespace rp {

namespace {
// Lets the static forget() reach all instances. The list is first used in the AdNetwork
// constructor, so it is built before, and destroyed after, a static instance such as the one in
// get().
std::vector<AdNetwork*>& liveNetworks() {
  static std::vector<AdNetwork*> list;
  return list;
}

bool validGameId(const std::string& id) {
  // The unsigned char parameter matters: std::isdigit is undefined for negative char values.
  return id.size() == 7 && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); });
}
}  // namespace

const char* adShowCompletionName(AdShowCompletion c) {
  switch (c) {
    case AdShowCompletion::Skipped: return "SKIPPED";
    case AdShowCompletion::Completed: return "COMPLETED";
    case AdShowCompletion::Unknown: break;
  }
  return "UNKNOWN";
}

// Each base reports its own address, the same pointer that was passed to post(). An object that
// implements several listener types is thus forgotten once per type.
AdInitListener::~AdInitListener() { AdNetwork::forget(this); }
AdLoadListener::~AdLoadListener() { AdNetwork::forget(this); }
AdShowListener::~AdShowListener() { AdNetwork::forget(this); }

// An empty environment variable counts as unset. The id is not checked here; initialize() does
// that.
std::string adGameIdSetting() {
  if (const char* env = std::getenv("RIVERPUSH_AD_GAME_ID"); env && *env) return env;
  return kDefaultAdGameId;
}

AdNetwork::AdNetwork() { liveNetworks().push_back(this); }

AdNetwork::~AdNetwork() { std::erase(liveNetworks(), this); }

AdNetwork& AdNetwork::get() {
  if (Engine* e = Engine::tryGet())
    if (AdNetwork* n = e->system<AdNetwork>()) return *n;
  static AdNetwork dormant;
  return dormant;
}

// Marks queued answers instead of removing them, because their effects must still happen: a load
// whose listener has died still fills its placement.
void AdNetwork::forget(const void* listener) {
  if (!listener) return;
  for (AdNetwork* n : liveNetworks()) {
    for (Pending& p : n->queue_)
      if (p.listener == listener) p.listenerGone = true;
    if (n->card_.listener == listener) n->card_.listener = nullptr;
  }
}

double AdNetwork::now() const {
  Engine* e = Engine::tryGet();
  return e ? e->unscaledTime() : 0.0;
}

// Queues deliver for now() + delay; frame() later calls it with true if the listener still exists.
// With entries due at 1.0, 2.0 and 3.0, a new one due at 2.0 goes in just before 3.0.
void AdNetwork::post(double delay, const void* listener, std::function<void(bool)> deliver) {
  Pending p{now() + delay, listener, false, std::move(deliver)};
  // Ordered by due time; equal times keep the order they were posted in.
  auto at = std::upper_bound(queue_.begin(), queue_.end(), p.due,
                             [](double due, const Pending& q) { return due < q.due; });
  queue_.insert(at, std::move(p));
}

int AdNetwork::requestCount(const std::string& request) const {
  return int(std::count(requests_.begin(), requests_.end(), request));
}

void AdNetwork::setFailLoad(const std::string& placement, bool on) {
  if (on) failLoad_.insert(placement);
  else failLoad_.erase(placement);
}

// Whether this succeeds is decided now, from failInit_ and the id, but initialized_ changes only
// on delivery. A load() due before that moment fails.
void AdNetwork::initialize(const std::string& gameId, bool testMode, AdInitListener* listener) {
  requests_.push_back("initialize " + gameId);
  testMode_ = testMode;
  bool ok = !failInit_ && validGameId(gameId);
  AdInitError err = validGameId(gameId) ? AdInitError::Internal : AdInitError::InvalidArgument;
  std::string msg = validGameId(gameId) ? "the network could not be reached"
                                        : "game identifier \"" + gameId + "\" is not seven digits";
  post(timing_.initSeconds, listener, [this, listener, ok, err, msg](bool alive) {
    if (ok) initialized_ = true;
    if (!listener || !alive) return;
    if (ok) listener->onInitComplete();
    else listener->onInitFailed(err, msg);
  });
}

void AdNetwork::load(const std::string& placement, AdLoadListener* listener) {
  requests_.push_back("load " + placement);
  // Unlike initialize(), the outcome is worked out on delivery, so changes to the failure settings
  // made in the meantime still count.
  post(timing_.loadSeconds, listener, [this, placement, listener](bool alive) {
    AdLoadError err = AdLoadError::Internal;
    std::string msg;
    if (!initialized_) {
      err = AdLoadError::InitializeFailed;
      msg = "the network is not initialised";
    } else if (failLoadAll_ || failLoad_.count(placement)) {
      err = AdLoadError::NoFill;
      msg = "no advert to fill " + placement;
    } else {
      loaded_.insert(placement);
      if (listener && alive) listener->onAdLoaded(placement);
      return;
    }
    if (listener && alive) listener->onAdLoadFailed(placement, err, msg);
  });
}

// The checks run in a fixed order and the first that applies picks the error. On success the card
// is up at once, so a second show() is refused even before onShowStarted has been delivered.
void AdNetwork::show(const std::string& placement, AdShowListener* listener) {
  requests_.push_back("show " + placement);
  AdShowError err = AdShowError::Internal;
  std::string msg;
  if (cardShowing()) {
    err = AdShowError::AlreadyShowing;
    msg = "an advert is already on screen";
  } else if (!initialized_) {
    err = AdShowError::NotInitialized;
    msg = "the network is not initialised";
  } else if (failShow_) {
    // err keeps its starting value, Internal.
    msg = "the advert could not be shown";
  } else if (!loaded(placement)) {
    err = AdShowError::NotReady;
    msg = placement + " is not loaded";
  } else {
    // Uses up the load before anything is drawn.
    loaded_.erase(placement);
    card_ = {placement, listener, now() + timing_.cardSeconds};
    post(0.0, listener, [placement, listener](bool alive) {
      if (listener && alive) listener->onShowStarted(placement);
    });
    return;
  }
  post(0.0, listener, [placement, listener, err, msg](bool alive) {
    if (listener && alive) listener->onShowFailed(placement, err, msg);
  });
}

double AdNetwork::cardSecondsLeft() const { return cardShowing() ? std::max(0.0, card_.closesAt - now()) : 0.0; }

void AdNetwork::clickCard() {
  if (!cardShowing()) return;
  AdShowListener* l = card_.listener;
  std::string placement = card_.placement;
  post(0.0, l, [placement, l](bool alive) {
    if (l && alive) l->onShowClicked(placement);
  });
}

// Copies the listener and placement out first, because resetting card_ wipes them. The card is
// gone before the listener hears of it, so the callback can already show another.
void AdNetwork::closeCard() {
  AdShowListener* l = card_.listener;
  std::string placement = card_.placement;
  card_ = {};
  post(0.0, l, [placement, l](bool alive) {
    if (l && alive) l->onShowCompleted(placement, AdShowCompletion::Completed);
  });
}

void AdNetwork::frame(float /*dt*/) {
  // The small tolerance keeps rounding from delaying the close by a frame. The zero-delay answer
  // posted by closeCard() is due at once and goes out in the loop below.
  if (cardShowing() && now() + 1e-9 >= card_.closesAt) closeCard();
  // Deliver what is due, one at a time: a callback may post or drop others.
  const double t = now() + 1e-9;
  while (!queue_.empty() && queue_.front().due <= t) {
    // Taken off the queue before the call, so callbacks can change the queue freely.
    Pending p = std::move(queue_.front());
    queue_.pop_front();
    p.deliver(!p.listenerGone);
  }
}

void AdNetwork::drawOverlay(int drawableW, int drawableH) {
  if (!cardShowing()) return;
  if (!batch_) batch_ = std::make_unique<UiBatch>();
  buildCard(*batch_, drawableW, drawableH);
  batch_->flush(drawableW, drawableH);
}

void AdNetwork::buildCard(UiBatch& batch, int drawableW, int drawableH) const {
  if (!cardShowing() || drawableW <= 0 || drawableH <= 0) return;
  const Vec2 screen{static_cast<float>(drawableW), static_cast<float>(drawableH)};
  // Laid out in units of a 1080 x 1920 portrait screen, centred on the real one.
  const float unit = std::min(screen.x / 1080.0f, screen.y / 1920.0f);
  auto at = [&](Vec2 centre, Vec2 size) {
    UiFrame f;
    f.origin = screen * 0.5f + centre * unit;
    f.scale = Vec2(unit);
    f.rect = {size * -0.5f, size};
    return f;
  };
  // The card covers the whole screen, like a full-screen advert would.
  Image backdrop("white", Vec4(0.05f, 0.07f, 0.12f, 0.96f));
  // Dividing by unit cancels the scale that at() applies, so the backdrop covers the real screen
  // whatever its shape.
  backdrop.draw(batch, at(Vec2(0.0f), screen / unit));
  Image card("panel", Vec4(0.93f, 0.55f, 0.18f, 1.0f));
  card.type = Image::Type::Sliced;
  card.draw(batch, at(Vec2(0.0f), Vec2(900.0f, 1200.0f)));
  Text title("ADVERT", 150.0f);
  title.bold = true;
  title.outline = true;
  title.draw(batch, at(Vec2(0.0f, 180.0f), Vec2(880.0f, 220.0f)));
  Text placement(card_.placement, 48.0f);
  placement.draw(batch, at(Vec2(0.0f, -20.0f), Vec2(880.0f, 80.0f)));
  // Rounded up, so 4.2 seconds left reads as 5 and the text shows 1 until the time is up.
  Text closes("closes in " + std::to_string(static_cast<int>(std::ceil(cardSecondsLeft()))), 56.0f);
  closes.draw(batch, at(Vec2(0.0f, -400.0f), Vec2(880.0f, 90.0f)));
}

}  // namespace rp
