// Cost of one physics step on the largest field: 1,500 loose boxes and capsules on a 33 x 44 floor,
// a water trigger over the last rows and a player capsule driven by velocity through them.
// Goal: at least 20 times real time, that is under 1 ms for a 0.02 s step on one core.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/physics/Physics.h"

namespace {

using namespace rp;

constexpr float kW = 33.0f, kD = 44.0f;

// Walks the player up and down the field, one lane after another.
class Walker : public Component {
  RP_COMPONENT(Walker)
  float speed = 6.0f;
  float lane = 2.0f;
  bool up = true;
  bool idle = false;
  void onPhysicsStep() override {
    auto* rb = object().getComponent<Rigidbody>();
    if (idle) {
      rb->setVelocity(Vec3(0.0f, rb->velocity().y, 0.0f));
      return;
    }
    Vec3 p = object().position();
    if ((up && p.z > kD - 2.0f) || (!up && p.z < 2.0f)) {
      up = !up;
      lane = lane + 3.0f > kW - 2.0f ? 2.0f : lane + 3.0f;
    }
    Vec3 to(lane - p.x, 0.0f, up ? speed : -speed);
    rb->setVelocity(Vec3(to.x * 4.0f, rb->velocity().y, to.z));
  }
};

class StayCount : public Component {
  RP_COMPONENT(StayCount)
  int64_t stays = 0;
  void onStay(Object&) override { ++stays; }
};

struct Field {
  std::unique_ptr<Engine> engine;
  Object* player = nullptr;
  StayCount* water = nullptr;

  Field(int objects, bool boxesOnly) {
    EngineConfig cfg;
    cfg.frameDuration = 0.02;
    engine = std::make_unique<Engine>(cfg);
    Engine& e = *engine;
    e.build([&](Engine& en) {
      Object* floor = en.create("Floor");
      floor->setPosition(Vec3(kW * 0.5f, -0.5f, kD * 0.5f));
      floor->addComponent<BoxCollider>(Vec3(kW, 1.0f, kD));
      // Walls keep what is pushed on the field, as the real field's kill zone takes it out of play.
      const Vec3 walls[4][2] = {{Vec3(-0.5f, 1.0f, kD * 0.5f), Vec3(1.0f, 2.0f, kD + 2.0f)},
                                {Vec3(kW + 0.5f, 1.0f, kD * 0.5f), Vec3(1.0f, 2.0f, kD + 2.0f)},
                                {Vec3(kW * 0.5f, 1.0f, -0.5f), Vec3(kW, 2.0f, 1.0f)},
                                {Vec3(kW * 0.5f, 1.0f, kD + 0.5f), Vec3(kW, 2.0f, 1.0f)}};
      for (const auto& w : walls) {
        Object* wall = en.create("Wall");
        wall->setPosition(w[0]);
        wall->addComponent<BoxCollider>(w[1]);
      }
      Object* water = en.create("Water");
      water->setTag("Agua");
      water->setPosition(Vec3(kW * 0.5f, -0.6f, kD - 3.0f));
      water->addComponent<BoxCollider>(Vec3(kW, 2.0f, 6.0f))->setTrigger(true);
      this->water = water->addComponent<StayCount>();
      Object* field = en.create("Objects");
      const int cols = 30;
      const int rows = (objects + cols - 1) / cols;
      for (int i = 0; i < objects; ++i) {
        int c = i % cols, r = i / cols;
        Object* o = en.create("Obj", field);
        o->setTag("Objeto");
        o->setLayer(6);
        float x = 0.5f + (kW - 1.0f) * static_cast<float>(c) / static_cast<float>(cols - 1);
        float z = 0.5f + (kD - 1.0f) * static_cast<float>(r) / static_cast<float>(rows - 1);
        auto* rb = o->addComponent<Rigidbody>(1.0f);
        rb->setAngularDrag(0.05f);
        if (i % 2 == 0 || boxesOnly) {
          o->setPosition(Vec3(x, 0.3f, z));
          o->addComponent<BoxCollider>(Vec3(0.6f));
        } else {
          o->setPosition(Vec3(x, 0.4f, z));
          o->addComponent<CapsuleCollider>(0.3f, 0.8f);
        }
      }
      player = en.create("Player");
      player->setPosition(Vec3(2.0f, 1.0f, 1.0f));
      auto* rb = player->addComponent<Rigidbody>(10.0f);
      rb->setFreezeRotation(true);
      player->addComponent<CapsuleCollider>(0.5f, 2.0f);
      player->addComponent<Walker>();
    });
    // Let the field settle and fall asleep.
    player->getComponent<Walker>()->idle = true;
    e.run(150);
    player->getComponent<Walker>()->idle = false;
  }
};

constexpr int kFrames = 1000;  // 20 s of play: the player ploughs about three lanes

void report(benchmark::State& state, Field& f) {
  auto s = PhysicsSystem::of(*f.engine).stats();
  state.counters["awake_at_end"] = s.awakeBodies;
  state.counters["pairs"] = s.trackedPairs;
}

// Simulated seconds per real second, and the real time of one step.
void rates(benchmark::State& state, int framesPerIteration) {
  double steps = static_cast<double>(state.iterations()) * framesPerIteration;
  state.counters["x_realtime"] = benchmark::Counter(0.02 * steps, benchmark::Counter::kIsRate);
  state.counters["step"] = benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Nothing moves: the cost of a field at rest.
void BM_PhysicsStepResting1500(benchmark::State& state) {
  Field f(1500, false);
  f.player->getComponent<Walker>()->idle = true;
  for (auto _ : state) f.engine->frame();
  rates(state, 1);
  report(state, f);
}
BENCHMARK(BM_PhysicsStepResting1500)->Unit(benchmark::kMicrosecond);

// A fresh field each time, and the player ploughing through it lane after lane.
void pushing(benchmark::State& state, bool boxesOnly) {
  std::unique_ptr<Field> f;
  for (auto _ : state) {
    state.PauseTiming();
    f.reset();
    f = std::make_unique<Field>(1500, boxesOnly);
    state.ResumeTiming();
    for (int i = 0; i < kFrames; ++i) f->engine->frame();
  }
  rates(state, kFrames);
  report(state, *f);
}

// Boxes and standing capsules (which tip over and roll when hit).
void BM_PhysicsStepPushing1500(benchmark::State& state) { pushing(state, false); }
BENCHMARK(BM_PhysicsStepPushing1500)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PhysicsStepPushingBoxes1500(benchmark::State& state) { pushing(state, true); }
BENCHMARK(BM_PhysicsStepPushingBoxes1500)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
