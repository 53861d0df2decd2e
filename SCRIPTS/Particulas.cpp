// The pool of effect copies handed out during play.
#include "SCRIPTS/Particulas.h"

#include <string>

#include "platform/core/Log.h"

void Particulas::onCreate() {
  inst = this;
  pool = {};
  parents = {};
  for (auto& t : prePart) {
    // A data error ends the set-up here; the templates after it get no queue.
    if (!PreLoad(t.get(), 5)) break;
  }
}

bool Particulas::PreLoad(rp::Object* objectToPool, int amount) {
  if (!objectToPool) {
    rp::log("Particulas: empty effect template in prePart");
    return false;
  }
  int key = objectToPool->id();
  if (parents.count(key) || pool.count(key)) {
    rp::log("Particulas: effect template \"" + objectToPool->name() + "\" is listed twice");
    return false;
  }
  parents[key] = &object();
  pool[key] = {};
  for (int n = 0; n < amount; ++n) CreateObject(objectToPool);
  return true;
}

void Particulas::CreateObject(rp::Object* objectToPool) {
  int key = objectToPool->id();
  rp::Object* copy = object().engine().instantiate(*objectToPool);
  copy->setParent(GetParent(key), true);
  // An active template has already run its enable step in the clone; switching off stops its wait.
  copy->setActive(false);
  pool[key].push_back(copy);
}

rp::Object* Particulas::GetParent(int parentID) {
  auto it = parents.find(parentID);
  return it == parents.end() ? nullptr : it->second.get();
}

rp::Object* Particulas::templateAt(int i) const {
  if (i < 0 || i >= static_cast<int>(prePart.size())) return nullptr;
  return prePart[static_cast<size_t>(i)].get();
}

rp::Object* Particulas::GetObject(int i) {
  rp::Object* tmpl = templateAt(i);
  if (!tmpl) return nullptr;
  int key = tmpl->id();
  auto q = pool.find(key);
  if (q == pool.end()) return nullptr;  // never registered (set-up stopped before it)
  // A copy can only be gone if its scene ended under it; skip such leftovers.
  while (!q->second.empty() && !q->second.front()) q->second.pop_front();
  if (q->second.empty()) CreateObject(tmpl);
  rp::Object* copy = q->second.front().get();
  q->second.pop_front();
  copy->setLocalScale(rp::vec::one);
  copy->setParent(GetParent(key), true);
  return copy;
}

void Particulas::Mostrar(int i, rp::Vec3 donde) {
  Particulas* p = inst.get();
  rp::Object* fx = p ? p->GetObject(i) : nullptr;
  if (!fx) return;
  fx->setPosition(donde);
  fx->setActive(true);
}

void Particulas::RecicleObject(int i, rp::Object* objectToRecicle) {
  rp::Object* tmpl = templateAt(i);
  if (!tmpl || !objectToRecicle) return;
  int key = tmpl->id();
  auto q = pool.find(key);
  if (q == pool.end()) return;
  objectToRecicle->setParent(&object(), true);
  objectToRecicle->setLocalScale(rp::vec::one);
  objectToRecicle->setPosition(rp::vec::zero);
  q->second.push_back(objectToRecicle);
  objectToRecicle->setActive(false);
}
