// The broken ice left where the ice stood: whole for a second, then shrinking away.
#include "SCRIPTS/HieloRoto.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"

void HieloRoto::onCreate() {
  localPosition.assign(transforms.size(), rp::vec::zero);
  rotacion.assign(transforms.size(), rp::identityQuat());
  for (size_t i = 0; i < transforms.size(); ++i) {
    if (rp::Object* t = transforms[i].get()) {
      localPosition[i] = t->localPosition();
      rotacion[i] = t->localRotation();
    }
  }
}

void HieloRoto::onEnable() {
  if (rp::Object* h = hielo.get()) {
    object().setPosition(h->position());
    object().setRotation(h->rotation());
  }
  for (size_t i = 0; i < transforms.size() && i < localPosition.size(); ++i) {
    if (rp::Object* t = transforms[i].get()) {
      t->setLocalScale(rp::vec::one);
      t->setLocalPosition(localPosition[i]);
      t->setLocalRotation(rotacion[i]);
    }
  }
  startRoutine(DesEscalar());
}

rp::Routine HieloRoto::DesEscalar() {
  co_await rp::wait(1.0f);
  const rp::Vec3 initialScale = rp::vec::one;
  const rp::Vec3 targetScale = rp::vec::zero;
  float elapsedTime = 0.0f;
  const float time = 7.0f;
  for (;;) {
    // The clock moves once per shard, not once per frame: more shards shrink sooner.
    for (rp::Ref<rp::Object>& r : transforms) {
      float t = std::clamp(elapsedTime / time, 0.0f, 1.0f);
      if (rp::Object* s = r.get()) s->setLocalScale(initialScale + (targetScale - initialScale) * t);
      elapsedTime += object().engine().frameDeltaTime();
    }
    co_await rp::nextFrame();
    if (elapsedTime >= time) {
      object().setActive(false);
      co_return;
    }
  }
}

void HieloRoto::fields(rp::Fields& f) {
  f("hielo", hielo);
  f("transforms", transforms);
  // Shown flattened, for reading only: x, y, z per shard, and w, x, y, z per shard.
  std::vector<float> pos, rot;
  for (const rp::Vec3& p : localPosition) pos.insert(pos.end(), {p.x, p.y, p.z});
  for (const rp::Quat& q : rotacion) rot.insert(rot.end(), {q.w, q.x, q.y, q.z});
  f("localPosition", pos);
  f("rotacion", rot);
}
