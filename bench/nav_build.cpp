// Cost of building a level's navigation mesh (goal: under 5 ms for the largest 33 x 44 field)
// and of the path search an agent runs every frame.
#include <benchmark/benchmark.h>

#include "platform/nav/NavMesh.h"

namespace {

// The largest field with a river along z, its bridge and holes on both banks.
rp::NavMeshBuilder middleRiverField(int holes) {
  const float W = 33.0f, D = 44.0f, w = 3.0f, xr = 12.0f, t = 1.0f;
  rp::NavMeshBuilder b;
  const float far = W - (xr + w * 0.5f), near = xr - w * 0.5f;
  b.addBox({glm::vec3(xr + w * 0.5f + far * 0.5f, -t * 0.5f, D * 0.5f), glm::vec3(far, t, D)});
  b.addBox({glm::vec3(near * 0.5f, -t * 0.5f, D * 0.5f), glm::vec3(near, t, D)});
  b.addBox({glm::vec3(xr, -0.25f, 30.0f), glm::vec3(w, 0.5f, 3.0f)});
  for (int i = 0; i < holes; ++i) {
    const float x = i % 2 ? 16.0f + static_cast<float>(i) * 2.0f : 3.0f + static_cast<float>(i) * 0.5f;
    const float z = 4.0f + static_cast<float>(i) * 5.0f;
    b.addObstacle({glm::vec3(x, -0.5f, z), 2.0f, 3.0f});
  }
  return b;
}

// The largest field with the river along its high-z edge: one big floor and the far strip.
rp::NavMeshBuilder edgeRiverField(int holes) {
  const float W = 33.0f, D = 44.0f, w = 3.0f, t = 1.0f;
  rp::NavMeshBuilder b;
  b.addBox({glm::vec3(W * 0.5f, -t * 0.5f, (D - w) * 0.5f), glm::vec3(W, t, D - w)});
  b.addBox({glm::vec3(W * 0.5f, -t * 0.5f, D + 0.5f), glm::vec3(W, t, 1.0f)});
  for (int i = 0; i < holes; ++i)
    b.addObstacle(
        {glm::vec3(4.0f + static_cast<float>(i) * 4.0f, -0.5f, 5.0f + static_cast<float>(i) * 4.5f), 2.0f, 3.0f});
  return b;
}

void buildLoop(benchmark::State& state, const rp::NavMeshBuilder& b) {
  for (auto _ : state) {
    auto mesh = b.build();
    benchmark::DoNotOptimize(mesh.get());
    if (!mesh) state.SkipWithError("build failed");
  }
}

void BM_BuildMiddleRiver(benchmark::State& state) {
  buildLoop(state, middleRiverField(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BuildMiddleRiver)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_BuildEdgeRiver(benchmark::State& state) {
  buildLoop(state, edgeRiverField(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BuildEdgeRiver)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

// Across the river and around the holes: the agent's per-frame search at its longest.
void BM_FindPathAcrossField(benchmark::State& state) {
  auto mesh = middleRiverField(6).build();
  if (!mesh) {
    state.SkipWithError("build failed");
    return;
  }
  for (auto _ : state) {
    auto path = mesh->findPath({2.0f, 0.0f, 2.0f}, {31.0f, 0.0f, 3.0f});
    benchmark::DoNotOptimize(path.points.data());
  }
}
BENCHMARK(BM_FindPathAcrossField)->Unit(benchmark::kMicrosecond);

}  // namespace
