// What the physics layer costs over Bullet itself. One field of loose boxes and standing capsules
// (1,500 on a 33 x 44 floor, the area growing with the count so that the crowd stays as dense),
// walls, a water trigger and a player capsule driven by velocity lane after lane, is built twice:
// through the layer (engine, components, frame loop) and straight on Bullet with the same shapes,
// margins, masses, friction, solver settings, sleeping rule, island rule, damping and adding order.
// Both run in this one process, block after block, so that the machine's load falls on both alike.
//
// Counters: layer_us and raw_us, the median time of one 0.02 s step (the thread's CPU time, which
// other programs on the machine disturb less than the clock on the wall); raw_ratio = layer_us / raw_us
// (goals: at most 1.08 pushing, 1.3 at rest); us_per_body, the layer's step over the body count (the
// growth curve: it should stay level from 500 to 6,000 bodies); awake and raw_awake, the bodies
// awake at the end on each side (equal when both simulated the same thing); allocs_per_step, the
// layer's allocations per step while measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <type_traits>
#include <vector>

#include "AllocCount.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace rp;

constexpr float kDt = 0.02f;
constexpr int kSettle = 150;   // steps for the field to come to rest before measuring
constexpr int kCols = 30;

// Everything both sides build, in the order the layer hands it to Bullet.
struct Layout {
  float w, d;
  int rows;
  int count;
  explicit Layout(int n) : count(n) {
    float grow = std::sqrt(static_cast<float>(n) / 1500.0f);
    w = 33.0f * grow;
    d = 44.0f * grow;
    int cols = static_cast<int>(std::lround(static_cast<float>(kCols) * grow));
    cols_ = std::max(cols, 2);
    rows = (n + cols_ - 1) / cols_;
  }
  int cols() const { return cols_; }
  Vec3 at(int i, bool box) const {
    int c = i % cols_, r = i / cols_;
    float x = 0.5f + (w - 1.0f) * static_cast<float>(c) / static_cast<float>(cols_ - 1);
    float z = 0.5f + (d - 1.0f) * static_cast<float>(r) / static_cast<float>(std::max(rows - 1, 1));
    return Vec3(x, box ? 0.3f : 0.4f, z);
  }
  static bool isBox(int i) { return i % 2 == 0; }
  // Walls around the floor, centre and size.
  void walls(Vec3 out[4][2]) const {
    out[0][0] = Vec3(-0.5f, 1.0f, d * 0.5f), out[0][1] = Vec3(1.0f, 2.0f, d + 2.0f);
    out[1][0] = Vec3(w + 0.5f, 1.0f, d * 0.5f), out[1][1] = Vec3(1.0f, 2.0f, d + 2.0f);
    out[2][0] = Vec3(w * 0.5f, 1.0f, -0.5f), out[2][1] = Vec3(w, 2.0f, 1.0f);
    out[3][0] = Vec3(w * 0.5f, 1.0f, d + 0.5f), out[3][1] = Vec3(w, 2.0f, 1.0f);
  }

 private:
  int cols_ = kCols;
};

// Up a lane and down the next: the velocity the player is given at a position.
struct Lanes {
  float lane = 2.0f;
  bool up = true;
  Vec3 velocity(Vec3 p, float vy, const Layout& l) {
    if ((up && p.z > l.d - 2.0f) || (!up && p.z < 2.0f)) {
      up = !up;
      lane = lane + 3.0f > l.w - 2.0f ? 2.0f : lane + 3.0f;
    }
    return Vec3((lane - p.x) * 4.0f, vy, up ? 6.0f : -6.0f);
  }
};

// ---------------- through the layer ----------------

class Driver : public Component {
  RP_COMPONENT(Driver)
  const Layout* layout = nullptr;
  Lanes lanes;
  bool idle = true;
  void onPhysicsStep() override {
    auto* rb = object().getComponent<Rigidbody>();
    Vec3 v = rb->velocity();
    rb->setVelocity(idle ? Vec3(0.0f, v.y, 0.0f) : lanes.velocity(object().position(), v.y, *layout));
  }
};

class Stays : public Component {
  RP_COMPONENT(Stays)
  int64_t n = 0;
  void onStay(Object&) override { ++n; }
};

struct LayerField {
  std::unique_ptr<Engine> engine;
  Driver* driver = nullptr;

