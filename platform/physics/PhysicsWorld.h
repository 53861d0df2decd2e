#pragma once
// The bookkeeping between the physics components and Bullet. Only the physics sources include it
// (and the tests and benchmarks that look inside).
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/Physics.h"

namespace rp::detail {

inline btVector3 bt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion bt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vec3 gv(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline Quat gq(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

enum class Owner : uint8_t { Static, Dynamic, Kinematic };

// Hung on every Bullet collision object as its user pointer; the pair filter and the contact
// reader go through it.
struct ProxyInfo {
  BodyRec* body = nullptr;        // the body this object is (or whose trigger it is)
  ColliderRec* single = nullptr;  // the one collider it stands for; null for a compound body
  Owner owner = Owner::Static;
  bool trigger = false;
  bool solid = false;
  int layer = 0;
};

struct ColliderRec {
  // Pending: placed at the next sync. Parked: under a body that is outside the world.
  // Child: a solid part of its body's shape. Own: its own Bullet object (static, or a trigger).
  enum class Place : uint8_t { Pending, Parked, Child, Own };

  Collider* c = nullptr;
  uint32_t id = 0;
  size_t slot = 0;
  Place place = Place::Pending;
  BodyRec* owner = nullptr;  // Child, or Own for a body's trigger
  // Own object.
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> obj;
  ProxyInfo proxy;
  bool shapeDirty = true;
  bool resolve = true;  // its place is looked for again at the next sync
  bool moved = false;   // its object moved: the own object follows at the next sync
  bool listed = false;  // on the world's list of colliders to look at in the next sync
  size_t ownSlot = SIZE_MAX;  // place on the list of a body's own objects (placed every step)
  Vec3 scale{1.0f};
  std::vector<uint32_t> pairs;  // slots of the touching pairs it is in
};

struct BodyRec {
  Rigidbody* rb = nullptr;
  size_t slot = 0;
  // Declared before `shape` so that the compound goes first.
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRec*> members;  // every collider of the body, solid and trigger
  std::vector<ColliderRec*> solids;   // compound child order; null where one has left
  bool compound = false;
  Vec3 com{0.0f};  // centre of mass in the object's frame, scaled
  Vec3 unitInertia{1.0f};
  ProxyInfo proxy;
  bool dirty = true;
  bool inWorld = false;
  bool moved = false;   // its object (or one above) moved since the last sync
  bool listed = false;  // on the world's list of bodies to look at in the next sync
  uint64_t writtenVersion = UINT64_MAX;  // the object's transform version after the last write-back
  int layer = 0;
  Vec3 scale{1.0f};
  // Accumulated for the next step.
  bool pendingForces = false;
  Vec3 accel{0.0f}, deltaV{0.0f}, torque{0.0f}, angularImpulse{0.0f};
};

// A touching pair, in a flat table; each side lists the slots of its pairs.
struct PairState {
  ColliderRec* a = nullptr;  // null: a free slot
  ColliderRec* b = nullptr;
  bool trigger = false;
  uint32_t stamp = 0;
  uint32_t triggerSlot = 0;  // place on the list of trigger pairs
};

struct World;

// A collider pair that a manifold's points touch, as read from the manifold.
struct Touch {
  ColliderRec* a;
  ColliderRec* b;
  float dist;  // the nearest point's
  bool trigger;
};

// Bullet's own islands join every pair whose boxes overlap, so that one moving body keeps a whole
// crowded field awake. These join only pairs that touch.
class ContactIslands final : public btSimulationIslandManager {
 public:
  // Every manifold with points is read for it as the islands are made, once per step after the
  // contacts are found, so that reading the contacts needs no walk of its own over the manifolds.
  World* layer = nullptr;
  // The manifolds are read into a compact list (on the helpers when the step is busy); the islands
  // are then joined in the dispatcher's order, as Bullet does, from that list.
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
  // Bullet's island pass (which bodies sleep, which wake, and each awake island handed over with
  // its manifolds in Bullet's order), without sorting every body of the world each step: only
  // the awake islands are gathered, from the list made as the islands were joined. Only
  // manifolds with points are handed over.
  void buildAndProcess(IslandCallback* callback);
  // The bodies awake as the step begins, set once by the world. Every other body is asleep: the
  // layer never takes a body out of the simulation by its activation state.
  const std::vector<btRigidBody*>* awake = nullptr;
  // Bodies are numbered as in Bullet, in the world's order; the numbers are kept until objects
  // come or go, or Bullet's own pass has written over them.
  void renumber() { numbered_ = false; }
  // Bodies asleep as the step began that the pass woke or handed over with their islands, each
  // once.
  const std::vector<btCollisionObject*>& touched() const { return touched_; }
  // The kinematic sides of the manifolds handed over, in the order handed, with the island's
  // place among those handed.
  struct KinematicTouch {
    const btCollisionObject* body;
    int island;
  };
  const std::vector<KinematicTouch>& kinematicTouches() const { return kinematicTouches_; }
  // Hands the layer the contacts the island pass read, in order, once per pass. Nothing in the
  // rest of the step looks at what the layer keeps of them, so the world does it while the
  // islands are solved.
  void noteTouches();

  // Whether this step is worth the helpers (set by the world as the step begins), and below how
  // many manifolds they are read on the calling thread all the same.
  bool spread = false;
  static constexpr size_t kSpreadFrom = 128;
  static constexpr size_t kPiece = 64;  // manifolds per piece of work
  static constexpr size_t kSpreadSort = 512;  // manifolds to sort, below which one thread does

 private:
  enum : uint8_t {
    kJoins = 1,         // has points and both sides join islands
    kResponds = 2,      // the solver takes it
    kAWakes = 4,        // side a is an awake kinematic body that wakes what it touches
    kBWakes = 8,
    kAAsleep = 16,      // side a has no island and sleeps
    kBAsleep = 32,
    kKinematic = 64,    // a side is kinematic
  };
  // Kept small: the helpers write these, and this thread reads them all back.
  struct Seen {
    btPersistentManifold* m;
    int tagA, tagB;  // body numbers, -1 for a side that is in no island
    int points;      // after reading
    uint8_t flags;
  };
  void see(btDispatcher* dispatcher, size_t i, std::vector<Touch>& touches);
  std::vector<Seen> seen_;  // every manifold, in the dispatcher's order, as of this step
  std::vector<std::vector<Touch>> touches_;  // per piece, in order
  size_t touchPieces_ = 0;                    // this pass's pieces
  bool notesDue_ = false;
  bool numbered_ = false;
  std::vector<btCollisionObject*> element_;  // per body number: the body
  std::vector<int> state_;                   // per body number: its activation state
  std::vector<uint8_t> wasAwake_;            // per body number: awake as the step began
  std::vector<btCollisionObject*> touched_;
  struct Keyed {
    int island;
    int seen;  // its place in seen_
  };
  std::vector<Keyed> manifolds_;
  std::vector<btPersistentManifold*> sorted_;
  std::vector<std::pair<int, int>> parts_;  // of the sort, spread
  std::vector<int> root_;           // per body number: its island
  std::vector<uint8_t> island_;     // per island: bit 0 some body keeps it awake, bit 1 it is handed over
  std::vector<int> handed_;         // islands handed over, ascending
  std::vector<int> first_, count_;  // per island: where its bodies start in bodies_, how many
  std::vector<btCollisionObject*> bodies_;
  std::vector<KinematicTouch> kinematicTouches_;
};

// Runs the contact tests of boxes and spheres on several threads. Those pairs made their
// manifolds when they were first met, and each test writes only its own, so the contacts (and
// the manifolds' order) come out exactly as on one thread; every other pair is tested in order
// on the calling thread, as Bullet does.
class ContactDispatcher final : public btCollisionDispatcher {
 public:
  explicit ContactDispatcher(btCollisionConfiguration* c) : btCollisionDispatcher(c) {}
  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;
  // Whether this step is worth the helpers (set by the world as the step begins); below this many
  // pairs, Bullet's own pass serves.
  bool spread = false;
  static constexpr size_t kSpreadFrom = 96;
  static constexpr size_t kPiece = 32;  // pairs per piece of work

 private:
  // Per piece, the pairs left for the in-order pass, in order.
  std::vector<std::vector<int>> later_;
};

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c);
  // Objects and their kinds change in Bullet only through these (a body's kind changes while it
  // is out of the world): the lists drawn from the world's objects are made anew after them.
  void addCollisionObject(btCollisionObject* o, int group = btBroadphaseProxy::StaticFilter,
                          int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter) override;
  void removeCollisionObject(btCollisionObject* o) override;
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;
  // Where each step starts: kinematic bodies note their motion, and the awake bodies are noted
  // for the rest of the step. A sleeping body has nothing for the step to do but keep still,
  // and it is still (whatever sets a body moving wakes it), so the step leaves it alone.
  void saveKinematicState(btScalar dt) override;
  // Gravity for the awake bodies: only they have forces to clear at the step's end.
  void applyGravity() override;
  // The boxes of the awake objects, in the world's order as Bullet does.
  void updateAabbs() override;
  // Joints and swept contacts join islands too; the game has neither, Bullet's way serves them.
  void calculateSimulationIslands() override;
  // The bodies the step moved: those awake after the islands are made.
  const std::vector<btRigidBody*>& moved() const { return movedStep_ == step ? moved_ : none_; }
  // Only awake bodies: Bullet would predict (and damp) every sleeping one too. Notes the step's
  // tested bodies on the way (those awake as it begins).
  void predictUnconstraintMotion(btScalar dt) override;
  // No body sweeps its motion, so Bullet's pass would predict every awake body again for nothing.
  void createPredictiveContacts(btScalar dt) override;
  // The layer's bodies have no motion state: Bullet's pass over them would find nothing to do.
  void synchronizeMotionStates() override {}
  void clearForces() override;
  // Islands share no body that the solver changes, so they are solved on several threads, each
  // island's contacts in Bullet's order: the outcome does not depend on the threads. Islands that
  // touch the same kinematic body are solved together (the solver marks that body as it goes).
  // Manifolds without points are left out: islands join only through points, so such a manifold
  // can reach into another island, where Bullet would take that body in twice and give it the
  // step's forces twice.
  void solveConstraints(btContactSolverInfo& info) override;
  // Only the bodies awake after the islands are made (those awake as the step began and those the
  // islands woke or handed over) move, and run their sleep timers: for a body asleep all through
  // the step, Bullet's passes would find nothing to change. Bodies of islands solved on the
  // helpers were moved there already.
  void integrateTransforms(btScalar dt) override;
  void updateActivationState(btScalar dt) override;
  uint32_t step = 0;
  std::vector<BodyRec*> tested;
  // Bullet's own move and sleep passes over every body, in every world: to compare against.
  static inline bool fullPasses = false;

  // Below this many awake bodies the helpers are not woken ahead.
  static constexpr size_t kSpreadBodies = 64;
  // Below this many contact manifolds in all, a step is solved on the calling thread.
  static constexpr size_t kSpreadManifolds = 128;

 private:
  struct Island {
    size_t firstBody = 0;
    int bodies = 0;
    size_t firstManifold = 0;
    int numManifolds = 0;
    int group = 0;
  };
  struct Collector final : btSimulationIslandManager::IslandCallback {
    DynamicsWorld* w = nullptr;
    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                       int islandId) override;
  };
  struct Batch {
    std::vector<btCollisionObject*> bodies;
    std::vector<btPersistentManifold*> manifolds;
    size_t load = 0;
  };
  void list();
  ContactDispatcher* contacts_ = nullptr;  // when the world was given one
  bool listed_ = false;
  std::vector<btRigidBody*> kinematic_;       // rigid bodies that are kinematic
  std::vector<btCollisionObject*> others_;    // objects that are not non-static rigid bodies
  std::vector<btCollisionObject*> boxes_;     // this step's boxes to update
  std::vector<btRigidBody*> awake_;           // awake as the step began
  std::vector<btRigidBody*> moving_;          // of those, the ones moved by forces
  std::vector<btRigidBody*> moved_;
  std::vector<btRigidBody*> none_;
  uint32_t movedStep_ = 0;  // the step moved_ is of
  // Counts Bullet's passes, whoever steps the world (`step` is the layer's count): the mark of
  // the bodies moved already in this one.
  uint32_t pass_ = 0;
  bool ownPasses_ = false;  // this step's islands were made by the layer's pass
  std::vector<Island> islands_;
  std::vector<btCollisionObject*> islandBodies_;
  std::vector<btPersistentManifold*> islandManifolds_;
  btUnionFind groups_;  // islands that share a kinematic body
  std::vector<std::pair<const btCollisionObject*, int>> kinematicIsland_;
  std::vector<size_t> groupLoad_;
  std::vector<int> groupBatch_;
  std::vector<int> order_;
  std::vector<Batch> batches_;
  std::vector<std::unique_ptr<btSequentialImpulseConstraintSolver>> solvers_;
};

