#include "platform/physics/PhysicsWorld.h"

#include "platform/core/WorkerPool.h"
#include "platform/physics/SortLikeBullet.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

namespace rp::detail {

namespace {

constexpr float kFriction = 0.6f;
// A solid pair counts as touching from this distance on; it then lasts while Bullet keeps points.
constexpr float kTouch = 0.001f;
constexpr float kLinearSleep = 0.3f;
constexpr float kAngularSleep = 0.5f;

bool under(const Object* o, const Object* ancestor) { return o == ancestor || o->isDescendantOf(ancestor); }

struct MadeShape {
  std::unique_ptr<btCollisionShape> shape;
  float volume = 0.0f;
};

// The collider's shape at world scale `scale` (of its own object).
MadeShape makeShape(const Collider& c, Vec3 scale) {
  constexpr float kMin = 1e-4f;
  constexpr float kPi = 3.14159265f;
  Vec3 s = glm::abs(scale);
  MadeShape m;
  switch (c.kind()) {
    case Collider::Kind::Box: {
      Vec3 h = glm::max(glm::abs(static_cast<const BoxCollider&>(c).size() * s) * 0.5f, Vec3(kMin));
      auto box = std::make_unique<btBoxShape>(bt(h));
      // Bullet's margin lies inside the box; keep it small against thin boxes.
      box->setMargin(std::min(0.04f, 0.25f * std::min(h.x, std::min(h.y, h.z))));
      m.volume = 8.0f * h.x * h.y * h.z;
      m.shape = std::move(box);
      break;
    }
    case Collider::Kind::Sphere: {
      float r = std::max(static_cast<const SphereCollider&>(c).radius() * std::max(s.x, std::max(s.y, s.z)), kMin);
      m.volume = 4.0f / 3.0f * kPi * r * r * r;
      m.shape = std::make_unique<btSphereShape>(r);
      break;
    }
    case Collider::Kind::Capsule: {
      auto& cap = static_cast<const CapsuleCollider&>(c);
      int axis = std::clamp(cap.direction(), 0, 2);
      float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      float r = std::max(cap.radius() * across, kMin);
      float cyl = std::max(cap.height() * s[axis] - 2.0f * r, 0.0f);
      m.volume = kPi * r * r * cyl + 4.0f / 3.0f * kPi * r * r * r;
      if (axis == 0)
        m.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (axis == 2)
        m.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
      else
        m.shape = std::make_unique<btCapsuleShape>(r, cyl);
      break;
    }
  }
  return m;
}

btTransform ownPose(const Collider& c) {
  const Object& o = c.object();
  Quat q = o.rotation();
  Vec3 p = o.position() + q * (o.lossyScale() * c.center());
  return btTransform(bt(q), bt(p));
}

bool sphereTouches(const btTransform& t, const btCollisionShape* s, const btVector3& c, float r) {
  switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
      btVector3 l = t.invXform(c);
      btVector3 q(std::clamp(l.x(), -h.x(), h.x()), std::clamp(l.y(), -h.y(), h.y()), std::clamp(l.z(), -h.z(), h.z()));
      return (l - q).length2() <= r * r;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      float rr = r + static_cast<const btSphereShape*>(s)->getRadius();
      return (c - t.getOrigin()).length2() <= rr * rr;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* cap = static_cast<const btCapsuleShape*>(s);
      int up = cap->getUpAxis();
      float hh = cap->getHalfHeight();
      float rr = r + cap->getRadius();
      btVector3 l = t.invXform(c);
      btVector3 q(0.0f, 0.0f, 0.0f);
      q[up] = std::clamp(l[up], -hh, hh);
      return (l - q).length2() <= rr * rr;
    }
    default:
      return false;
  }
}

// The collider of a Bullet object that a contact point names.
ColliderRec* colliderOf(const ProxyInfo* p, int index) {
  if (p->single) return p->single;
  BodyRec* b = p->body;
  if (!b || b->solids.empty()) return nullptr;
  if (!b->compound) return b->solids[0];
  return index >= 0 && static_cast<size_t>(index) < b->solids.size() ? b->solids[static_cast<size_t>(index)] : nullptr;
}

ProxyInfo* infoOf(const btCollisionObject* o) { return o ? static_cast<ProxyInfo*>(o->getUserPointer()) : nullptr; }

// Bullet tested the object this step: a body awake as the step began, or an own object that is
// awake (own objects change state only through the layer, before the step).
// (A body's step is kept on its Bullet object, so that this reads no record of the layer.)
bool testedNow(const btCollisionObject* o, uint32_t step) {
  if (o->getInternalType() == btCollisionObject::CO_RIGID_BODY) return o->getUserIndex2() == static_cast<int>(step);
  return o->isActive();
}

// A collider outside Bullet ends its pairs.
bool tested(const ColliderRec* r, uint32_t step) {
  if (r->place == ColliderRec::Place::Child)
    return !r->owner || !r->owner->inWorld || r->owner->body->getUserIndex2() == static_cast<int>(step);
  if (r->place == ColliderRec::Place::Own) return !r->obj || r->obj->isActive();
  return true;
}

template <class T>
void eraseOne(std::vector<T>& v, T x) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it == v.end()) return;
  *it = v.back();
  v.pop_back();
}

template <class V, class T>
void swapRemove(V& v, T* rec) {
  size_t i = rec->slot;
  if (i + 1 != v.size()) {
    std::swap(v[i], v.back());
    v[i]->slot = i;
  }
  v.pop_back();
}

}  // namespace

void ContactIslands::see(btDispatcher* dispatcher, size_t i, std::vector<Touch>& touches) {
  btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(static_cast<int>(i));
  auto* a = const_cast<btCollisionObject*>(m->getBody0());
  auto* b = const_cast<btCollisionObject*>(m->getBody1());
  Seen& s = seen_[i];
  s.m = m;
  s.tagA = a->isStaticOrKinematicObject() ? -1 : a->getIslandTag();
  s.tagB = b->isStaticOrKinematicObject() ? -1 : b->getIslandTag();
  uint8_t f = 0;
  if (m->getNumContacts() > 0) {
    if (a->mergesSimulationIslands() && b->mergesSimulationIslands()) f |= kJoins;
    // Between two bodies asleep as the step began nothing was tested: the reader would find
    // nothing to note, and its look at the bodies is a second cache line each.
    const bool untested = s.tagA >= 0 && s.tagB >= 0 && !wasAwake_[static_cast<size_t>(s.tagA)] &&
                          !wasAwake_[static_cast<size_t>(s.tagB)];
    if (layer && !untested) layer->readManifold(m, touches);
  }
  s.points = m->getNumContacts();
  if (dispatcher->needsResponse(a, b)) f |= kResponds;
  // Nothing in the island pass changes these: it wakes only bodies that are in islands.
  auto wakes = [](const btCollisionObject* o) {
    return o->isKinematicObject() && o->getActivationState() != ISLAND_SLEEPING && o->hasContactResponse();
  };
  if (wakes(a)) f |= kAWakes;
  if (wakes(b)) f |= kBWakes;
  if (s.tagA < 0 && a->getActivationState() == ISLAND_SLEEPING) f |= kAAsleep;
  if (s.tagB < 0 && b->getActivationState() == ISLAND_SLEEPING) f |= kBAsleep;
  if (a->isKinematicObject() || b->isKinematicObject()) f |= kKinematic;
  s.flags = f;
}

void ContactIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
  noteTouches();  // a pass whose contacts are not handed on yet keeps them till now
  // Same numbering as Bullet's: only bodies that can move take part.
  btCollisionObjectArray& objects = world->getCollisionObjectArray();
  if (!numbered_) {
    element_.clear();
    for (int i = 0; i < objects.size(); ++i) {
      btCollisionObject* o = objects[i];
      if (!o->isStaticOrKinematicObject()) {
        o->setIslandTag(static_cast<int>(element_.size()));
        element_.push_back(o);
      }
      o->setCompanionId(-1);
      o->setHitFraction(1.0f);
    }
    numbered_ = true;
    // Room for the most a step can need, so that steps allocate nothing.
    touched_.reserve(element_.size());
  }
  touched_.clear();
  state_.assign(element_.size(), ISLAND_SLEEPING);
  wasAwake_.assign(element_.size(), 0);
  for (const btRigidBody* b : *awake) {
    if (b->isStaticOrKinematicObject()) continue;
    const auto t = static_cast<size_t>(b->getIslandTag());
    state_[t] = b->getActivationState();
    wasAwake_[t] = 1;
  }
  initUnionFind(static_cast<int>(element_.size()));
  const size_t count = static_cast<size_t>(dispatcher->getNumManifolds());
  seen_.resize(count);
  const size_t pieces = (count + kPiece - 1) / kPiece;
  while (touches_.size() < std::max<size_t>(pieces, 1)) {
    touches_.emplace_back();
    touches_.back().reserve(kPiece * MANIFOLD_CACHE_SIZE);  // a touch per point at most
  }
  auto read = [&](size_t k) {
    std::vector<Touch>& t = touches_[k];
    t.clear();
    const size_t end = std::min(count, (k + 1) * kPiece);
    for (size_t i = k * kPiece; i < end; ++i) see(dispatcher, i, t);
  };
  if (spread && count >= kSpreadFrom) {
    WorkerPool::shared().run(pieces, read);
  } else {
    for (size_t k = 0; k < pieces; ++k) read(k);
  }
  btUnionFind& uf = getUnionFind();
  for (const Seen& s : seen_)
    if (s.flags & kJoins) uf.unite(s.tagA, s.tagB);
  touchPieces_ = pieces;
  notesDue_ = layer != nullptr;
}

void ContactIslands::noteTouches() {
  if (!notesDue_) return;
  notesDue_ = false;
  for (size_t k = 0; k < touchPieces_; ++k)
    for (const Touch& t : touches_[k]) layer->note(t);
}

void ContactIslands::buildAndProcess(IslandCallback* callback) {
  btUnionFind& uf = getUnionFind();
  const int n = uf.getNumElements();
  // An island sleeps when none of its bodies keeps it awake; otherwise its sleeping ones wake.
  root_.resize(static_cast<size_t>(n));
  island_.assign(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    int r = root_[static_cast<size_t>(i)] = uf.find(i);
    int state = state_[static_cast<size_t>(i)];
    if (state == ACTIVE_TAG || state == DISABLE_DEACTIVATION) island_[static_cast<size_t>(r)] = 1;
  }
  // Bodies are written only where their state changes.
  for (int i = 0; i < n; ++i) {
    int& state = state_[static_cast<size_t>(i)];
    btCollisionObject* o = element_[static_cast<size_t>(i)];
    if (!island_[static_cast<size_t>(root_[static_cast<size_t>(i)])]) {
      if (state != ISLAND_SLEEPING && state != DISABLE_DEACTIVATION && state != DISABLE_SIMULATION) {
        o->setActivationState(ISLAND_SLEEPING);
        state = ISLAND_SLEEPING;
      }
    } else if (state == ISLAND_SLEEPING) {
      o->setActivationState(WANTS_DEACTIVATION);
      o->setDeactivationTime(0.0f);
      state = WANTS_DEACTIVATION;
      touched_.push_back(o);
    }
  }
  // The manifolds with a side awake, in the dispatcher's order; kinematic bodies wake what they
  // touch.
  auto asleep = [&](int tag, bool sideAsleep) {
    return tag >= 0 ? state_[static_cast<size_t>(tag)] == ISLAND_SLEEPING : sideAsleep;
  };
  auto wake = [&](int tag) {
    if (tag < 0) return;  // static or kinematic: activating does nothing
    btCollisionObject* o = element_[static_cast<size_t>(tag)];
    int& state = state_[static_cast<size_t>(tag)];
    if (state == ISLAND_SLEEPING && !wasAwake_[static_cast<size_t>(tag)]) touched_.push_back(o);
    o->activate();
    state = o->getActivationState();
  };
  manifolds_.clear();
  for (size_t i = 0; i < seen_.size(); ++i) {
    const Seen& s = seen_[i];
    if (asleep(s.tagA, s.flags & kAAsleep) && asleep(s.tagB, s.flags & kBAsleep)) continue;
    if (s.flags & kAWakes) wake(s.tagB);
    if (s.flags & kBWakes) wake(s.tagA);
    if (s.flags & kResponds)
      manifolds_.push_back({s.tagA >= 0   ? root_[static_cast<size_t>(s.tagA)]
                            : s.tagB >= 0 ? root_[static_cast<size_t>(s.tagB)]
                                          : -1,
                            static_cast<int>(i)});
  }

  // Islands with a body awake are handed over, in island order, each with its bodies in order.
  auto active = [](int state) { return state != ISLAND_SLEEPING && state != DISABLE_SIMULATION; };
  auto gather = [&] {
    handed_.clear();
    for (int i = 0; i < n; ++i) {
      size_t r = static_cast<size_t>(root_[static_cast<size_t>(i)]);
      if (!(island_[r] & 2) && active(state_[static_cast<size_t>(i)])) {
        island_[r] |= 2;
        handed_.push_back(static_cast<int>(r));
      }
    }
    if (handed_.empty()) return;
    std::sort(handed_.begin(), handed_.end());
    first_.resize(static_cast<size_t>(n));
    count_.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
      size_t r = static_cast<size_t>(root_[static_cast<size_t>(i)]);
      if (island_[r] & 2) ++count_[r];
    }
    int at = 0;
    for (int r : handed_) {
      first_[static_cast<size_t>(r)] = at;
      at += count_[static_cast<size_t>(r)];
    }
    bodies_.resize(static_cast<size_t>(at));
    std::fill(count_.begin(), count_.end(), 0);
    for (int i = 0; i < n; ++i) {
      size_t r = static_cast<size_t>(root_[static_cast<size_t>(i)]);
      if (!(island_[r] & 2)) continue;
      btCollisionObject* o = element_[static_cast<size_t>(i)];
      bodies_[static_cast<size_t>(first_[r] + count_[r]++)] = o;
      // Still asleep, yet solved with its island: Bullet's sleep rule must still hold it still.
      if (state_[static_cast<size_t>(i)] == ISLAND_SLEEPING && !wasAwake_[static_cast<size_t>(i)])
        touched_.push_back(o);
    }
  };
  // The manifolds sorted by island as Bullet does, on the helpers when there are many, while this
  // thread gathers the islands' bodies.
  if (spread && manifolds_.size() >= kSpreadSort) {
    sortLikeBulletSpread(manifolds_, parts_, gather);
  } else {
    if (manifolds_.size() > 1) sortLikeBullet(manifolds_, 0, static_cast<int>(manifolds_.size()) - 1);
    gather();
  }
  kinematicTouches_.clear();
  if (handed_.empty()) return;

  // The callback takes a run of manifold pointers: laid out in sorted order, those with points.
  size_t m = 0;
  for (size_t k = 0; k < handed_.size(); ++k) {
    const int r = handed_[k];
    while (m < manifolds_.size() && manifolds_[m].island < r) ++m;
    sorted_.clear();
    for (; m < manifolds_.size() && manifolds_[m].island == r; ++m) {
      const Seen& s = seen_[static_cast<size_t>(manifolds_[m].seen)];
      if (s.points <= 0) continue;
      sorted_.push_back(s.m);
      if (s.flags & kKinematic)
        for (const btCollisionObject* o : {s.m->getBody0(), s.m->getBody1()})
          if (o->isKinematicObject()) kinematicTouches_.push_back({o, static_cast<int>(k)});
    }
    callback->processIsland(&bodies_[static_cast<size_t>(first_[static_cast<size_t>(r)])],
                            count_[static_cast<size_t>(r)], sorted_.empty() ? nullptr : sorted_.data(),
                            static_cast<int>(sorted_.size()), r);
  }
}

DynamicsWorld::DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                             btCollisionConfiguration* c)
    : btDiscreteDynamicsWorld(d, b, s, c) {
  if (m_ownsIslandManager) {
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
  }
  m_islandManager = new (btAlignedAlloc(sizeof(ContactIslands), 16)) ContactIslands();
  m_ownsIslandManager = true;
  static_cast<ContactIslands*>(m_islandManager)->awake = &awake_;
  contacts_ = dynamic_cast<ContactDispatcher*>(d);
}

void DynamicsWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
  listed_ = false;
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* o) {
  btDiscreteDynamicsWorld::removeCollisionObject(o);
  listed_ = false;
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::addRigidBody(body);
  listed_ = false;
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  listed_ = false;
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::removeRigidBody(body);
  listed_ = false;
}