  explicit LayerField(const Layout& l) {
    EngineConfig cfg;
    cfg.frameDuration = kDt;
    engine = std::make_unique<Engine>(cfg);
    engine->build([&](Engine& e) {
      Object* floor = e.create("Floor");
      floor->setPosition(Vec3(l.w * 0.5f, -0.5f, l.d * 0.5f));
      floor->addComponent<BoxCollider>(Vec3(l.w, 1.0f, l.d));
      Vec3 walls[4][2];
      l.walls(walls);
      for (auto& wall : walls) {
        Object* o = e.create("Wall");
        o->setPosition(wall[0]);
        o->addComponent<BoxCollider>(wall[1]);
      }
      Object* water = e.create("Water");
      water->setPosition(Vec3(l.w * 0.5f, -0.6f, l.d - 3.0f));
      water->addComponent<BoxCollider>(Vec3(l.w, 2.0f, 6.0f))->setTrigger(true);
      water->addComponent<Stays>();
      Object* field = e.create("Objects");
      for (int i = 0; i < l.count; ++i) {
        Object* o = e.create("Obj", field);
        o->setLayer(6);
        o->setPosition(l.at(i, Layout::isBox(i)));
        o->addComponent<Rigidbody>(1.0f);
        if (Layout::isBox(i))
          o->addComponent<BoxCollider>(Vec3(0.6f));
        else
          o->addComponent<CapsuleCollider>(0.3f, 0.8f);
      }
      Object* player = e.create("Player");
      player->setPosition(Vec3(2.0f, 1.0f, 1.0f));
      player->addComponent<Rigidbody>(10.0f)->setFreezeRotation(true);
      player->addComponent<CapsuleCollider>(0.5f, 2.0f);
      driver = player->addComponent<Driver>();
      driver->layout = &l;
    });
    engine->run(kSettle);
  }
  void step() { engine->frame(); }
  int awake() const { return PhysicsSystem::of(*engine).stats().awakeBodies; }
};

// ---------------- straight on Bullet ----------------

struct RawField {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  detail::DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btRigidBody*> bodies;  // the loose objects, then the player
  btRigidBody* player = nullptr;
  const Layout& layout;
  Lanes lanes;
  bool idle = true;

  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;

  explicit RawField(const Layout& l) : layout(l) {
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_numIterations = 6;
    world.getSolverInfo().m_splitImpulse = 1;
    gDeactivationTime = 1.0f;
    for (int i = 0; i < l.count; ++i) {
      btCollisionShape* s = Layout::isBox(i) ? box(Vec3(0.3f)) : capsule(0.3f, 0.8f);
      bodies.push_back(body(s, 1.0f, l.at(i, Layout::isBox(i))));
    }
    player = body(capsule(0.5f, 2.0f), 10.0f, Vec3(2.0f, 1.0f, 1.0f));
    player->setAngularFactor(btVector3(0.0f, 0.0f, 0.0f));
    bodies.push_back(player);
    // Statics reach Bullet after the bodies, as the layer places them.
    fixed(box(Vec3(l.w * 0.5f, 0.5f, l.d * 0.5f)), Vec3(l.w * 0.5f, -0.5f, l.d * 0.5f), false);
    Vec3 walls[4][2];
    l.walls(walls);
    for (auto& wall : walls) fixed(box(wall[1] * 0.5f), wall[0], false);
    fixed(box(Vec3(l.w * 0.5f, 1.0f, 3.0f)), Vec3(l.w * 0.5f, -0.6f, l.d - 3.0f), true);
    for (int i = 0; i < kSettle; ++i) step();
  }

