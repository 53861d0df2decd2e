/*
 * Connects touches and drawing to the UI tree. input() ties a finger to the joystick or button it
 * began on, and later phases act on that entry instead of searching for a new target; drawUi()
 * rebuilds the batch from the tree and flushes it.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/ui/UiRaycast.h"

namespace rp {

Button* UiSystem::buttonAt(Vec2 p) {
  auto hits = UiRaycast(p);
  if (hits.empty()) return nullptr;
  return hits.front().object->getComponentInParent<Button>();
}

UiSystem::UiSystem() { Input::reset(); }

void UiSystem::input() {
  Input::beginFrame();

  // Something drawn over the whole UI (an advert card) takes every touch: fingers let go of what
  // they held, and new ones reach nothing.
  bool blocked = blocker_ && blocker_();
  for (const Touch& t : Input::touches()) {
    if (blocked) break;
    switch (t.phase) {
      case TouchPhase::Began: {
        auto hits = UiRaycast(t.position);
        if (hits.empty()) break;
        // The top-most element takes the touch: the stick only starts where nothing covers it.
        if (auto* stick = dynamic_cast<Joystick*>(hits.front().graphic)) {
          // A second finger on a held stick is ignored, yet still used up: it does not fall
          // through to a button underneath.
          if (!stick->touching()) {
            stick->beginTouch(t.fingerId, t.position);
            sticks_[t.fingerId] = Ref<Joystick>(stick);
          }
          break;
        }
        Button* b = hits.front().object->getComponentInParent<Button>();
        if (b && b->clickable()) {
          presses_[t.fingerId] = Ref<Button>(b);
          b->setPressed(true);
        }
        break;
      }
      case TouchPhase::Moved:
      case TouchPhase::Stationary: {
        if (auto it = sticks_.find(t.fingerId); it != sticks_.end() && it->second) it->second->moveTouch(t.position);
        if (auto it = presses_.find(t.fingerId); it != presses_.end() && it->second) {
          Button* b = it->second.get();
          // Sliding off the button releases it and sliding back presses it again, since the finger
          // keeps its entry until it ends.
          b->setPressed(b->clickable() && buttonAt(t.position) == b);
        }
        break;
      }
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        if (auto it = sticks_.find(t.fingerId); it != sticks_.end()) {
          // The stick may by now be held by another finger, which must not lose it.
          if (Joystick* s = it->second.get(); s && s->fingerId() == t.fingerId) s->endTouch();
          sticks_.erase(it);
        }
        if (auto it = presses_.find(t.fingerId); it != presses_.end()) {
          // The entry leaves the map before click() runs, so a handler that leads to
          // sceneUnloading() clearing presses_ finds no iterator in use.
          Ref<Button> b = it->second;
          presses_.erase(it);
          if (!b) break;
          b->setPressed(false);
          // A click needs a real end over the same button; a cancelled touch only releases it.
          if (t.phase == TouchPhase::Ended && buttonAt(t.position) == b.get()) b->click();
        }
        break;
      }
    }
  }
  // Fingers that vanished without an end (input reset) let go of what they held.
  auto live = [&](int id) {
    if (blocked) return false;  // a cover lets go of everything
    for (const Touch& t : Input::touches())
      if (t.fingerId == id) return true;
    return false;
  };
  std::erase_if(presses_, [&](auto& kv) {
    if (live(kv.first)) return false;
    if (kv.second) kv.second->setPressed(false);
    return true;
  });
  std::erase_if(sticks_, [&](auto& kv) {
    if (live(kv.first)) return false;
    if (Joystick* s = kv.second.get(); s && s->fingerId() == kv.first) s->endTouch();
    return true;
  });
}

void UiSystem::sceneUnloading() {
  presses_.clear();
  sticks_.clear();
}

const UiBatch& UiSystem::buildBatch() {
  batch_.clear();
  visitUi([this](Graphic& g, const UiFrame& f, const UiRect* clip) {
    batch_.setClip(clip);
    g.draw(batch_, f);
  });
  // The clip outlives clear(), so the last mask would otherwise cut quads added later.
  batch_.setClip(nullptr);
  // Counted before drawUi() calls flush(), which empties the list.
  lastQuads_ = batch_.quadCount();
  return batch_;
}

void UiSystem::drawUi(int w, int h) {
  if (Input::screenSize() != glm::ivec2(w, h)) Input::setScreenSize(w, h);
  buildBatch();
  lastDrawCalls_ = batch_.flush(w, h);
}

}  // namespace rp
