/*
 * Checks the physics layer by stepping small worlds a known number of times and comparing the
 * result with worked arithmetic, with a count of contact hooks, or with a second run of the same
 * scene. Most tests build their scene from a fixture whose world advances 0.02 s a frame, and read
 * back positions, velocities and the logs of small probe components. Setup order matters, because
 * what a test sets between steps is what the next step acts on. The last tests compare runs with
 * different helper thread counts, the island sort with Bullet's own, and the world class alone
 * with Bullet's full passes, each for exact equality.
 */
#include <LinearMath/btAlignedObjectArray.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/WorkerPool.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SortLikeBullet.h"
#include "support/TestWorld.h"

using namespace rp;

namespace {

// Counts the contact hooks it gets and remembers who came and when.
class ContactLog : public Component {
  RP_COMPONENT(ContactLog)
  int enters = 0, stays = 0, leaves = 0, collisions = 0;
  // -1 stands for "never happened". onContact tests for a negative value, so firstEnterFrame keeps
  // the first enter, while the other two are overwritten by each later stay or leave.
  int64_t firstEnterFrame = -1, lastStayFrame = -1, leaveFrame = -1;
  // Holds enters, leaves and hits in order of arrival, each with the other object's name. Stays
  // are counted but not listed, so a test can compare the whole list however long a contact lasts.
  std::vector<std::string> others;
  void onContact(Object& o) override {
    ++enters;
    if (firstEnterFrame < 0) firstEnterFrame = Engine::get().frameCount();
    others.push_back("enter:" + o.name());
  }
  void onStay(Object&) override {
    ++stays;
    lastStayFrame = Engine::get().frameCount();
  }
  void onLeave(Object& o) override {
    ++leaves;
    leaveFrame = Engine::get().frameCount();
    others.push_back("leave:" + o.name());
  }
  void onCollision(Object& o) override {
    ++collisions;
    others.push_back("hit:" + o.name());
  }
};

// Destroys whatever body lands on its object.
class KillOnHit : public Component {
  RP_COMPONENT(KillOnHit)
  int kills = 0;
  // Destroys the other object from inside the hook, while contacts are still being reported. kills
  // counts calls, so it equals the number of bodies only as long as one landing gives one call.
  void onCollision(Object& o) override {
    ++kills;
    Engine::get().destroy(&o);
  }
};

// Drives a body at a fixed velocity every physics step.
class Driver : public Component {
  RP_COMPONENT(Driver)
  Vec3 v{0.0f};
  // Overwriting the velocity at each step wipes out what gravity, drag and contacts did to it in
  // the step before. The object must carry a Rigidbody, since the result of the lookup is used
  // unchecked.
  void onPhysicsStep() override { object().getComponent<Rigidbody>()->setVelocity(v); }
};

// googletest builds a new fixture for each test, so each one starts with its own world and its own
// frame count; expected frame numbers such as 17 rely on that.
class PhysicsTest : public ::testing::Test {
 protected:
  // One frame is one physics step.
  TestWorld w{0.02};
  Engine& e() { return w.engine(); }
  PhysicsSystem& phys() { return PhysicsSystem::of(e()); }

  // Gives the object a Rigidbody but no collider. The caller adds the shape, on this object or on
  // a child of it.
  Object* body(const std::string& name, Vec3 pos, float mass = 1.0f, bool gravity = true) {
    Object* o = e().create(name);
    o->setPosition(pos);
    auto* rb = o->addComponent<Rigidbody>(mass);
    rb->setUseGravity(gravity);
    return o;
  }
  // A static box, as it gets no Rigidbody. With a height of 1 and its centre at -0.5 the top face
  // lies at y = 0, so a unit cube rests with its centre at 0.5; another height would shift that
  // level.
  Object* floor(Vec3 size = Vec3(40.0f, 1.0f, 40.0f), int layer = 0) {
    Object* f = e().create("Floor");
    f->setLayer(layer);
    f->setPosition(Vec3(0.0f, -0.5f, 0.0f));
    f->addComponent<BoxCollider>(size);
    return f;
  }
};

// Semi-implicit Euler updates the velocity first and moves the body with the new value, so the
// first step already covers g dt^2.
TEST_F(PhysicsTest, FreeFallFollowsSemiImplicitEuler) {
  Object* o = body("Ball", Vec3(0.0f, 100.0f, 0.0f));
  o->addComponent<SphereCollider>(0.5f);
  const int n = 50;
  w.step(n);
  // v_k = -g k dt, y_n = y0 - g dt^2 n (n + 1) / 2
  const float g = 9.81f, dt = 0.02f;
  // For n = 50 the drop is 9.81 * 0.0004 * 1275 = 5.003, which leaves y near 94.997. Moving with
  // the old velocity would use n (n - 1) / 2 = 1225 and end near 95.193, far outside the
  // tolerance.
  float y = 100.0f - g * dt * dt * static_cast<float>(n * (n + 1)) * 0.5f;
  auto* rb = o->getComponent<Rigidbody>();
  EXPECT_NEAR(rb->velocity().y, -g * dt * static_cast<float>(n), 1e-4f);
  EXPECT_NEAR(o->position().y, y, 1e-3f);
  EXPECT_FLOAT_EQ(o->position().x, 0.0f);
}

TEST_F(PhysicsTest, DampingDividesEveryStep) {
  Object* o = body("Puck", Vec3(0.0f), 1.0f, false);
  o->addComponent<SphereCollider>(0.5f);
  auto* rb = o->getComponent<Rigidbody>();
  rb->setDrag(3.0f);
  rb->setAngularDrag(3.0f);
  rb->setVelocity(Vec3(2.0f, 0.0f, 0.0f));
  rb->setAngularVelocity(Vec3(0.0f, 1.0f, 0.0f));
  w.step(50);
  // Repeats the division step by step in float, so rounding builds up as in the simulation and the
  // tight EXPECT_FLOAT_EQ can hold. The closed form below, 2 / 1.06^50 or about 0.1086, rounds
  // differently and gets a looser bound.
  float v = 2.0f, av = 1.0f;
  for (int i = 0; i < 50; ++i) {
    v = v / (1.0f + 0.02f * 3.0f);
    av = av / (1.0f + 0.02f * 3.0f);
  }
  EXPECT_FLOAT_EQ(rb->velocity().x, v);
  EXPECT_FLOAT_EQ(rb->angularVelocity().y, av);
  EXPECT_NEAR(v, 2.0f / std::pow(1.06f, 50.0f), 1e-5f);
}

TEST_F(PhysicsTest, ForceModesScaleByMassAsTheySay) {
  struct Case {
    ForceMode mode;
    float mass;
    float push;
    float dv;  // velocity change after one step
  };
  // Pairs of equal pushes on different masses tell the modes apart. A push of 10 as Force gives
  // 0.1 on mass 2 and 0.05 on mass 4, while as Acceleration it gives 0.2 on both. Impulse divides
  // by mass but not by time, and VelocityChange uses neither.
  const Case cases[] = {
      {ForceMode::Force, 2.0f, 10.0f, 10.0f / 2.0f * 0.02f},
      {ForceMode::Force, 4.0f, 10.0f, 10.0f / 4.0f * 0.02f},
      {ForceMode::Acceleration, 2.0f, 10.0f, 10.0f * 0.02f},
      {ForceMode::Acceleration, 4.0f, 10.0f, 10.0f * 0.02f},
      {ForceMode::Impulse, 2.0f, 4.0f, 2.0f},
      {ForceMode::Impulse, 4.0f, 4.0f, 1.0f},
      {ForceMode::VelocityChange, 4.0f, 3.0f, 3.0f},
  };
  std::vector<Rigidbody*> rbs;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The boxes stand 3 apart, so no contact can disturb the velocities being measured.
    Object* o = body("B" + std::to_string(i), Vec3(static_cast<float>(i) * 3.0f, 0.0f, 0.0f), cases[i].mass, false);
    o->addComponent<BoxCollider>();
    rbs.push_back(o->getComponent<Rigidbody>());
  }
  for (size_t i = 0; i < std::size(cases); ++i) rbs[i]->addForce(Vec3(0.0f, 0.0f, cases[i].push), cases[i].mode);
  // Nothing moves before the step.
  EXPECT_EQ(rbs[4]->velocity(), Vec3(0.0f));
  w.step(1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(rbs[i]->velocity().z, cases[i].dv, 1e-6f);
  }
  // A force acts for one step only.
  w.step(1);
  // A force that stayed on would have doubled this to 0.2.
  EXPECT_NEAR(rbs[0]->velocity().z, cases[0].dv, 1e-6f);
}

