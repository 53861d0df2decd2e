// Draw calls and cost of one frame of a full field: 1,500 crates plus the few other meshes a level
// has (floor, balls, barrels, water, a particle effect). With a display (e.g. under xvfb-run) the
// GL frame is drawn and its real draw calls counted; without one the counts come from the draw list.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Particles.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

using namespace rp;

namespace {

constexpr int kCrates = 1500;

// The scale applies to the mesh first and the move second, so `p` is in world units whatever the
// size.
glm::mat4 at(glm::vec3 p, glm::vec3 s = glm::vec3(1.0f)) {
  return glm::scale(glm::translate(glm::mat4(1.0f), p), s);
}

// Fills the list from empty on each call: clear, shadow ground, meshes, particles, then finish.
// The point handed to finish is the camera position BM_GlFrame uses.
void fillFrame(DrawList& dl, const std::vector<ParticleInstance>& sparks) {
  MeshLibrary& lib = meshes();
  // Looked up on the first call only, so the searches by name stay out of nearly all the timed
  // passes.
  static const MeshId box = lib.find("box"), sphere = lib.find("sphere"), cyl = lib.find("cylinder"),
                      grid = lib.find("grid"), capsule = lib.find("capsule");
  dl.clear();
  dl.setShadowGround(0.0f, SceneLighting{}.sunDirection);
  dl.submit(box, at({16.5f, -0.5f, 22.0f}, {33.0f, 1.0f, 44.0f}), {0.55f, 0.85f, 0.45f, 1.0f});
  dl.submit(grid, at({16.5f, -1.1f, 50.0f}, {40.0f, 1.0f, 12.0f}), {0.16f, 0.56f, 0.93f, 1.0f}, Material::Water);
  for (int i = 0; i < kCrates; ++i) {
    // Rows of 33 along x, with the integer division giving the row. Crate 34 lands at x 1.5, z
    // 1.45, and the last, 1499, in row 45 at x 14.5, z 43.25. The 0.95 step keeps all 46 rows on
    // the 44-deep floor; a step of 1 would put the last at 45.5.
    glm::vec3 p(0.5f + static_cast<float>(i % 33), 0.4f, 0.5f + static_cast<float>(i / 33) * 0.95f);
    dl.submit(box, at(p, glm::vec3(0.8f)), {0.85f, 0.6f, 0.35f, 1.0f}, Material::Lit, true);
  }
  for (int i = 0; i < 40; ++i) dl.submit(sphere, at({float(i), 0.5f, 47.0f}), {0.9f, 0.3f, 0.3f, 1.0f}, Material::Lit, true);
  for (int i = 0; i < 10; ++i) dl.submit(cyl, at({float(i) * 3.0f, 0.5f, 48.0f}), {0.3f, 0.5f, 0.9f, 1.0f}, Material::Lit, true);
  dl.submit(capsule, at({16.0f, 1.0f, 10.0f}), {1.0f, 0.8f, 0.2f, 1.0f}, Material::Lit, true);
  dl.addParticles(sparks, true);
  dl.finish(glm::vec3(16.5f, 24.0f, -8.0f));
}

// Sixty steps of 1/60 s make one second, which equals the lifetime, so at 60 a second the emitter
// has built up to about 60 live particles.
std::vector<ParticleInstance> sparks() {
  ParticleSettings s;
  s.rateOverTime = 60.0f;
  s.lifetime = 1.0f;
  ParticleEmitter e(1);
  e.play();
  for (int i = 0; i < 60; ++i) e.simulate(s, 1.0f / 60.0f, glm::vec3(16.0f, 1.0f, 10.0f));
  std::vector<ParticleInstance> out;
  e.appendInstances(s, out);
  return out;
}

// Building and sorting the frame's draw list (CPU only).
void BM_DrawListFrame(benchmark::State& state) {
  DrawList dl;
  // Made before the loop, so the emitter's simulation is not part of the measured time.
  auto fx = sparks();
  for (auto _ : state) {
    fillFrame(dl, fx);
    benchmark::DoNotOptimize(dl.batches().data());
  }
  // Read after the loop, from the last fill; each pass submits the same things, so one stands for
  // all.
  state.counters["draw_calls"] = static_cast<double>(dl.drawCallCount());
  state.counters["batches"] = static_cast<double>(dl.batches().size());
  state.counters["instances"] = static_cast<double>(dl.instances().size());
}
BENCHMARK(BM_DrawListFrame)->Unit(benchmark::kMicrosecond);

// The same frame gathered from scene components by the render system.
void BM_SceneDrawList(benchmark::State& state) {
  Engine engine;
  auto* rs = engine.addSystem(std::make_unique<RenderSystem>(engine));
  engine.build([](Engine& e) {
    Object* floor = e.create("floor");
    floor->setPosition({16.5f, -0.5f, 22.0f});
    floor->setLocalScale({33.0f, 1.0f, 44.0f});
    floor->addComponent<MeshRenderer>("box", Vec4(0.55f, 0.85f, 0.45f, 1.0f), false);
    Object* water = e.create("water");
    water->setLocalScale({40.0f, 1.0f, 12.0f});
    water->addComponent<WaterSurface>();
    Object* objects = e.create("objects");
    for (int i = 0; i < kCrates; ++i) {
      Object* o = e.create("crate", objects);
      o->setPosition({0.5f + static_cast<float>(i % 33), 0.4f, 0.5f + static_cast<float>(i / 33) * 0.95f});
      o->setLocalScale(Vec3(0.8f));
      o->addComponent<MeshRenderer>("box", Vec4(0.85f, 0.6f, 0.35f, 1.0f));
    }
    for (int i = 0; i < 40; ++i) e.create("ball", objects)->addComponent<MeshRenderer>("sphere");
    Object* fx = e.create("fire");
    ParticleSystem* ps = fx->addComponent<ParticleSystem>();
    ps->rateOverTime = 60.0f;
  });
  // Runs the scene first so that the fire has had frames in which to emit. The engine is not
  // stepped in the loop below, so each pass gathers the same state and only the gathering is
  // timed.
  engine.run(60);
  DrawList dl;
  for (auto _ : state) {
    rs->buildDrawList(dl, glm::vec3(16.5f, 24.0f, -8.0f));
    benchmark::DoNotOptimize(dl.batches().data());
  }
  state.counters["draw_calls"] = static_cast<double>(dl.drawCallCount());
  state.counters["batches"] = static_cast<double>(dl.batches().size());
}
BENCHMARK(BM_SceneDrawList)->Unit(benchmark::kMicrosecond);

// The GL frame itself, when a display is there.
void BM_GlFrame(benchmark::State& state) {
  Window window;
  WindowConfig cfg;
  cfg.hidden = true;
  cfg.vsync = false;
  cfg.width = 360;
  cfg.height = 640;
  // No display is an expected case: the benchmark is marked as skipped with the reason and returns
  // before its timing loop, leaving the other two to run.
  if (!window.open(cfg)) {
    state.SkipWithError(("no display for GL: " + window.error()).c_str());
    return;
  }
  Renderer renderer;
  if (!renderer.init()) {
    state.SkipWithError(renderer.error().c_str());
    return;
  }
  DrawList dl;
  // Filled once outside the loop, so the times cover the renderer alone; the cost of building the
  // list is what BM_DrawListFrame measures.
  fillFrame(dl, sparks());
  FrameSettings f;
  glm::ivec2 size = window.drawableSize();
  // The viewport follows the drawable size the window really got, which can differ from the 360 by
  // 640 asked for on a high-density display.
  f.width = size.x;
  f.height = size.y;
  f.camera.position = {16.5f, 24.0f, -8.0f};
  f.camera.rotation = quatFromEuler({55.0f, 0.0f, 0.0f});
  for (auto _ : state) {
    renderer.render(dl, f);
    // GL calls may return before the work is done; waiting here makes each pass include the
    // drawing itself and not just the queueing of commands.
    glFinish();
  }
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["batches"] = renderer.stats().batches;
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
}
// A fixed 20 frames, where the two benchmarks above let the library choose how many passes to run.
BENCHMARK(BM_GlFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