void DynamicsWorld::list() {
  static_cast<ContactIslands*>(m_islandManager)->renumber();
  // Room for the most a step can need, so that steps allocate nothing.
  const auto all = static_cast<size_t>(m_collisionObjects.size());
  for (auto* v : {&awake_, &moving_, &moved_}) v->reserve(all);
  boxes_.reserve(all);
  tested.reserve(all);
  kinematic_.clear();
  others_.clear();
  // The non-static bodies, sorted to look up (the boxes' list serves, refilled at each step).
  boxes_.clear();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) boxes_.push_back(m_nonStaticRigidBodies[i]);
  std::sort(boxes_.begin(), boxes_.end());
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (btRigidBody* body = btRigidBody::upcast(o); body && body->isKinematicObject()) kinematic_.push_back(body);
    if (!std::binary_search(boxes_.begin(), boxes_.end(), o)) others_.push_back(o);
  }
  listed_ = true;
}

void DynamicsWorld::saveKinematicState(btScalar dt) {
  if (!listed_) list();
  for (btRigidBody* body : kinematic_)
    if (body->getActivationState() != ISLAND_SLEEPING) body->saveKinematicState(dt);
  awake_.clear();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (btRigidBody* body = m_nonStaticRigidBodies[i]; body->isActive()) awake_.push_back(body);
}

void DynamicsWorld::applyGravity() {
  for (btRigidBody* body : awake_) body->applyGravity();
}

void DynamicsWorld::clearForces() {
  for (btRigidBody* body : awake_) body->clearForces();
  awake_.clear();
}

void DynamicsWorld::updateAabbs() {
  if (m_forceUpdateAllAabbs) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  boxes_.assign(awake_.begin(), awake_.end());
  for (btCollisionObject* o : others_)
    if (o->isActive()) boxes_.push_back(o);
  std::sort(boxes_.begin(), boxes_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
  });
  for (btCollisionObject* o : boxes_) updateSingleAabb(o);
}

void DynamicsWorld::calculateSimulationIslands() {
  auto* islands = static_cast<ContactIslands*>(m_islandManager);
  ownPasses_ = !fullPasses && m_constraints.size() == 0 && m_predictiveManifolds.size() == 0 && m_actions.size() == 0 &&
               !m_applySpeculativeContactRestitution;
  if (ownPasses_) {
    islands->updateActivationState(this, getDispatcher());
    return;
  }
  // Bullet's pass numbers the bodies its own way.
  islands->renumber();
  btDiscreteDynamicsWorld::calculateSimulationIslands();
  islands->renumber();
}

void DynamicsWorld::createPredictiveContacts(btScalar dt) {
  releasePredictiveContacts();
  for (btRigidBody* body : moving_)
    if (body->getCcdSquareMotionThreshold() != 0.0f) {
      btDiscreteDynamicsWorld::createPredictiveContacts(dt);
      return;
    }
}

void DynamicsWorld::predictUnconstraintMotion(btScalar dt) {
  ++pass_;
  tested.clear();
  moving_.clear();
  for (btRigidBody* body : awake_) {
    if (auto* p = static_cast<ProxyInfo*>(body->getUserPointer()); p && p->body) {
      body->setUserIndex2(static_cast<int>(step));
      tested.push_back(p->body);
    }
    if (!body->isStaticOrKinematicObject()) moving_.push_back(body);
  }
  for (btRigidBody* body : moving_) body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
  // Enough awake for the helpers to be worth having: they wake while Bullet updates the boxes,
  // ready for the contact tests. Else the step stays on this thread: waking them would cost more.
  const bool spread = tested.size() >= kSpreadBodies;
  if (contacts_) contacts_->spread = spread;
  static_cast<ContactIslands*>(m_islandManager)->spread = spread;
  if (spread) WorkerPool::shared().expect();
}

void DynamicsWorld::integrateTransforms(btScalar dt) {
  movedStep_ = step;
  if (!ownPasses_) {
    moved_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) moved_.push_back(m_nonStaticRigidBodies[i]);
    btDiscreteDynamicsWorld::integrateTransforms(dt);
    return;
  }
  moved_.assign(awake_.begin(), awake_.end());
  for (btCollisionObject* o : static_cast<ContactIslands*>(m_islandManager)->touched())
    if (btRigidBody* body = btRigidBody::upcast(o)) moved_.push_back(body);
  for (btRigidBody* body : moved_)
    if (body->getUserIndex3() != static_cast<int>(pass_)) integrateTransformsInternal(&body, 1, dt);
}

void DynamicsWorld::updateActivationState(btScalar dt) {
  if (!ownPasses_) {
    btDiscreteDynamicsWorld::updateActivationState(dt);
    return;
  }
  // Bullet's own rule, body by body.
  for (btRigidBody* body : moved_) {
    body->updateDeactivation(dt);
    if (!body->wantsSleeping()) {
      if (body->getActivationState() != DISABLE_DEACTIVATION) body->setActivationState(ACTIVE_TAG);
      continue;
    }
    if (body->isStaticOrKinematicObject()) {
      body->setActivationState(ISLAND_SLEEPING);
      continue;
    }
    if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
    if (body->getActivationState() == ISLAND_SLEEPING) {
      body->setAngularVelocity(btVector3(0, 0, 0));
      body->setLinearVelocity(btVector3(0, 0, 0));
    }
  }
}

void DynamicsWorld::Collector::processIsland(btCollisionObject** bodies, int numBodies,
                                             btPersistentManifold** manifolds, int numManifolds, int) {
  // The body list is Bullet's scratch, reused for the next island.
  Island is;
  is.firstBody = w->islandBodies_.size();
  is.bodies = numBodies;
  is.firstManifold = w->islandManifolds_.size();
  w->islandBodies_.insert(w->islandBodies_.end(), bodies, bodies + numBodies);
  w->islandManifolds_.insert(w->islandManifolds_.end(), manifolds, manifolds + numManifolds);
  is.numManifolds = static_cast<int>(w->islandManifolds_.size() - is.firstManifold);
  w->islands_.push_back(is);
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
  WorkerPool& pool = WorkerPool::shared();
  btDispatcher* dispatcher = getDispatcher();
  auto* islands = static_cast<ContactIslands*>(m_islandManager);
  // Joints would have to follow their islands; the game has none, Bullet's way serves them.
  if (m_constraints.size() > 0) {
    islands->noteTouches();
    btDiscreteDynamicsWorld::solveConstraints(info);
    return;
  }
  islands_.clear();
  islandBodies_.clear();
  islandManifolds_.clear();
  Collector collect;
  collect.w = this;
  islands->buildAndProcess(&collect);
  // Few contacts, or no helpers: one batch, which is every island as gathered.
  if (islandManifolds_.size() < kSpreadManifolds || pool.helpers() == 0) {
    islands->noteTouches();
    if (islandBodies_.empty() && islandManifolds_.empty()) return;
    if (solvers_.empty()) solvers_.push_back(std::make_unique<btSequentialImpulseConstraintSolver>());
    solvers_[0]->solveGroup(islandBodies_.data(), static_cast<int>(islandBodies_.size()), islandManifolds_.data(),
                            static_cast<int>(islandManifolds_.size()), nullptr, 0, info, getDebugDrawer(), dispatcher);
    return;
  }

  // Islands that meet the same kinematic body go together.
  const int n = static_cast<int>(islands_.size());
  groups_.reset(n);
  kinematicIsland_.clear();
  for (const ContactIslands::KinematicTouch& t : islands->kinematicTouches()) {
    auto it = std::find_if(kinematicIsland_.begin(), kinematicIsland_.end(), [&](auto& e) { return e.first == t.body; });
    if (it == kinematicIsland_.end()) kinematicIsland_.emplace_back(t.body, t.island);
    else groups_.unite(t.island, it->second);
  }
  // Whole groups into as many batches as there are threads, largest first onto the lightest.
  groupLoad_.assign(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    Island& is = islands_[static_cast<size_t>(i)];
    is.group = groups_.find(i);
    groupLoad_[static_cast<size_t>(is.group)] += static_cast<size_t>(is.bodies + 4 * is.numManifolds);
  }
  order_.clear();
  for (int i = 0; i < n; ++i)
    if (islands_[static_cast<size_t>(i)].group == i) order_.push_back(i);
  std::sort(order_.begin(), order_.end(), [&](int a, int b) {
    size_t la = groupLoad_[static_cast<size_t>(a)], lb = groupLoad_[static_cast<size_t>(b)];
    return la != lb ? la > lb : a < b;
  });
  const size_t threads = std::min<size_t>(pool.helpers() + 1u, order_.size());
  batches_.resize(threads);
  while (solvers_.size() < threads) solvers_.push_back(std::make_unique<btSequentialImpulseConstraintSolver>());
  for (Batch& b : batches_) {
    b.bodies.clear();
    b.manifolds.clear();
    b.load = 0;
  }
  groupBatch_.assign(static_cast<size_t>(n), 0);
  for (int g : order_) {
    size_t lightest = 0;
    for (size_t k = 1; k < threads; ++k)
      if (batches_[k].load < batches_[lightest].load) lightest = k;
    batches_[lightest].load += groupLoad_[static_cast<size_t>(g)];
    groupBatch_[static_cast<size_t>(g)] = static_cast<int>(lightest);
  }
  // Each batch keeps Bullet's island order and each island its own order.
  for (const Island& is : islands_) {
    Batch& b = batches_[static_cast<size_t>(groupBatch_[static_cast<size_t>(is.group)])];
    b.bodies.insert(b.bodies.end(), islandBodies_.begin() + static_cast<std::ptrdiff_t>(is.firstBody),
                    islandBodies_.begin() + static_cast<std::ptrdiff_t>(is.firstBody) + is.bodies);
    auto first = islandManifolds_.begin() + static_cast<std::ptrdiff_t>(is.firstManifold);
    b.manifolds.insert(b.manifolds.end(), first, first + is.numManifolds);
  }
  btIDebugDraw* draw = getDebugDrawer();
  // The contact notes are one more piece, last, for whoever is done first with its batch.
  pool.run(threads + 1, [&](size_t k) {
    if (k == threads) {
      islands->noteTouches();
      return;
    }
    Batch& b = batches_[k];
    if (b.bodies.empty() && b.manifolds.empty()) return;
    solvers_[k]->solveGroup(b.bodies.data(), static_cast<int>(b.bodies.size()), b.manifolds.data(),
                            static_cast<int>(b.manifolds.size()), nullptr, 0, info, draw, dispatcher);
    // Where the layer's passes make the step, the batch's bodies move here, while they are in
    // this thread's cache; the move pass leaves them be. A body's move reads only the body, save
    // for a swept one, which is left to the pass.
    if (!ownPasses_) return;
    for (btCollisionObject* o : b.bodies)
      if (btRigidBody* body = btRigidBody::upcast(o); body && body->getCcdSquareMotionThreshold() == 0.0f) {
        integrateTransformsInternal(&body, 1, info.m_timeStep);
        body->setUserIndex3(static_cast<int>(pass_));
      }
  });
}

