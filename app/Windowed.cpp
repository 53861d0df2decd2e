/*
 * Plays the game in an SDL window, or renders a short run in a hidden one and saves the picture.
 * The window opens first, then come the engine, the render system with its overlays, and last the
 * starting scene; after that a loop feeds events to the input and steps one frame per pass. The
 * engine lives in an inner block, so it is destroyed while the window its render system points to
 * still exists.
 */
#include "app/Windowed.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/UiSystem.h"

namespace app {

int runWindowed(const Options& o, uint64_t seed) {
  bool shot = !o.screenshot.empty();
  rp::Window window;
  rp::WindowConfig wc;
  wc.width = o.width;
  wc.height = o.height;
  wc.hidden = shot;
  wc.vsync = !shot;
  if (!window.open(wc)) {
    std::fprintf(stderr, "riverpush: cannot open a window (%s); try --headless\n", window.error().c_str());
    return 1;
  }
  window.setEventCallback([](const SDL_Event& ev) { rp::Input::handleEvent(ev); });

  {
    // Screenshots are exact like headless runs; play runs on the real clock.
    auto owned = rp::makeEngine(true, shot, seed);
    rp::Engine& engine = *owned;
    auto* render = engine.addSystem(std::make_unique<rp::RenderSystem>(engine, &window));
    if (!render->init()) {
      std::fprintf(stderr, "riverpush: cannot draw (%s)\n", render->error().c_str());
      return 1;
    }
    if (auto* ui = engine.system<rp::UiSystem>()) render->addOverlay([ui](int w, int h) { ui->drawUi(w, h); });
    // The advert card covers everything, the HUD included.
    if (auto* ads = engine.system<rp::AdNetwork>())
      render->addOverlay([ads](int w, int h) { ads->drawOverlay(w, h); });
    engine.setProfiling(o.profile);
    startGame(engine, o.level);

    // Without --frames a screenshot run stops after 30 frames, while play gets -1, which the loop
    // below takes as no limit.
    int frames = o.frames.value_or(shot ? 30 : -1);
    auto last = std::chrono::steady_clock::now();
    for (int f = 0; frames < 0 || f < frames; ++f) {
      glm::ivec2 d = window.drawableSize(), s = window.windowSize();
      rp::Input::setScreenSize(d.x, d.y, s.x, s.y);
      if (!window.pumpEvents()) break;
      // Escape on the menu quits.
      if (engine.activeScene() == 0 && rp::Input::keyDown(SDL_SCANCODE_ESCAPE)) break;
      auto now = std::chrono::steady_clock::now();
      engine.setMeasuredFrameDuration(std::chrono::duration<double>(now - last).count());
      last = now;
      engine.frame();
      if (engine.quitRequested()) break;
    }
    // A failed picture does not stop the profile or the scene dump; either failure alone turns the
    // exit code into 1.
    int rc = 0;
    if (shot && !render->screenshot(o.screenshot)) rc = 1;
    if (o.profile) printProfile(engine, &render->stats());
    if (!o.dumpScene.empty()) {
      if (writeSceneDump(engine, o.dumpScene) != 0) rc = 1;
    }
    return rc;
  }
}

}  // namespace app
