#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipCache.h"
#include "platform/audio/Clips.h"
#include "platform/core/SceneDump.h"
#include "support/TestWorld.h"

using namespace rp;

namespace {

// ---- the sound table ----

// A stand-in table the size of a game's: short tones of rising pitch, 0.1 s each, and a 2 s loop.
Clip tone(float hz, float seconds) {
  Clip c;
  // At 44100 samples a second, 0.1 s gives 4410 samples and the 2 s loop 88200. The peak of 12000
  // stays well inside an int16_t.
  c.samples.resize(static_cast<size_t>(seconds * 44100.0f));
  for (size_t i = 0; i < c.samples.size(); ++i)
    c.samples[i] = static_cast<int16_t>(12000.0f * std::sin(6.2831853f * hz * static_cast<float>(i) / 44100.0f));
  return c;
}

constexpr int kStandInClips = 26;

// Initialising this constant calls install() before main, ahead of the first ClipLibrary::get(); a
// later install would be refused. The table holds functions rather than samples, and each lambda
// keeps its own copy of i, so Tone13 comes out at 220 + 40 * 13 = 740 Hz.
const bool g_tableInstalled = [] {
  std::vector<ClipLibrary::Entry> clips;
  for (int i = 0; i < kStandInClips; ++i)
    clips.push_back({"Tone" + std::to_string(i), [i] { return tone(220.0f + 40.0f * static_cast<float>(i), 0.1f); }});
  ClipLibrary::install(std::move(clips), {"Loop", [] { return tone(110.0f, 2.0f); }});
  return true;
}();

TEST(Clips, TheInstalledTableIsNumberedAndNamedAndTheMusicComesLast) {
  const ClipLibrary& lib = ClipLibrary::get();
  ASSERT_EQ(lib.count(), kStandInClips);
  // An index outside the table on either side gives null. 26 is the music's own number, yet clip()
  // does not hand it out; music() and find() do.
  EXPECT_EQ(lib.clip(-1), nullptr);
  EXPECT_EQ(lib.clip(kStandInClips), nullptr);
  for (int i = 0; i < lib.count(); ++i) {
    const Clip* c = lib.clip(i);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->index, i);
    EXPECT_EQ(c->name, "Tone" + std::to_string(i));
    EXPECT_FALSE(c->loops);
    EXPECT_EQ(lib.find(c->name), c);
  }
  EXPECT_EQ(lib.musicIndex(), kStandInClips);
  EXPECT_EQ(lib.music().index, lib.musicIndex());
  EXPECT_TRUE(lib.music().loops);
  EXPECT_EQ(lib.find("Loop"), &lib.music());
  EXPECT_EQ(lib.find("nothing"), nullptr);
}

// Clip pointers already handed out must stay good, so a late table may change neither the count
// nor the address of clip 0. The world is built first because its log is searched for the refusal.
TEST(Clips, ATableHandedOverAfterFirstUseIsRefused) {
  TestWorld world;
  const Clip* first = ClipLibrary::get().clip(0);
  ClipLibrary::install({{"Other", [] { return tone(500.0f, 0.2f); }}}, {"Other music", [] { return tone(90.0f, 1.0f); }});
  EXPECT_EQ(ClipLibrary::get().clip(0), first);
  EXPECT_EQ(ClipLibrary::get().count(), kStandInClips);
  EXPECT_TRUE(world.logged("sound table"));
}

// ---- device ----

void expectRecord(const PlayRecord& r, int clip, float volume, float blend, Vec3 pos, float maxDistance, bool muted,
                  bool listener) {
  EXPECT_EQ(r.clip, clip);
  // clip() gives null for the music index, so this helper takes indices 0 to 25; music plays are
  // checked field by field instead.
  EXPECT_EQ(r.clipName, ClipLibrary::get().clip(clip)->name);
  EXPECT_FLOAT_EQ(r.volume, volume);
  EXPECT_FLOAT_EQ(r.spatialBlend, blend);
  EXPECT_EQ(r.position, pos);
  EXPECT_FLOAT_EQ(r.maxDistance, maxDistance);
  EXPECT_EQ(r.muted, muted);
  EXPECT_EQ(r.listenerEnabled, listener);
}

float alGain(unsigned src) {
  // A failed query leaves the variable unwritten. Starting from -1, which is no valid gain, keeps
  // that from looking like a muted voice.
  float g = -1.0f;
  alGetSourcef(src, AL_GAIN, &g);
  return g;
}