struct World {
  explicit World(PhysicsSystem& sys);
  ~World();

  // Components.
  void addBody(Rigidbody* rb);
  void removeBody(BodyRec* b);
  void addCollider(Collider* c);
  void removeCollider(ColliderRec* r, bool events);
  void colliderShapeChanged(ColliderRec* r);
  void colliderPlacementChanged(ColliderRec* r);
  void bodyFlagsChanged(BodyRec* b);
  // Looked at in the next sync: its shape is rebuilt / it has forces or a move to take in.
  void markDirty(BodyRec* b);
  void listBody(BodyRec* b);

  // Brings Bullet up to date with the objects; with dt > 0 also applies the pending forces.
  void sync(float dt);
  void step(float dt);

  void overlapSphere(Vec3 c, float r, uint32_t mask, std::vector<Collider*>& out, bool firstOnly);
  bool pairAllowed(const ProxyInfo& a, const ProxyInfo& b) const;
  void refreshAllProxies();
  void forgetObject(Object& o);
  void forgetPairs();

  // Bullet, in construction order.
  struct Filter final : btOverlapFilterCallback {
    World* w = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };
  PhysicsSystem& sys;
  btDefaultCollisionConfiguration config;
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  ContactDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld dyn;
  Filter filter;
  btEmptyShape emptyShape;

  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::unordered_map<uint32_t, ColliderRec*> byId;
  uint32_t nextId = 1;
  std::vector<PairState> pairs;
  std::vector<uint32_t> freePairs;
  std::vector<uint32_t> triggerPairs;
  Engine* engine = nullptr;
  uint32_t matrix[32];
  bool matrixChanged = false;
  bool suppressEvents = false;
  bool anyPending = false;

