// Building a level from its stored template: the generator's whole creation step (field, grid,
// every placed object), the physics bodies of it all and the navigation mesh. One build per
// repetition on a fresh engine; the median over the repetitions is the figure to read.
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "SCRIPTS/CreadorEscenario.h"
#include "SCRIPTS/Escenario.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/Scenes.h"

namespace {

void BM_BuildLevel(benchmark::State& state) {
  const int nivel = static_cast<int>(state.range(0));
  scenes::registerAll();
  rp::Log::setEcho(false);
  size_t objetos = 0;
  for (auto _ : state) {
    rp::EngineConfig cfg;
    cfg.seed = 1;
    rp::Engine engine(cfg);
    rp::installSystems(engine, false);
    // The template itself is read once per level scene; the build is what the player waits for.
    rp::Object* t = rp::Resources::load("ESCENARIOS/" + std::to_string(nivel));
    if (!t) {
      state.SkipWithError(rp::Resources::lastError().c_str());
      return;
    }
    engine.create("Escenario")->addComponent<Escenario>();

    auto inicio = std::chrono::steady_clock::now();
    rp::Object* raiz = engine.instantiate(*t);
    rp::PhysicsSystem::of(engine).world().sync(0.0f);
    const rp::NavMesh* malla = rp::Navigation::of(engine).mesh();
    auto fin = std::chrono::steady_clock::now();

    state.SetIterationTime(std::chrono::duration<double>(fin - inicio).count());
    auto* g = raiz->getComponentInChildren<CreadorEscenario>(true);
    objetos = g ? g->colocados.size() : 0;
    benchmark::DoNotOptimize(malla);
  }
  state.counters["items"] = static_cast<double>(objetos);
}

BENCHMARK(BM_BuildLevel)
    ->DenseRange(0, 69)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