namespace {

// Shapes whose pair algorithms make their manifold when created and touch nothing else when
// testing (box-box, sphere-box both ways, sphere-sphere).
bool spreadable(const btCollisionShape* a, const btCollisionShape* b) {
  auto simple = [](int t) { return t == BOX_SHAPE_PROXYTYPE || t == SPHERE_SHAPE_PROXYTYPE; };
  return simple(a->getShapeType()) && simple(b->getShapeType());
}

void testPair(btBroadphasePair& pair, const btDispatcherInfo& info) {
  auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
  btCollisionObjectWrapper wb(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
  btManifoldResult result(&wa, &wb);
  pair.m_algorithm->processCollision(&wa, &wb, info, &result);
}

}  // namespace

void ContactDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                                  btDispatcher* dispatcher) {
  btBroadphasePairArray& all = pairs->getOverlappingPairArray();
  if (info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE || all.size() < static_cast<int>(kSpreadFrom)) {
    btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
    return;
  }
  // In pieces, on the helpers when the step is worth them: pairs that need no test are passed
  // over, and the simple pairs that have their algorithm are tested. Nothing is made or freed there.
  const size_t count = static_cast<size_t>(all.size());
  const size_t pieces = (count + kPiece - 1) / kPiece;
  while (later_.size() < pieces) {
    later_.emplace_back();
    later_.back().reserve(kPiece);
  }
  auto piece = [&](size_t k) {
    std::vector<int>& later = later_[k];
    later.clear();
    const size_t end = std::min(count, (k + 1) * kPiece);
    for (size_t i = k * kPiece; i < end; ++i) {
      btBroadphasePair& pair = all[static_cast<int>(i)];
      auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
      auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
      if (!needsCollision(a, b)) continue;
      if (pair.m_algorithm && spreadable(a->getCollisionShape(), b->getCollisionShape()))
        testPair(pair, info);
      else
        later.push_back(static_cast<int>(i));
    }
  };
  if (spread) {
    WorkerPool::shared().run(pieces, piece);
  } else {
    for (size_t k = 0; k < pieces; ++k) piece(k);
  }
  // Then in order, as Bullet's own pass: algorithms (and so manifolds) are made here, and the pairs
  // that might make or free one while testing are tested here, so the manifolds keep Bullet's order.
  for (size_t k = 0; k < pieces; ++k) {
    for (int i : later_[k]) {
      btBroadphasePair& pair = all[i];
      auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
      auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
      if (!spreadable(a->getCollisionShape(), b->getCollisionShape())) {
        defaultNearCallback(pair, *this, info);
        continue;
      }
      btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
      btCollisionObjectWrapper wb(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
      pair.m_algorithm = findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
      if (pair.m_algorithm) testPair(pair, info);
    }
  }
}

bool World::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const ProxyInfo* a = infoOf(static_cast<btCollisionObject*>(p0->m_clientObject));
  const ProxyInfo* b = infoOf(static_cast<btCollisionObject*>(p1->m_clientObject));
  return a && b && w->pairAllowed(*a, *b);
}

World::World(PhysicsSystem& s)
    : sys(s), dispatcher(&config), dyn(&dispatcher, &broadphase, &solver, &config) {
  // Spheres on boxes (balls and fruit on the floor) by the exact test rather than the general
  // convex one, which costs a level of watermelons a third of its time.
  boxSphere.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  filter.w = this;
  static_cast<ContactIslands*>(dyn.getSimulationIslandManager())->layer = this;
  dyn.getPairCache()->setOverlapFilterCallback(&filter);
  dyn.setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // Sleeping bodies keep their boxes; moved ones are refreshed by hand.
  dyn.setForceUpdateAllAabbs(false);
  btContactSolverInfo& si = dyn.getSolverInfo();
  si.m_numIterations = 6;
  // Bullet's only setting for it is process-wide: a body that stays slow for 1 s sleeps.
  gDeactivationTime = 1.0f;
  si.m_splitImpulse = 1;
  // A moving body's broadphase box is stretched a quarter of its size the way it moves, so that
  // far fewer are taken out of the tree and put back as they travel.
  broadphase.m_prediction = 0.5f;
  for (uint32_t& m : matrix) m = kAllLayers;
}

World::~World() {
  for (auto& b : bodies) {
    if (b->inWorld) dyn.removeRigidBody(b->body.get());
    b->rb->rec_.p = nullptr;
  }
  for (auto& c : colliders) {
    if (c->obj && c->obj->getBroadphaseHandle()) dyn.removeCollisionObject(c->obj.get());
    c->c->rec_.p = nullptr;
  }
  colliders.clear();
  bodies.clear();
}

bool World::pairAllowed(const ProxyInfo& a, const ProxyInfo& b) const {
  if (!(matrix[a.layer] & (1u << b.layer))) return false;
  if (a.body && a.body == b.body) return false;
  if ((!a.solid && !a.trigger) || (!b.solid && !b.trigger)) return false;
  if (a.trigger || b.trigger) return a.owner != Owner::Static || b.owner != Owner::Static;
  return a.owner == Owner::Dynamic || b.owner == Owner::Dynamic;
}

// ---------------- registration ----------------

void World::addBody(Rigidbody* rb) {
  auto rec = std::make_unique<BodyRec>();
  rec->rb = rb;
  rec->slot = bodies.size();
  rec->proxy.body = rec.get();
  rb->rec_.p = rec.get();
  engine = &rb->object().engine();
  BodyRec* b = rec.get();
  bodies.push_back(std::move(rec));
  listBody(b);
  // Colliders already in the world below it now belong to it.
  std::vector<Collider*> below;
  rb->object().getComponentsInChildren<Collider>(below);
  for (Collider* c : below)
    if (c->rec_.p) colliderPlacementChanged(c->rec_.p);
}

