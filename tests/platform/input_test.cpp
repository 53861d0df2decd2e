/*
 * Checks how raw SDL events become the touches and keys that game code polls, and how a joystick
 * component turns finger and key input into a capped direction. Small builders make the SDL
 * events, `Input::handleEvent` takes them in, and `Input::beginFrame` makes their effect visible
 * to the getters, so a check of new input has to follow a `beginFrame`. The `test...` calls feed
 * `Input` without an SDL event but wait for the same frame step. `Input` keeps its state behind
 * static calls, so both fixtures reset it before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/Input.h"
#include "platform/ui/Joystick.h"
#include "support/TestWorld.h"

using namespace rp;

namespace {

// Positions are fractions of the window, as SDL sends them, not pixels. The device defaults to an
// ordinary touch id; passing SDL_MOUSE_TOUCHID marks the event as one SDL made from the mouse.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event mouseEvent(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union, so motion and button events must be filled through their own member; the
  // fields do not lie at the same offsets. Here x and y are window points with y down, not
  // fractions.
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event keyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Input outlives a test, so a finger or key still held by the previous one would otherwise
    // show up here. The 400 x 800 size is what the expected pixel positions are worked out from.
    Input::reset();
    Input::setScreenSize(400, 800);
  }
  void TearDown() override { Input::reset(); }
};

TEST_F(InputTest, TouchGoesThroughItsPhases) {
  // SDL's finger coordinates are 0..1 with y down; ours are pixels with y up.
  Input::handleEvent(fingerEvent(SDL_FINGERDOWN, 11, 0.25f, 0.25f));
  EXPECT_EQ(Input::touchCount(), 0) << "events wait for the frame";
  Input::beginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
  // x is 0.25 * 400 = 100; y is flipped, (1 - 0.25) * 800 = 600.
  EXPECT_EQ(Input::getTouch(0).position, Vec2(100.0f, 600.0f));
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(0.0f));

  Input::beginFrame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);

  // Two moves in one frame: one Moved with the whole movement.
  Input::handleEvent(fingerEvent(SDL_FINGERMOTION, 11, 0.3f, 0.25f));
  Input::handleEvent(fingerEvent(SDL_FINGERMOTION, 11, 0.5f, 0.5f));
  Input::beginFrame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::getTouch(0).position, Vec2(200.0f, 400.0f));
  // Measured from the last frame's position, not from the first move: 200 - 100 and 400 - 600.
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(100.0f, -200.0f));

  Input::beginFrame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(0.0f));

  Input::handleEvent(fingerEvent(SDL_FINGERUP, 11, 0.5f, 0.5f));
  Input::beginFrame();
  // A lifted finger stays in the list for one more frame, so that polling code can see the Ended
  // phase before the touch goes away.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  Input::beginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended) << "out of range reads as an ended dummy";
}

TEST_F(InputTest, QuickTapIsSeenAsBeganThenEnded) {
  // Both events arrive before one frame. The release has to be held over to the next frame, or
  // code that polls once a frame would miss the Began phase.
  Input::testTouchDown(5, Vec2(10.0f, 20.0f));
  Input::testTouchUp(5, Vec2(10.0f, 20.0f));
  Input::beginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
  Input::beginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  Input::beginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingerIdsAreSmallAndReused) {
  Input::testTouchDown(900, Vec2(1.0f));
  Input::testTouchDown(901, Vec2(2.0f));
  Input::beginFrame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::getTouch(0).fingerId, 0);
  EXPECT_EQ(Input::getTouch(1).fingerId, 1);
  Input::testTouchUp(900, Vec2(1.0f));
  Input::beginFrame();
  // The next frame drops finger 900 and takes in 902. Finger 901 moves down to index 0 but keeps
  // its number 1, while the newcomer is appended at index 1 with the free number 0. An index
  // therefore doesn't identify a finger across frames; `fingerId` does.
  Input::testTouchDown(902, Vec2(3.0f));
  Input::beginFrame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::getTouch(0).fingerId, 1);
  EXPECT_EQ(Input::getTouch(1).fingerId, 0) << "the lifted finger's number comes free";
  EXPECT_EQ(Input::getTouch(1).position, Vec2(3.0f));
}

TEST_F(InputTest, MouseIsOneFingerAndTouchMadeEventsCountOnce) {
  // Window in points is half the drawable (a high-density screen).
  Input::setScreenSize(800, 1600, 400, 800);
  Input::handleEvent(mouseEvent(SDL_MOUSEMOTION, 10, 10));  // no button held: no touch
  Input::handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, 100, 200));
  Input::beginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  // Points are scaled by 2 to pixels before the flip: x is 100 * 2 = 200, y is 1600 - 200 * 2 =
  // 1200. The 10 point move below becomes 20 pixels in the same way.
  EXPECT_EQ(Input::getTouch(0).position, Vec2(200.0f, 1200.0f));
  Input::handleEvent(mouseEvent(SDL_MOUSEMOTION, 110, 200));
  Input::beginFrame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(20.0f, 0.0f));
  Input::handleEvent(mouseEvent(SDL_MOUSEBUTTONUP, 110, 200));
  Input::beginFrame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  Input::beginFrame();

  // A finger as SDL reports it: the finger events plus mouse events made from them.
  Input::handleEvent(fingerEvent(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  Input::handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, 200, 400, SDL_TOUCH_MOUSEID));
  Input::handleEvent(mouseEvent(SDL_MOUSEMOTION, 250, 400, SDL_TOUCH_MOUSEID));
  Input::beginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  // The made-up press maps to this same pixel, so the count of 1 shows that it was dropped; the
  // made-up motion would have moved x to 250 * 2 = 500.
  EXPECT_EQ(Input::getTouch(0).position, Vec2(400.0f, 800.0f));
  Input::handleEvent(mouseEvent(SDL_MOUSEBUTTONUP, 250, 400, SDL_TOUCH_MOUSEID));
  Input::beginFrame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary) << "the made-up mouse release is ignored";

  // And touch events SDL makes from the mouse are ignored (we read the mouse itself).
  Input::handleEvent(fingerEvent(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
  // Finger 3 is still down, so the count would be 2 if the mouse-made touch were let in.
  Input::beginFrame();
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, KeysReportHeldDownAndUp) {
  Input::handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
  Input::beginFrame();
  EXPECT_TRUE(Input::key(SDL_SCANCODE_W));
  EXPECT_TRUE(Input::keyDown(SDL_SCANCODE_W));
  Input::handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, /*repeat=*/true));
  Input::beginFrame();
  EXPECT_TRUE(Input::key(SDL_SCANCODE_W));
  EXPECT_FALSE(Input::keyDown(SDL_SCANCODE_W)) << "auto-repeat is not a new press";
  Input::handleEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_W));
  Input::beginFrame();
  // `key` is a level that lasts while the key is held; `keyDown` and `keyUp` mark the frame in
  // which it changed.
  EXPECT_FALSE(Input::key(SDL_SCANCODE_W));
  EXPECT_TRUE(Input::keyUp(SDL_SCANCODE_W));

  // Focus lost: held keys let go, since their releases go to another window.
  Input::handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
  Input::beginFrame();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Input::handleEvent(focus);
  Input::beginFrame();
  EXPECT_FALSE(Input::key(SDL_SCANCODE_ESCAPE));
  EXPECT_FALSE(Input::key(SDL_Scancode(-3))) << "out-of-range codes read as up";
}

