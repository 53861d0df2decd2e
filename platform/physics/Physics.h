#pragma once
// Rigid bodies, colliders and the world that steps them, over Bullet.
//
// One PhysicsSystem per engine steps every body once per engine physics step (0.02 s, no
// interpolation). Before the step, colliders and kinematic bodies follow their objects and bodies
// moved by game code are teleported; after it, body poses are written back to the objects, damping
// is applied (v <- v / (1 + dt * damping)) and the step's contact events are delivered.
//
// Contact events, one per collider pair and step, reach both sides through Object::sendContact:
// the collider's object, and also its body's object when that is another one.
//   Enter    a pair began to overlap a trigger      (other = the other collider's object)
//   Stay     every pair overlapping a trigger        (same, once per step, the entering step too)
//   Leave    a trigger pair stopped overlapping, or one side was disabled, deactivated or
//            destroyed (the leave then comes at once, while both objects still exist)
//   Collision a solid contact began                  (other = the other side's body object, or the
//                                                     collider's object when it has no body)
// Events read the poses at the start of the step (Bullet detects before it integrates).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace rp {

namespace detail {
struct World;
struct BodyRec;
struct ColliderRec;
// A component's place in the world. A copy (a clone) starts outside the world.
template <class T>
struct WorldLink {
  T* p = nullptr;
  WorldLink() = default;
  WorldLink(const WorldLink&) {}
  WorldLink& operator=(const WorldLink&) { return *this; }
};
}  // namespace detail

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

enum class ForceMode {
  Force,           // divided by the mass, over one step
  Acceleration,    // not divided by the mass, over one step
  Impulse,         // a one-off change of momentum
  VelocityChange,  // a one-off change of velocity
};

class Rigidbody final : public Component {
  RP_COMPONENT(Rigidbody)

  Rigidbody() = default;
  explicit Rigidbody(float mass) : mass_(mass) {}
  Rigidbody(const Rigidbody&) = default;
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float m);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  // Moved only by its object (and game code); pushes dynamic bodies, is pushed by nothing.
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool on);
  // Locks, in world axes.
  void setFreezePosition(bool x, bool y, bool z);
  void setFreezeRotation(bool x, bool y, bool z);
  void setFreezeRotation(bool all) { setFreezeRotation(all, all, all); }
  bool freezePositionX() const { return freezePos_[0]; }
  bool freezePositionY() const { return freezePos_[1]; }
  bool freezePositionZ() const { return freezePos_[2]; }
  bool freezeRotationX() const { return freezeRot_[0]; }
  bool freezeRotationY() const { return freezeRot_[1]; }
  bool freezeRotationZ() const { return freezeRot_[2]; }

  // Linear and angular damping, per second (any value >= 0; 3 means 3).
  float drag() const { return drag_; }
  void setDrag(float d) { drag_ = d < 0.0f ? 0.0f : d; }
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d) { angularDrag_ = d < 0.0f ? 0.0f : d; }

  // World velocities; setting one wakes the body.
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);

  // Forces act at the next physics step and wake the body. Ignored while the body is outside the
  // world (inactive object or disabled component) and on kinematic bodies.
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // Also turns the body about its centre of mass. Acceleration and VelocityChange scale the turn
  // by the mass as they do the push.
  void addForceAtPosition(Vec3 force, Vec3 point, ForceMode mode = ForceMode::Force);
  // Nothing when the body's position B lies farther than `radius` from `point` P; otherwise
  // force * (1 - |B - P| / radius) along the direction from P - (0, upwardsModifier, 0) to B.
  void addExplosionForce(float force, Vec3 point, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  bool isSleeping() const;
  void wakeUp();
  void sleep();

  // The object's world position and the body's centre of mass.
  Vec3 position() const { return object().position(); }
  Vec3 worldCenterOfMass() const;
  // In the world (active, enabled, created).
  bool inWorld() const { return rec_.p != nullptr; }

  void onEnable() override;
  void onDisable() override;
  void fields(Fields& f) override;

 private:
  friend struct detail::World;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezePos_[3] = {false, false, false};
  bool freezeRot_[3] = {false, false, false};
  // Kept while outside the world; the body's own values while inside.
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
  detail::WorldLink<detail::BodyRec> rec_;
};