void World::removeBody(BodyRec* b) {
  Rigidbody* rb = b->rb;
  if (b->body) {
    rb->velocity_ = gv(b->body->getLinearVelocity());
    rb->angularVelocity_ = gv(b->body->getAngularVelocity());
  }
  // Its colliders find their new place at the next sync (another body, static, or parked).
  for (ColliderRec* m : b->members) {
    if (m->place == ColliderRec::Place::Own) {
      removeOwn(m);
      setOwnListed(m, false);
    }
    m->place = ColliderRec::Place::Pending;
    m->owner = nullptr;
    m->resolve = true;
    listCollider(m);
  }
  if (b->inWorld) dyn.removeRigidBody(b->body.get());
  if (b->listed) eraseOne(listedBodies_, b);
  rb->rec_.p = nullptr;
  swapRemove(bodies, b);
}

void World::addCollider(Collider* c) {
  auto rec = std::make_unique<ColliderRec>();
  rec->c = c;
  rec->id = nextId++;
  rec->slot = colliders.size();
  rec->pairs.reserve(4);  // room for the pairs of a crowded field without allocating as they come
  c->rec_.p = rec.get();
  engine = &c->object().engine();
  byId[rec->id] = rec.get();
  ColliderRec* r = rec.get();
  colliders.push_back(std::move(rec));
  listCollider(r);
}

void World::removeCollider(ColliderRec* r, bool events) {
  events = events && !suppressEvents;
  Object* self = &r->c->object();
  Object* selfBody = r->owner ? &r->owner->rb->object() : nullptr;
  std::vector<uint32_t> others;
  while (!r->pairs.empty()) {
    uint32_t slot = r->pairs.back();
    PairState& s = pairs[slot];
    if (s.trigger && events) others.push_back((s.a == r ? s.b : s.a)->id);
    erasePair(slot);
  }
  detach(r);
  if (r->listed) eraseOne(listedColliders_, r);
  ++removals_;
  r->c->rec_.p = nullptr;
  byId.erase(r->id);
  swapRemove(colliders, r);  // frees r
  for (uint32_t id : others) {
    ColliderRec* o = find(id);
    if (!o) continue;
    Object& oo = o->c->object();
    self->sendContact(Object::ContactKind::Leave, oo);
    if (selfBody && selfBody != self && find(id)) selfBody->sendContact(Object::ContactKind::Leave, oo);
    o = find(id);
    if (!o) continue;
    Object& oo2 = o->c->object();
    oo2.sendContact(Object::ContactKind::Leave, *self);
    o = find(id);
    if (o && o->owner && &o->owner->rb->object() != &oo2)
      o->owner->rb->object().sendContact(Object::ContactKind::Leave, *self);
  }
}

void World::colliderShapeChanged(ColliderRec* r) {
  if (r->place == ColliderRec::Place::Child && r->owner) {
    markDirty(r->owner);
  } else if (r->place == ColliderRec::Place::Own) {
    r->shapeDirty = true;
    listCollider(r);
  }
}

// Moved at the next sync; until then it stays where it is.
void World::colliderPlacementChanged(ColliderRec* r) {
  r->resolve = true;
  listCollider(r);
}

void World::listBody(BodyRec* b) {
  if (b->listed) return;
  b->listed = true;
  listedBodies_.push_back(b);
}

void World::listCollider(ColliderRec* r) {
  if (r->listed) return;
  r->listed = true;
  listedColliders_.push_back(r);
}

void World::markDirty(BodyRec* b) {
  b->dirty = true;
  listBody(b);
}

void World::setOwnListed(ColliderRec* r, bool on) {
  if (on == (r->ownSlot != SIZE_MAX)) return;
  if (on) {
    r->ownSlot = bodyOwns_.size();
    bodyOwns_.push_back(r);
    return;
  }
  size_t i = r->ownSlot;
  bodyOwns_[i] = bodyOwns_.back();
  bodyOwns_[i]->ownSlot = i;
  bodyOwns_.pop_back();
  r->ownSlot = SIZE_MAX;
}

// Every object on a collider's or a body's chain up to the root tells of its moves.
void World::watch(Object* o) {
  for (; o; o = o->parent()) o->watchMoves();
}

void World::bodyFlagsChanged(BodyRec* b) {
  if (!b->body || b->dirty) return;
  Rigidbody& rb = *b->rb;
  btRigidBody& body = *b->body;
  if (!rb.isKinematic_) {
    float m = std::max(rb.mass_, 1e-6f);
    body.setMassProps(m, bt(b->unitInertia * m));
    body.updateInertiaTensor();
  }
  if (rb.useGravity_) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(dyn.getGravity());
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
  }
  body.setLinearFactor(btVector3(rb.freezePos_[0] ? 0.0f : 1.0f, rb.freezePos_[1] ? 0.0f : 1.0f,
                                 rb.freezePos_[2] ? 0.0f : 1.0f));
  body.setAngularFactor(btVector3(rb.freezeRot_[0] ? 0.0f : 1.0f, rb.freezeRot_[1] ? 0.0f : 1.0f,
                                  rb.freezeRot_[2] ? 0.0f : 1.0f));
  body.activate(true);
}

void World::forgetPairs() {
  pairs.clear();
  freePairs.clear();
  triggerPairs.clear();
  sweepAlso_.clear();
  for (auto& c : colliders) c->pairs.clear();
}

// ---------------- the pair table ----------------

PairState* World::findPair(ColliderRec* a, ColliderRec* b) {
  // The side with fewer pairs: a trigger over the river holds many.
  const std::vector<uint32_t>& mine = a->pairs.size() <= b->pairs.size() ? a->pairs : b->pairs;
  ColliderRec* other = a->pairs.size() <= b->pairs.size() ? b : a;
  for (uint32_t slot : mine) {
    PairState& s = pairs[slot];
    if (s.a == other || s.b == other) return &s;
  }
  return nullptr;
}

void World::addPair(ColliderRec* a, ColliderRec* b, bool trigger) {
  uint32_t slot;
  if (!freePairs.empty()) {
    slot = freePairs.back();
    freePairs.pop_back();
  } else {
    slot = static_cast<uint32_t>(pairs.size());
    pairs.emplace_back();
  }
  PairState& s = pairs[slot];
  s = PairState{a, b, trigger, dyn.step, 0};
  if (trigger) {
    s.triggerSlot = static_cast<uint32_t>(triggerPairs.size());
    triggerPairs.push_back(slot);
  }
  a->pairs.push_back(slot);
  b->pairs.push_back(slot);
}

void World::erasePair(uint32_t slot) {
  PairState& s = pairs[slot];
  eraseOne(s.a->pairs, slot);
  eraseOne(s.b->pairs, slot);
  if (s.trigger) {
    uint32_t i = s.triggerSlot;
    triggerPairs[i] = triggerPairs.back();
    pairs[triggerPairs[i]].triggerSlot = i;
    triggerPairs.pop_back();
  }
  s.a = s.b = nullptr;
  freePairs.push_back(slot);
}

// A pair that stopped: a trigger's says so.
void World::endPair(uint32_t slot) {
  PairState& s = pairs[slot];
  if (s.trigger) events_.push_back({Object::ContactKind::Leave, s.a->id, s.b->id, s.a, s.b});
  erasePair(slot);
}

void World::forgetObject(Object& o) {
  // Normally gone already through onDisable; this covers teardown without deactivation.
  bool events = o.destroyPending();
  for (auto& c : o.components()) {
    if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->rec_.p) removeCollider(col->rec_.p, events);
    if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->rec_.p) removeBody(rb->rec_.p);
  }
}

// ---------------- placement ----------------

void World::detach(ColliderRec* r) {
  if (BodyRec* b = r->owner) {
    if (r->place == ColliderRec::Place::Child) {
      for (ColliderRec*& s : b->solids)
        if (s == r) s = nullptr;
      markDirty(b);
    }
    b->members.erase(std::remove(b->members.begin(), b->members.end(), r), b->members.end());
  }
  removeOwn(r);
  setOwnListed(r, false);
  r->owner = nullptr;
  r->place = ColliderRec::Place::Pending;
}