// Gives each test the shared device in a known state. Sources made through source() are destroyed
// in TearDown, while the listener switch belongs to the device itself and has to be set back by
// hand.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d.clearPlays();
    d.setListenerEnabled(true);
  }
  void TearDown() override {
    for (auto id : made) d.destroySource(id);
    d.clearPlays();
    d.setListenerEnabled(true);
  }
  AudioDevice::SourceId source() { return made.emplace_back(d.createSource()); }

  AudioDevice& d = AudioDevice::get();
  std::vector<AudioDevice::SourceId> made;
  const ClipLibrary& lib = ClipLibrary::get();
};

// Read before the device opens: the device sets it itself when it falls back.
const bool g_nullAsked = [] {
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  return drivers && std::string(drivers) == "null";
}();

TEST_F(DeviceTest, HeadlessRunsOnTheNullOutput) {
  // CI asks for the null output; elsewhere whatever opens is fine, but something must.
  EXPECT_TRUE(d.hasContext());
  if (g_nullAsked) {
    EXPECT_EQ(d.output(), AudioDevice::Output::Null);
  }
}

TEST_F(DeviceTest, PlaysAreRecordedWithTheirSettings) {
  auto a = source(), b = source();
  d.setClip(a, lib.clip(13));
  d.setVolume(a, 0.6f);
  d.setSpatialBlend(a, 1.0f);
  d.setPosition(a, {1.0f, 2.0f, 3.0f});
  d.setMaxDistance(a, 11.0f);
  d.play(a);
  d.setClip(b, lib.clip(18));
  d.setVolume(b, 0.5f);
  d.setMute(b, true);
  d.play(b);
  // A record is a snapshot taken at play(), so unmuting b here must not change its earlier one.
  // With the listener off, a play is still recorded.
  d.setListenerEnabled(false);
  d.setMute(b, false);
  d.play(b);

  ASSERT_EQ(d.plays().size(), 3u);
  expectRecord(d.plays()[0], 13, 0.6f, 1.0f, {1.0f, 2.0f, 3.0f}, 11.0f, false, true);
  EXPECT_EQ(d.plays()[0].source, a);
  expectRecord(d.plays()[1], 18, 0.5f, 0.0f, {0.0f, 0.0f, 0.0f}, 500.0f, true, true);
  expectRecord(d.plays()[2], 18, 0.5f, 0.0f, {0.0f, 0.0f, 0.0f}, 500.0f, false, false);
  EXPECT_EQ(d.plays()[2].source, b);
  d.clearPlays();
  EXPECT_TRUE(d.plays().empty());

  // Without a clip there is nothing to play or record.
  auto empty = source();
  d.play(empty);
  EXPECT_TRUE(d.plays().empty());
  EXPECT_FALSE(d.isPlaying(empty));
}