// ---------------- joystick deflection ----------------

class JoystickTest : public ::testing::Test {
 protected:
  // The engine in `world` owns the stick's object, so `stick` is a borrowed pointer that is valid
  // as long as the fixture.
  TestWorld world{1.0 / 60.0, 1, /*systems=*/false};
  Joystick* stick = nullptr;
  void SetUp() override {
    Input::reset();
    stick = world.engine().create("stick")->addComponent<Joystick>();
  }
  void TearDown() override { Input::reset(); }
};

TEST_F(JoystickTest, DeadZoneAxesAndSnap) {
  using A = Joystick::Axis;
  struct Case {
    const char* what;
    float deadZone;
    A axis;
    bool snapX, snapY;
    Vec2 in, out;
  };
  // Each part of (1, 1) scaled to length 1: 1 / sqrt(2) = sqrt(0.5), about 0.707.
  const float d = std::sqrt(0.5f);
  // The rows pin the order of the steps. (0.2, 0) inside a dead zone of 0.3 gives 0 and not 1, so
  // the dead zone comes before snapping. Snapped values are not capped again: (0.4, -0.35) gives
  // (1, -1), longer than 1. With both axes in use, the push's angle decides whether an axis snaps
  // to 0 or to full.
  const Case cases[] = {
      {"pass through", 0.0f, A::Both, false, false, {0.3f, -0.4f}, {0.3f, -0.4f}},
      {"capped at length 1", 0.0f, A::Both, false, false, {3.0f, 4.0f}, {0.6f, 0.8f}},
      {"inside the dead zone", 0.2f, A::Both, false, false, {0.1f, 0.1f}, {0.0f, 0.0f}},
      {"past the dead zone, unscaled", 0.2f, A::Both, false, false, {0.3f, 0.0f}, {0.3f, 0.0f}},
      {"horizontal only", 0.0f, A::Horizontal, false, false, {0.3f, 0.9f}, {0.3f, 0.0f}},
      {"vertical only", 0.0f, A::Vertical, false, false, {0.3f, 0.9f}, {0.0f, 0.9f}},
      {"snap x, near the x axis", 0.0f, A::Both, true, false, {0.5f, 0.1f}, {1.0f, 0.1f}},
      {"snap x, near the y axis", 0.0f, A::Both, true, false, {0.1f, 0.5f}, {0.0f, 0.5f}},
      {"snap both, diagonal", 0.0f, A::Both, true, true, {0.4f, -0.35f}, {1.0f, -1.0f}},
      {"snap both, mostly up", 0.0f, A::Both, true, true, {0.1f, 0.6f}, {0.0f, 1.0f}},
      {"snap both, zero stays zero", 0.0f, A::Both, true, true, {0.0f, 0.0f}, {0.0f, 0.0f}},
      {"snap one axis only: any push", 0.0f, A::Horizontal, true, false, {-0.05f, 0.9f}, {-1.0f, 0.0f}},
      {"snap after dead zone", 0.3f, A::Both, true, true, {0.2f, 0.0f}, {0.0f, 0.0f}},
      {"exact diagonal", 0.0f, A::Both, false, false, {1.0f, 1.0f}, {d, d}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One stick serves all rows, so each row sets every option; a value left from the row before
    // would change the result.
    stick->deadZone = c.deadZone;
    stick->axisOptions = c.axis;
    stick->snapX = c.snapX;
    stick->snapY = c.snapY;
    stick->setTestInput(c.in.x, c.in.y);
    EXPECT_FLOAT_EQ(stick->Horizontal(), c.out.x);
    EXPECT_FLOAT_EQ(stick->Vertical(), c.out.y);
    EXPECT_EQ(stick->Direction(), Vec2(stick->Horizontal(), stick->Vertical()));
  }
}

TEST_F(JoystickTest, ArrowsAndWasdPushTheStick) {
  auto press = [](SDL_Scancode k, bool down) {
    // The key change only reaches the stick once a frame has begun, so the two calls belong
    // together.
    Input::testKey(k, down);
    Input::beginFrame();
  };
  press(SDL_SCANCODE_D, true);
  EXPECT_EQ(stick->Direction(), Vec2(1.0f, 0.0f));
  press(SDL_SCANCODE_UP, true);
  // Right plus up is (1, 1), capped to length 1.
  EXPECT_FLOAT_EQ(stick->Horizontal(), std::sqrt(0.5f));
  EXPECT_FLOAT_EQ(stick->Vertical(), std::sqrt(0.5f));
  press(SDL_SCANCODE_LEFT, true);  // left and right cancel
  EXPECT_EQ(stick->Direction(), Vec2(0.0f, 1.0f));
  press(SDL_SCANCODE_LEFT, false);
  press(SDL_SCANCODE_UP, false);
  // Combined with a finger: added, then capped.
  stick->setTestInput(0.0f, -0.5f);
  // D is still held, so the sum is (1, -0.5) with length about 1.118, which the cap brings back to
  // 1.
  EXPECT_FLOAT_EQ(glm::length(stick->Direction()), 1.0f);
  press(SDL_SCANCODE_D, false);
  EXPECT_EQ(stick->Direction(), Vec2(0.0f, -0.5f));
  stick->useKeyboard = false;
  press(SDL_SCANCODE_S, true);
  // S is held but no longer counts; added in, it would give (0, -1.5), capped to (0, -1).
  EXPECT_EQ(stick->Direction(), Vec2(0.0f, -0.5f));
  stick->clearTestInput();
  EXPECT_EQ(stick->Direction(), Vec2(0.0f));
}

TEST_F(JoystickTest, HiddenOrDisabledStickReadsZero) {
  stick->setTestInput(1.0f, 0.0f);
  EXPECT_EQ(stick->Horizontal(), 1.0f);
  // Hiding or disabling only masks the reading. The test input set above is kept, which is why the
  // last check reads 1 again without a new `setTestInput`.
  stick->object().setActive(false);
  EXPECT_EQ(stick->Horizontal(), 0.0f);
  stick->object().setActive(true);
  stick->setEnabled(false);
  EXPECT_EQ(stick->Horizontal(), 0.0f);
  stick->setEnabled(true);
  EXPECT_EQ(stick->Horizontal(), 1.0f);
}

}  // namespace
