/*
 * Turns SDL finger, mouse and keyboard events into a per-frame picture that other code polls.
 * handleEvent() filters events, converts positions to drawable pixels and queues them;
 * beginFrame() then retires ended touches, replays the queues in arrival order and copies the
 * result into view_, which the touch getters read. Between two beginFrame() calls the touch and
 * key getters change their answers only through reset(). All state is static, so the process has
 * one input state, and nothing here locks it.
 */
#include "platform/input/Input.h"

#include <SDL2/SDL_touch.h>
#include <SDL2/SDL_video.h>

#include <algorithm>

namespace rp {

const char* touchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  return "?";
}

void Input::setScreenSize(int drawableW, int drawableH, int windowW, int windowH) {
  // Both sizes are kept at 1 or more because handleEvent() divides by window_. If either window
  // side is missing, the drawable stands in and the mouse scale becomes 1.
  drawable_ = {std::max(drawableW, 1), std::max(drawableH, 1)};
  window_ = (windowW > 0 && windowH > 0) ? glm::ivec2{windowW, windowH} : drawable_;
}

glm::ivec2 Input::screenSize() { return drawable_; }

void Input::refreshSizeFrom(uint32_t windowId) {
  if (windowId == 0) return;
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (!window) return;
  int dw = 0, dh = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  SDL_GetWindowSize(window, &ww, &wh);
  if (dw > 0 && dh > 0) setScreenSize(dw, dh, ww, wh);
}

void Input::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      if (f.touchId == SDL_MOUSE_TOUCHID) return;  // made from the mouse, which we read directly
      // Refreshing first means a finger event right after a resize is scaled by the new size. With
      // a height of 1920, f.y = 0.25 becomes (1 - 0.25) * 1920 = 1440 from the bottom.
      refreshSizeFrom(f.windowID);
      // SDL gives 0..1 of the window with y down.
      glm::vec2 p{f.x * float(drawable_.x), (1.0f - f.y) * float(drawable_.y)};
      Kind kind = event.type == SDL_FINGERDOWN ? Kind::Down
                  : event.type == SDL_FINGERUP ? Kind::Up
                                               : Kind::Move;
      queue(kind, int64_t(f.fingerId), p);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
      refreshSizeFrom(b.windowID);
      // Mouse positions are window points counted from the top, so they are flipped in points and
      // then scaled. With a 540x960 window on a 1080x1920 drawable, (100, 200) becomes (200, (960
      // - 200) * 2 = 1520).
      glm::vec2 p{float(b.x) * float(drawable_.x) / float(window_.x),
                  float(window_.y - b.y) * float(drawable_.y) / float(window_.y)};
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        // mouseHeld_ pairs each queued Down with one Up or Cancel. After a focus loss has
        // cancelled the press, a late button-up finds it false and is dropped.
        if (mouseHeld_) return;
        mouseHeld_ = true;
        queue(Kind::Down, kMouseSource, p);
      } else {
        if (!mouseHeld_) return;
        mouseHeld_ = false;
        queue(Kind::Up, kMouseSource, p);
      }
      return;
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& m = event.motion;
      if (m.which == SDL_TOUCH_MOUSEID || !mouseHeld_) return;
      refreshSizeFrom(m.windowID);
      glm::vec2 p{float(m.x) * float(drawable_.x) / float(window_.x),
                  float(window_.y - m.y) * float(drawable_.y) / float(window_.y)};
      queue(Kind::Move, kMouseSource, p);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.repeat) return;
      queueKey(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_RESIZED) {
        refreshSizeFrom(event.window.windowID);
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys released while another window has focus never reach us; don't leave them held.
        for (int code = 0; code < SDL_NUM_SCANCODES; ++code)
          if (held_[size_t(code)]) queueKey(SDL_Scancode(code), false);
        if (mouseHeld_) {
          mouseHeld_ = false;
          queue(Kind::Cancel, kMouseSource, {});
        }
      }
      return;
    default:
      return;
  }
}

void Input::queue(Kind kind, int64_t source, glm::vec2 position) {
  pending_.push_back({kind, source, position});
}

void Input::queueKey(SDL_Scancode code, bool down) {
  if (code <= SDL_SCANCODE_UNKNOWN || code >= SDL_NUM_SCANCODES) return;
  pendingKeys_.emplace_back(code, down);
}

int Input::freeFingerId() {
  // The loop ends because live_ is finite: with ids 0 and 2 taken it returns 1. Touches that ended
  // this frame still count as taken, so an id is not reused while its last phase is visible.
  for (int id = 0;; ++id) {
    bool used =
        std::any_of(live_.begin(), live_.end(), [id](const Live& l) { return l.touch.fingerId == id; });
    if (!used) return id;
  }
}

Input::Live* Input::find(int64_t source) {
  // The newest live touch of a source: an ended one may still be listed this frame.
  for (auto it = live_.rbegin(); it != live_.rend(); ++it)
    if (it->source == source && !it->endQueued && it->touch.phase != TouchPhase::Ended &&
        it->touch.phase != TouchPhase::Canceled)
      return &*it;
  return nullptr;
}

