// Frame loop costs: an empty scene, and 1,000 objects each with an every-frame step and a routine.
// The allocs_per_frame counter must stay 0 once the loop is running.
#include <benchmark/benchmark.h>

#include "AllocCount.h"
#include "platform/core/Engine.h"

namespace {

class Spinner : public rp::Component {
  RP_COMPONENT(Spinner)
  float angle = 0.0f;
  int beats = 0;
  void onFrame() override { angle += 90.0f * rp::Time::deltaTime(); }
  rp::Routine Beat() {
    for (;;) {
      ++beats;
      co_await rp::wait(0.25f);
    }
  }
  void onFirstFrame() override { startRoutine(Beat()); }
};

void runFrames(benchmark::State& state, int objects) {
  rp::Engine e;
  e.build([&](rp::Engine& en) {
    for (int i = 0; i < objects; ++i) en.create("o")->addComponent<Spinner>();
  });
  e.run(10);  // past every first-frame step
  long before = bench::allocations();
  int64_t frames = 0;
  for (auto _ : state) {
    e.frame();
    ++frames;
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] = static_cast<double>(bench::allocations() - before) / static_cast<double>(frames);
}

void BM_EmptyScene(benchmark::State& state) { runFrames(state, 0); }
void BM_ThousandObjects(benchmark::State& state) { runFrames(state, 1000); }

BENCHMARK(BM_EmptyScene);
BENCHMARK(BM_ThousandObjects);

}  // namespace
