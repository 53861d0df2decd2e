/*
 * Drives Sonido with a recording audio device and checks which plays come out, from which source
 * and how loud. One scene function is registered under indexes 0 and 1, so only the index and the
 * settings differ between menu and level. Each test writes the settings, loads a scene, steps it,
 * clears the recorded plays and then makes its own requests through g_sonido.
 */
#include <gtest/gtest.h>

#include "SCRIPTS/Info.h"
#include "SCRIPTS/Sonido.h"
#include "platform/audio/AudioDevice.h"
#include "platform/store/Store.h"
#include "scenes/SoundClips.h"
#include "support/TestWorld.h"

using rp::AudioDevice;
using rp::PlayRecord;

namespace {

// A scene function receives only the engine, so the pool size goes in and the component comes out
// through these globals. Loading a scene points g_sonido at the new component.
int g_poolSize = 4;
Sonido* g_sonido = nullptr;

// A scene holding only a sound manager with `g_poolSize` sources, a music source and a listener.
void soundScene(rp::Engine& e) {
  auto* music = e.create("Musica")->addComponent<rp::AudioSource>();
  music->setClip(scenes::kMusicClip);
  music->setLoop(true);
  music->setPlayOnStart(true);
  auto* listener = e.create("Oyente")->addComponent<rp::AudioListener>();
  rp::Object* o = e.create("Sonido");
  g_sonido = o->addComponent<Sonido>();
  // Each slot holds its own index, so a recorded clip equals the number asked for, and valid
  // numbers run from 0 to 25.
  for (int i = 0; i < 26; ++i) g_sonido->ClipsSonido.push_back(i);
  g_sonido->cancion = music;
  g_sonido->listener = listener;
  for (int i = 0; i < g_poolSize; ++i) e.create("Fuente", o)->addComponent<rp::AudioSource>();
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rp::Store::useInMemory();
    g_poolSize = 4;
    rp::Engine::registerScene(0, "menu", soundScene);
    rp::Engine::registerScene(1, "level", soundScene);
  }

  // Runs the store's first-run defaults, then sets the two toggles.
  static void settings(TestWorld& w, int musica, int efectos) {
    w.build([](rp::Engine& e) { e.create("Info")->addComponent<Info>(); });
    Info::inst->musica = musica;
    Info::inst->efectos = efectos;
  }
  static std::vector<PlayRecord> plays() {
    std::vector<PlayRecord> out;
    // Leaves the music out, so the sizes checked below count effects alone.
    for (auto& p : AudioDevice::get().plays())
      if (p.clip != scenes::kMusicClip) out.push_back(p);
    return out;
  }
};

TEST_F(SoundTest, SplashGateDropsSplashesUntilAnyTimerEnds) {
  TestWorld w(0.01);
  settings(w, 1, 1);
  w.engine().loadSceneNow(1);
  w.step();
  AudioDevice::get().clearPlays();
  // Requests at 0, 0.04, 0.08, 0.12 and 0.15 s from now.
  const int at[] = {0, 4, 8, 12, 15};
  int frame = 0;
  // The entries are absolute frames of 0.01 s, so each step covers the difference: 0, 4, 4, 4, 3.
  // The last request comes just 0.03 s after the fourth one played, yet must play too: a timer
  // from an earlier request has reopened the gate.
  for (int f : at) {
    w.step(f - frame);
    frame = f;
    g_sonido->Sonido3D(0, 0.2f, {1, 2, 3}, 12.0f);
  }
  auto p = plays();
  ASSERT_EQ(p.size(), 3u) << "the second and third are dropped";
  EXPECT_FLOAT_EQ(p[0].volume, 0.2f);
  EXPECT_FLOAT_EQ(p[0].spatialBlend, 1.0f);
  EXPECT_FLOAT_EQ(p[0].maxDistance, 12.0f);
  EXPECT_EQ(p[0].position, rp::Vec3(1, 2, 3));
}

TEST_F(SoundTest, OtherPositionalClipsPassTheGateButStillSetIt) {
  TestWorld w(0.01);
  settings(w, 1, 1);
  w.engine().loadSceneNow(1);
  w.step(20);
  AudioDevice::get().clearPlays();
  g_sonido->Sonido3D(16, 0.3f, {0, 0, 0}, 12.0f);
  g_sonido->Sonido3D(16, 0.3f, {0, 0, 0}, 12.0f);
  // Only 0.05 s pass, so the gate set by clip 16 is still closed and splash clip 1 leaves no
  // record.
  w.step(5);
  g_sonido->Sonido3D(1, 0.2f, {0, 0, 0}, 12.0f);
  auto p = plays();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].clip, 16);
  EXPECT_EQ(p[1].clip, 16);
}

TEST_F(SoundTest, ThePoolTurnsSoTheFifthPlayReusesTheFirstSource) {
  TestWorld w;
  settings(w, 1, 1);
  w.engine().loadSceneNow(1);
  w.step();
  AudioDevice::get().clearPlays();
  for (int i = 0; i < 5; ++i) g_sonido->RealizarSonido(3 + i, 1.0f);
  auto p = plays();
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[4].source, p[0].source);
  for (int i = 1; i < 4; ++i) EXPECT_NE(p[i].source, p[0].source);
  // An unknown clip plays nothing and leaves the order alone.
  g_sonido->RealizarSonido(26, 1.0f);
  g_sonido->RealizarSonido(-1, 1.0f);
  g_sonido->RealizarSonido(3, 1.0f);
  p = plays();
  ASSERT_EQ(p.size(), 6u);
  // Play five used source 0, so the next valid one takes source 1. Had the two rejected clips
  // advanced the pool, it would be source 3.
  EXPECT_EQ(p[5].source, p[1].source);
}

TEST_F(SoundTest, ButtonClicksAreFlatAtHalfVolume) {
  TestWorld w;
  settings(w, 1, 1);
  w.engine().loadSceneNow(0);
  w.step();
  AudioDevice::get().clearPlays();
  g_sonido->Boton(1);
  auto p = plays();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].clip, 18);
  EXPECT_FLOAT_EQ(p[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(p[0].spatialBlend, 0.0f);
}

TEST_F(SoundTest, MusicAndEffectSettingsPerScene) {
  struct Case {
    int scene, musica, efectos;
    bool musicOn, clicksMuted, listenerOn;
  };
  const Case cases[] = {
      {0, 1, 0, true, true, true},    // menu: music plays, clicks silent
      {0, 0, 1, false, false, true},  // menu without music
      {1, 1, 1, false, false, true},  // level: never music
      {1, 1, 0, false, false, false}, // level without effects: the listener goes off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scene " << c.scene << " musica " << c.musica << " efectos " << c.efectos);
    TestWorld w;
    settings(w, c.musica, c.efectos);
    w.engine().loadSceneNow(c.scene);
    w.step();
    EXPECT_EQ(g_sonido->cancion->enabled(), c.musicOn);
    EXPECT_EQ(g_sonido->listener->enabled(), c.listenerOn);
    AudioDevice::get().clearPlays();
    g_sonido->Boton(0);
    auto p = plays();
    ASSERT_EQ(p.size(), 1u);
    // A muted click is still recorded, which is why one play is expected in every case. The menu
    // silences the click itself and keeps the listener on; the level switches off the listener
    // instead.
    EXPECT_EQ(p[0].muted, c.clicksMuted);
    EXPECT_EQ(p[0].listenerEnabled, c.listenerOn);
  }
}

}  // namespace