TEST_F(PhysicsTest, ForceAtPositionTurnsAboutTheCentreAndLocksHold) {
  Object* free = body("Free", Vec3(0.0f), 1.0f, false);
  free->addComponent<BoxCollider>();
  // Drag divides the spin at each step, so a nonzero value would take the result below the exact 6
  // expected later.
  free->getComponent<Rigidbody>()->setAngularDrag(0.0f);
  Object* locked = body("Locked", Vec3(5.0f, 0.0f, 0.0f), 1.0f, false);
  locked->addComponent<BoxCollider>();
  locked->getComponent<Rigidbody>()->setFreezeRotation(true);
  w.step(1);
  free->getComponent<Rigidbody>()->addForceAtPosition(Vec3(0.0f, 0.0f, 1.0f), Vec3(1.0f, 0.0f, 0.0f),
                                                       ForceMode::Impulse);
  // The point x = 6 is 1 away from this body's centre at x = 5, the same lever arm as for the free
  // body. The frozen rotation is thus the one difference between the two.
  locked->getComponent<Rigidbody>()->addForceAtPosition(Vec3(0.0f, 0.0f, 1.0f), Vec3(6.0f, 0.0f, 0.0f),
                                                         ForceMode::Impulse);
  w.step(1);
  // Unit cube of mass 1: I = 1/6; torque (1,0,0) x (0,0,1) = (0,-1,0).
  Vec3 av = free->getComponent<Rigidbody>()->angularVelocity();
  // The spin is torque over inertia, -1 / (1/6) = -6. The push through an off-centre point still
  // gives the full linear change of 1, for the free and the locked body alike.
  EXPECT_NEAR(av.y, -6.0f, 1e-4f);
  EXPECT_NEAR(av.x, 0.0f, 1e-5f);
  EXPECT_NEAR(free->getComponent<Rigidbody>()->velocity().z, 1.0f, 1e-6f);
  EXPECT_EQ(locked->getComponent<Rigidbody>()->angularVelocity(), Vec3(0.0f));
  EXPECT_NEAR(locked->getComponent<Rigidbody>()->velocity().z, 1.0f, 1e-6f);
}

TEST_F(PhysicsTest, ExplosionPushesAwayFromALoweredCentre) {
  Object* near = body("Near", Vec3(3.0f, 0.0f, 0.0f), 2.0f, false);
  near->addComponent<SphereCollider>(0.5f);
  // The centre lies at 5.5, beyond the blast radius of 5. A falloff without a cut-off would give 1
  // - 5.5/5 = -0.1 and pull the body inwards, so the velocity must stay exactly zero.
  Object* far = body("Far", Vec3(0.0f, 0.0f, 5.5f), 2.0f, false);
  far->addComponent<SphereCollider>(0.5f);
  w.step(1);
  for (Object* o : {near, far})
    o->getComponent<Rigidbody>()->addExplosionForce(10.0f, Vec3(0.0f), 5.0f, 1.0f, ForceMode::Impulse);
  w.step(1);
  // |J| = 10 (1 - 3/5) = 4, so |dv| = 2, along (3, 0, 0) - (0, -1, 0).
  Vec3 v = near->getComponent<Rigidbody>()->velocity();
  // The upward shift of 1 bends the direction but leaves the strength alone. Had the falloff used
  // the distance from the lowered centre, sqrt(10) = 3.162, the speed would come out near 1.84
  // instead of 2.
  Vec3 dir = glm::normalize(Vec3(3.0f, 1.0f, 0.0f));
  EXPECT_NEAR(magnitude(v), 2.0f, 1e-5f);
  EXPECT_NEAR(v.x, 2.0f * dir.x, 1e-5f);
  EXPECT_NEAR(v.y, 2.0f * dir.y, 1e-5f);
  EXPECT_EQ(far->getComponent<Rigidbody>()->velocity(), Vec3(0.0f));
}

TEST_F(PhysicsTest, TriggerCountsOverAKnownPath) {
  Object* box = e().create("Water");
  box->addComponent<BoxCollider>(Vec3(2.0f))->setTrigger(true);
  auto* boxLog = box->addComponent<ContactLog>();
  boxLog->setEnabled(false);  // contact hooks still come to a disabled component
  // The odd 0.05 keeps the path off the exact edge of the overlap: step 15 ends at -1.55 and step
  // 16 at -1.45, so rounding can't move the enter to another frame.
  Object* ball = body("Ball", Vec3(-3.05f, 0.0f, 0.0f), 1.0f, false);
  ball->addComponent<SphereCollider>(0.5f);
  ball->addComponent<Driver>()->v = Vec3(5.0f, 0.0f, 0.0f);
  auto* ballLog = ball->addComponent<ContactLog>();
  w.step(60);
  // Positions -3.05 + 0.1 k overlap the box (|x| < 1.5) for k = 16..45, seen by steps 17..46.
  for (ContactLog* log : {boxLog, ballLog}) {
    EXPECT_EQ(log->enters, 1);
    // A stay comes in the same step as the enter, so frames 17 to 46 inclusive make 30. Each step
    // reports the overlap of the positions it starts from, which is why the position reached by
    // step 16 shows up in frame 17.
    EXPECT_EQ(log->stays, 30);
    EXPECT_EQ(log->leaves, 1);
    EXPECT_EQ(log->collisions, 0);
    EXPECT_EQ(log->firstEnterFrame, 17);
    EXPECT_EQ(log->lastStayFrame, 46);
    EXPECT_EQ(log->leaveFrame, 47);
  }
  // Each side is handed the other object, so the two lists mirror each other.
  EXPECT_EQ(boxLog->others, (std::vector<std::string>{"enter:Ball", "leave:Ball"}));
  EXPECT_EQ(ballLog->others, (std::vector<std::string>{"enter:Water", "leave:Water"}));
}