void World::resolve(ColliderRec* r) {
  r->resolve = false;
  detach(r);
  Object& co = r->c->object();
  BodyRec* owner = nullptr;
  bool parked = false;
  for (Object* o = &co; o; o = o->parent())
    if (Rigidbody* rb = o->getComponent<Rigidbody>()) {
      owner = rb->rec_.p;
      parked = !owner;
      break;
    }
  r->shapeDirty = true;
  watch(&co);
  if (parked) {
    r->place = ColliderRec::Place::Parked;
    // Outside Bullet: its pairs end at this step's sweep.
    if (!r->pairs.empty()) sweepAlso_.push_back(r->id);
    return;
  }
  if (owner) {
    r->owner = owner;
    owner->members.push_back(r);
    r->place = r->c->isTrigger() ? ColliderRec::Place::Own : ColliderRec::Place::Child;
    if (r->place == ColliderRec::Place::Child) markDirty(owner);
    else setOwnListed(r, true);
  } else {
    r->place = ColliderRec::Place::Own;
  }
}

void World::removeOwn(ColliderRec* r) {
  if (r->obj) {
    if (r->obj->getBroadphaseHandle()) dyn.removeCollisionObject(r->obj.get());
    r->obj.reset();
  }
  r->shape.reset();
  r->shapeDirty = true;
}

void World::rebuildBody(BodyRec* b) {
  Rigidbody& rb = *b->rb;
  Object& bo = rb.object();
  Vec3 v = rb.velocity_, w = rb.angularVelocity_;
  if (b->body) {
    v = gv(b->body->getLinearVelocity());
    w = gv(b->body->getAngularVelocity());
  }
  if (b->inWorld) {
    dyn.removeRigidBody(b->body.get());
    b->inWorld = false;
  }
  b->solids.clear();
  for (ColliderRec* m : b->members)
    if (m->place == ColliderRec::Place::Child) b->solids.push_back(m);
  b->shape.reset();
  b->childShapes.clear();

  Vec3 scale = bo.lossyScale();
  Vec3 bp = bo.position();
  Quat bq = bo.rotation();
  Quat bqi = glm::inverse(bq);
  struct Part {
    Vec3 pos;
    Quat rot;
    float volume;
  };
  std::vector<Part> parts;
  parts.reserve(b->solids.size());
  for (ColliderRec* m : b->solids) {
    const Collider& c = *m->c;
    const Object& co = c.object();
    Part p{scale * c.center(), identityQuat(), 0.0f};
    Vec3 cs = scale;
    if (&co != &bo) {
      cs = co.lossyScale();
      Quat cq = co.rotation();
      p.pos = bqi * (co.position() + cq * (cs * c.center()) - bp);
      p.rot = glm::normalize(bqi * cq);
    }
    MadeShape made = makeShape(c, cs);
    m->scale = cs;
    p.volume = made.volume;
    b->childShapes.push_back(std::move(made.shape));
    parts.push_back(p);
  }

  btCollisionShape* shape = &emptyShape;
  b->com = Vec3(0.0f);
  b->unitInertia = Vec3(1.0f / 6.0f);
  b->compound = false;
  if (parts.size() == 1 && std::abs(std::abs(parts[0].rot.w) - 1.0f) < 1e-6f) {
    shape = b->childShapes[0].get();
    b->com = parts[0].pos;
    btVector3 in;
    shape->calculateLocalInertia(1.0f, in);
    b->unitInertia = gv(in);
  } else if (!parts.empty()) {
    float total = 0.0f;
    for (const Part& p : parts) total += p.volume;
    Vec3 com(0.0f);
    for (const Part& p : parts)
      com += p.pos * (total > 0.0f ? p.volume / total : 1.0f / static_cast<float>(parts.size()));
    auto cmp = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
    Vec3 inertia(0.0f);
    for (size_t i = 0; i < parts.size(); ++i) {
      const Part& p = parts[i];
      float share = total > 0.0f ? p.volume / total : 1.0f / static_cast<float>(parts.size());
      cmp->addChildShape(btTransform(bt(p.rot), bt(p.pos - com)), b->childShapes[i].get());
      btVector3 in;
      b->childShapes[i]->calculateLocalInertia(share, in);
      Mat3 R = glm::mat3_cast(p.rot);
      Vec3 d = p.pos - com;
      for (int axis = 0; axis < 3; ++axis) {
        float rotated = 0.0f;
        for (int k = 0; k < 3; ++k) rotated += R[k][axis] * R[k][axis] * in[k];
        float dd = glm::dot(d, d) - d[axis] * d[axis];
        inertia[axis] += rotated + share * dd;
      }
    }
    b->com = com;
    b->unitInertia = inertia;
    b->compound = true;
    shape = cmp.get();
    b->shape = std::move(cmp);
  }

  float mass = std::max(rb.mass_, 1e-6f);
  if (!b->body) {
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, bt(b->unitInertia * mass));
    ci.m_friction = kFriction;
    b->body = std::make_unique<btRigidBody>(ci);
    b->body->setUserPointer(&b->proxy);
  } else {
    b->body->setCollisionShape(shape);
  }
  btRigidBody& body = *b->body;
  body.setDamping(0.0f, 0.0f);
  body.setSleepingThresholds(kLinearSleep, kAngularSleep);
  if (rb.isKinematic_) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
  }
  b->dirty = false;
  bodyFlagsChanged(b);

  btTransform t(bt(bq), bt(bp + bq * b->com));
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
  if (rb.isKinematic_) {
    v = w = Vec3(0.0f);
  }
  body.setLinearVelocity(bt(v));
  body.setAngularVelocity(bt(w));
  body.setInterpolationLinearVelocity(bt(v));
  body.setInterpolationAngularVelocity(bt(w));

  Owner owner = rb.isKinematic_ ? Owner::Kinematic : Owner::Dynamic;
  b->proxy.owner = owner;
  b->proxy.solid = !b->solids.empty();
  b->proxy.trigger = false;
  b->layer = b->proxy.layer = bo.layer();
  dyn.addRigidBody(&body);
  b->inWorld = true;
  body.activate(true);
  watch(&bo);
  b->scale = scale;
  for (ColliderRec* m : b->members)
    if (m->place == ColliderRec::Place::Own &&
        (m->proxy.owner != owner || glm::any(glm::notEqual(m->c->object().lossyScale(), m->scale))))
      m->shapeDirty = true;
}

