#pragma once
// Scene objects and the components they carry.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"

namespace rp {

class Object;
class Engine;

// The hooks of a component class that the engine calls only where a class overrides them.
enum Hook : uint32_t {
  kHookFrame = 1u << 0,
  kHookPhysicsStep = 1u << 1,
  kHookContact = 1u << 2,
  kHookStay = 1u << 3,
  kHookLeave = 1u << 4,
  kHookCollision = 1u << 5,
  kAllHooks = (1u << 6) - 1,
};

// A hook of T declared by T or a base below Component: overridden.
#define RP_HOOK_BIT(T, name, bit, ...) \
  (std::is_same_v<decltype(&T::name), void (rp::Component::*)(__VA_ARGS__)> ? 0u : (bit))

// Declares the clone, the type name and the overridden hooks of a component class. Put it first
// in the class body.
#define RP_COMPONENT(T)                                                                                  \
 public:                                                                                                 \
  std::unique_ptr<rp::Component> clone() const override { return std::make_unique<T>(*this); }          \
  const char* typeName() const override { return #T; }                                                   \
  uint32_t hooks() const override {                                                                      \
    return RP_HOOK_BIT(T, onFrame, rp::kHookFrame) | RP_HOOK_BIT(T, onPhysicsStep, rp::kHookPhysicsStep) | \
           RP_HOOK_BIT(T, onContact, rp::kHookContact, rp::Object&) |                                    \
           RP_HOOK_BIT(T, onStay, rp::kHookStay, rp::Object&) |                                          \
           RP_HOOK_BIT(T, onLeave, rp::kHookLeave, rp::Object&) |                                        \
           RP_HOOK_BIT(T, onCollision, rp::kHookCollision, rp::Object&);                                 \
  }

class Component : public Tracked {
 public:
  Component() = default;
  // Copies carry the field values and the enabled switch, never the engine's bookkeeping.
  Component(const Component& o) : Tracked(), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override;

  virtual std::unique_ptr<Component> clone() const = 0;
  virtual const char* typeName() const = 0;
  // The Hook bits this class overrides (RP_COMPONENT fills it in); all of them by default.
  virtual uint32_t hooks() const { return kAllHooks; }
  bool overrides(Hook h) const {
    if (hooks_ == kUnknownHooks) hooks_ = hooks();
    return (hooks_ & h) != 0;
  }

  // Hooks the engine calls.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onFirstFrame() {}
  virtual void onFrame() {}
  virtual void onPhysicsStep() {}
  virtual void onContact(Object& /*other*/) {}
  virtual void onStay(Object& /*other*/) {}
  virtual void onLeave(Object& /*other*/) {}
  virtual void onCollision(Object& /*other*/) {}
  // Fields shown in the scene dump and remapped on clone.
  virtual void fields(Fields& /*f*/) {}
  // A public handler called by name with no argument (animation events). Returns whether this
  // component has a handler of that name.
  virtual bool handle(const std::string& /*handler*/) { return false; }

  Object& object() const { return *object_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, on an object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Starts `r` on this component: it runs at once up to its first wait.
  RoutineHandle startRoutine(Routine r);
  void stopRoutine(RoutineHandle& h) { h.stop(); }
  void stopAllRoutines();

  // Engine bookkeeping.
  bool created() const { return created_; }
  bool hadFirstFrame() const { return firstFrameDone_; }

 private:
  friend class Object;
  friend class Engine;
  static constexpr uint32_t kUnknownHooks = ~0u;
  mutable uint32_t hooks_ = kUnknownHooks;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool firstFrameDone_ = false;
  bool firstFramePending_ = false;
};

class Object final : public Tracked {
 public:
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int id() const { return id_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l);

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);
  bool isTemplate() const { return template_; }
  bool destroyPending() const { return destroyPending_; }
  bool survivesSceneLoad() const { return persistent_; }
  // Keeps this root object (and its subtree) when another scene is loaded.
  void dontDestroyOnLoad();
  Engine& engine() const { return *engine_; }

  // Hierarchy.
  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  Object* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  size_t childCount() const { return children_.size(); }
  // Moves under `p` (nullptr = root). With keepWorld the world position, rotation and scale stay.
  void setParent(Object* p, bool keepWorld = true);
  bool isDescendantOf(const Object* o) const;
  // Child by name, or a path of names "A/B/C".
  Object* find(const std::string& path) const;
  std::string path() const;

  // Transform, local to the parent.
  Vec3 localPosition() const { return localPos_; }
  void setLocalPosition(Vec3 p) { localPos_ = p; touch(); }
  Quat localRotation() const { return localRot_; }
  void setLocalRotation(Quat q) { localRot_ = glm::normalize(q); touch(); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; touch(); }
  Vec3 localEulerAngles() const { return eulerFromQuat(localRot_); }
  void setLocalEulerAngles(Vec3 e) { setLocalRotation(quatFromEuler(e)); }
  // World transform.
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(Vec3 e) { setRotation(quatFromEuler(e)); }
  // World scale as far as it can be read as one vector.
  Vec3 lossyScale() const;
  // Rotates by Euler angles, in the object's own frame (or the world's).
  void rotate(Vec3 eulerDeg, bool worldSpace = false);
  Vec3 forward() const { return rotation() * vec::forward; }
  Vec3 right() const { return rotation() * vec::right; }
  Vec3 up() const { return rotation() * vec::up; }
  Vec3 transformPoint(Vec3 p) const { return Vec3(localToWorld() * Vec4(p, 1.0f)); }
  Vec3 inverseTransformPoint(Vec3 p) const { return Vec3(worldToLocal() * Vec4(p, 1.0f)); }
  // Bumped on every change of this object's own transform (not its parents').
  uint64_t transformVersion() const { return transformVersion_; }
  // For a system that must hear of moves (physics): from now on the first change of this object's
  // transform, parent or layer puts it on the engine's list of moved objects, until that list is
  // cleared. Saves polling every object every step.
  void watchMoves() { watched_ = true; }
  bool watchesMoves() const { return watched_; }
  // Sets the world position and rotation; `quiet` keeps it off the list of moved objects (the
  // watcher itself setting it: physics writing a body back).
  void setWorldPose(Vec3 p, Quat q, bool quiet);

  // Components.
  template <class T, class... A>
  T* addComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get())) return p;
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (auto* p = getComponent<T>()) return p;
    for (Object* ch : children_) {
      if (!includeInactive && !ch->activeSelf()) continue;
      if (auto* p = ch->getComponentInChildren<T>(includeInactive)) return p;
    }
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    for (Object* ch : children_)
      if (includeInactive || ch->activeSelf()) ch->getComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* getComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (auto* p = o->getComponent<T>()) return p;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Sends a contact event to every component (enabled or not).
  enum class ContactKind { Enter, Stay, Leave, Collision };
  void sendContact(ContactKind kind, Object& other);

 private:
  friend class Engine;
  friend class Component;
  Object(Engine& e, int id, std::string name);
  void attach(std::unique_ptr<Component> c);
  void touch() {
    ++transformVersion_;
    if (watched_ && !listedMoved_) listMoved();
  }
  void listMoved();
  void refreshActiveInHierarchy();

  Engine* engine_;
  int id_;
  std::string name_;
  std::string tag_;
  int layer_ = 0;
  bool active_ = true;
  bool activeInHierarchy_ = true;
  bool template_ = false;
  bool persistent_ = false;
  bool destroyPending_ = false;
  bool created_ = false;  // creation steps have run (or are running)
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPos_{0.0f};
  Quat localRot_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  uint64_t transformVersion_ = 0;
  bool watched_ = false;
  bool listedMoved_ = false;
};

}  // namespace rp