TEST_F(PhysicsTest, ChildCollidersBelongToTheBodyAndReportToBoth) {
  floor();
  // Starts 0.1 above its rest height, so the two boxes fall onto the floor and land as fresh
  // collisions.
  Object* root = body("Cart", Vec3(0.0f, 0.6f, 0.0f));
  root->addComponent<BoxCollider>(Vec3(1.0f));
  auto* rootLog = root->addComponent<ContactLog>();
  Object* arm = e().create("Arm", root);
  arm->setLocalPosition(Vec3(1.0f, 0.0f, 0.0f));
  auto* armBox = arm->addComponent<BoxCollider>(Vec3(1.0f));
  auto* armLog = arm->addComponent<ContactLog>();
  Object* sensor = e().create("Sensor", root);
  auto* sensorBall = sensor->addComponent<SphereCollider>(0.4f);
  sensorBall->setTrigger(true);
  Object* coin = e().create("Coin");
  // Lies inside the root box and the sensor ball but clear of the arm's box, which begins at x =
  // 0.5 while the coin reaches 0.2.
  coin->setPosition(Vec3(0.0f, 0.5f, 0.0f));
  coin->addComponent<SphereCollider>(0.2f)->setTrigger(true);
  w.step(1);
  // Neither child has a Rigidbody of its own, so both colliders resolve to the one on their
  // parent.
  EXPECT_EQ(armBox->attachedRigidbody(), root->getComponent<Rigidbody>());
  EXPECT_EQ(sensorBall->attachedRigidbody(), root->getComponent<Rigidbody>());
  w.step(100);
  // The two boxes rest on the floor together; the arm moved with its body.
  EXPECT_NEAR(root->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(arm->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(arm->position().x - root->position().x, 1.0f, 1e-3f);
  // One collision per collider pair with the floor, to the collider's object and to the body's.
  EXPECT_EQ(armLog->collisions, 1);
  // The body's object hears its own box's hit and the arm's. The arm hears its own alone, so hits
  // go up to the body and not sideways to the other colliders.
  EXPECT_EQ(rootLog->collisions, 2);
  // The static coin trigger was met by the body's sensor (a trigger of a moving body).
  EXPECT_EQ(rootLog->enters, 2);  // the sensor met the coin; the root box met it too
}

TEST_F(PhysicsTest, CollisionComesOnceAndNamesTheBodyObject) {
  Object* f = floor();
  auto* floorLog = f->addComponent<ContactLog>();
  Object* crate = body("Crate", Vec3(0.0f, 1.0f, 0.0f));
  // The collider sits on a child, so its object and the body's object have different names and the
  // log can show which of the two is handed over.
  Object* lid = e().create("Lid", crate);
  lid->addComponent<BoxCollider>(Vec3(1.0f));
  w.step(150);
  // The 150 steps are 3 s, most of them spent at rest on the floor. A count of one shows that
  // lasting contact does not repeat the hook.
  EXPECT_EQ(floorLog->collisions, 1);
  EXPECT_EQ(floorLog->others, std::vector<std::string>{"hit:Crate"});
  EXPECT_TRUE(crate->getComponent<Rigidbody>()->isSleeping());
}

TEST_F(PhysicsTest, LayerChangeTakesEffectAtTheNextStep) {
  floor();
  // Layer 7 is cut off from the floor's layer before any body uses it. Both boxes start on layer
  // 6, which still meets the floor, and B stays there as the control.
  phys().setLayerCollision(7, 0, false);
  Object* a = body("A", Vec3(0.0f, 0.5f, 0.0f));
  a->setLayer(6);
  a->addComponent<BoxCollider>();
  Object* b = body("B", Vec3(3.0f, 0.5f, 0.0f));
  b->setLayer(6);
  b->addComponent<BoxCollider>();
  w.step(150);
  auto* ra = a->getComponent<Rigidbody>();
  ASSERT_TRUE(ra->isSleeping());
  float rest = a->position().y;
  EXPECT_NEAR(rest, 0.5f, 0.02f);
  a->setLayer(7);
  w.step(1);
  EXPECT_FALSE(ra->isSleeping());
  // One step of gravity gives -0.196, so the body has to wake and lose its floor within the same
  // step in which the change is seen.
  EXPECT_LT(ra->velocity().y, -0.1f);
  w.step(50);
  // Free fall over 51 steps drops about 5.2, to y near -4.7. A body still held by the floor would
  // stay at 0.5.
  EXPECT_LT(a->position().y, -3.0f);
  EXPECT_NEAR(b->position().y, rest, 1e-3f);
  EXPECT_TRUE(phys().layersCollide(6, 0));
  // The pair was switched off as (7, 0) and is asked for as (0, 7), so the setting has to work
  // both ways round.
  EXPECT_FALSE(phys().layersCollide(0, 7));
}

// No step is taken anywhere in this test, so each query has to see objects just as they were
// created or moved.
TEST_F(PhysicsTest, QueriesFindEveryOverlappingCollider) {
  Object* wall = e().create("Wall");
  wall->setPosition(Vec3(0.0f, 0.0f, 0.0f));
  auto* wallBox = wall->addComponent<BoxCollider>(Vec3(2.0f, 2.0f, 2.0f));
  Object* zone = e().create("Zone");
  zone->setLayer(4);
  zone->setPosition(Vec3(3.0f, 0.0f, 0.0f));
  auto* zoneBall = zone->addComponent<SphereCollider>(1.0f);
  zoneBall->setTrigger(true);
  Object* cart = body("Cart", Vec3(0.0f, 0.0f, 5.0f), 1.0f, false);
  auto* c1 = cart->addComponent<BoxCollider>(Vec3(1.0f));
  Object* arm = e().create("Arm", cart);
  arm->setLocalPosition(Vec3(0.0f, 0.0f, 1.0f));
  // The box ends at z = 5.5 and the capsule, centred at z = 6, comes down to 5.75 at least. A
  // probe of radius 0.3 at 5.75 therefore meets both.
  auto* c2 = arm->addComponent<CapsuleCollider>(0.25f, 1.0f);
  // Sorts by address, because the test doesn't depend on the order in which a query lists its
  // hits. Duplicates are kept, so a collider reported twice would fail the comparison.
  auto set = [](std::vector<Collider*> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  auto sorted = [](std::initializer_list<Collider*> l) {
    std::vector<Collider*> v(l);
    std::sort(v.begin(), v.end());
    return v;
  };
  // Between the wall and the zone: both, the trigger included.
  EXPECT_EQ(set(phys().overlapSphere(Vec3(1.5f, 0.0f, 0.0f), 1.0f)), sorted({wallBox, zoneBall}));
  // The layer mask leaves the zone out.
  EXPECT_EQ(set(phys().overlapSphere(Vec3(1.5f, 0.0f, 0.0f), 1.0f, ~(1u << 4))), sorted({wallBox}));
  // Each collider of a compound body comes on its own.
  EXPECT_EQ(set(phys().overlapSphere(Vec3(0.0f, 0.0f, 5.75f), 0.3f)), sorted({c1, c2}));
  // Touching counts; a hair beyond does not.
  EXPECT_TRUE(phys().checkSphere(Vec3(5.0f, 0.0f, 0.0f), 1.0f));
  // Leaves a gap of 0.01, as does the check above the wall below. A tolerance as large as Bullet's
  // default shape margin of 0.04 would report both as hits.
  EXPECT_FALSE(phys().checkSphere(Vec3(5.01f, 0.0f, 0.0f), 1.0f));
  EXPECT_FALSE(phys().checkSphere(Vec3(0.0f, 2.01f, 0.0f), 1.0f));
  EXPECT_FALSE(phys().checkSphere(Vec3(20.0f, 0.0f, 0.0f), 3.0f));
  // A moved object is found where it now is, before any step.
  wall->setPosition(Vec3(20.0f, 0.0f, 0.0f));
  EXPECT_EQ(set(phys().overlapSphere(Vec3(20.0f, 0.0f, 0.0f), 0.5f)), sorted({wallBox}));
}

TEST_F(PhysicsTest, ScaleAndRuntimeSizesShapeTheColliders) {
  floor();
  Object* big = body("Big", Vec3(0.0f, 3.0f, 0.0f));
  big->setLocalScale(Vec3(2.0f));
  big->addComponent<BoxCollider>(Vec3(1.0f));
  Object* ball = body("Ball", Vec3(5.0f, 3.0f, 0.0f));
  auto* sphere = ball->addComponent<SphereCollider>(0.5f);
  w.step(5);
  // Changes the size while the ball is falling and its shape is already in the simulation. If the
  // new radius were ignored, the ball would come to rest at 0.5 instead of 1.
  sphere->setRadius(1.0f);
  w.step(120);
  // Size 1 under a scale of 2 makes a box 2 high, so its centre rests at 1.
  EXPECT_NEAR(big->position().y, 1.0f, 0.02f);
  EXPECT_NEAR(ball->position().y, 1.0f, 0.02f);
}

TEST_F(PhysicsTest, DisablingAColliderLeavesAtOnceAndEnablingEntersAgain) {
  Object* zone = e().create("Zone");
  auto* trig = zone->addComponent<BoxCollider>(Vec3(4.0f));
  trig->setTrigger(true);
  auto* zoneLog = zone->addComponent<ContactLog>();
  Object* ball = body("Ball", Vec3(0.0f), 1.0f, false);
  ball->addComponent<SphereCollider>(0.5f);
  auto* ballLog = ball->addComponent<ContactLog>();
  w.step(3);
  ASSERT_EQ(zoneLog->enters, 1);
  trig->setEnabled(false);
  // No step lies between the disabling and this check, so the leave is sent from within
  // setEnabled, to both sides.
  EXPECT_EQ(zoneLog->leaves, 1);
  EXPECT_EQ(ballLog->leaves, 1);
  w.step(3);
  EXPECT_EQ(ballLog->enters, 1);
  trig->setEnabled(true);
  w.step(2);
  EXPECT_EQ(ballLog->enters, 2);
  // Deactivating the body's object leaves too.
  ball->setActive(false);
  EXPECT_EQ(zoneLog->leaves, 2);
  w.step(2);
  // The steps after the deactivation must not find the vanished pair again and report a second
  // leave.
  EXPECT_EQ(zoneLog->leaves, 2);
}

TEST_F(PhysicsTest, MovedStaticTriggerFindsASleepingBody) {
  floor();
  Object* crate = body("Crate", Vec3(0.0f, 0.5f, 0.0f));
  crate->addComponent<BoxCollider>();
  auto* crateLog = crate->addComponent<ContactLog>();
  Object* fire = e().create("Fire");
  fire->setPosition(Vec3(10.0f, 0.0f, 0.0f));
  fire->addComponent<SphereCollider>(1.0f)->setTrigger(true);
  w.step(150);
  ASSERT_TRUE(crate->getComponent<Rigidbody>()->isSleeping());
  // Neither object is being moved by the simulation here: the trigger is static and the crate is
  // asleep. The new overlap has to be noticed from the changed position alone, within one step.
  fire->setPosition(Vec3(0.0f, 0.5f, 0.5f));
  w.step(1);
  EXPECT_EQ(crateLog->enters, 1);
  fire->setPosition(Vec3(10.0f, 0.0f, 0.0f));
  w.step(1);
  EXPECT_EQ(crateLog->leaves, 1);
}

TEST_F(PhysicsTest, SleepingBodiesWakeForForcesAndVelocities) {
  floor();
  Object* a = body("A", Vec3(0.0f, 0.5f, 0.0f));
  a->addComponent<BoxCollider>();
  Object* b = body("B", Vec3(3.0f, 0.5f, 0.0f));
  b->addComponent<BoxCollider>();
  w.step(150);
  auto* ra = a->getComponent<Rigidbody>();
  auto* rb = b->getComponent<Rigidbody>();
  ASSERT_TRUE(ra->isSleeping());
  ASSERT_TRUE(rb->isSleeping());
  // The push has to beat gravity: (20 - 9.81) * 0.02 gives about 0.204 after one step, above the
  // 0.1 asked for below.
  ra->addForce(Vec3(0.0f, 20.0f, 0.0f), ForceMode::Acceleration);
  rb->setVelocity(Vec3(0.0f, 1.0f, 0.0f));
  // Both calls wake the body at once, before any step has run.
  EXPECT_FALSE(ra->isSleeping());
  EXPECT_FALSE(rb->isSleeping());
  w.step(1);
  EXPECT_GT(ra->velocity().y, 0.1f);
  EXPECT_GT(b->position().y, 0.5f);
}

TEST_F(PhysicsTest, DestroyedObjectsEndTheirContactsCleanly) {
  Object* zone = e().create("Zone");
  zone->addComponent<BoxCollider>(Vec3(6.0f))->setTrigger(true);
  auto* zoneLog = zone->addComponent<ContactLog>();
  Object* a = body("A", Vec3(0.0f), 1.0f, false);
  a->addComponent<SphereCollider>(0.5f);
  // Both balls lie inside the zone, which reaches to 3, and 1 apart from each other, so the zone's
  // two enters are the only contacts.
  Object* b = body("B", Vec3(2.0f, 0.0f, 0.0f), 1.0f, false);
  b->addComponent<SphereCollider>(0.5f);
  auto* bLog = b->addComponent<ContactLog>();
  w.step(2);
  ASSERT_EQ(zoneLog->enters, 2);
  e().destroy(a);
  w.step(1);
  // The survivor hears the leave once, while the other still exists.
  EXPECT_EQ(zoneLog->leaves, 1);
  EXPECT_EQ(zoneLog->others.back(), "leave:A");
  e().destroy(zone);
  w.step(3);
  EXPECT_EQ(bLog->leaves, 1);
  // Ball B is still alive, so this shows that pairs are dropped when just one side of them is
  // destroyed.
  EXPECT_EQ(phys().stats().trackedPairs, 0);

  // A kill zone destroying what lands on it, every time.
  Object* pit = e().create("Pit");
  pit->setPosition(Vec3(0.0f, -20.0f, 0.0f));
  pit->addComponent<BoxCollider>(Vec3(50.0f, 1.0f, 50.0f));
  auto* kill = pit->addComponent<KillOnHit>();
  for (int i = 0; i < 5; ++i) body("Rock" + std::to_string(i), Vec3(static_cast<float>(i) * 2.0f, -15.0f, 0.0f))
                                  ->addComponent<BoxCollider>();
  // The rocks fall 4 units, from -15 to -19, which takes about 0.9 s or 45 steps, so 100 steps
  // leave ample time for all five to land.
  w.step(100);
  EXPECT_EQ(kill->kills, 5);
  EXPECT_EQ(e().find("Rock0"), nullptr);
  // Ball B is the one body left. The pit has a collider but no Rigidbody and isn't counted.
  EXPECT_EQ(phys().stats().bodies, 1);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsObjectAndPushes) {
  floor();
  Object* crate = body("Crate", Vec3(0.0f, 0.5f, 0.0f));
  crate->addComponent<BoxCollider>();
  Object* pusher = body("Pusher", Vec3(-2.0f, 0.5f, 0.0f));
  pusher->getComponent<Rigidbody>()->setIsKinematic(true);
  pusher->addComponent<BoxCollider>();
  for (int i = 0; i < 60; ++i) {
    // Moves the object directly by 0.05 a frame, which amounts to 2.5 units a second. The crate
    // can be shoved only if the simulation takes this for motion of the body.
    pusher->setPosition(pusher->position() + Vec3(0.05f, 0.0f, 0.0f));
    w.step(1);
  }
  // Ends at -2 + 60 * 0.05 = 1, so the crate's resistance has not held the kinematic body back.
  EXPECT_NEAR(pusher->position().x, 1.0f, 1e-4f);
  // The pusher's front face ends at 1.5, which would put the crate's centre at 2; the bound leaves
  // room for some overlap.
  EXPECT_GT(crate->position().x, 1.8f);
}

TEST_F(PhysicsTest, CollidersFollowTheHierarchyTheyAreMovedInto) {
  floor();
  Object* player = body("Player", Vec3(0.0f, 0.5f, 0.0f), 10.0f);
  // The blade hangs to one side and the player is driven along the floor. Without the lock the
  // player could turn, and the tool's x would no longer match the player's.
  player->getComponent<Rigidbody>()->setFreezeRotation(true);
  player->addComponent<BoxCollider>();
  Object* mount = e().create("Mount", player);
  mount->setLocalPosition(Vec3(0.0f, 0.0f, 1.0f));
  // A tool made at the root, then hung on the mount.
  Object* tool = e().create("Tool");
  tool->setPosition(Vec3(20.0f, 5.0f, 0.0f));
  auto* blade = tool->addComponent<BoxCollider>(Vec3(1.0f, 0.2f, 0.2f));
  tool->setParent(mount, false);
  tool->setLocalPosition(Vec3(0.0f));
  w.step(1);
  EXPECT_EQ(blade->attachedRigidbody(), player->getComponent<Rigidbody>());
  EXPECT_TRUE(phys().checkSphere(Vec3(0.0f, 0.5f, 1.0f), 0.05f));
  // The collider must be gone from the place where the tool was first made, not merely present at
  // the new one.
  EXPECT_FALSE(phys().checkSphere(Vec3(20.0f, 5.0f, 0.0f), 0.5f));
  player->addComponent<Driver>()->v = Vec3(2.0f, 0.0f, 0.0f);
  w.step(25);
  EXPECT_NEAR(tool->position().x, player->position().x, 1e-4f);
  // At speed 2, 25 steps cover about 1 unit.
  EXPECT_GT(player->position().x, 0.8f);
  tool->setActive(false);
  // The probe is well clear of the player's own box, which ends 0.5 before the blade's centre, so
  // a hit could come only from the deactivated blade.
  EXPECT_FALSE(phys().checkSphere(tool->position(), 0.05f));

  // A body added under a static collider takes it.
  Object* rock = e().create("Rock");
  rock->setPosition(Vec3(-5.0f, 0.5f, 0.0f));
  auto* rockBox = rock->addComponent<BoxCollider>();
  w.step(1);
  EXPECT_EQ(rockBox->attachedRigidbody(), nullptr);
  // Raised before the Rigidbody is added, so the rock has 2.5 units to fall. If its collider
  // stayed static it would hang at 3.
  rock->setPosition(Vec3(-5.0f, 3.0f, 0.0f));
  rock->addComponent<Rigidbody>();
  w.step(60);
  EXPECT_EQ(rockBox->attachedRigidbody(), rock->getComponent<Rigidbody>());
  EXPECT_NEAR(rock->position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, ASolidTurnedTriggerLetsTheBodyThrough) {
  Object* f = floor(Vec3(4.0f, 1.0f, 4.0f));
  auto* floorBox = f->getComponent<BoxCollider>();
  Object* crate = body("Crate", Vec3(0.0f, 0.5f, 0.0f));
  crate->addComponent<BoxCollider>();
  auto* log = crate->addComponent<ContactLog>();
  w.step(20);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.02f);
  floorBox->setTrigger(true);
  w.step(2);
  // Crate and floor were already touching as solids, so the enter comes from the change to a
  // trigger and not from new motion.
  EXPECT_EQ(log->enters, 1);
  w.step(40);
  EXPECT_LT(crate->position().y, -2.0f);
  // The fall covers about 3.5 units in 42 steps, which carries the crate below the floor's
  // underside at -1 and ends the overlap.
  EXPECT_EQ(log->leaves, 1);
}

// Kept outside the components because they go away with their scene, while the count has to be
// read afterwards. The test resets it before use.
int g_sceneLeaves = 0;
class LeaveCounter : public Component {
  RP_COMPONENT(LeaveCounter)
  void onLeave(Object&) override { ++g_sceneLeaves; }
};

TEST_F(PhysicsTest, SceneChangeDropsContactsSilently) {
  Engine::registerScene(90, "PhysicsPool", [](Engine& en) {
    Object* pool = en.create("Pool");
    pool->addComponent<BoxCollider>(Vec3(4.0f))->setTrigger(true);
    pool->addComponent<LeaveCounter>();
    Object* duck = en.create("Duck");
    duck->addComponent<Rigidbody>()->setUseGravity(false);
    duck->addComponent<SphereCollider>(0.5f);
    duck->addComponent<LeaveCounter>();
  });
  g_sceneLeaves = 0;
  e().loadSceneNow(90);
  w.step(3);
  EXPECT_EQ(phys().stats().trackedPairs, 1);
  // Loads the same scene again, which replaces the pool and the duck while they overlap. Unlike
  // the destroying of a single object, this must not send leave hooks.
  e().loadScene(90);
  w.step(3);
  EXPECT_EQ(g_sceneLeaves, 0);
  EXPECT_EQ(phys().stats().bodies, 1);
  // One body and one pair again: the new duck in the new pool, with nothing left over from the
  // first load.
  EXPECT_EQ(phys().stats().trackedPairs, 1);
}

}  // namespace

// Balls settle on boxes, flat or tilted, at their radius from the face, and touch triggers.
TEST_F(PhysicsTest, SpheresRestOnBoxesAndMeetTriggers) {
  struct Case {
    float tilt;  // degrees about z of the slab under the ball
    float radius;
  } cases[] = {{0.0f, 0.5f}, {0.0f, 0.2f}, {20.0f, 0.3f}};
  struct Ball {
    Object* o;
    Case c;
    Vec3 slab;
  };
  std::vector<Ball> balls;
  float x = 0.0f;
  for (const Case& c : cases) {
    Object* slab = e().create("Slab");
    slab->setPosition(Vec3(x, -0.5f, 0.0f));
    slab->setEulerAngles(Vec3(0.0f, 0.0f, c.tilt));
    slab->addComponent<BoxCollider>(Vec3(8.0f, 1.0f, 4.0f));
    Object* b = body("Ball", Vec3(x, 1.0f, 0.0f));
    b->addComponent<SphereCollider>(c.radius);
    balls.push_back({b, c, slab->position()});
    // The slabs are 8 long, so spacing them 20 apart keeps each ball and the single trigger zone
    // to one slab.
    x += 20.0f;
  }
  Object* zone = e().create("Zone");
  zone->setPosition(Vec3(0.0f, 0.5f, 0.0f));
  zone->addComponent<BoxCollider>(Vec3(2.0f, 1.0f, 2.0f))->setTrigger(true);
  auto* log = zone->addComponent<ContactLog>();
  // In 1.2 s a ball on the 20 degree slab covers at most about 2.4 units, less than the 4 from the
  // middle to the edge, so it is still over the face when measured.
  w.step(60);
  for (const Ball& b : balls) {
    float t = b.c.tilt * kDeg2Rad;
    Vec3 n(-std::sin(t), std::cos(t), 0.0f);  // the slab's top face normal
    // Measures the height along the normal from the middle of the top face, half the slab's
    // thickness above its centre. This gives the ball's radius wherever it has rolled to on the
    // face.
    float above = glm::dot(b.o->position() - (b.slab + n * 0.5f), n);
    EXPECT_NEAR(above, b.c.radius, 0.02f) << "tilt " << b.c.tilt << " radius " << b.c.radius;
    // A flat slab holds the ball still; a tilted one rolls it down towards -x.
    if (b.c.tilt == 0.0f)
      EXPECT_NEAR(b.o->position().x, b.slab.x, 1e-3f);
    else
      EXPECT_LT(b.o->position().x, b.slab.x - 0.5f);
  }
  EXPECT_EQ(log->enters, 1);  // the first ball, resting inside the zone
  EXPECT_EQ(log->leaves, 0);
}

// Whatever game code moves between steps reaches Bullet, asleep or not: the object itself, a
// parent above it, or its layer; and nothing else is touched.
TEST(PhysicsMoves, MovesByGameCodeReachSleepingBodiesAndStatics) {
  enum class Move { Body, BodyParent, StaticParent, Layer };
  // Each kind of move gets a fresh world, so no earlier move can have woken a body or left
  // something in its place.
  for (Move how : {Move::Body, Move::BodyParent, Move::StaticParent, Move::Layer}) {
    TestWorld world{0.02};
    Engine& en = world.engine();
    Object* f = en.create("Floor");
    f->setPosition(Vec3(0.0f, -0.5f, 0.0f));
    f->addComponent<BoxCollider>(Vec3(40.0f, 1.0f, 40.0f));
    Object* folder = en.create("Folder");
    Object* crate = en.create("Crate", folder);
    crate->setPosition(Vec3(0.0f, 0.5f, 0.0f));
    crate->addComponent<Rigidbody>(1.0f);
    crate->addComponent<BoxCollider>();
    Object* other = en.create("Other", folder);
    other->setPosition(Vec3(5.0f, 0.5f, 0.0f));
    other->addComponent<Rigidbody>(1.0f);
    other->addComponent<BoxCollider>();
    Object* post = en.create("Posts");
    Object* pin = en.create("Pin", post);
    pin->setPosition(Vec3(-5.0f, 0.5f, 0.0f));
    pin->addComponent<BoxCollider>(Vec3(0.2f));
    world.step(150);
    ASSERT_TRUE(crate->getComponent<Rigidbody>()->isSleeping());
    Vec3 to(0.0f, 0.5f, 10.0f);
    // The probe is tiny, so the count says whether a collider is at that very spot and 1 means
    // exactly one.
    auto found = [&](Vec3 at) { return PhysicsSystem::of(en).overlapSphere(at, 0.05f).size(); };
    switch (how) {
      case Move::Body: crate->setPosition(to); break;
      // The folder stood at the origin, so both boxes under it shift by 10 in z, to (0, 0.5, 10)
      // and (5, 0.5, 10).
      case Move::BodyParent: folder->setPosition(Vec3(0.0f, 0.0f, 10.0f)); break;
      // Shifts the pin from (-5, 0.5, 0) to (0, 0.5, 10), the same target as in the crate's moves.
      case Move::StaticParent: post->setPosition(Vec3(5.0f, 0.0f, 10.0f)); break;
      case Move::Layer: crate->setLayer(7); break;
    }
    world.step(1);
    switch (how) {
      case Move::Body:
        EXPECT_EQ(found(to), 1u);
        EXPECT_EQ(found(Vec3(0.0f, 0.5f, 0.0f)), 0u);
        EXPECT_NEAR(other->position().z, 0.0f, 1e-4f) << "the other body stays";
        break;
      case Move::BodyParent:
        EXPECT_EQ(found(to), 1u);
        EXPECT_EQ(found(Vec3(5.0f, 0.5f, 10.0f)), 1u) << "both bodies under the folder went";
        break;
      case Move::StaticParent:
        EXPECT_EQ(found(Vec3(0.0f, 0.5f, 10.0f)), 1u);
        EXPECT_EQ(found(Vec3(-5.0f, 0.5f, 0.0f)), 0u);
        break;
      case Move::Layer:
        EXPECT_EQ(PhysicsSystem::of(en).overlapSphere(Vec3(0.0f, 0.5f, 0.0f), 0.05f, 1u << 7).size(), 1u);
        break;
    }
  }
}

namespace {

struct Pose {
  Vec3 p;
  Quat q;
};

// A crowded field: boxes apart on the floor (an island each), a pile pushed by a driven box,
// balls, and two boxes that spring apart in the air. Returns every pose after `steps`, and the
// largest change of the springing box's fall speed in one step once the two are apart.
std::vector<Pose> crowdedField(unsigned helpers, int steps, float* worstFallStep) {
  // The helper count is shared by the whole process, so it is set before the world exists and put
  // back to 3 at the end, once the inner block has destroyed the world.
  WorkerPool::setSharedHelpers(helpers);
  std::vector<Pose> out;
  {
    TestWorld w{0.02};
    Engine& e = w.engine();
    Object* f = e.create("Floor");
    f->setPosition(Vec3(0.0f, -0.5f, 0.0f));
    f->addComponent<BoxCollider>(Vec3(80.0f, 1.0f, 80.0f));
    std::vector<Object*> all;
    auto box = [&](Vec3 p, float size, float mass) {
      Object* o = e.create("Box");
      o->setPosition(p);
      o->addComponent<Rigidbody>(mass);
      o->addComponent<BoxCollider>(Vec3(size));
      all.push_back(o);
      return o;
    };
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j < 12; ++j) box(Vec3(-30.0f + 1.5f * i, 0.3f, -30.0f + 1.5f * j), 0.5f, 1.0f);
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j)
        for (int k = 0; k < 3; ++k) box(Vec3(5.0f + 0.51f * i, 0.26f + 0.52f * k, 0.51f * j), 0.5f, 1.0f);
    for (int i = 0; i < 20; ++i) {
      Object* b = e.create("Ball");
      b->setPosition(Vec3(5.0f + 0.4f * (i % 5), 3.0f + 0.5f * (i / 5), 1.0f));
      b->addComponent<Rigidbody>(0.5f);
      b->addComponent<SphereCollider>(0.18f);
      all.push_back(b);
    }
    Object* pusher = box(Vec3(3.0f, 0.5f, 1.2f), 1.0f, 20.0f);
    pusher->addComponent<Driver>()->v = Vec3(2.0f, 0.0f, 0.0f);
    Object* x = box(Vec3(20.0f, 30.0f, 0.0f), 1.0f, 1.0f);
    // The centres are 0.96 apart for boxes of size 1, so they start 0.04 into each other and the
    // solver pushes them apart while they fall.
    Object* y = box(Vec3(20.96f, 30.0f, 0.0f), 1.0f, 1.0f);
    auto* ry = y->getComponent<Rigidbody>();
    float worst = 0.0f, lastVy = 0.0f;
    bool apart = false;
    for (int s = 0; s < steps; ++s) {
      w.step();
      float gap = (y->position().x - x->position().x) - 1.0f;
      // Uses the apart flag from the step before, so it measures a step that began with the boxes
      // already separated. Both apart and lastVy must therefore be updated after this line.
      if (apart) worst = std::max(worst, std::fabs(ry->velocity().y - lastVy));
      apart = gap > 0.005f && gap < 0.04f;  // touching no more, but still near in the broadphase
      lastVy = ry->velocity().y;
    }
    // The poses come out in creation order, so two runs can be compared index by index.
    for (Object* o : all) out.push_back({o->position(), o->rotation()});
    if (worstFallStep) *worstFallStep = worst;
  }
  WorkerPool::setSharedHelpers(3);
  return out;
}

}  // namespace