// One source is mixed from two OpenAL voices, and the blend splits the volume between them: 0.8 at
// blend 0.25 gives 0.6 flat and 0.2 positional. Values are read back from OpenAL, which catches a
// setting the device stores but does not pass on.
TEST_F(DeviceTest, OpenAlGetsTheBlendDistanceMuteAndListenerSettings) {
  if (!d.hasContext()) GTEST_SKIP() << "no OpenAL context";
  auto s = source();
  d.setClip(s, lib.clip(22));
  d.setVolume(s, 0.8f);
  d.setSpatialBlend(s, 0.25f);
  d.setPosition(s, {4.0f, 0.5f, 7.0f});
  d.setMaxDistance(s, 12.0f);
  d.play(s);
  const unsigned flat = d.alFlatVoice(s), pos = d.alPositionalVoice(s);
  ASSERT_NE(flat, 0u);
  ASSERT_NE(pos, 0u);
  EXPECT_FLOAT_EQ(alGain(flat), 0.8f * 0.75f);
  EXPECT_FLOAT_EQ(alGain(pos), 0.8f * 0.25f);
  ALint relative = -1;
  alGetSourcei(flat, AL_SOURCE_RELATIVE, &relative);
  // A source-relative voice at the origin sits on the listener wherever that moves, so the flat
  // part does not fade with distance.
  EXPECT_EQ(relative, AL_TRUE);
  alGetSourcei(pos, AL_SOURCE_RELATIVE, &relative);
  EXPECT_EQ(relative, AL_FALSE);
  float v[3];
  alGetSourcefv(flat, AL_POSITION, v);
  EXPECT_EQ(Vec3(v[0], v[1], v[2]), Vec3(0.0f));
  alGetSourcefv(pos, AL_POSITION, v);
  EXPECT_EQ(Vec3(v[0], v[1], v[2]), Vec3(4.0f, 0.5f, -7.0f));  // OpenAL looks down -z
  float maxD = 0.0f, ref = 0.0f, rolloff = 0.0f;
  alGetSourcef(pos, AL_MAX_DISTANCE, &maxD);
  alGetSourcef(pos, AL_REFERENCE_DISTANCE, &ref);
  alGetSourcef(pos, AL_ROLLOFF_FACTOR, &rolloff);
  EXPECT_FLOAT_EQ(maxD, 12.0f);
  // In the linear clamped model with rolloff 1, gain falls in a straight line from the reference
  // distance to zero at the maximum. With a reference of 1 and a maximum of 12, a sound 6.5 away
  // has gain 1 - 5.5 / 11 = 0.5.
  EXPECT_LE(ref, 1.0f);
  EXPECT_FLOAT_EQ(rolloff, 1.0f);
  EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_LINEAR_DISTANCE_CLAMPED);
  EXPECT_TRUE(d.isPlaying(s));

  d.setMute(s, true);
  EXPECT_EQ(alGain(flat), 0.0f);
  EXPECT_EQ(alGain(pos), 0.0f);
  d.setMute(s, false);
  EXPECT_FLOAT_EQ(alGain(flat), 0.8f * 0.75f);

  float listener = -1.0f;
  d.setListenerEnabled(false);
  alGetListenerf(AL_GAIN, &listener);
  EXPECT_EQ(listener, 0.0f);
  d.setListenerEnabled(true);
  alGetListenerf(AL_GAIN, &listener);
  EXPECT_EQ(listener, 1.0f);

  d.setListener({1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
  alGetListenerfv(AL_POSITION, v);
  EXPECT_EQ(Vec3(v[0], v[1], v[2]), Vec3(1.0f, 2.0f, -3.0f));
  float o[6];
  alGetListenerfv(AL_ORIENTATION, o);
  EXPECT_EQ(Vec3(o[0], o[1], o[2]), Vec3(0.0f, 0.0f, -1.0f));

  d.stop(s);
  EXPECT_FALSE(d.isPlaying(s));
  d.play(s);
  d.setClip(s, lib.clip(23));  // a new clip stops the old one
  EXPECT_FALSE(d.isPlaying(s));
  // OpenAL holds the first error until it is read, so this check covers every call since the last
  // read.
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(DeviceTest, SourcesAreReusedAfterRelease) {
  auto a = source();
  d.setClip(a, lib.clip(1));
  d.setMute(a, true);
  d.destroySource(a);
  // The id was destroyed by hand above. Left in the list, it would be destroyed twice in TearDown,
  // being b's id by then.
  made.clear();
  EXPECT_EQ(d.clip(a), nullptr);
  d.play(a);  // a stale id does nothing
  EXPECT_TRUE(d.plays().empty());
  auto b = source();
  // Ids are handed out again, so an old id kept past destroySource() does nothing just until its
  // slot has a new owner.
  EXPECT_EQ(b, a);
  EXPECT_EQ(d.clip(b), nullptr);
  EXPECT_FALSE(d.muted(b));
}

// Follows a source's whole life without an OpenAL context. The playing state and the records do
// not depend on one; the lack shows in Output::None and a voice id of 0.
TEST(SilentDevice, EveryCallWorksAndPlaysAreStillRecorded) {
  auto d = AudioDevice::silent();
  EXPECT_FALSE(d->hasContext());
  EXPECT_EQ(d->output(), AudioDevice::Output::None);
  auto s = d->createSource();
  d->setClip(s, &ClipLibrary::get().music());
  d->setLoop(s, true);
  d->setSpatialBlend(s, 1.0f);
  d->setMaxDistance(s, 5.0f);
  d->setPosition(s, {1.0f, 0.0f, 0.0f});
  d->setListener({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
  d->setListenerEnabled(false);
  d->play(s);
  EXPECT_TRUE(d->isPlaying(s));
  ASSERT_EQ(d->plays().size(), 1u);
  EXPECT_EQ(d->plays()[0].clip, ClipLibrary::get().musicIndex());
  EXPECT_TRUE(d->plays()[0].loop);
  EXPECT_FALSE(d->plays()[0].listenerEnabled);
  d->stop(s);
  EXPECT_FALSE(d->isPlaying(s));
  EXPECT_EQ(d->alFlatVoice(s), 0u);
  d->destroySource(s);
}

// With no usable driver at all (what a CI machine without ALSOFT_DRIVERS looks like) the device
// still comes up, on its own loopback mixing. Runs in a fresh process: OpenAL picks its drivers once.
TEST(AudioFallback, NoDriverFallsBackToLoopback) {
  // Everything the child needs is made before the fork: only exec runs in it.
  std::vector<std::string> env;
  // The parent's own ALSOFT_DRIVERS is left out. With two entries of that name in the block, the
  // child could read the old one.
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("ALSOFT_DRIVERS=", 0) != 0) env.emplace_back(*e);
  env.emplace_back("ALSOFT_DRIVERS=no-such-driver");
  env.emplace_back("RP_AUDIO_FALLBACK_CHILD=1");
  // Points into the strings of env, so it is filled after the last one is added: growing env later
  // could move them. execve needs the closing null.
  std::vector<char*> envp;
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string filter = "--gtest_filter=AudioFallbackChild.*";
  char name[] = "audio_test";
  char* argv[] = {name, filter.data(), nullptr};
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The same binary starts afresh, so its static initialisers install the sound table and
    // register the child's test. execve returns only on failure; _exit then leaves without running
    // exit handlers copied from the parent, which sees 127 as a failure.
    execve("/proc/self/exe", argv, envp.data());
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The child's half: registered only in the child process, so normal runs do not list it.
class LoopbackChild : public ::testing::Test {
 public:
  void TestBody() override {
    AudioDevice& d = AudioDevice::get();
    ASSERT_EQ(d.output(), AudioDevice::Output::Loopback);
    ASSERT_TRUE(d.hasContext());
    auto s = d.createSource();
    d.setClip(s, &ClipLibrary::get().music());
    d.play(s);
    EXPECT_TRUE(d.isPlaying(s));
    EXPECT_EQ(d.plays().size(), 1u);
    d.destroySource(s);
  }
};

// Runs during static initialisation because gtest wants tests registered before RUN_ALL_TESTS. The
// fallback test sets the variable for its child, and gtest deletes the object the factory returns.
const bool g_childRegistered = [] {
  if (!std::getenv("RP_AUDIO_FALLBACK_CHILD")) return false;
  ::testing::RegisterTest("AudioFallbackChild", "RunsOnLoopback", nullptr, nullptr, __FILE__, __LINE__,
                          []() -> ::testing::Test* { return new LoopbackChild; });
  return true;
}();

// ---- components ----

class AudioWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioSystem::of(world.engine());
    dev.clearPlays();
  }
  void TearDown() override { dev.clearPlays(); }

  // The world is new for each test while the device outlives it; without the clearPlays() calls,
  // plays of an earlier test would still be listed.
  TestWorld world;
  AudioDevice& dev = AudioDevice::get();
};

TEST_F(AudioWorld, SourcePlaysAtItsObjectsWorldPosition) {
  AudioSource* flat = nullptr;
  AudioSource* spatial = nullptr;
  Object* carrier = nullptr;
  world.build([&](Engine& e) {
    Object* root = e.create("Sonido");
    // With the root at (10, 0, 0) and the child offset by (0, 1, 2), the spatial play must be
    // recorded at (10, 1, 2).
    root->setPosition({10.0f, 0.0f, 0.0f});
    carrier = e.create("voice", root);
    carrier->setLocalPosition({0.0f, 1.0f, 2.0f});
    spatial = carrier->addComponent<AudioSource>();
    flat = e.create("flat", root)->addComponent<AudioSource>();
  });
  world.step();
  spatial->setVolume(0.6f);
  spatial->setClip(25);
  spatial->setSpatialBlend(1.0f);
  spatial->setMaxDistance(12.0f);
  spatial->play();
  flat->setVolume(0.5f);
  flat->setClip(17);
  flat->play();
  ASSERT_EQ(dev.plays().size(), 2u);
  expectRecord(dev.plays()[0], 25, 0.6f, 1.0f, {10.0f, 1.0f, 2.0f}, 12.0f, false, true);
  expectRecord(dev.plays()[1], 17, 0.5f, 0.0f, {10.0f, 0.0f, 0.0f}, 500.0f, false, true);
  EXPECT_NE(dev.plays()[0].source, dev.plays()[1].source);

  // A positional sound follows its object while it plays.
  carrier->setPosition({3.0f, 0.0f, 4.0f});
  world.step();
  EXPECT_EQ(dev.position(spatial->sourceId()), Vec3(3.0f, 0.0f, 4.0f));
}

TEST_F(AudioWorld, PlayingEndsWithTheClipAndWhenDisabled) {
  AudioSource* s = nullptr;
  world.build([&](Engine& e) { s = e.create("voice")->addComponent<AudioSource>(); });
  world.step();
  EXPECT_FALSE(s->isPlaying());
  s->setClip(17);  // 0.1 s
  s->play();
  EXPECT_TRUE(s->isPlaying());
  // A step is 1/60 s: five make 0.083 s, still inside the 0.1 s clip, and two more make 0.117 s,
  // past its end.
  world.step(5);  // 1/12 s
  EXPECT_TRUE(s->isPlaying());
  world.step(2);
  EXPECT_FALSE(s->isPlaying());

  s->setClip(ClipLibrary::get().musicIndex());
  s->setLoop(true);
  s->play();
  // 120 steps are 2 s, the music's full length, so without the loop flag it would have ended.
  world.step(120);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(dev.looping(s->sourceId()));
  s->setEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(dev.isPlaying(s->sourceId()));
  // Off, it plays nothing.
  dev.clearPlays();
  s->play();
  EXPECT_TRUE(dev.plays().empty());
  s->setEnabled(true);
  s->object().setActive(false);
  s->play();
  EXPECT_TRUE(dev.plays().empty());
}

TEST_F(AudioWorld, MuteReachesTheSoundThatIsPlaying) {
  AudioSource* s = nullptr;
  world.build([&](Engine& e) { s = e.create("voice")->addComponent<AudioSource>(); });
  world.step();
  s->setClip(22);
  s->play();
  s->setMute(true);
  EXPECT_TRUE(dev.muted(s->sourceId()));
  s->play();
  ASSERT_EQ(dev.plays().size(), 2u);
  EXPECT_FALSE(dev.plays()[0].muted);
  EXPECT_TRUE(dev.plays()[1].muted);
}

// There is no step() here: the play comes from build() itself, when the components are enabled.
// Clip and flags are set inside the callback, before that point. The second source shows that a
// clip alone starts nothing.
TEST_F(AudioWorld, PlayOnStartPlaysWhenEnabled) {
  world.build([&](Engine& e) {
    auto* music = e.create("Cancion")->addComponent<AudioSource>();
    music->setClip(ClipLibrary::get().musicIndex());
    music->setLoop(true);
    music->setPlayOnStart(true);
    e.create("quiet")->addComponent<AudioSource>()->setClip(3);
  });
  ASSERT_EQ(dev.plays().size(), 1u);
  EXPECT_EQ(dev.plays()[0].clip, ClipLibrary::get().musicIndex());
  EXPECT_TRUE(dev.plays()[0].loop);
}

TEST_F(AudioWorld, ListenerOffSilencesTheScene) {
  AudioListener* ears = nullptr;
  AudioSource* s = nullptr;
  Object* cam = nullptr;
  world.build([&](Engine& e) {
    cam = e.create("Camera");
    cam->setPosition({0.0f, 5.0f, -3.0f});
    ears = cam->addComponent<AudioListener>();
    s = e.create("voice")->addComponent<AudioSource>();
    s->setClip(4);
  });
  world.step();
  EXPECT_TRUE(dev.listenerEnabled());
  EXPECT_EQ(dev.listenerPosition(), Vec3(0.0f, 5.0f, -3.0f));
  ears->setEnabled(false);
  EXPECT_FALSE(dev.listenerEnabled());
  s->play();
  ears->setEnabled(true);
  s->play();
  ASSERT_EQ(dev.plays().size(), 2u);
  EXPECT_FALSE(dev.plays()[0].listenerEnabled);
  EXPECT_TRUE(dev.plays()[1].listenerEnabled);

  cam->setPosition({2.0f, 5.0f, 0.0f});
  world.step();
  EXPECT_EQ(dev.listenerPosition(), Vec3(2.0f, 5.0f, 0.0f));

  // When the scene that switched its listener off goes, the next one is heard again.
  ears->setEnabled(false);
  // Destruction takes effect at the end of a frame, hence the step. The switch lives in the shared
  // device and would otherwise stay off for the next scene.
  world.engine().destroy(cam);
  world.step();
  EXPECT_TRUE(dev.listenerEnabled());
}

TEST_F(AudioWorld, ClonesCopySettingsButNotTheVoice) {
  AudioSource* original = nullptr;
  Object* tmpl = nullptr;
  world.build([&](Engine& e) {
    tmpl = e.createTemplate("Voice");
    original = tmpl->addComponent<AudioSource>();
    original->setClip(16);
    original->setVolume(0.3f);
    original->setSpatialBlend(1.0f);
    original->setMaxDistance(12.0f);
  });
  // instantiate() creates and enables the copy inside the call, so the clones can play without a
  // step. Each needs its own device source, since a source has one position.
  Object* a = world.engine().instantiate(*tmpl, Vec3(1.0f, 0.0f, 0.0f), identityQuat());
  Object* b = world.engine().instantiate(*tmpl, Vec3(2.0f, 0.0f, 0.0f), identityQuat());
  auto* sa = a->getComponent<AudioSource>();
  auto* sb = b->getComponent<AudioSource>();
  EXPECT_EQ(original->sourceId(), 0);  // templates hold no voice
  sa->play();
  sb->play();
  EXPECT_NE(sa->sourceId(), sb->sourceId());
  ASSERT_EQ(dev.plays().size(), 2u);
  expectRecord(dev.plays()[0], 16, 0.3f, 1.0f, {1.0f, 0.0f, 0.0f}, 12.0f, false, true);
  expectRecord(dev.plays()[1], 16, 0.3f, 1.0f, {2.0f, 0.0f, 0.0f}, 12.0f, false, true);
}

TEST_F(AudioWorld, DumpShowsTheSourceFields) {
  AudioSource* s = nullptr;
  world.build([&](Engine& e) { s = e.create("voice")->addComponent<AudioSource>(); });
  world.step();
  s->setClip(24);
  s->setVolume(0.5f);
  s->setMute(true);
  s->play();
  auto f = nlohmann::json::parse(dumpFields(*s));
  EXPECT_EQ(f["clip"], 24);
  EXPECT_EQ(f["clipName"], ClipLibrary::get().clip(24)->name);
  EXPECT_FLOAT_EQ(f["volume"].get<float>(), 0.5f);
  EXPECT_EQ(f["spatialBlend"], 0.0);
  EXPECT_EQ(f["maxDistance"], 500.0);
  EXPECT_EQ(f["mute"], true);
  EXPECT_EQ(f["playing"], true);
  s->stop();
  EXPECT_EQ(nlohmann::json::parse(dumpFields(*s))["playing"], false);
}

}  // namespace

// The clip cache gives back exactly what was kept, and nothing from a file it cannot trust.
TEST(ClipCache, KeepsClipsAndTrustsNoDamagedOrForeignFile) {
  std::string dir = ::testing::TempDir();
  std::string path = dir + "/clips_test.cache";
  std::vector<Clip> clips(2);
  clips[0].index = 0;
  clips[0].name = "Tick";
  clips[0].samples = {1, -2, 32767, -32768};
  clips[1].index = 1;
  clips[1].name = "Music";
  clips[1].loops = true;
  clips[1].sampleRate = 22050;
  ASSERT_TRUE(saveClips(path, "build 1", clips));
  std::vector<Clip> back;
  ASSERT_TRUE(loadClips(path, "build 1", back));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].samples, clips[0].samples);
  EXPECT_EQ(back[0].name, "Tick");
  EXPECT_TRUE(back[1].loops);
  EXPECT_EQ(back[1].sampleRate, 22050);
  EXPECT_TRUE(back[1].samples.empty());

  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The temporary stream is destroyed with the statement, which closes the file before loadClips()
  // opens it.
  auto write = [&](const std::string& b) { std::ofstream(path, std::ios::binary | std::ios::trunc) << b; };
  // The first case keeps the bytes whole and asks with another key. The flipped bit leaves the
  // length as it was, so the contents have to be checked to notice it. The last two are too short.
  struct Case {
    const char* what;
    std::string file;
    const char* key;
  } cases[] = {
      {"another build", bytes, "build 2"},
      {"a flipped sample bit", [&] { std::string b = bytes; b[b.size() - 12] ^= 0x10; return b; }(), "build 1"},
      {"cut short", bytes.substr(0, bytes.size() / 2), "build 1"},
      {"empty", "", "build 1"},
  };
  for (const Case& c : cases) {
    write(c.file);
    // One clip goes in, so a failed load that empties the list or fills in the two saved clips
    // changes the size.
    std::vector<Clip> out(1);
    EXPECT_FALSE(loadClips(path, c.key, out)) << c.what;
    EXPECT_EQ(out.size(), 1u) << c.what << ": left as it was";
  }
  std::remove(path.c_str());
  EXPECT_FALSE(loadClips(path, "build 1", back)) << "no file";
}
