/*
 * Exercises the engine core through a TestWorld whose frames are stepped by hand: hook order,
 * routines, physics steps, scene loading, templates and dumps. Probe components append their hooks
 * to one shared list that tests compare with the expected order, and Ticker supplies routines that
 * run across frames. Creation hooks have run by the time build() returns, while first-frame hooks
 * wait for step(). Further tests cover rotations, seeded random draws, hook detection, file
 * reading and the worker pool.
 */
#include <gtest/gtest.h>

#include <thread>

#include <atomic>
#include <nlohmann/json.hpp>

#include "platform/core/PlainFile.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneDump.h"
#include "platform/core/WorkerPool.h"
#include "support/TestWorld.h"

using namespace rp;

namespace {

std::vector<std::string> g_events;

// Records every hook it gets, tagged with its label.
class Probe : public Component {
  // The members below are public without a label of their own because the macro leaves the access
  // public. It also supplies what Unlisted writes by hand, clone() and typeName().
  RP_COMPONENT(Probe)
  std::string label;
  Ref<Object> other;
  int frames = 0, steps = 0;
  explicit Probe(std::string l = "") : label(std::move(l)) {}
  void onCreate() override { g_events.push_back(label + ":create"); }
  void onEnable() override { g_events.push_back(label + ":enable"); }
  void onDisable() override { g_events.push_back(label + ":disable"); }
  void onFirstFrame() override { g_events.push_back(label + ":first"); }
  void onFrame() override { ++frames; }
  void onPhysicsStep() override { ++steps; }
  void onContact(Object& o) override { g_events.push_back(label + ":contact:" + o.name()); }
  void fields(Fields& f) override {
    f("label", label);
    f("other", other);
    f("frames", frames);
  }
};

// Runs a routine that logs its progress.
class Ticker : public Component {
  RP_COMPONENT(Ticker)
  std::vector<double> ticks;
  RoutineHandle h;
  bool deactivateInside = false;
  // Runs until it is stopped or its object is deactivated. The first tick is logged inside
  // startRoutine(), before a frame passes, so n finished waits give n + 1 ticks.
  Routine Tick(float every) {
    for (;;) {
      ticks.push_back(Engine::get().time());
      // The code still goes on to the wait below after deactivating its own object, and ends
      // there, so the second tick is the last.
      if (deactivateInside && ticks.size() == 2) object().setActive(false);
      co_await wait(every);
    }
  }
  Routine Frames(int* counter) {
    for (;;) {
      ++*counter;
      co_await nextFrame();
    }
  }
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }
};

TEST_F(CoreTest, CreationStepsOfASceneRunBeforeAnyFirstFrameStepInSceneOrder) {
  TestWorld w;
  w.build([](Engine& e) {
    e.create("A")->addComponent<Probe>("A");
    Object* b = e.create("B");
    b->addComponent<Probe>("B1");
    b->addComponent<Probe>("B2");
    Object* c = e.create("C", b);
    c->addComponent<Probe>("C");
  });
  // Creation goes through the whole scene before enabling starts, parents before children and
  // components in the order added. An onEnable can therefore rely on the onCreate calls of its
  // scene.
  EXPECT_EQ(g_events, (std::vector<std::string>{"A:create", "B1:create", "B2:create", "C:create", "A:enable",
                                                "B1:enable", "B2:enable", "C:enable"}));
  g_events.clear();
  w.step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"A:first", "B1:first", "B2:first", "C:first"}));
}

TEST_F(CoreTest, InactiveObjectsAreCreatedAtTheirFirstActivation) {
  TestWorld w;
  Object* o = nullptr;
  w.build([&](Engine& e) {
    o = e.create("Sleeper");
    o->addComponent<Probe>("S");
    o->setActive(false);
  });
  w.step(3);
  EXPECT_TRUE(g_events.empty());
  o->setActive(true);
  // The object was switched off inside the build, before its creation ran, so nothing was logged
  // until now. Waking it runs both hooks within setActive(); waking it again must not repeat the
  // creation.
  EXPECT_EQ(g_events, (std::vector<std::string>{"S:create", "S:enable"}));
  w.step();
  EXPECT_EQ(g_events.back(), "S:first");
  o->setActive(false);
  o->setActive(true);
  EXPECT_EQ(g_events.back(), "S:enable");
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "S:create"), 1);
}