// The helper threads that test contacts and solve islands change nothing: the field comes out
// bit for bit as on one thread, and a body that has just left another one is not handed the
// step's forces twice.
TEST(PhysicsThreads, HelperThreadsChangeNothing) {
  float worst1 = 0.0f;
  const std::vector<Pose> one = crowdedField(0, 120, &worst1);
  const float g = 9.81f * 0.02f;
  EXPECT_GT(worst1, 0.5f * g);  // the springing box was seen falling apart from its partner
  // One step of gravity changes the speed by 0.196. Applying the step's forces twice would show as
  // 0.392.
  EXPECT_NEAR(worst1, g, 1e-4f);
  for (unsigned helpers : {3u, WorkerPool::kMostHelpers}) {
    float worst = 0.0f;
    const std::vector<Pose> many = crowdedField(helpers, 120, &worst);
    // Must hold before the loop, which uses the same index for both lists.
    ASSERT_EQ(one.size(), many.size());
    for (size_t i = 0; i < one.size(); ++i) {
      // Compared with no tolerance, since even a last-bit difference would mean that the thread
      // count had affected the result.
      ASSERT_EQ(one[i].p, many[i].p) << helpers << " helpers, body " << i;
      ASSERT_EQ(one[i].q, many[i].q) << helpers << " helpers, body " << i;
    }
    EXPECT_NEAR(worst, g, 1e-4f) << helpers << " helpers";
  }
}

