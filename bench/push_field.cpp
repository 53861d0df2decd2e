// The game's largest field at play: 1,500 pushable objects of the ten kinds resting on a 33 x 44
// field beside a river, the player with the everyday tool pushing lane after lane through them
// into the water, steered only through the stick. Each iteration is one 0.02 s frame, so one
// physics step.
//
// Reported: physics_ms_median, the median time of the physics step (the components' physics steps,
// the Bullet step and the contact, stay and leave events); sim_speed, simulated seconds per wall
// second of whole frames. The goal is at least 20 times real time on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "SCRIPTS/Info.h"
#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/Jugador.h"
#include "SCRIPTS/Particulas.h"
#include "platform/Platform.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/ui/Joystick.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "scenes/Scenes.h"

namespace {

using rp::Object;
using rp::Vec3;

constexpr float kW = 33.0f, kD = 44.0f, kRio = 3.0f;
constexpr float kOrilla = kD - kRio;  // the dry field runs z from 0 to here
constexpr int kCols = 30, kRows = 50;

struct Campo {
  std::unique_ptr<rp::Engine> engine;
  rp::Joystick* stick = nullptr;
  float carril = 2.0f;
  bool subiendo = true;

  Campo() {
    rp::Log::setEcho(false);
    rp::Store::useInMemory();
    rp::Store::get().setInt("primero", 1);
    scenes::registerAll();
    Interfaz::cantObj = 0.0f;
    rp::EngineConfig cfg;
    cfg.frameDuration = 0.02;
    engine = std::make_unique<rp::Engine>(cfg);
    rp::installSystems(*engine, false);
    engine->build([&](rp::Engine& e) {
      e.create("Info")->addComponent<Info>();
      scenes::buildSound(e, 1);
      stick = e.create("Stick")->addComponent<rp::Joystick>();
      stick->useKeyboard = false;
      scenes::buildPlayActors(e);

      Object* suelo = e.create("Suelo");
      suelo->setPosition(Vec3(kW / 2.0f, -0.5f, kOrilla / 2.0f));
      suelo->addComponent<rp::BoxCollider>(Vec3(kW, 1.0f, kOrilla));
      Object* lecho = e.create("Lecho");
      lecho->setPosition(Vec3(kW / 2.0f, -3.0f, kOrilla + kRio / 2.0f));
      lecho->addComponent<rp::BoxCollider>(Vec3(kW, 1.0f, kRio));
      Object* agua = e.instantiate(*rp::Resources::load("Nivel/Agua"));
      agua->setLocalScale(Vec3(kW, 0.6f, kRio));
      agua->setPosition(Vec3(kW / 2.0f, -0.9f, kOrilla + kRio / 2.0f));
      for (float x : {-0.5f, kW + 0.5f}) {
        Object* m = e.create("Muro");
        m->setPosition(Vec3(x, 0.0f, kD / 2.0f));
        m->addComponent<rp::BoxCollider>(Vec3(1.0f, 8.0f, kD));
      }

      // One object per cell, as the generator places them on an edge-river field.
      Object* padre = e.create("Objetos");
      const float dx = kW / static_cast<float>(kCols + 1), dz = kOrilla / static_cast<float>(kRows + 1);
      for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
          Object* t = rp::Resources::load("Objetos/" + std::to_string((r + c) % 10));
          Vec3 p(dx * static_cast<float>(c + 1), 0.2f, dz * static_cast<float>(r + 1));
          e.instantiate(*t, p, rp::identityQuat(), padre);
        }
    });
    Jugador* j = Jugador::inst.get();
    j->joy = stick;
    j->object().setPosition(Vec3(carril, 0.0f, 0.5f));
    j->PonerHerramienta(5);
    // The field settles and falls asleep before the pushing starts.
    engine->run(150);
  }

  // Up a lane to the bank, back down, one blade's width over, and again: the stick as a finger
  // would hold it.
  void conducir() {
    Vec3 p = Jugador::inst->object().position();
    if (subiendo && p.z > kOrilla - 2.2f) subiendo = false;
    if (!subiendo && p.z < 1.5f) {
      subiendo = true;
      carril = carril + 3.4f > kW - 2.0f ? 2.0f : carril + 3.4f;
    }
    float h = std::clamp((carril - p.x) * 2.0f, -1.0f, 1.0f);
    stick->setTestInput(h, subiendo ? 1.0f : -1.0f);
  }
};

void BM_PushField1500(benchmark::State& state) {
  Campo campo;
  rp::Engine& e = *campo.engine;
  e.setProfiling(true);
  std::vector<double> fisica;
  fisica.reserve(static_cast<size_t>(state.max_iterations));
  double pared = 0.0;
  int64_t pasos = 0;
  for (auto _ : state) {
    campo.conducir();
    double antes = e.profile().seconds(rp::FrameStep::Physics);
    auto t0 = std::chrono::steady_clock::now();
    e.frame();
    pared += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    fisica.push_back((e.profile().seconds(rp::FrameStep::Physics) - antes) * 1000.0);
    ++pasos;
  }
  std::sort(fisica.begin(), fisica.end());
  double mediana = fisica.empty() ? 0.0 : fisica[fisica.size() / 2];
  auto s = rp::PhysicsSystem::of(e).stats();
  state.counters["physics_ms_median"] = mediana;
  state.counters["sim_speed"] = pared > 0.0 ? 0.02 * static_cast<double>(pasos) / pared : 0.0;
  state.counters["counted"] = Interfaz::cantObj;
  state.counters["awake"] = s.awakeBodies;
  state.counters["bodies"] = s.bodies;
}
// 30 s of play: several lanes pushed into the river.
BENCHMARK(BM_PushField1500)->Unit(benchmark::kMillisecond)->Iterations(1500);

}  // namespace
