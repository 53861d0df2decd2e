#include "app/App.h"

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>

#include "SCRIPTS/Info.h"
#include "app/Windowed.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/audio/Clips.h"
#include "platform/core/SceneDump.h"
#include "platform/ui/UiAtlas.h"
#include "platform/render/Renderer.h"
#include "platform/services/Analytics.h"
#include "platform/store/Store.h"
#include "scenes/Scenes.h"
#include "tools/lib/Tools.h"

namespace app {

namespace {

void setUpDataFolder(const std::string& dir) {
  if (!dir.empty()) rp::setDataFolder(dir);
  rp::Store::setLogSink([](const std::string& line) { rp::log(line); });
  std::string err;
  if (rp::ensureDataFolder(&err)) {
    const std::string folder = rp::dataFolder();
    if (!rp::Log::setFile(folder + "/riverpush.log", &err)) rp::log(err + "; the log goes to the terminal only");
    if (!rp::Analytics::setEventFile(folder + "/analytics-events.log", &err))
      rp::log(err + "; analytics events are kept for this run only");
    // The sound clips are made once and kept beside the settings.
    rp::ClipLibrary::useCache(folder + "/clips.cache");
    rp::UiAtlas::get().useCache(folder + "/sprites.cache");
  }
}

}  // namespace

int writeSceneDump(rp::Engine& e, const std::string& target) {
  std::string doc = rp::dumpScene(e);
  if (target == "-") {
    std::cout << doc << "\n";
    return 0;
  }
  std::ofstream f(target);
  f << doc << "\n";
  if (!f) {
    std::fprintf(stderr, "riverpush: cannot write the scene dump to '%s'\n", target.c_str());
    return 1;
  }
  return 0;
}

// A launch as the game does it: MenuScene, or with a level the objects that outlive scenes and then
// straight to PlayScene for that level (kept for this run only).
void startGame(rp::Engine& e, std::optional<int> level) {
  if (!level) {
    e.loadSceneNow(0);
    return;
  }
  e.build([](rp::Engine& en) { scenes::buildPersistent(en); });
  Info::nivel = *level;
  e.loadSceneNow(1);
}

int run(const Options& o) {
  scenes::registerAll();
  setUpDataFolder(o.dataDir);
  uint64_t seed = o.seedGiven ? o.seed : std::random_device{}();

  if (o.dumpLevel) return tools::dumpLevel(*o.dumpLevel, seed);
  if (o.bot) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    tools::BotOptions bo;
    bo.powerUps = o.powerUps;
    if (o.powerUps) bo.dumpScene = o.dumpScene;
    bo.frames = o.frames;
    bo.profile = o.profile;
    // With --powerups the scene is written after each box; otherwise where the bot stopped.
    bo.atEnd = [&o](rp::Engine& e) {
      if (o.profile) printProfile(e);
      return o.dumpScene.empty() || o.powerUps ? 0 : writeSceneDump(e, o.dumpScene);
    };
    return tools::runBot(*o.level, seed, true, bo);
  }

  bool windowed = !o.headless;
  // Sprites (and, for a window, the glyphs) are made while the window opens and the scene builds.
  rp::UiAtlas::get().prepare(windowed);
  if (windowed) return runWindowed(o, seed);
  // Nothing is heard headless: skip the search for a sound device.
  setenv("ALSOFT_DRIVERS", "null", 0);

  auto owned = rp::makeEngine(false, true, seed);
  rp::Engine& engine = *owned;
  engine.setProfiling(o.profile);
  startGame(engine, o.level);
  int frames = o.frames.value_or(600);
  engine.run(frames);
  if (o.profile) printProfile(engine);
  if (!o.dumpScene.empty()) return writeSceneDump(engine, o.dumpScene);
  return 0;
}

void printProfile(const rp::Engine& e, const rp::FrameStats* drawn) {
  const auto& p = e.profile();
  double n = p.frames > 0 ? static_cast<double>(p.frames) : 1.0;
  std::fprintf(stderr, "frame steps over %lld frames (ms per frame):\n", static_cast<long long>(p.frames));
  for (int i = 0; i < rp::kFrameStepCount; ++i) {
    auto step = static_cast<rp::FrameStep>(i);
    std::fprintf(stderr, "  %-13s %8.3f\n", rp::frameStepName(step), 1000.0 * p.seconds(step) / n);
  }
  std::fprintf(stderr, "drawn: calls %d triangles %lld\n", drawn ? drawn->drawCalls : 0,
               static_cast<long long>(drawn ? drawn->triangles : 0));
}

}  // namespace app