namespace {

struct Keyed {
  int island;
  int at;  // where it was before the sort
};

// Bullet's own sort of the same keys, to the same order.
std::vector<int> bulletOrder(const std::vector<Keyed>& in) {
  btAlignedObjectArray<Keyed> a;
  for (const Keyed& k : in) a.push_back(k);
  // Looks at the island alone, so the order of equal keys is whatever the algorithm's swaps make
  // it. quickSort isn't stable, which is why the original places are returned and not the keys.
  a.quickSort([](const Keyed& x, const Keyed& y) { return x.island < y.island; });
  std::vector<int> out;
  for (int i = 0; i < a.size(); ++i) out.push_back(a[i].at);
  return out;
}

}  // namespace

// The island sort, on one thread or spread over the helpers, puts elements with the same key in
// the order Bullet's own sort does: the solver takes contacts in that order.
TEST(IslandSort, GivesBulletsOrderOnOneThreadAndOnMany) {
  struct Case {
    const char* name;
    int n;
    // Gets the element's index and a pseudo-random number; each case uses the one it needs.
    int (*key)(int i, uint32_t r);
  };
  // The shapes stress ties in different ways. About two thirds of the "one large" case share key
  // 40, and i / 3 gives runs of three. -i / 2 truncates towards zero, so i = 0 and 1 give 0 while
  // 2 and 3 give -1.
  const Case cases[] = {
      {"two", 2, [](int, uint32_t r) { return static_cast<int>(r % 2); }},
      {"all the same", 3000, [](int, uint32_t) { return 7; }},
      {"a few islands", 1800, [](int, uint32_t r) { return static_cast<int>(r % 5); }},
      {"one large among many small", 2500, [](int, uint32_t r) { return r % 3 ? 40 : static_cast<int>(r % 997); }},
      {"already sorted", 1200, [](int i, uint32_t) { return i / 3; }},
      {"reversed", 1200, [](int i, uint32_t) { return -i / 2; }},
  };
  // A fixed seed gives the same keys on each run, so a failure can be repeated.
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  WorkerPool::setSharedHelpers(3);
  for (const Case& c : cases) {
    std::vector<Keyed> in;
    // The low bits of a generator that wraps at 2^32 repeat quickly; the lowest merely alternates
    // here. Shifting them out keeps r % 2 from giving a plain 0, 1, 0, 1 pattern.
    for (int i = 0; i < c.n; ++i) in.push_back({c.key(i, next() >> 8), i});
    const std::vector<int> want = bulletOrder(in);
    for (bool spread : {false, true}) {
      // Both sorts work in place, so each starts from its own copy of the input.
      std::vector<Keyed> v = in;
      std::vector<std::pair<int, int>> open;
      if (spread) detail::sortLikeBulletSpread(v, open, [] {});
      else detail::sortLikeBullet(v, 0, c.n - 1);
      std::vector<int> got;
      for (const Keyed& k : v) got.push_back(k.at);
      EXPECT_EQ(got, want) << c.name << (spread ? ", spread" : ", one thread");
    }
  }
}

