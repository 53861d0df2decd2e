#pragma once
// The level scene with the real HUD scene data, on level templates that stand in for the generator:
// each level's time, goal and object count are set by the test.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SCRIPTS/Interfaz.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "support/game/SoundRecord.h"
#include "support/TestWorld.h"

namespace support {

struct LevelData {
  int tiempo = 60;
  float objetivo = 50.0f;
  int objetos = 40;
  bool broken = false;
};
// The stand-in templates by level number, and the levels built so far, in order.
std::map<int, LevelData>& levels();
std::vector<int>& played();

// The level scene: Info, the HUD, the level state, a sound manager, a bare player and the loader;
// with `starter`, an object that starts the countdown before the first frame, as the wheel does
// when it is not spun.
void buildTestPlayScene(rp::Engine& e, bool starter);

struct HudWorld {
  TestWorld w{0.05};

  HudWorld();
  ~HudWorld() { rp::Store::reset(); }

  // Loads the level scene for `nivel` and runs its first frame.
  Interfaz& start(int nivel, LevelData d = {}) {
    levels()[nivel] = d;
    rp::Store::get().setInt("nivel", nivel);
    w.engine().loadSceneNow(1);
    w.step(1);
    return hud();
  }
  Interfaz& hud() { return *Interfaz::inst; }
  rp::Object& canvas() { return hud().object(); }
  void click(const std::string& path) {
    rp::Object* o = canvas().find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->getComponent<rp::Button>()->click()) << path;
  }
  std::string crono() { return hud().textCrono->text(); }
  bool shown(const rp::Ref<rp::Object>& o) { return o && o->activeSelf(); }
  int stored(const char* key) { return rp::Store::get().getInt(key); }
  // Clips played since the fixture started, in order.
  std::vector<rp::PlayRecord> plays() { return support::plays(); }
  int playsOf(int clip) { return support::playCount(clip); }
  // Runs whole frames for `seconds` of scaled time.
  void run(double seconds) { w.runFor(seconds); }
};

}  // namespace support