void World::buildOwn(ColliderRec* r) {
  removeOwn(r);
  const Collider& c = *r->c;
  const Object& co = c.object();
  r->scale = co.lossyScale();
  r->shape = makeShape(c, r->scale).shape;
  r->obj = std::make_unique<btCollisionObject>();
  btCollisionObject& obj = *r->obj;
  obj.setCollisionShape(r->shape.get());
  Owner owner = Owner::Static;
  if (r->owner) owner = r->owner->rb->isKinematic_ ? Owner::Kinematic : Owner::Dynamic;
  int flags = owner == Owner::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj.setCollisionFlags(flags);
  obj.setFriction(kFriction);
  r->proxy = ProxyInfo{r->owner, r, owner, c.isTrigger(), !c.isTrigger(), co.layer()};
  obj.setUserPointer(&r->proxy);
  obj.setWorldTransform(ownPose(c));
  dyn.addCollisionObject(&obj, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (owner == Owner::Static)
    obj.forceActivationState(ISLAND_SLEEPING);
  else if (owner == Owner::Kinematic)
    obj.forceActivationState(DISABLE_DEACTIVATION);
  else
    obj.forceActivationState(r->owner->body && r->owner->body->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING);
  r->shapeDirty = false;
  wakeInAabb(&obj);
}

void World::placeOwn(ColliderRec* r) {
  btCollisionObject& obj = *r->obj;
  const Object& co = r->c->object();
  if (co.layer() != r->proxy.layer) {
    r->proxy.layer = co.layer();
    dyn.removeCollisionObject(&obj);
    dyn.addCollisionObject(&obj, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    wakeInAabb(&obj);
  }
  if (r->proxy.owner == Owner::Dynamic) {
    BodyRec* b = r->owner;
    bool awake = b->body && b->body->isActive();
    obj.forceActivationState(awake ? ACTIVE_TAG : ISLAND_SLEEPING);
    if (!awake && !r->moved) return;
  } else if (!r->moved && r->proxy.owner == Owner::Static) {
    return;
  }
  r->moved = false;
  btTransform t = ownPose(*r->c);
  const btTransform& cur = obj.getWorldTransform();
  if (t.getOrigin() == cur.getOrigin() && t.getRotation() == cur.getRotation()) return;
  // Sleeping bodies are not tested against a static object: wake those it leaves and those it reaches.
  if (r->proxy.owner == Owner::Static) wakeInAabb(&obj);
  obj.setWorldTransform(t);
  dyn.updateSingleAabb(&obj);
  if (r->proxy.owner == Owner::Static) wakeInAabb(&obj);
}

void World::wakeInAabb(const btCollisionObject* o) {
  struct Waker final : btBroadphaseAabbCallback {
    World* w;
    const ProxyInfo* self;
    bool process(const btBroadphaseProxy* p) override {
      auto* other = static_cast<btCollisionObject*>(p->m_clientObject);
      btRigidBody* rb = btRigidBody::upcast(other);
      const ProxyInfo* info = infoOf(other);
      if (rb && info && !rb->isStaticOrKinematicObject() && w->pairAllowed(*self, *info)) rb->activate(true);
      return true;
    }
  } waker;
  waker.w = this;
  waker.self = infoOf(o);
  if (!waker.self) return;
  btVector3 mn, mx;
  o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
  broadphase.aabbTest(mn, mx, waker);
}

void World::teleport(BodyRec* b) {
  const Object& o = b->rb->object();
  Vec3 p = o.position();
  Quat q = o.rotation();
  btTransform t(bt(q), bt(p + q * b->com));
  btRigidBody& body = *b->body;
  body.setWorldTransform(t);
  // A kinematic body keeps its last pose here so that Bullet derives its velocity from the move.
  if (!b->rb->isKinematic_) body.setInterpolationWorldTransform(t);
  dyn.updateSingleAabb(&body);
  body.activate(true);
  watch(&b->rb->object());
  for (ColliderRec* m : b->members) m->moved = true;
}

void World::refreshAllProxies() {
  matrixChanged = false;
  for (auto& b : bodies)
    if (b->inWorld) {
      dyn.removeRigidBody(b->body.get());
      dyn.addRigidBody(b->body.get());
      b->body->activate(true);
    }
  for (auto& c : colliders)
    if (c->obj && c->obj->getBroadphaseHandle()) {
      dyn.removeCollisionObject(c->obj.get());
      dyn.addCollisionObject(c->obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      wakeInAabb(c->obj.get());
    }
}

// Objects moved since the last sync (by game code, a new parent or layer, or a body with something
// below it written back) mark the bodies and colliders at and below them.
void World::takeMoves() {
  if (!engine) return;
  const std::vector<Object*>& moved = engine->movedObjects();
  for (size_t i = 0; i < moved.size(); ++i) movedBelow(moved[i], moved[i]);
  engine->clearMoved();
}

void World::movedBelow(Object* o, Object* top) {
  for (const auto& comp : o->components()) {
    Component* c = comp.get();
    if (auto* rb = dynamic_cast<Rigidbody*>(c)) {
      BodyRec* b = rb->rec_.p;
      // Only written back by the layer: nothing to take in.
      if (!b || (o == top && o->transformVersion() == b->writtenVersion)) continue;
      b->moved = true;
      listBody(b);
    } else if (auto* col = dynamic_cast<Collider*>(c)) {
      ColliderRec* r = col->rec_.p;
      if (!r) continue;
      switch (r->place) {
        case ColliderRec::Place::Pending:
        case ColliderRec::Place::Parked:
          r->resolve = true;
          break;
        case ColliderRec::Place::Child:
        case ColliderRec::Place::Own: {
          const Object* stop = r->owner ? &r->owner->rb->object() : nullptr;
          // A move at or above its body is the body's.
          if (stop && (o == stop || !top->isDescendantOf(stop))) break;
          if (stop ? !under(o, stop) : o->getComponentInParent<Rigidbody>() != nullptr) {
            r->resolve = true;
          } else if (r->place == ColliderRec::Place::Child) {
            markDirty(r->owner);
          } else if (r->obj && glm::any(glm::notEqual(o->lossyScale(), r->scale))) {
            r->shapeDirty = true;
          } else {
            r->moved = true;
          }
          break;
        }
      }
      listCollider(r);
    }
  }
  for (Object* ch : o->children())
    if (ch->watchesMoves()) movedBelow(ch, top);
}

void World::sync(float dt) {
  if (matrixChanged) refreshAllProxies();
  takeMoves();
  auto bySlot = [](const auto* x, const auto* y) { return x->slot < y->slot; };
  // 1. Colliders whose place may have changed, in the order they were added.
  std::sort(listedColliders_.begin(), listedColliders_.end(), bySlot);
  for (size_t i = 0; i < listedColliders_.size(); ++i) {
    ColliderRec* r = listedColliders_[i];
    if (r->place == ColliderRec::Place::Pending) r->resolve = true;
    if (r->resolve) resolve(r);
  }
  // 2. Bodies: shapes, layers, moves by game code, pending forces.
  std::sort(listedBodies_.begin(), listedBodies_.end(), bySlot);
  for (size_t i = 0; i < listedBodies_.size(); ++i) {
    BodyRec* b = listedBodies_[i];
    bool moved = b->moved;
    b->moved = false;
    if (b->dirty) {
      rebuildBody(b);
    } else if (moved) {
      const Object& o = b->rb->object();
      if (o.layer() != b->layer) {
        b->layer = b->proxy.layer = o.layer();
        dyn.removeRigidBody(b->body.get());
        dyn.addRigidBody(b->body.get());
        b->body->activate(true);
      }
      if (glm::any(glm::notEqual(o.lossyScale(), b->scale)))
        rebuildBody(b);
      else
        teleport(b);
    }
    if (b->pendingForces) {
      if (dt > 0.0f) applyForces(b, dt);
      else continue;  // kept for the step
    }
    b->listed = false;
  }
  std::erase_if(listedBodies_, [](const BodyRec* b) { return !b->listed; });
  // 3. Colliders with their own Bullet object: those of bodies every step, the others when changed.
  ownScratch_.assign(bodyOwns_.begin(), bodyOwns_.end());
  for (ColliderRec* r : listedColliders_) {
    r->listed = false;
    if (r->place == ColliderRec::Place::Own && r->ownSlot == SIZE_MAX) ownScratch_.push_back(r);
  }
  listedColliders_.clear();
  std::sort(ownScratch_.begin(), ownScratch_.end(), bySlot);
  for (ColliderRec* r : ownScratch_) {
    if (r->shapeDirty || !r->obj)
      buildOwn(r);
    else
      placeOwn(r);
  }
}

void World::applyForces(BodyRec* b, float dt) {
  b->pendingForces = false;
  Vec3 dv = b->accel * dt + b->deltaV;
  Vec3 dw = b->torque * dt + b->angularImpulse;
  b->accel = b->deltaV = b->torque = b->angularImpulse = Vec3(0.0f);
  if (!b->inWorld || b->rb->isKinematic_) return;
  btRigidBody& body = *b->body;
  body.setLinearVelocity(body.getLinearVelocity() + bt(dv) * body.getLinearFactor());
  if (dw != Vec3(0.0f))
    body.setAngularVelocity(body.getAngularVelocity() +
                            (body.getInvInertiaTensorWorld() * bt(dw)) * body.getAngularFactor());
  body.activate(true);
}

void World::writeBack(BodyRec* b, float dt) {
  btRigidBody& body = *b->body;
  const btTransform& t = body.getWorldTransform();
  Quat q = gq(t.getRotation());
  Vec3 origin = gv(t.getOrigin());
  Object& o = b->rb->object();
  // Colliders or bodies below it hear of the move through the moved list; else nothing need.
  bool below = false;
  for (const Object* ch : o.children()) below = below || ch->watchesMoves();
  o.setWorldPose(b->com == Vec3(0.0f) ? origin : origin - q * b->com, q, !below);
  b->writtenVersion = o.transformVersion();
  for (ColliderRec* m : b->members) m->moved = true;
  // Damping by hand: Bullet's own is clamped to [0, 1] and of another form.
  const Rigidbody& rb = *b->rb;
  if (rb.drag_ > 0.0f) {
    Vec3 v = gv(body.getLinearVelocity()) / (1.0f + dt * rb.drag_);
    body.setLinearVelocity(bt(v));
  }
  if (rb.angularDrag_ > 0.0f) {
    Vec3 w = gv(body.getAngularVelocity()) / (1.0f + dt * rb.angularDrag_);
    body.setAngularVelocity(bt(w));
  }
}

// ---------------- the step ----------------

void World::step(float dt) {
  sync(dt);
  // Bullet tests a pair only when one side is awake (noted as the step begins); what it does not
  // test stays as it was.
  ++dyn.step;
  events_.clear();
  dyn.stepSimulation(dt, 0, dt);
  for (btRigidBody* body : dyn.moved()) {
    if (!body->isActive() || body->isKinematicObject()) continue;
    if (auto* p = static_cast<ProxyInfo*>(body->getUserPointer()); p && p->body) writeBack(p->body, dt);
  }
  sweepPairs();
  dyn.tested.clear();
  if (suppressEvents) {
    events_.clear();
    return;
  }
  dispatching_.swap(events_);
  uint64_t removals = removals_;
  for (const Event& e : dispatching_) deliver(e, removals);
  dispatching_.clear();
}

void World::note(const Touch& t) {
  const uint32_t step = dyn.step;
  PairState* s = findPair(t.a, t.b);
  if (!s) {
    if (!(t.trigger ? t.dist < 0.0f : t.dist < kTouch)) return;
    addPair(t.a, t.b, t.trigger);
    if (t.trigger) {
      events_.push_back({Object::ContactKind::Enter, t.a->id, t.b->id, t.a, t.b});
      events_.push_back({Object::ContactKind::Stay, t.a->id, t.b->id, t.a, t.b});
    } else {
      events_.push_back({Object::ContactKind::Collision, t.a->id, t.b->id, t.a, t.b});
    }
    return;
  }
  // A pair whose kind changed is ended by the sweep and begins again next step.
  if (s->stamp == step || s->trigger != t.trigger) return;
  if (t.trigger && !(t.dist < 0.0f)) return;
  s->stamp = step;
  if (t.trigger) events_.push_back({Object::ContactKind::Stay, s->a->id, s->b->id, s->a, s->b});
}

void World::readManifold(btPersistentManifold* m, std::vector<Touch>& out) const {
  const uint32_t step = dyn.step;
  int np = m->getNumContacts();
  if (np == 0) return;
  const btCollisionObject* o0 = m->getBody0();
  const btCollisionObject* o1 = m->getBody1();
  // Untested pairs are as they were (and a trigger's hold no points: see below).
  if (!testedNow(o0, step) && !testedNow(o1, step)) return;
  const ProxyInfo* p0 = infoOf(o0);
  const ProxyInfo* p1 = infoOf(o1);
  if (!p0 || !p1) return;
  bool trigger = p0->trigger || p1->trigger;
  // Bullet keeps old contact points and only slides them along, which would hold a pair inside
  // a trigger long after it has left: a trigger pair's points are dropped once read, so that it
  // starts from nothing at each step it is tested.
  struct Clear {
    btPersistentManifold* m;
    bool on;
    ~Clear() {
      if (on) m->clearManifold();
    }
  } clear{m, trigger};
  bool c0 = !p0->single && p0->body && p0->body->compound;
  bool c1 = !p1->single && p1->body && p1->body->compound;
  const btManifoldPoint& first = m->getContactPoint(0);
  float minDist = first.getDistance();
  bool uniform = true;
  for (int j = 1; j < np; ++j) {
    const btManifoldPoint& pt = m->getContactPoint(j);
    minDist = std::min(minDist, pt.getDistance());
    if ((c0 && pt.m_index0 != first.m_index0) || (c1 && pt.m_index1 != first.m_index1)) uniform = false;
  }
  if (uniform) {
    ColliderRec* a = colliderOf(p0, first.m_index0);
    ColliderRec* b = colliderOf(p1, first.m_index1);
    if (a && b) out.push_back({a, b, minDist, trigger});
    return;
  }
  for (int j = 0; j < np; ++j) {
    const btManifoldPoint& pt = m->getContactPoint(j);
    ColliderRec* a = colliderOf(p0, pt.m_index0);
    ColliderRec* b = colliderOf(p1, pt.m_index1);
    if (a && b) out.push_back({a, b, pt.getDistance(), trigger});
  }
}

// After the step: pairs not seen in it end where a side was tested.
void World::sweepPairs() {
  const uint32_t step = dyn.step;
  // The sweep. Trigger pairs all: each overlapping one stays every step.
  for (size_t i = triggerPairs.size(); i-- > 0;) {
    uint32_t slot = triggerPairs[i];
    PairState& s = pairs[slot];
    if (s.stamp == dyn.step) continue;
    if (!tested(s.a, step) && !tested(s.b, step)) {
      // Neither side was tested: the pair is as it was.
      s.stamp = dyn.step;
      events_.push_back({Object::ContactKind::Stay, s.a->id, s.b->id, s.a, s.b});
      continue;
    }
    endPair(slot);
  }
  // Solid pairs only where a side was tested: the colliders of bodies awake as the step began,
  // and those that left Bullet.
  auto sweepSolids = [&](ColliderRec* r) {
    pairScratch_.assign(r->pairs.begin(), r->pairs.end());
    for (uint32_t slot : pairScratch_) {
      PairState& s = pairs[slot];
      if (s.a && !s.trigger && s.stamp != dyn.step) endPair(slot);
    }
  };
  for (BodyRec* b : dyn.tested)
    for (ColliderRec* m : b->members)
      if (!m->pairs.empty()) sweepSolids(m);
  for (uint32_t id : sweepAlso_)
    if (ColliderRec* r = find(id); r && tested(r, step)) sweepSolids(r);
  sweepAlso_.clear();
}

void World::deliver(const Event& e, uint64_t removalsAtCollect) {
  const Object::ContactKind kind = e.kind;
  // Hooks may switch colliders off: while none has left, the records stand; after that both sides
  // are looked up again before every call.
  auto look = [&](uint32_t id, ColliderRec* r) { return removals_ == removalsAtCollect ? r : find(id); };
  auto side = [&](uint32_t self, ColliderRec* selfRec, uint32_t other, ColliderRec* otherRec) {
    ColliderRec* s = look(self, selfRec);
    ColliderRec* o = look(other, otherRec);
    if (!s || !o) return;
    auto otherObject = [&](ColliderRec* x) -> Object& {
      return kind == Object::ContactKind::Collision && x->owner ? x->owner->rb->object() : x->c->object();
    };
    Object& so = s->c->object();
    so.sendContact(kind, otherObject(o));
    s = look(self, selfRec);
    o = look(other, otherRec);
    if (!s || !o || !s->owner) return;
    Object& sb = s->owner->rb->object();
    if (&sb != &so) sb.sendContact(kind, otherObject(o));
  };
  side(e.a, e.ra, e.b, e.rb);
  side(e.b, e.rb, e.a, e.ra);
}

void World::overlapSphere(Vec3 center, float radius, uint32_t mask, std::vector<Collider*>& out, bool firstOnly) {
  sync(0.0f);
  if (!(radius >= 0.0f)) return;
  struct Gather final : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> found;
    bool process(const btBroadphaseProxy* p) override {
      found.push_back(static_cast<const btCollisionObject*>(p->m_clientObject));
      return true;
    }
  } gather;
  broadphase.aabbTest(bt(center - Vec3(radius)), bt(center + Vec3(radius)), gather);
  btVector3 c = bt(center);
  auto consider = [&](ColliderRec* r, const btTransform& t, const btCollisionShape* s) {
    if (!r || !(mask & (1u << r->c->object().layer()))) return false;
    if (!sphereTouches(t, s, c, radius)) return false;
    out.push_back(r->c);
    return firstOnly;
  };
  for (const btCollisionObject* o : gather.found) {
    const ProxyInfo* info = infoOf(o);
    if (!info) continue;
    if (info->single) {
      if (consider(info->single, o->getWorldTransform(), o->getCollisionShape())) return;
      continue;
    }
    BodyRec* b = info->body;
    if (!b || b->solids.empty()) continue;
    if (!b->compound) {
      if (consider(b->solids[0], o->getWorldTransform(), o->getCollisionShape())) return;
      continue;
    }
    auto* cmp = static_cast<const btCompoundShape*>(o->getCollisionShape());
    for (int i = 0; i < cmp->getNumChildShapes() && static_cast<size_t>(i) < b->solids.size(); ++i)
      if (consider(b->solids[static_cast<size_t>(i)], o->getWorldTransform() * cmp->getChildTransform(i),
                   cmp->getChildShape(i)))
        return;
  }
}

}  // namespace rp::detail