TEST_F(CoreTest, CloneOfActiveTemplateRunsCreationInsideTheCallAndRemapsInnerReferences) {
  TestWorld w;
  Object* tmpl = w.engine().createTemplate("Crate");
  auto* p = tmpl->addComponent<Probe>("T");
  // Lid is inside the template and Outside is not. A copy's reference to the first is turned to
  // the clone's own Lid, while the second still names the shared object. The template's probes log
  // nothing, so the four events below come from the clone.
  Object* lid = w.engine().create("Lid", tmpl);
  p->other = lid;
  Object* outside = w.engine().create("Outside");
  auto* q = w.engine().create("Q", tmpl)->addComponent<Probe>("Q");
  q->other = outside;

  Object* clone = w.engine().instantiate(*tmpl);
  EXPECT_EQ(g_events, (std::vector<std::string>{"T:create", "Q:create", "T:enable", "Q:enable"}));
  auto* cp = clone->getComponent<Probe>();
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->other.get(), clone->find("Lid")) << "inner reference points at the copy";
  EXPECT_EQ(clone->find("Q")->getComponent<Probe>()->other.get(), outside) << "outer reference kept";
  EXPECT_FALSE(clone->isTemplate());
  EXPECT_NE(clone->id(), tmpl->id());
}

TEST_F(CoreTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsThenReadEmpty) {
  TestWorld w;
  Object* o = nullptr;
  w.build([&](Engine& e) {
    o = e.create("Doomed");
    o->addComponent<Probe>("D");
    e.create("Child", o)->addComponent<Probe>("DC");
  });
  Ref<Object> ro = o;
  Ref<Probe> rc = o->find("Child")->getComponent<Probe>();
  w.engine().destroy(o);
  EXPECT_TRUE(ro);
  EXPECT_TRUE(rc);
  w.step();
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rc);
  EXPECT_EQ(w.engine().find("Doomed"), nullptr);
}

TEST_F(CoreTest, RoutinesWaitScaledSecondsAndStandStillAtTimeScaleZero) {
  TestWorld w(0.1);
  Ticker* t = nullptr;
  w.build([&](Engine& e) { t = e.create("T")->addComponent<Ticker>(); });
  // Brings the time to 0.1, where the first tick is logged; the 0.5 s wait then ends five frames
  // later at 0.6. At scale 0, fifty frames add nothing to the wait.
  w.step();
  t->h = t->startRoutine(t->Tick(0.5f));
  ASSERT_EQ(t->ticks.size(), 1u) << "runs at once up to its first wait";
  w.step(5);
  EXPECT_EQ(t->ticks.size(), 2u);
  EXPECT_NEAR(t->ticks[1], 0.6, 1e-6);
  w.engine().setTimeScale(0.0f);
  w.step(50);
  EXPECT_EQ(t->ticks.size(), 2u);
  w.engine().setTimeScale(1.0f);
  w.step(5);
  EXPECT_EQ(t->ticks.size(), 3u);
  t->h.stop();
  EXPECT_FALSE(t->h.running());
  w.step(20);
  EXPECT_EQ(t->ticks.size(), 3u);
}

TEST_F(CoreTest, DeactivationEndsRoutinesOfTheSubtreeButDisablingAComponentDoesNot) {
  TestWorld w(0.1);
  Ticker *parentT = nullptr, *childT = nullptr;
  Object* parent = nullptr;
  w.build([&](Engine& e) {
    parent = e.create("P");
    parentT = parent->addComponent<Ticker>();
    childT = e.create("C", parent)->addComponent<Ticker>();
  });
  w.step();
  parentT->h = parentT->startRoutine(parentT->Tick(0.1f));
  childT->h = childT->startRoutine(childT->Tick(0.1f));
  // One tick at the start and one in each of three frames make 4 for both tickers. Deactivating
  // the parent ends the child's routine for good, so its count is still 4 three frames after
  // waking.
  parentT->setEnabled(false);
  w.step(3);
  EXPECT_EQ(parentT->ticks.size(), 4u) << "a disabled component's routine goes on";
  parent->setActive(false);
  EXPECT_FALSE(childT->h.running());
  parent->setActive(true);
  w.step(3);
  EXPECT_EQ(childT->ticks.size(), 4u) << "no resume after reactivation";
}