namespace {

// A pile of balls dropped on a floor, in Bullet through the layer's world class alone (no layer
// counts its steps), busy enough for the helpers; then all but a few are taken away, and those
// are thrown up, in steps too quiet for the helpers. Returns where the few end.
std::vector<btVector3> ballsDroppedInBullet(bool fullPasses) {
  WorkerPool::setSharedHelpers(3);
  // A static switch that outlives this world, so it is set back to false before returning;
  // otherwise worlds made later would run with it too.
  detail::DynamicsWorld::fullPasses = fullPasses;
  // These four are declared outside the block because the world keeps pointers to them and must be
  // destroyed first.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::vector<btVector3> out;
  {
    detail::DynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Bullet's box takes half extents, so this one is 1 high and its top lies at y = 0.
    btBoxShape floorShape(btVector3(50.0f, 0.5f, 50.0f));
    btCollisionObject floor;
    floor.setCollisionShape(&floorShape);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, 0.0f)));
    world.addCollisionObject(&floor);
    btSphereShape ball(0.25f);
    btVector3 inertia;
    ball.calculateLocalInertia(1.0f, inertia);
    std::vector<std::unique_ptr<btRigidBody>> balls;
    // Makes 288 balls of diameter 0.5 at a spacing of 0.49, so neighbours overlap slightly and
    // contacts exist from the first step.
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j < 12; ++j)
        for (int k = 0; k < 2; ++k) {
          // With no motion state given, the body's own world transform is what is read at the end.
          btRigidBody::btRigidBodyConstructionInfo ci(1.0f, nullptr, &ball, inertia);
          ci.m_startWorldTransform.setOrigin(btVector3(0.49f * i, 0.3f + 0.6f * k, 0.49f * j + 0.1f * k));
          balls.push_back(std::make_unique<btRigidBody>(ci));
          world.addRigidBody(balls.back().get());
        }
    const btScalar dt = 1.0f / 60.0f;
    // With zero substeps allowed, Bullet takes one step of exactly the time passed in, with no
    // leftover time and no interpolation.
    for (int s = 0; s < 30; ++s) world.stepSimulation(dt, 0, dt);
    // The world holds plain pointers, so the bodies must leave it before the resize below destroys
    // them.
    for (size_t i = 12; i < balls.size(); ++i) world.removeRigidBody(balls[i].get());
    balls.resize(12);
    for (auto& b : balls) {
      b->setLinearVelocity(btVector3(0.0f, 3.0f, 0.0f));
      // Setting a velocity does not wake a Bullet body by itself, so one that had gone to sleep
      // would stay where it is without this.
      b->activate(true);
    }
    for (int s = 0; s < 20; ++s) world.stepSimulation(dt, 0, dt);
    for (auto& b : balls) out.push_back(b->getWorldTransform().getOrigin());
    // The balls, the floor and their shapes are declared after the world and so are destroyed
    // before it. Taking them out first keeps the world's destructor from reaching freed objects.
    for (auto& b : balls) world.removeRigidBody(b.get());
    world.removeCollisionObject(&floor);
  }
  detail::DynamicsWorld::fullPasses = false;
  return out;
}

}  // namespace

// Stepped straight, with no layer around it to count the steps, the world still moves every
// awake body at every step, as Bullet's own passes over every body do.
TEST(PhysicsThreads, WorldSteppedWithoutTheLayerMovesAsBulletsOwnPasses) {
  const std::vector<btVector3> own = ballsDroppedInBullet(false);
  const std::vector<btVector3> bullet = ballsDroppedInBullet(true);
  ASSERT_EQ(own.size(), bullet.size());
  for (size_t i = 0; i < own.size(); ++i) {
    ASSERT_EQ(own[i].x(), bullet[i].x()) << "ball " << i;
    ASSERT_EQ(own[i].y(), bullet[i].y()) << "ball " << i;
    ASSERT_EQ(own[i].z(), bullet[i].z()) << "ball " << i;
  }
  // Guards against two runs that agree because nothing moved. From about 0.25, a throw at 3 for 20
  // steps ends near 0.68, while a ball left lying would stay at 0.25.
  EXPECT_GT(own[0].y(), 0.5f);  // thrown up
}