// The order matters: finished touches go first so that their ids come free, the rest start again
// from Stationary, and only then are queued events applied. Call it once per frame; a second call
// would erase Ended touches before anyone polled them.
void Input::beginFrame() {
  // Touches that ended last frame go; those lifted in the frame they began end now.
  std::erase_if(live_, [](const Live& l) {
    return l.touch.phase == TouchPhase::Ended || l.touch.phase == TouchPhase::Canceled;
  });
  for (Live& l : live_) {
    l.frameStart = l.touch.position;
    l.touch.phase = TouchPhase::Stationary;
    if (l.cancelQueued)
      l.touch.phase = TouchPhase::Canceled;
    else if (l.endQueued)
      l.touch.phase = TouchPhase::Ended;
  }

  for (const Pending& p : pending_) {
    // Looked up afresh for each event, since push_back below may move the elements and an earlier
    // event may have ended the touch.
    Live* l = find(p.source);
    switch (p.kind) {
      case Kind::Down:
        if (l) {  // a down without its up: treat the old one as lifted
          if (l->touch.phase == TouchPhase::Began)
            l->endQueued = true;
          else
            l->touch.phase = TouchPhase::Ended;
        }
        {
          Live fresh{p.source, {}, p.position};
          fresh.touch.fingerId = freeFingerId();
          fresh.touch.phase = TouchPhase::Began;
          fresh.touch.position = p.position;
          live_.push_back(fresh);
        }
        break;
      case Kind::Move:
        if (!l) break;
        l->touch.position = p.position;
        if (l->touch.phase != TouchPhase::Began && l->touch.position != l->frameStart)
          l->touch.phase = TouchPhase::Moved;
        break;
      case Kind::Up:
      case Kind::Cancel:
        if (!l) break;
        if (p.kind == Kind::Up) l->touch.position = p.position;
        // A touch shows one phase per frame. A tap whose Down and Up arrive together is Began now,
        // and endQueued makes it Ended at the next beginFrame(); ending it here would hide the
        // press from pollers.
        if (l->touch.phase == TouchPhase::Began) {
          l->endQueued = true;
          l->cancelQueued = p.kind == Kind::Cancel;
        } else {
          l->touch.phase = p.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        }
        break;
    }
  }
  pending_.clear();
  // Worked out after all events, so several moves add up: from x = 100 through 110 to 125 gives a
  // delta of 25.
  for (Live& l : live_)
    l.touch.deltaPosition =
        l.touch.phase == TouchPhase::Began ? glm::vec2{0.0f} : l.touch.position - l.frameStart;

  down_.fill(0);
  up_.fill(0);
  // Keys replay in order against held_. A press and release within one frame sets both down_ and
  // up_ and leaves held_ at 0, while a second press of a held key sets nothing.
  for (auto [code, isDown] : pendingKeys_) {
    auto i = size_t(code);
    if (isDown && !held_[i]) down_[i] = 1;
    if (!isDown && held_[i]) up_[i] = 1;
    held_[i] = isDown ? 1 : 0;
  }
  pendingKeys_.clear();
  rebuildView();
}

void Input::rebuildView() {
  view_.clear();
  for (const Live& l : live_) view_.push_back(l.touch);
}

int Input::touchCount() { return int(view_.size()); }

const Touch& Input::getTouch(int index) {
  static const Touch none{-1, TouchPhase::Ended, {}, {}};
  if (index < 0 || index >= int(view_.size())) return none;
  return view_[size_t(index)];
}

const std::vector<Touch>& Input::touches() { return view_; }

static bool inRange(SDL_Scancode code) { return code > SDL_SCANCODE_UNKNOWN && code < SDL_NUM_SCANCODES; }

bool Input::key(SDL_Scancode code) { return inRange(code) && held_[size_t(code)]; }
bool Input::keyDown(SDL_Scancode code) { return inRange(code) && down_[size_t(code)]; }
bool Input::keyUp(SDL_Scancode code) { return inRange(code) && up_[size_t(code)]; }

void Input::reset() {
  pending_.clear();
  pendingKeys_.clear();
  live_.clear();
  view_.clear();
  held_.fill(0);
  down_.fill(0);
  up_.fill(0);
  mouseHeld_ = false;
}

// The hooks bypass the scaling and mouseHeld_ handling of handleEvent(), and like real events they
// show up only after the next beginFrame().
void Input::testTouchDown(int64_t sdlFinger, glm::vec2 position) { queue(Kind::Down, sdlFinger, position); }
void Input::testTouchMove(int64_t sdlFinger, glm::vec2 position) { queue(Kind::Move, sdlFinger, position); }
void Input::testTouchUp(int64_t sdlFinger, glm::vec2 position) { queue(Kind::Up, sdlFinger, position); }
void Input::testTouchCancel(int64_t sdlFinger) { queue(Kind::Cancel, sdlFinger, {}); }
void Input::testKey(SDL_Scancode code, bool down) { queueKey(code, down); }

}  // namespace rp