TEST_F(CoreTest, ARoutineThatDeactivatesItsOwnObjectRunsToItsNextWaitAndEnds) {
  TestWorld w(0.1);
  Ticker* t = nullptr;
  w.build([&](Engine& e) { t = e.create("T")->addComponent<Ticker>(); });
  w.step();
  t->deactivateInside = true;
  t->h = t->startRoutine(t->Tick(0.1f));
  w.step(5);
  EXPECT_EQ(t->ticks.size(), 2u);
  EXPECT_FALSE(t->object().activeSelf());
  EXPECT_FALSE(t->h.running());
}

TEST_F(CoreTest, NextFrameWaitsResumeOncePerFrame) {
  TestWorld w;
  Ticker* t = nullptr;
  w.build([&](Engine& e) { t = e.create("T")->addComponent<Ticker>(); });
  int count = 0;
  t->startRoutine(t->Frames(&count));
  EXPECT_EQ(count, 1);
  w.step(10);
  EXPECT_EQ(count, 11);
}

TEST_F(CoreTest, FixedPhysicsStepsFollowScaledTime) {
  TestWorld w(1.0 / 60.0);
  Probe* p = nullptr;
  w.build([&](Engine& e) { p = e.create("P")->addComponent<Probe>("P"); });
  // Sixty frames make 1 s, which holds 50 steps of 0.02 s, so some frames run no physics step.
  w.step(60);
  EXPECT_EQ(p->steps, 50) << "one second of 0.02 s steps";
  EXPECT_EQ(p->frames, 60);
  w.engine().setTimeScale(0.0f);
  w.step(60);
  EXPECT_EQ(p->steps, 50);
  EXPECT_EQ(p->frames, 120) << "frames go on at time scale 0";
}

TEST_F(CoreTest, OneFrameRunsAtMostAThirdOfASecondOfPhysics) {
  // 0.333 s of 0.02 s steps is 16 steps (16.65 would overrun it).
  static_assert(kMaxStepsPerFrame == 16);
  struct Case {
    double frame;
    float scale;
    int steps;       // in the first frame
    int nextSteps;   // in a following frame of 0.01 s of scaled time
  };
  const Case cases[] = {
      {1.0 / 3.0, 1.0f, 16, 1},   // 0.0133 s left over is carried: with the next 0.01 s, one step
      {1.0 / 3.0, 10.0f, 16, 0},  // 3.33 s asked for: 16 steps, the backlog dropped
      {2.0, 1.0f, 16, 1},         // a stalled clock counts as a third of a second
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame * c.scale);
    TestWorld w(c.frame);
    Probe* p = nullptr;
    w.build([&](Engine& e) { p = e.create("P")->addComponent<Probe>("P"); });
    w.engine().setTimeScale(c.scale);
    w.step();
    EXPECT_EQ(p->steps, c.steps);
    // Dividing by the scale makes this frame 0.01 s of scaled time in every case. Alone that is
    // half a step, so one runs just when the first frame left time over: 0.0133 + 0.01 = 0.0233
    // passes 0.02.
    w.engine().setFrameDuration(0.01 / static_cast<double>(c.scale));
    w.step();
    EXPECT_EQ(p->steps - c.steps, c.nextSteps);
  }
}

TEST_F(CoreTest, SceneLoadKeepsSurvivorsAndRebuildsTheRest) {
  // Static, because the builder is registered beyond this test's own world and must not refer to a
  // dead local.
  static int builds = 0;
  Engine::registerScene(90, "A", [](Engine& e) {
    ++builds;
    e.create("Local")->addComponent<Probe>("L");
  });
  TestWorld w;
  w.engine().loadSceneNow(90);
  Object* keep = w.engine().create("Keeper");
  keep->dontDestroyOnLoad();
  Ref<Object> local = w.engine().find("Local");
  w.engine().loadScene(90);
  EXPECT_TRUE(local) << "the load waits for the next frame";
  w.step();
  EXPECT_FALSE(local);
  EXPECT_NE(w.engine().find("Local"), nullptr);
  EXPECT_EQ(w.engine().find("Keeper"), keep);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(w.engine().activeScene(), 90);
}