// Base of the collider shapes. A collider belongs to the Rigidbody of its object or of the nearest
// ancestor that has one (the solid colliders of a body form one compound shape; its solid colliders
// share the body object's layer). A collider with no body above it is static and follows its object.
// Sizes are in the object's local frame: the object's world scale applies.
class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider&) = default;
  ~Collider() override;

  enum class Kind { Box, Sphere, Capsule };
  virtual Kind kind() const = 0;

  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool on);
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  // The body it belongs to, or null (static, or outside the world).
  Rigidbody* attachedRigidbody() const;
  bool inWorld() const { return rec_.p != nullptr; }

  void onEnable() override;
  void onDisable() override;
  void fields(Fields& f) override;

 protected:
  explicit Collider(Vec3 center) : center_(center) {}
  // A size changed: the shape is rebuilt before the next step or query.
  void shapeChanged();

 private:
  friend struct detail::World;
  bool isTrigger_ = false;
  Vec3 center_{0.0f};
  detail::WorldLink<detail::ColliderRec> rec_;
};

class BoxCollider final : public Collider {
  RP_COMPONENT(BoxCollider)

  explicit BoxCollider(Vec3 size = Vec3(1.0f), Vec3 center = Vec3(0.0f)) : Collider(center), size_(size) {}
  Kind kind() const override { return Kind::Box; }
  Vec3 size() const { return size_; }
  void setSize(Vec3 s);
  void fields(Fields& f) override;

 private:
  Vec3 size_;
};

class SphereCollider final : public Collider {
  RP_COMPONENT(SphereCollider)

  explicit SphereCollider(float radius = 0.5f, Vec3 center = Vec3(0.0f)) : Collider(center), radius_(radius) {}
  Kind kind() const override { return Kind::Sphere; }
  float radius() const { return radius_; }
  void setRadius(float r);
  void fields(Fields& f) override;

 private:
  float radius_;
};

// Height is the full length, caps included; `direction` is the axis (0 = x, 1 = y, 2 = z).
class CapsuleCollider final : public Collider {
  RP_COMPONENT(CapsuleCollider)

  explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, Vec3 center = Vec3(0.0f), int direction = 1)
      : Collider(center), radius_(radius), height_(height), direction_(direction) {}
  Kind kind() const override { return Kind::Capsule; }
  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }
  void setHeight(float h);
  int direction() const { return direction_; }
  void setDirection(int axis);
  void fields(Fields& f) override;

 private:
  float radius_;
  float height_;
  int direction_;
};

class PhysicsSystem final : public EngineSystem {
 public:
  // The engine's physics; installed on first use if the engine has none.
  static PhysicsSystem& of(Engine& e);
  static PhysicsSystem& get() { return of(Engine::get()); }

  PhysicsSystem();
  ~PhysicsSystem() override;

  Vec3 gravity() const;
  void setGravity(Vec3 g);

  // 32 x 32 collision matrix, symmetric, all true at first. Triggers obey it too.
  void setLayerCollision(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;

  // Every collider (triggers included) whose layer is in the mask and that overlaps the sphere
  // (touching counts). Each collider once.
  std::vector<Collider*> overlapSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers);
  bool checkSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers);

  struct Stats {
    int bodies = 0;        // in the world
    int awakeBodies = 0;   // dynamic and awake
    int colliders = 0;     // enabled on active objects
    int trackedPairs = 0;  // touching pairs carried from step to step
  };
  Stats stats() const;

  void physicsStep(float dt) override;
  void sceneUnloading() override;
  void sceneLoaded() override;
  void objectDestroying(Object& o) override;

  detail::World& world() { return *world_; }

 private:
  std::unique_ptr<detail::World> world_;
};

// Shortcuts for game code, on the running engine's physics.
namespace Physics {
inline std::vector<Collider*> overlapSphere(Vec3 c, float r, uint32_t mask = kAllLayers) {
  return PhysicsSystem::get().overlapSphere(c, r, mask);
}
inline bool checkSphere(Vec3 c, float r, uint32_t mask = kAllLayers) {
  return PhysicsSystem::get().checkSphere(c, r, mask);
}
}  // namespace Physics

}  // namespace rp
