#pragma once
// Pool of ready-made effect copies, so that play never clones an effect at the moment it needs one.
#include <deque>
#include <unordered_map>
#include <vector>

#include "SCRIPTS/GameIds.h"
#include "platform/core/Engine.h"

class Particulas : public rp::Component {
  RP_COMPONENT(Particulas)
 public:
  // Effect templates in effect-table order.
  std::vector<rp::Ref<rp::Object>> prePart;

  // Keyed by the template's id, never the copy's.
  static inline std::unordered_map<int, std::deque<rp::Ref<rp::Object>>> pool;
  static inline std::unordered_map<int, rp::Ref<rp::Object>> parents;
  static inline rp::Ref<Particulas> inst;
  // Back to the start-up values of the class-wide fields above.
  static void resetStatics() {
    pool.clear();
    parents.clear();
    inst.reset();
  }

  void onCreate() override;
  void fields(rp::Fields& f) override { f("prePart", prePart); }

  // An idle copy of effect `i`, inactive, scale 1, under the pool; nullptr for an index off the table.
  rp::Object* GetObject(int i);
  // A copy of effect `i` from the scene's pool, placed at `donde` and switched on; nothing when there
  // is no pool or no such effect.
  static void Mostrar(int i, rp::Vec3 donde);
  void RecicleObject(int i, rp::Object* objectToRecicle);
  // False when the template is already registered (or missing).
  bool PreLoad(rp::Object* objectToPool, int amount);
  void CreateObject(rp::Object* objectToPool);
  static rp::Object* GetParent(int parentID);

 private:
  rp::Object* templateAt(int i) const;
};