  btCollisionShape* box(Vec3 half) {
    auto s = std::make_unique<btBoxShape>(detail::bt(half));
    s->setMargin(std::min(0.04f, 0.25f * std::min(half.x, std::min(half.y, half.z))));
    shapes.push_back(std::move(s));
    return shapes.back().get();
  }
  btCollisionShape* capsule(float r, float h) {
    shapes.push_back(std::make_unique<btCapsuleShape>(r, h - 2.0f * r));
    return shapes.back().get();
  }
  btRigidBody* body(btCollisionShape* s, float mass, Vec3 p) {
    btVector3 inertia;
    s->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, s, inertia);
    ci.m_friction = 0.6f;
    ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), detail::bt(p));
    auto b = std::make_unique<btRigidBody>(ci);
    b->setSleepingThresholds(0.3f, 0.5f);
    btRigidBody* raw = b.get();
    world.addRigidBody(raw);
    objects.push_back(std::move(b));
    return raw;
  }
  void fixed(btCollisionShape* s, Vec3 p, bool trigger) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(s);
    o->setFriction(0.6f);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), detail::bt(p)));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                         (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Statics never pair with statics, as the layer's pair filter has it.
    world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    o->forceActivationState(ISLAND_SLEEPING);
    objects.push_back(std::move(o));
  }

  void step() {
    btVector3 v = player->getLinearVelocity();
    Vec3 p = detail::gv(player->getWorldTransform().getOrigin());
    Vec3 nv = idle ? Vec3(0.0f, v.y(), 0.0f) : lanes.velocity(p, v.y(), layout);
    player->setLinearVelocity(detail::bt(nv));
    player->activate(true);
    world.stepSimulation(kDt, 0, kDt);
    // The same damping rule as the layer's: angular 0.05 per second on the loose objects.
    // (Divided per component, as the layer does; Bullet's own divide multiplies by the reciprocal.)
    const float d = 1.0f + kDt * 0.05f;
    for (btRigidBody* b : bodies)
      if (b->isActive() && b != player) {
        const btVector3& w = b->getAngularVelocity();
        b->setAngularVelocity(btVector3(w.x() / d, w.y() / d, w.z() / d));
      }
  }
  int awake() const {
    int n = 0;
    for (const btRigidBody* b : bodies) n += b->isActive() ? 1 : 0;
    return n;
  }
};

long g_layerAllocs = 0, g_layerSteps = 0;

template <class F>
double timeSteps(F& f, int steps) {
  long before = bench::allocations();
  auto cpu = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
  };
  double t0 = cpu();
  for (int i = 0; i < steps; ++i) f.step();
  double us = (cpu() - t0) / steps;
  if constexpr (std::is_same_v<F, LayerField>) {
    g_layerAllocs += bench::allocations() - before;
    g_layerSteps += steps;
  }
  return us;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void report(benchmark::State& state, const Layout& l, const std::vector<double>& layer, const std::vector<double>& raw,
            int awake, int rawAwake) {
  double a = median(layer), b = median(raw);
  state.counters["layer_us"] = a;
  state.counters["raw_us"] = b;
  state.counters["raw_ratio"] = b > 0.0 ? a / b : 0.0;
  state.counters["us_per_body"] = a / l.count;
  state.counters["awake"] = awake;
  state.counters["raw_awake"] = rawAwake;
  state.counters["allocs_per_step"] = g_layerSteps ? static_cast<double>(g_layerAllocs) / g_layerSteps : 0.0;
  g_layerAllocs = g_layerSteps = 0;
}

// The player ploughs through a fresh field: 600 steps (12 s) from the settled field, on each side.
void BM_PushVsBullet(benchmark::State& state) {
  Layout l(static_cast<int>(state.range(0)));
  std::vector<double> layer, raw;
  int awake = 0, rawAwake = 0;
  for (auto _ : state) {
    for (int rep = 0; rep < 3; ++rep) {
      {
        LayerField f(l);
        f.driver->idle = false;
        layer.push_back(timeSteps(f, 600));
        awake = f.awake();
      }
      {
        RawField f(l);
        f.idle = false;
        raw.push_back(timeSteps(f, 600));
        rawAwake = f.awake();
      }
    }
  }
  report(state, l, layer, raw, awake, rawAwake);
}
BENCHMARK(BM_PushVsBullet)->Arg(500)->Arg(1500)->Arg(3000)->Arg(6000)->Unit(benchmark::kSecond)->Iterations(1);

// Nothing moves: the settled field, in alternating blocks of steps.
void BM_RestVsBullet(benchmark::State& state) {
  Layout l(static_cast<int>(state.range(0)));
  LayerField a(l);
  RawField b(l);
  std::vector<double> layer, raw;
  for (auto _ : state) {
    for (int rep = 0; rep < 15; ++rep) {
      layer.push_back(timeSteps(a, 100));
      raw.push_back(timeSteps(b, 100));
    }
  }
  report(state, l, layer, raw, a.awake(), b.awake());
}
BENCHMARK(BM_RestVsBullet)->Arg(500)->Arg(1500)->Arg(3000)->Arg(6000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