TEST(MathTest, EulerAnglesRoundTripAndReadBackInRange) {
  struct Case {
    Vec3 in, out;
  };
  const Case cases[] = {
      {{-90, 0, 0}, {270, 0, 0}}, {{30, 45, 60}, {30, 45, 60}},  {{-10, -20, -30}, {350, 340, 330}},
      {{0, 370, 0}, {0, 10, 0}},  {{10, 200, 300}, {10, 200, 300}},
  };
  for (const Case& c : cases) {
    Vec3 e = eulerFromQuat(quatFromEuler(c.in));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
      float d = std::fabs(e[i] - c.out[i]);
      // Angles either side of the wrap count as equal: 359.9999 read back for an expected 0
      // differs by almost 360, though the rotation is nearly the same.
      EXPECT_TRUE(d < 1e-3f || std::fabs(d - 360.0f) < 1e-3f) << c.in.x << "," << c.in.y << "," << c.in.z;
    }
  }
  Vec3 z = quatFromEuler({-90, 0, 0}) * vec::forward;
  EXPECT_NEAR(z.y, 1.0f, 1e-6f) << "(-90, 0, 0) stands the z axis up";
  // z first, then x, then y.
  Quat q = quatFromEuler({90, 90, 0});
  Vec3 up = q * vec::up;
  EXPECT_NEAR(up.x, 1.0f, 1e-5f);
}

TEST(MathTest, LookRotationAndClampedSlerp) {
  Quat q = lookRotation({1, 0, 0});
  Vec3 f = q * vec::forward;
  EXPECT_NEAR(f.x, 1.0f, 1e-6f);
  EXPECT_NEAR((q * vec::up).y, 1.0f, 1e-6f);
  EXPECT_NEAR(eulerFromQuat(q).y, 90.0f, 1e-3f);
  // The two face opposite ways. Unclamped, 2 would make a full turn back to a, and -1 would end at
  // b's facing, so both checks notice a missing clamp.
  Quat a = identityQuat(), b = lookRotation({0, 0, -1});
  EXPECT_NEAR(angleBetween(slerpClamped(a, b, 2.0f), b), 0.0f, 1e-2f);
  EXPECT_NEAR(angleBetween(slerpClamped(a, b, -1.0f), a), 0.0f, 1e-2f);
}

TEST(RandomTest, DrawsStayInTheirRangesAndRepeatWithTheSeed) {
  Random::seed(7);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random::range(0, 100));
  // An int draw leaves out the upper bound, so range(0, 3) gives 0, 1 or 2, and the flags make
  // sure both ends turn up. An empty int range gives back its lower bound.
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    int r = Random::range(0, 3);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 3);
    sawLow |= r == 0;
    sawHigh |= r == 2;
    float f = Random::range(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 2.5f);
    ASSERT_LE(sqrMagnitude(Random::insideUnitSphere()), 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(Random::range(5, 5), 5);
  Random::seed(7);
  for (int v : first) EXPECT_EQ(Random::range(0, 100), v);
}

TEST_F(CoreTest, SceneDumpShowsObjectsComponentsAndReferences) {
  TestWorld w;
  w.build([](Engine& e) {
    Object* hud = e.create("HUD");
    Object* crono = e.create("Crono", hud);
    crono->setPosition({1.5f, 0.1f, -2});
    auto* p = crono->addComponent<Probe>("clock");
    p->other = hud;
  });
  w.step(60);
  auto doc = nlohmann::json::parse(dumpScene(w.engine()));
  EXPECT_EQ(doc["frame"], 60);
  EXPECT_FLOAT_EQ(doc["time"].get<float>(), 1.0f);
  const auto& objs = doc["objects"];
  ASSERT_EQ(objs.size(), 2u);
  EXPECT_EQ(objs[1]["path"], "HUD/Crono");
  EXPECT_EQ(objs[1]["position"][1].get<float>(), 0.1f) << "floats read back exactly";
  EXPECT_EQ(objs[1]["components"][0]["type"], "Probe");
  EXPECT_EQ(objs[1]["components"][0]["fields"]["other"]["ref"], objs[0]["id"]);
}

TEST_F(CoreTest, ResourcesBuildATemplateOnceAndReportMissingNames) {
  static int built = 0;
  Resources::add("Test/Thing", [](Object& root) {
    ++built;
    root.addComponent<Probe>("thing");
  });
  TestWorld w;
  Object* t1 = Resources::load("Test/Thing");
  Object* t2 = Resources::load("Test/Thing");
  ASSERT_NE(t1, nullptr);
  EXPECT_EQ(t1, t2);
  EXPECT_EQ(built, 1);
  EXPECT_TRUE(t1->isTemplate());
  EXPECT_EQ(Resources::load("Test/Nothing"), nullptr);
  EXPECT_NE(Resources::lastError().find("Test/Nothing"), std::string::npos);
}

}  // namespace

