/*
 * Keeps hierarchy links, active flags and transforms in step, and tells the engine when a change
 * must run hooks. Transforms are stored local to the parent, and world values are worked out by
 * walking up the parents. Moves, layer changes and new parents end in touch, which raises the
 * version and may put a watched object on the engine's moved list. activeInHierarchy_ is a cached
 * result that setActive and setParent refresh after deactivation hooks but before activation
 * hooks.
 */
#include "platform/core/Object.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace rp {

// ---------------- Component ----------------

Component::~Component() = default;

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The new value is kept even when no hook can run yet; the creation and enable steps read it
  // later.
  if (!object_ || !created_ || object_->template_ || !object_->activeInHierarchy_) return;
  if (on) {
    object_->engine_->componentEnabled(this);
    onEnable();
  } else {
    onDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy_ && !object_->template_;
}

RoutineHandle Component::startRoutine(Routine r) { return object_->engine_->start(this, std::move(r)); }

void Component::stopAllRoutines() { object_->engine_->stopRoutinesOf(this); }

// ---------------- Object ----------------

Object::Object(Engine& e, int id, std::string name) : engine_(&e), id_(id), name_(std::move(name)) {}

Object::~Object() = default;

// touch calls this only while listedMoved_ is clear, so repeated moves add the object once.
void Object::listMoved() {
  if (template_) return;
  listedMoved_ = true;
  engine_->moved_.push_back(this);
}

void Object::setWorldPose(Vec3 p, Quat q, bool quiet) {
  bool watched = watched_;
  // With watched_ off, touch still raises the version but does not list the object.
  if (quiet) watched_ = false;
  // Under parents that do not move, scale or turn (a folder of objects), world is local.
  bool plain = true;
  // The comparisons are exact; a parent that is nearly identity just takes the general path. Under
  // a parent moved to (1,0,0), world (3,0,0) must be stored as (2,0,0), so the shortcut does not
  // apply.
  for (const Object* a = parent_; a && plain; a = a->parent_)
    plain = a->localPos_ == Vec3(0.0f) && a->localRot_ == Quat(1.0f, 0.0f, 0.0f, 0.0f) && a->localScale_ == Vec3(1.0f);
  if (plain) {
    localPos_ = p;
    localRot_ = glm::normalize(q);
    touch();
  } else {
    setPosition(p);
    setRotation(q);
  }
  watched_ = watched;
}

void Object::setLayer(int l) {
  layer_ = std::clamp(l, 0, 31);
  touch();
}

void Object::dontDestroyOnLoad() {
  // Only a root survives on its own; a child goes with its root.
  if (parent_) setParent(nullptr, true);
  persistent_ = true;
}

void Object::refreshActiveInHierarchy() {
  // Reads the parent's cached flag, so that one must be up to date first; the recursion therefore
  // goes downwards.
  activeInHierarchy_ = active_ && (!parent_ || parent_->activeInHierarchy_);
  for (Object* c : children_) c->refreshActiveInHierarchy();
}

void Object::setActive(bool on) {
  if (active_ == on) return;
  bool was = activeInHierarchy_;
  active_ = on;
  if (template_) {
    refreshActiveInHierarchy();
    return;
  }
  if (was && !on) {
    // Hooks first, while the subtree still reads active.
    engine_->objectDeactivated(this);
    refreshActiveInHierarchy();
  } else {
    refreshActiveInHierarchy();
    // Switching on under an inactive parent changes only active_; the hooks come when the parent
    // is activated.
    if (!was && activeInHierarchy_) engine_->objectActivated(this);
  }
}

