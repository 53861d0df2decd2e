#pragma once
// The enemy template's body: what lets the patrolling enemy shove the player and the objects.
namespace rp {
class Object;
}

namespace scenes {
// Gives the enemy template's root its body and collider; call it after the model is in place.
void dressEnemy(rp::Object& root);
}  // namespace scenes