namespace {
// Overrides one hook through a base of its own: the override still counts.
class StayBase : public Component {
 public:
  void onStay(Object&) override {}
};
// onStay is overridden in StayBase and not here, so hook detection has to look past the class
// itself.
class StayChild : public StayBase {
  RP_COMPONENT(StayChild)
  void onPhysicsStep() override {}
};
// Written without RP_COMPONENT's hook list: every hook is called.
class Unlisted : public Component {
 public:
  std::unique_ptr<Component> clone() const override { return std::make_unique<Unlisted>(*this); }
  const char* typeName() const override { return "Unlisted"; }
};
}  // namespace

TEST(ComponentHooks, OnlyOverriddenHooksAreCalled) {
  struct Case {
    const Component* c;
    uint32_t hooks;
  };
  // Probe also overrides onCreate, onEnable and onFirstFrame, yet its expected mask has three
  // bits, so the mask does not report those. Ticker's is 0 because routines run without a hook.
  Probe probe;
  Ticker ticker;
  StayChild child;
  Unlisted unlisted;
  const Case cases[] = {{&probe, kHookFrame | kHookPhysicsStep | kHookContact},
                        {&ticker, 0u},
                        {&child, kHookStay | kHookPhysicsStep},
                        {&unlisted, kAllHooks}};
  for (const Case& c : cases) EXPECT_EQ(c.c->hooks(), c.hooks) << c.c->typeName();
}

TEST(TestWorldResetHooks, RunFirstAtEveryConstruction) {
  static int runs = 0;
  // Starts as true so that a hook which did not run fails the last check too. Both variables are
  // static because the hook stays registered after this test.
  static bool engineAround = true;
  TestWorld::addResetHook([] {
    ++runs;
    engineAround = Engine::tryGet() != nullptr;
  });
  { TestWorld a; }
  { TestWorld b; }
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(engineAround) << "hooks run before the new world's engine exists";
}

// A small file read under a large bound takes memory for the file, not for the bound; a file past the
// bound is still refused.
TEST(PlainFile, ReadsByTheFileSizeAndRefusesPastTheBound) {
  std::string path = ::testing::TempDir() + "plain_file_small.txt";
  {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("0123456789", f);
    std::fclose(f);
  }
  std::string text, error;
  ASSERT_TRUE(rp::readPlainFile(path, text, error, size_t(256) << 20)) << error;
  EXPECT_EQ(text, "0123456789");
  EXPECT_LT(text.capacity(), size_t(1) << 20);
  // The file holds ten bytes, so a bound of 9 is one too small.
  EXPECT_FALSE(rp::readPlainFile(path, text, error, 9));
  EXPECT_NE(error.find("more than the 9"), std::string::npos) << error;
  std::remove(path.c_str());
}

// Every piece of every burst runs once, whether the helpers were woken ahead or not, and the
// caller alone does it all when there are none; the caller's own part runs once, on the caller.
TEST(WorkerPoolTest, EveryPieceOfEveryBurstRunsOnce) {
  for (unsigned helpers : {0u, 3u}) {
    WorkerPool pool(helpers);
    // Sized once, since atomics cannot be moved. The largest count is 96, so there is at least one
    // slot past the end to show a piece run in excess.
    std::vector<std::atomic<int>> runs(97);
    for (int burst = 0; burst < 300; ++burst) {
      // 97 is prime, so 300 bursts pass through each count from 0 to 96 at least three times,
      // starting 0, 37, 74, 14. Within six bursts, expect() is tried on and off, both with and
      // without a caller's part.
      const size_t count = burst * 37 % 97;
      for (auto& r : runs) r = 0;
      if (burst % 3 == 0) pool.expect();
      int own = 0;
      std::thread::id ownThread;
      auto piece = [&](size_t k) { runs[k].fetch_add(1); };
      if (burst % 2) {
        pool.run(count, piece, [&] {
          ++own;
          ownThread = std::this_thread::get_id();
        });
        ASSERT_EQ(own, 1) << "helpers " << helpers << " burst " << burst;
        ASSERT_EQ(ownThread, std::this_thread::get_id());
      } else {
        pool.run(count, piece);
      }
      // Read as soon as run() returns, so it must not return while a piece is still going. Slots
      // from count on must stay 0.
      for (size_t k = 0; k < runs.size(); ++k)
        ASSERT_EQ(runs[k].load(), k < count ? 1 : 0) << "helpers " << helpers << " burst " << burst << " piece " << k;
    }
  }
}