void Object::setParent(Object* p, bool keepWorld) {
  // Refusing the object itself and its descendants keeps the hierarchy free of cycles, which would
  // make the walks up the parents endless.
  if (p == parent_ || p == this || (p && p->isDescendantOf(this))) return;
  Vec3 wp{0.0f};
  Quat wr{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 ws{1.0f};
  // World values must be read before the links change, as they depend on the old parent.
  if (keepWorld) {
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  bool wasActive = activeInHierarchy_;
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = p;
  if (p) p->children_.push_back(this);
  if (keepWorld) {
    Quat pr = p ? p->rotation() : identityQuat();
    Vec3 ps = p ? p->lossyScale() : Vec3(1.0f);
    localRot_ = glm::normalize(glm::inverse(pr) * wr);
    // World scale 6 under a parent of scale 2 becomes local 3. An axis where the parent's scale is
    // zero keeps the world value, avoiding a division by zero.
    localScale_ = Vec3(ps.x != 0.0f ? ws.x / ps.x : ws.x, ps.y != 0.0f ? ws.y / ps.y : ws.y,
                       ps.z != 0.0f ? ws.z / ps.z : ws.z);
    localPos_ = p ? p->inverseTransformPoint(wp) : wp;
  }
  touch();
  if (template_) {
    refreshActiveInHierarchy();
    return;
  }
  // Worked out by hand because activeInHierarchy_ still holds the old state, which
  // objectDeactivated needs.
  bool nowActive = active_ && (!p || p->activeInHierarchy_);
  if (wasActive && !nowActive) {
    engine_->objectDeactivated(this);
    refreshActiveInHierarchy();
  } else {
    refreshActiveInHierarchy();
    if (!wasActive && nowActive) engine_->objectActivated(this);
  }
}

bool Object::isDescendantOf(const Object* o) const {
  for (const Object* p = parent_; p; p = p->parent_)
    if (p == o) return true;
  return false;
}

Object* Object::find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Object* c : children_) {
    if (c->name_ != head) continue;
    if (slash == std::string::npos) return c;
    if (Object* r = c->find(path.substr(slash + 1))) return r;
  }
  return nullptr;
}

std::string Object::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

Mat4 Object::localToWorld() const {
  // Applies scale first, then rotation, then translation: with scale 2 and position 3 on an axis,
  // local 1 becomes 5 in the parent.
  Mat4 m = glm::translate(Mat4(1.0f), localPos_) * glm::mat4_cast(localRot_) * glm::scale(Mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorld() * m : m;
}

Vec3 Object::position() const { return parent_ ? parent_->transformPoint(localPos_) : localPos_; }

void Object::setPosition(Vec3 p) {
  localPos_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  touch();
}

Quat Object::rotation() const { return parent_ ? glm::normalize(parent_->rotation() * localRot_) : localRot_; }

void Object::setRotation(Quat q) {
  localRot_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
  touch();
}

Vec3 Object::lossyScale() const {
  Vec3 s = localScale_;
  // Multiplies axis by axis and ignores rotation, so it is inexact when a turned object has a
  // parent with uneven scale.
  for (const Object* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Object::rotate(Vec3 eulerDeg, bool worldSpace) {
  Quat q = quatFromEuler(eulerDeg);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (worldSpace)
    setRotation(q * rotation());
  else
    setLocalRotation(localRot_ * q);
}

void Object::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner is set and the component stored before the engine is told, because componentAttached
  // may run onCreate at once, and that hook may use its object.
  raw->object_ = this;
  components_.push_back(std::move(c));
  if (!template_) engine_->componentAttached(raw);
}

void Object::sendContact(ContactKind kind, Object& other) {
  // Leave still goes through, so that components can close a contact begun before the destroy.
  if (destroyPending_ && kind != ContactKind::Leave) return;
  // Indexed by ContactKind, so the order must match that enum: Enter is 0 and picks kHookContact.
  static constexpr Hook bits[] = {kHookContact, kHookStay, kHookLeave, kHookCollision};
  const Hook bit = bits[static_cast<int>(kind)];
  // Index loop: a hook may add components.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->created_ || !c->overrides(bit)) continue;
    switch (kind) {
      case ContactKind::Enter: c->onContact(other); break;
      case ContactKind::Stay: c->onStay(other); break;
      case ContactKind::Leave: c->onLeave(other); break;
      case ContactKind::Collision: c->onCollision(other); break;
    }
  }
}

}  // namespace rp
