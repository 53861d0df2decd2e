/*
 * Carries the public physics calls of game code and the engine over to the one world object that
 * PhysicsSystem owns. Bodies and colliders join that world in onEnable and leave it in onDisable
 * or, at the latest, in their destructors; rec_.p is null while they are outside. Setters store
 * the value in the component first and then notify the world if there is a record, so values set
 * outside it are kept. Forces are only summed in the body's record here.
 */
#include <algorithm>

#include "platform/physics/PhysicsWorld.h"

namespace rp {

using detail::bt;
using detail::gv;

namespace {

// Looks the system up without installing it, unlike PhysicsSystem::of, so teardown never creates a
// new physics system; null means the engine has none.
detail::World* worldOf(const Component& c) {
  auto* s = c.object().engine().system<PhysicsSystem>();
  return s ? &s->world() : nullptr;
}
}  // namespace

// ---------------- PhysicsSystem ----------------

PhysicsSystem& PhysicsSystem::of(Engine& e) {
  if (PhysicsSystem* s = e.system<PhysicsSystem>()) return *s;
  return *e.addSystem(std::make_unique<PhysicsSystem>());
}

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<detail::World>(*this)) {}

PhysicsSystem::~PhysicsSystem() = default;

Vec3 PhysicsSystem::gravity() const { return gv(world_->dyn.getGravity()); }

void PhysicsSystem::setGravity(Vec3 g) {
  world_->dyn.setGravity(bt(g));
  // In Bullet each body holds its own gravity, so the new value is set on every body that uses it.
  // Waking them matters too: a sleeping body would otherwise stay at rest under the changed pull.
  for (auto& b : world_->bodies)
    if (b->body && b->rb->useGravity()) {
      b->body->setGravity(bt(g));
      b->body->activate(true);
    }
}

void PhysicsSystem::setLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  uint32_t* m = world_->matrix;
  uint32_t before = m[a];
  // Both rows are written because layersCollide reads only row a. For layers 3 and 5, bit 5 of row
  // 3 and bit 3 of row 5 change together.
  if (collide) {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  } else {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  }
  // The matrix is symmetric, so row a alone shows whether anything changed; repeating a setting
  // raises no flag.
  if (m[a] != before) world_->matrixChanged = true;
}

bool PhysicsSystem::layersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (world_->matrix[a] >> b) & 1u;
}

std::vector<Collider*> PhysicsSystem::overlapSphere(Vec3 center, float radius, uint32_t layerMask) {
  std::vector<Collider*> out;
  world_->overlapSphere(center, radius, layerMask, out, false);
  return out;
}

bool PhysicsSystem::checkSphere(Vec3 center, float radius, uint32_t layerMask) {
  std::vector<Collider*> out;
  world_->overlapSphere(center, radius, layerMask, out, true);
  return !out.empty();
}

PhysicsSystem::Stats PhysicsSystem::stats() const {
  Stats s;
  for (auto& b : world_->bodies) {
    if (!b->inWorld) continue;
    ++s.bodies;
    if (!b->rb->isKinematic() && b->body->isActive()) ++s.awakeBodies;
  }
  s.colliders = static_cast<int>(world_->colliders.size());
  // Released slots stay in `pairs` and are listed in freePairs: 10 slots with 3 free give 7
  // tracked pairs.
  s.trackedPairs = static_cast<int>(world_->pairs.size() - world_->freePairs.size());
  return s;
}

void PhysicsSystem::physicsStep(float dt) { world_->step(dt); }

// The old scene's objects go without leave events.
void PhysicsSystem::sceneUnloading() {
  // Set before the pairs are dropped, and left on until sceneLoaded.
  world_->suppressEvents = true;
  world_->forgetPairs();
}

void PhysicsSystem::sceneLoaded() { world_->suppressEvents = false; }

void PhysicsSystem::objectDestroying(Object& o) { world_->forgetObject(o); }

// ---------------- Rigidbody ----------------

Rigidbody::~Rigidbody() {
  if (rec_.p)
    if (detail::World* w = worldOf(*this)) w->removeBody(rec_.p);
}

void Rigidbody::onEnable() {
  // Enabling the first body may install the physics system; the check keeps a body from getting a
  // second record.
  if (!rec_.p) PhysicsSystem::of(object().engine()).world().addBody(this);
}