 private:
  friend class ContactIslands;  // hands over the manifolds it reads
  void resolve(ColliderRec* r);
  void detach(ColliderRec* r);
  void rebuildBody(BodyRec* b);
  void buildOwn(ColliderRec* r);
  void removeOwn(ColliderRec* r);
  void placeOwn(ColliderRec* r);
  void teleport(BodyRec* b);
  void applyForces(BodyRec* b, float dt);
  void writeBack(BodyRec* b, float dt);
  void wakeInAabb(const btCollisionObject* o);
  void watch(Object* o);
  void listCollider(ColliderRec* r);
  void takeMoves();
  void movedBelow(Object* o, Object* top);
  void setOwnListed(ColliderRec* r, bool on);
  PairState* findPair(ColliderRec* a, ColliderRec* b);
  void addPair(ColliderRec* a, ColliderRec* b, bool trigger);
  void erasePair(uint32_t slot);
  void endPair(uint32_t slot);
  // What a manifold with points touches; a trigger's points are dropped once read. Reads only
  // what the step does not change, so manifolds are read on several threads at once.
  void readManifold(btPersistentManifold* m, std::vector<Touch>& out) const;
  // A touch noted in order: its pair is begun or carried on.
  void note(const Touch& t);
  void sweepPairs();
  ColliderRec* find(uint32_t id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
  }

  struct Event {
    Object::ContactKind kind;
    uint32_t a, b;
    ColliderRec* ra = nullptr;  // good while no collider has left since
    ColliderRec* rb = nullptr;
  };
  uint64_t removals_ = 0;  // colliders that left the world, ever
  void deliver(const Event& e, uint64_t removalsAtCollect);
  std::vector<Event> events_;
  std::vector<Event> dispatching_;
  // Looked at in the next sync, in slot order: only what moved, changed or was pushed.
  std::vector<BodyRec*> listedBodies_;
  std::vector<ColliderRec*> listedColliders_;
  std::vector<ColliderRec*> bodyOwns_;   // own objects of bodies: they follow every step
  std::vector<ColliderRec*> ownScratch_;
  std::vector<uint32_t> sweepAlso_;      // parked colliders whose pairs end
  std::vector<uint32_t> pairScratch_;
};

}  // namespace rp::detail
