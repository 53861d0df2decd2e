#pragma once
// The bookkeeping between the physics components and Bullet. Only the physics sources include it.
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

// Bullet's own islands join every pair whose boxes overlap, so that one moving body keeps a whole
// crowded field awake. These join only pairs that touch.
class ContactIslands final : public btSimulationIslandManager {
 public:
  // Handed every manifold with points as the islands are made, once per step after the contacts
  // are found, so that reading the contacts needs no walk of its own over the manifolds.
  World* layer = nullptr;
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
  // Bullet's island pass (which bodies sleep, which wake, and each awake island handed over with
  // its manifolds in Bullet's order), without sorting every body of the world each step: only
  // the awake islands are gathered, from the manifolds noted as the islands were joined.
  void buildAndProcess(btCollisionWorld* world, btDispatcher* dispatcher, IslandCallback* callback);

 private:
  struct Seen {
    btPersistentManifold* m;
    btCollisionObject* a;
    btCollisionObject* b;
  };
  std::vector<Seen> seen_;  // every manifold, in the dispatcher's order, as of this step
  struct Keyed {
    int island;
    btPersistentManifold* m;
  };
  std::vector<Keyed> manifolds_;
  std::vector<btPersistentManifold*> sorted_;
  std::vector<int> root_;           // per body number: its island
  std::vector<uint8_t> island_;     // per island: bit 0 some body keeps it awake, bit 1 it is handed over
  std::vector<int> awake_;          // islands handed over, ascending
  std::vector<int> first_, count_;  // per island: where its bodies start in bodies_, how many
  std::vector<btCollisionObject*> bodies_;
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
  // Below this many such pairs a step is not worth spreading.
  static constexpr size_t kSpreadFrom = 96;
  static constexpr size_t kPiece = 32;  // pairs per piece of work

 private:
  std::vector<btBroadphasePair*> spread_;
};

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c);
  // Only awake bodies: Bullet would predict (and damp) every sleeping one too. Notes the step's
  // tested bodies on the way (those awake as it begins).
  void predictUnconstraintMotion(btScalar dt) override;
  // Islands share no body that the solver changes, so they are solved on several threads, each
  // island's contacts in Bullet's order: the outcome does not depend on the threads. Islands that
  // touch the same kinematic body are solved together (the solver marks that body as it goes).
  // Manifolds without points are left out: islands join only through points, so such a manifold
  // can reach into another island, where Bullet would take that body in twice and give it the
  // step's forces twice.
  void solveConstraints(btContactSolverInfo& info) override;
  uint32_t step = 0;
  std::vector<BodyRec*> tested;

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
  friend class ContactIslands;  // hands over the manifolds it walks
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
  void readManifold(btPersistentManifold* m);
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
