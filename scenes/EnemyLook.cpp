#include "scenes/EnemyLook.h"

#include "platform/core/Object.h"
#include "platform/physics/Physics.h"

namespace scenes {

void dressEnemy(rp::Object& root) {
  // The navigation agent moves the enemy, so its body only follows: it pushes whatever it walks
  // into and nothing pushes it back off its path.
  auto* rb = root.addComponent<rp::Rigidbody>(20.0f);
  rb->setIsKinematic(true);
  rb->setUseGravity(false);
  // The round body, feet on the floor: 0.9 wide and about 1.1 tall.
  root.addComponent<rp::CapsuleCollider>(0.45f, 1.1f, rp::Vec3(0.0f, 0.58f, 0.0f));
}

}  // namespace scenes