void Rigidbody::onDisable() {
  if (rec_.p)
    if (detail::World* w = worldOf(*this)) w->removeBody(rec_.p);
}

void Rigidbody::setMass(float m) {
  mass_ = m;
  if (rec_.p) worldOf(*this)->bodyFlagsChanged(rec_.p);
}

void Rigidbody::setUseGravity(bool on) {
  useGravity_ = on;
  if (rec_.p) worldOf(*this)->bodyFlagsChanged(rec_.p);
}

void Rigidbody::setIsKinematic(bool on) {
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  if (rec_.p) worldOf(*this)->markDirty(rec_.p);
}

void Rigidbody::setFreezePosition(bool x, bool y, bool z) {
  freezePos_[0] = x;
  freezePos_[1] = y;
  freezePos_[2] = z;
  if (rec_.p) worldOf(*this)->bodyFlagsChanged(rec_.p);
}

void Rigidbody::setFreezeRotation(bool x, bool y, bool z) {
  freezeRot_[0] = x;
  freezeRot_[1] = y;
  freezeRot_[2] = z;
  if (rec_.p) worldOf(*this)->bodyFlagsChanged(rec_.p);
}

Vec3 Rigidbody::velocity() const {
  return rec_.p && rec_.p->body ? gv(rec_.p->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
  // Frozen axes are cleared before storing: (1, 2, 3) with y frozen becomes (1, 0, 3). A kinematic
  // body keeps the value here without passing it to Bullet.
  for (int i = 0; i < 3; ++i)
    if (freezePos_[i]) v[i] = 0.0f;
  velocity_ = v;
  if (!rec_.p || !rec_.p->body || isKinematic_) return;
  rec_.p->body->setLinearVelocity(bt(v));
  rec_.p->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  return rec_.p && rec_.p->body ? gv(rec_.p->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
  for (int i = 0; i < 3; ++i)
    if (freezeRot_[i]) w[i] = 0.0f;
  angularVelocity_ = w;
  if (!rec_.p || !rec_.p->body || isKinematic_) return;
  rec_.p->body->setAngularVelocity(bt(w));
  rec_.p->body->activate(true);
}

void Rigidbody::addForce(Vec3 f, ForceMode mode) {
  detail::BodyRec* r = rec_.p;
  if (!r || isKinematic_) return;
  // The floor keeps a zero mass from dividing by zero. With mass 2, a Force of 10 adds 5 to accel,
  // while an Impulse of 10 adds 5 to deltaV.
  float m = std::max(mass_, 1e-6f);
  switch (mode) {
    case ForceMode::Force: r->accel += f / m; break;
    case ForceMode::Acceleration: r->accel += f; break;
    case ForceMode::Impulse: r->deltaV += f / m; break;
    case ForceMode::VelocityChange: r->deltaV += f; break;
  }
  r->pendingForces = true;
  worldOf(*this)->listBody(r);
  // A zero force does not wake a sleeping body.
  if (r->body && f != Vec3(0.0f)) r->body->activate(true);
}

void Rigidbody::addForceAtPosition(Vec3 f, Vec3 point, ForceMode mode) {
  detail::BodyRec* r = rec_.p;
  if (!r || isKinematic_) return;
  // Must run as well as the torque part: it is what flags and lists the record for the step.
  addForce(f, mode);
  // A push through the centre of mass gives no turn. With mass 2, a push of (0, 10, 0) applied 1
  // unit along x from the centre gives t = (0, 0, 10), and Acceleration adds 20 about z.
  Vec3 t = glm::cross(point - worldCenterOfMass(), f);
  switch (mode) {
    case ForceMode::Force: r->torque += t; break;
    case ForceMode::Acceleration: r->torque += t * mass_; break;
    case ForceMode::Impulse: r->angularImpulse += t; break;
    case ForceMode::VelocityChange: r->angularImpulse += t * mass_; break;
  }
}

void Rigidbody::addExplosionForce(float force, Vec3 point, float radius, float upwardsModifier, ForceMode mode) {
  Vec3 b = position();
  float d = distance(b, point);
  // Written as a negation so that a NaN radius is refused along with zero and negative ones.
  if (!(radius > 0.0f) || d > radius) return;
  // The modifier lowers the origin for the direction only; the falloff uses the real point. Force
  // 100, radius 5, modifier 3 and a body 3 units along x give a strength of 40 along about (0.71,
  // 0.71, 0).
  Vec3 dir = normalized(b - (point - Vec3(0.0f, upwardsModifier, 0.0f)));
  addForce(dir * (force * (1.0f - d / radius)), mode);
}

bool Rigidbody::isSleeping() const {
  return rec_.p && rec_.p->body && rec_.p->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
  if (rec_.p && rec_.p->body) rec_.p->body->activate(true);
}

void Rigidbody::sleep() {
  if (!rec_.p || !rec_.p->body || isKinematic_) return;
  btRigidBody& b = *rec_.p->body;
  // Velocities are cleared first, or the body would resume its old motion when woken.
  b.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
  b.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
  b.setActivationState(ISLAND_SLEEPING);
}

Vec3 Rigidbody::worldCenterOfMass() const {
  // The origin of a Bullet body's transform is its centre of mass, not the object's position.
  if (rec_.p && rec_.p->body) return gv(rec_.p->body->getWorldTransform().getOrigin());
  Vec3 com = rec_.p ? rec_.p->com : Vec3(0.0f);
  return object().position() + object().rotation() * com;
}

void Rigidbody::fields(Fields& f) {
  // The members can lag behind Bullet while the body is in the world, so the live values are
  // copied in before being handed over.
  velocity_ = velocity();
  angularVelocity_ = angularVelocity();
  f("mass", mass_);
  f("drag", drag_);
  f("angularDrag", angularDrag_);
  f("useGravity", useGravity_);
  f("isKinematic", isKinematic_);
  f("freezePositionX", freezePos_[0]);
  f("freezePositionY", freezePos_[1]);
  f("freezePositionZ", freezePos_[2]);
  f("freezeRotationX", freezeRot_[0]);
  f("freezeRotationY", freezeRot_[1]);
  f("freezeRotationZ", freezeRot_[2]);
  f("velocity", velocity_);
  f("angularVelocity", angularVelocity_);
}

// ---------------- colliders ----------------

Collider::~Collider() {
  // The derived shape is already destroyed at this point, so nothing reached from here may call
  // kind().
  if (rec_.p)
    if (detail::World* w = worldOf(*this)) w->removeCollider(rec_.p, false);
}

void Collider::onEnable() {
  if (!rec_.p) PhysicsSystem::of(object().engine()).world().addCollider(this);
}

void Collider::onDisable() {
  if (rec_.p)
    if (detail::World* w = worldOf(*this)) w->removeCollider(rec_.p, true);
}

void Collider::setTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  // Only solid colliders belong to a body's compound shape, so this switch changes where the
  // collider sits, not its size.
  if (rec_.p) worldOf(*this)->colliderPlacementChanged(rec_.p);
}

void Collider::setCenter(Vec3 c) {
  center_ = c;
  shapeChanged();
}

void Collider::shapeChanged() {
  if (rec_.p) worldOf(*this)->colliderShapeChanged(rec_.p);
}

Rigidbody* Collider::attachedRigidbody() const { return rec_.p && rec_.p->owner ? rec_.p->owner->rb : nullptr; }

void Collider::fields(Fields& f) {
  f("isTrigger", isTrigger_);
  f("center", center_);
}

void BoxCollider::setSize(Vec3 s) {
  size_ = s;
  shapeChanged();
}

void BoxCollider::fields(Fields& f) {
  Collider::fields(f);
  f("size", size_);
}

void SphereCollider::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}

void SphereCollider::fields(Fields& f) {
  Collider::fields(f);
  f("radius", radius_);
}

void CapsuleCollider::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  height_ = h;
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  // Out-of-range axes are pulled to the nearest valid one: 7 becomes 2 and -3 becomes 0.
  direction_ = std::clamp(axis, 0, 2);
  shapeChanged();
}

void CapsuleCollider::fields(Fields& f) {
  Collider::fields(f);
  f("radius", radius_);
  f("height", height_);
  f("direction", direction_);
}

}  // namespace rp
