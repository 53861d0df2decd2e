/*
 * Runs the UI layer without a window or GL: the fixture builds a world with one UiSystem and one
 * Canvas, feeds synthetic touches or SDL events into Input and steps frames to have them
 * dispatched. Layout and raycast tests can ask for results straight after building objects,
 * whereas button and joystick tests need a frame between an input and its effect. Drawing tests
 * look at the vertices from buildBatch(). Screen positions are pixels with the origin at the
 * bottom left and y upwards. Input and UiAtlas are shared by the process: the fixture resets Input
 * around each of its tests, while sprites added to the atlas stay there.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <set>

#include "platform/core/SceneDump.h"
#include "platform/input/Input.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiRaycast.h"
#include "platform/ui/UiSystem.h"
#include "support/SpriteChecks.h"
#include "support/TestWorld.h"

using namespace rp;

namespace {

// Makes a rectangle of fixed size: with both anchors on one point, size is the real size and not a
// difference from the parent's. pos runs from the anchor to the pivot, so the pivot decides where
// the box lies. On this canvas, centre anchor, pos 0 and a width of 200 span x 440..640 with pivot
// 0.5, but 540..740 with pivot 0.
RectLayout at(Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot = Vec2(0.5f)) {
  return {anchor, anchor, pivot, pos, size};
}

// A portrait screen at the reference resolution, so canvas units are pixels and the canvas centre
// is (540, 960).
class UiTest : public ::testing::Test {
 protected:
  TestWorld world{1.0 / 60.0, 1, /*systems=*/false};
  UiSystem* ui = nullptr;
  Object* canvas = nullptr;

  void SetUp() override {
    // Input is static, so touches left by an earlier test are cleared before the screen size is
    // set.
    Input::reset();
    Input::setScreenSize(1080, 1920);
    // The engine takes ownership; ui is a plain pointer that must not be used after world is gone.
    ui = world.engine().addSystem(std::make_unique<UiSystem>());
    canvas = world.engine().create("Canvas");
    canvas->addComponent<Canvas>();
  }
  void TearDown() override { Input::reset(); }

  Object* rect(Object* parent, const RectLayout& l, const std::string& name = "rect") {
    Object* o = world.engine().create(name, parent);
    o->addComponent<RectTransform>(l);
    return o;
  }
  Object* image(Object* parent, const RectLayout& l, const std::string& name = "image") {
    Object* o = rect(parent, l, name);
    o->addComponent<Image>("panel");
    return o;
  }
  // The button gets an Image too, because touches are matched against graphics. The click counter
  // sits on the heap and belongs to owned_, so the pointer held by the callback stays valid after
  // this returns.
  std::pair<Object*, int*> button(Object* parent, const RectLayout& l, const std::string& name = "button") {
    Object* o = image(parent, l, name);
    auto* clicks = new int(0);
    owned_.emplace_back(clicks);
    o->addComponent<Button>([clicks] { ++*clicks; });
    return {o, clicks};
  }
  void frame() { world.step(1); }
  // Press and release go into separate frames, so both have been dispatched and a click has been
  // counted when this returns.
  void tap(Vec2 p, int64_t finger = 7) {
    Input::testTouchDown(finger, p);
    frame();
    Input::testTouchUp(finger, p);
    frame();
  }
  std::vector<std::string> hitNames(Vec2 p) {
    std::vector<std::string> names;
    for (auto& h : UiRaycast(p)) names.push_back(h.object->name());
    return names;
  }

 private:
  std::vector<std::unique_ptr<int>> owned_;
};

void expectRect(std::optional<UiRect> r, Vec2 min, Vec2 size) {
  // Stops this helper before r is dereferenced, but not the test that called it.
  ASSERT_TRUE(r.has_value());
  EXPECT_FLOAT_EQ(r->min.x, min.x);
  EXPECT_FLOAT_EQ(r->min.y, min.y);
  EXPECT_FLOAT_EQ(r->size.x, size.x);
  EXPECT_FLOAT_EQ(r->size.y, size.y);
}

// ---------------- layout ----------------

TEST_F(UiTest, AnchoringPlacesRectanglesInTheirParent) {
  // Parent: 800 x 400 centred on the canvas, so it spans x 140..940, y 760..1160.
  Object* parent = rect(canvas, at(Vec2(0.5f), Vec2(0.0f), Vec2(800.0f, 400.0f)), "parent");
  struct Case {
    const char* what;
    RectLayout layout;
    Vec2 min, size;
  };
  // With a single anchor point, min = parent min + anchor * parent size + pos - pivot * size.
  // First row: the centre (540, 960) plus (10, -20) is (550, 940), and less half of 100 x 50 that
  // gives (500, 915). Where the anchors differ, the size field is added to the span between them:
  // the inset row has 800 - 20 by 400 - 20, which is 780 x 380.
  const Case cases[] = {
      {"centre point, centred pivot", at(Vec2(0.5f), Vec2(10.0f, -20.0f), Vec2(100.0f, 50.0f)), {500.0f, 915.0f}, {100.0f, 50.0f}},
      {"bottom-left anchor, bottom-left pivot", at(Vec2(0.0f), Vec2(5.0f, 6.0f), Vec2(30.0f, 40.0f), Vec2(0.0f)),
       {145.0f, 766.0f}, {30.0f, 40.0f}},
      {"top-right anchor, top-right pivot", at(Vec2(1.0f), Vec2(-5.0f, -6.0f), Vec2(30.0f, 40.0f), Vec2(1.0f)),
       {905.0f, 1114.0f}, {30.0f, 40.0f}},
      {"full stretch with a 10 inset", {Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(-20.0f)},
       {150.0f, 770.0f}, {780.0f, 380.0f}},
      {"horizontal stretch along the top, pivot top", {Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f, -10.0f), Vec2(0.0f, 60.0f)},
       {140.0f, 1090.0f}, {800.0f, 60.0f}},
      {"left half, shifted right", {Vec2(0.0f), Vec2(0.5f, 1.0f), Vec2(0.0f, 0.5f), Vec2(100.0f, 0.0f), Vec2(0.0f)},
       {240.0f, 760.0f}, {400.0f, 400.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* child = rect(parent, c.layout);
    expectRect(child->getComponent<RectTransform>()->screenRect(), c.min, c.size);
  }
}

TEST_F(UiTest, ScaleAppliesAboutThePivotAndToChildren) {
  // The pivot is the fixed point of the scaling. Here it is the lower left corner at (540, 960),
  // so min stays there while 200 x 100 becomes 400 x 50.
  Object* parent = rect(canvas, at(Vec2(0.5f), Vec2(0.0f), Vec2(200.0f, 100.0f), Vec2(0.0f)), "parent");
  parent->setLocalScale(Vec3(2.0f, 0.5f, 1.0f));
  expectRect(parent->getComponent<RectTransform>()->screenRect(), {540.0f, 960.0f}, {400.0f, 50.0f});
  Object* child = rect(parent, at(Vec2(1.0f), Vec2(-10.0f, -10.0f), Vec2(20.0f, 20.0f), Vec2(1.0f)));
  // In the parent's unscaled units the child starts at 200 - 10 - 20 = 170 and 100 - 10 - 20 = 70.
  // The parent's scale then applies to those offsets and to the child's size, so 20 x 20 becomes
  // 40 x 10.
  expectRect(child->getComponent<RectTransform>()->screenRect(), {540.0f + 2.0f * 170.0f, 960.0f + 0.5f * 70.0f}, {40.0f, 10.0f});
}

TEST_F(UiTest, ObjectsWithoutRectTransformFillTheirParent) {
  Object* parent = rect(canvas, at(Vec2(0.5f), Vec2(0.0f), Vec2(200.0f, 100.0f)), "parent");
  // The group has no rectangle of its own, so the stretched child must resolve against parent: 540
  // - 100 = 440 and 960 - 50 = 910.
  Object* group = world.engine().create("group", parent);
  Object* child = rect(group, {Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f)});
  expectRect(child->getComponent<RectTransform>()->screenRect(), {440.0f, 910.0f}, {200.0f, 100.0f});
  // Not under a canvas at all: no screen rectangle.
  Object* loose = world.engine().create("loose");
  EXPECT_FALSE(loose->addComponent<RectTransform>()->screenRect().has_value());
}

TEST_F(UiTest, CanvasScalesWithTheScreen) {
  auto* c = canvas->getComponent<Canvas>();
  struct Case {
    Vec2 screen;
    float match, factor;
  };
  // match 0 takes the width ratio to the 1080 x 1920 reference and 1 the height ratio. Between
  // them the blend is geometric: 2160 x 960 has the ratios 2 and 0.5, which at match 0.5 give 1,
  // where a plain average would give 1.25.
  const Case cases[] = {
      {{540.0f, 960.0f}, 0.0f, 0.5f},   {{540.0f, 960.0f}, 1.0f, 0.5f},   {{1080.0f, 1080.0f}, 0.0f, 1.0f},
      {{1080.0f, 1080.0f}, 1.0f, 0.5625f}, {{1080.0f, 1080.0f}, 0.5f, 0.75f}, {{2160.0f, 960.0f}, 0.5f, 1.0f},
  };
  for (const Case& k : cases) {
    c->match = k.match;
    EXPECT_NEAR(c->scaleFactor(k.screen), k.factor, 1e-6f) << k.screen.x << "x" << k.screen.y << " match " << k.match;
  }

  // On a half-size screen an anchored rectangle keeps its place relative to the corners.
  c->match = 0.0f;
  Input::setScreenSize(540, 960);
  Object* corner = rect(canvas, at(Vec2(1.0f), Vec2(-20.0f, -20.0f), Vec2(100.0f, 100.0f), Vec2(1.0f)));
  // At scale 0.5 the size of 100 becomes 50 px and the offset of 20 becomes 10 px, so the right
  // edge is at 530 and min.x at 480.
  expectRect(corner->getComponent<RectTransform>()->screenRect(), {540.0f - 60.0f, 960.0f - 60.0f}, {50.0f, 50.0f});
  // A wide screen, matched on height: the canvas is 1920 tall, and wider than the reference.
  c->match = 1.0f;
  Input::setScreenSize(1920, 960);
  // rect() answers in canvas units and screenRect() in pixels. The scale is 960 / 1920 = 0.5, so
  // the corner is still 100 units wide, and a screen of 1920 px is 3840 units across.
  EXPECT_FLOAT_EQ(corner->getComponent<RectTransform>()->rect().size.x, 100.0f);
  Object* full = rect(canvas, RectLayout::stretch());
  EXPECT_FLOAT_EQ(full->getComponent<RectTransform>()->rect().size.x, 3840.0f);
}

TEST_F(UiTest, LocalPositionIsThePivotRelativeToTheParentPivot) {
  Object* bar = rect(canvas, at(Vec2(0.5f), Vec2(0.0f), Vec2(1000.0f, 40.0f)), "bar");
  // A fill anchored in the bar's middle: local and anchored positions agree, exactly.
  auto* fill = rect(bar, at(Vec2(0.5f), Vec2(0.0f), Vec2(1000.0f, 40.0f)), "fill")->getComponent<RectTransform>();
  fill->setLocalPosition(Vec3(-621.75f, 0.0f, 0.0f));
  // Compared exactly, which works because -621.75 has an exact float representation and a matching
  // anchor and pivot should add no rounding.
  EXPECT_EQ(fill->localPosition().x, -621.75f);
  EXPECT_EQ(fill->anchoredPosition().x, -621.75f);
  // Anchored at the bar's left edge: the anchor sits 500 left of the bar's pivot.
  auto* edge = rect(bar, at(Vec2(0.0f, 0.5f), Vec2(0.0f), Vec2(10.0f)), "edge")->getComponent<RectTransform>();
  edge->setLocalPosition(Vec3(-621.75f, 4.0f, 0.0f));
  // Seen from the left edge instead of the bar's pivot, -621.75 becomes -621.75 + 500 = -121.75.
  // The local position must read back unchanged.
  EXPECT_EQ(edge->anchoredPosition(), Vec2(-121.75f, 4.0f));
  EXPECT_EQ(edge->localPosition(), Vec3(-621.75f, 4.0f, 0.0f));
  expectRect(edge->screenRect(), {540.0f - 621.75f - 5.0f, 960.0f + 4.0f - 5.0f}, {10.0f, 10.0f});
}

// ---------------- raycast ----------------

TEST_F(UiTest, RaycastListsTopMostFirstAndOnlyWhatIsDrawn) {
  // The squares reach 300, 200 and 100 px from the centre. So 250 px to the right only back is
  // left, and at 400 px there is nothing.
  Object* back = image(canvas, at(Vec2(0.5f), Vec2(0.0f), Vec2(600.0f)), "back");
  Object* mid = image(back, at(Vec2(0.5f), Vec2(0.0f), Vec2(400.0f)), "mid");
  Object* front = image(canvas, at(Vec2(0.5f), Vec2(0.0f), Vec2(200.0f)), "front");
  Object* label = rect(front, RectLayout::stretch(), "label");
  label->addComponent<Text>("Hi");
  const Vec2 centre(540.0f, 960.0f);

  // Children draw after their parent, later siblings after earlier ones. Text is not a target by default.
  EXPECT_EQ(hitNames(centre), (std::vector<std::string>{"front", "mid", "back"}));
  EXPECT_EQ(hitNames(centre + Vec2(250.0f, 0.0f)), (std::vector<std::string>{"back"}));
  EXPECT_TRUE(hitNames(centre + Vec2(400.0f, 0.0f)).empty());

  label->getComponent<Text>()->raycastTarget = true;
  // The label covers front completely and draws after it, so it comes first as soon as it is a
  // target.
  EXPECT_EQ(hitNames(centre).front(), "label");
  label->getComponent<Text>()->raycastTarget = false;

  // Inactive objects (and everything under them), disabled graphics and non-targets are left out.
  back->setActive(false);
  EXPECT_EQ(hitNames(centre), (std::vector<std::string>{"front"}));
  back->setActive(true);
  // Switching off the component takes out this one graphic, while setActive takes out the object
  // with everything below it.
  mid->getComponent<Image>()->setEnabled(false);
  EXPECT_EQ(hitNames(centre), (std::vector<std::string>{"front", "back"}));
  front->getComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(hitNames(centre), (std::vector<std::string>{"back"}));
  for (auto& h : UiRaycast(centre)) EXPECT_TRUE(h.object->activeInHierarchy());

  // A whole canvas switched off hits nothing.
  canvas->setActive(false);
  EXPECT_TRUE(hitNames(centre).empty());
}

TEST_F(UiTest, CanvasSortOrderPutsOneCanvasOnTop) {
  image(canvas, at(Vec2(0.5f), Vec2(0.0f), Vec2(100.0f)), "low");
  Object* other = world.engine().create("Overlay");
  auto* oc = other->addComponent<Canvas>();
  image(other, at(Vec2(0.5f), Vec2(0.0f), Vec2(100.0f)), "high");
  const Vec2 centre(540.0f, 960.0f);
  // Neither sort order has been set yet, so the canvas created later comes first. The -1 then
  // moves it below the other.
  EXPECT_EQ(hitNames(centre), (std::vector<std::string>{"high", "low"}));
  oc->sortOrder = -1;
  EXPECT_EQ(hitNames(centre), (std::vector<std::string>{"low", "high"}));
}

// A canvas's raycaster finds its own canvas's graphics only, top-most first, and nothing while off.
TEST_F(UiTest, GraphicRaycasterSeesOnlyItsCanvas) {
  Object* low = image(canvas, at(Vec2(0.5f), Vec2(0.0f), Vec2(100.0f)), "low");
  image(low, at(Vec2(0.5f), Vec2(0.0f), Vec2(50.0f)), "child");
  auto* ray = canvas->addComponent<GraphicRaycaster>();
  Object* other = world.engine().create("Overlay");
  other->addComponent<Canvas>();
  // This image lies over the same point on the canvas created later, so a search across all
  // canvases would list it as well.
  image(other, at(Vec2(0.5f), Vec2(0.0f), Vec2(100.0f)), "high");
  auto* es = world.engine().create("EventSystem")->addComponent<EventSystem>();
  PointerEventData data(es);
  data.position = Vec2(540.0f, 960.0f);
  std::vector<UiHit> hits;
  ray->Raycast(data, hits);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"child", "low"}));
  ray->setEnabled(false);
  // hits still holds the two entries from before. It has to be emptied for the last check to show
  // that the disabled raycaster adds none.
  hits.clear();
  ray->Raycast(data, hits);
  EXPECT_TRUE(hits.empty());
}

TEST_F(UiTest, HitsReportLayersForMasking) {
  Object* slot = image(canvas, at(Vec2(0.5f), Vec2(0.0f), Vec2(100.0f)), "slot");
  slot->setLayer(5);
  auto hits = UiRaycast(Vec2(540.0f, 960.0f));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].object->layer(), 5);
  // The hit names the very component that was struck, so a caller can tell apart several graphics
  // without searching the object again.
  EXPECT_EQ(hits[0].graphic, slot->getComponent<Image>());
}

// ---------------- buttons ----------------

TEST_F(UiTest, ButtonClicksOnReleaseInsideOnly) {
  auto [b, clicks] = button(canvas, at(Vec2(0.5f), Vec2(0.0f), Vec2(200.0f, 100.0f)));
  auto* btn = b->getComponent<Button>();
  // The button spans x 440..640 and y 910..1010. So edge is 5 px inside its right side, and
  // outside lies well above it.
  const Vec2 inside(540.0f, 960.0f), outside(540.0f, 1200.0f), edge(635.0f, 960.0f);

  Input::testTouchDown(1, inside);
  frame();
  EXPECT_TRUE(btn->pressed());
  EXPECT_EQ(*clicks, 0) << "no click on the way down";
  frame();
  EXPECT_EQ(*clicks, 0) << "nor while held";
  Input::testTouchUp(1, inside);
  frame();
  EXPECT_EQ(*clicks, 1);
  EXPECT_FALSE(btn->pressed());

  // Slide off: no longer shown pressed, and lifting outside does not click.
  Input::testTouchDown(1, inside);
  frame();
  Input::testTouchMove(1, outside);
  frame();
  // The touch still belongs to the button after sliding off, which is why sliding back further
  // down can show it pressed again.
  EXPECT_FALSE(btn->pressed());
  Input::testTouchUp(1, outside);
  frame();
  EXPECT_EQ(*clicks, 1);

  // Slide off and back on: shown pressed again and clicks.
  Input::testTouchDown(1, inside);
  frame();
  Input::testTouchMove(1, outside);
  frame();
  Input::testTouchMove(1, edge);
  frame();
  EXPECT_TRUE(btn->pressed());
  Input::testTouchUp(1, edge);
  frame();
  EXPECT_EQ(*clicks, 2);

  // A touch that began elsewhere does not click when lifted over the button.
  Input::testTouchDown(1, outside);
  frame();
  Input::testTouchMove(1, inside);
  frame();
  EXPECT_FALSE(btn->pressed());
  Input::testTouchUp(1, inside);
  frame();
  EXPECT_EQ(*clicks, 2);

  // A cancelled touch never clicks.
  Input::testTouchDown(1, inside);
  frame();
  Input::testTouchCancel(1);
  frame();
  EXPECT_EQ(*clicks, 2);
  EXPECT_FALSE(btn->pressed());

  // A tap that goes down and up within one frame still clicks once.
  Input::testTouchDown(1, inside);
  Input::testTouchUp(1, inside);
  // Two frames are stepped, so the result does not depend on press and release being handled in
  // the same one. The count may still rise only from 2 to 3.
  frame();
  frame();
  EXPECT_EQ(*clicks, 3);
}

TEST_F(UiTest, DisabledButtonsDoNotFire) {
  auto [b, clicks] = button(canvas, at(Vec2(0.5f), Vec2(0.0f), Vec2(200.0f, 100.0f)));
  auto* btn = b->getComponent<Button>();
  auto* img = b->getComponent<Image>();
  const Vec2 inside(540.0f, 960.0f);

  btn->setInteractable(false);
  // Checked without stepping a frame: the tint has to change within setInteractable itself.
  EXPECT_EQ(img->tint(), btn->disabledColor);
  tap(inside);
  EXPECT_EQ(*clicks, 0);
  // A click made from code is refused as well, and the false tells the caller so.
  EXPECT_FALSE(btn->click());

  btn->setInteractable(true);
  EXPECT_EQ(img->tint(), btn->normalColor);
  tap(inside);
  EXPECT_EQ(*clicks, 1);

  // Disabled while held: the release does nothing.
  Input::testTouchDown(1, inside);
  frame();
  EXPECT_EQ(img->tint(), btn->pressedColor);
  // The press was accepted while the button was enabled, so the release has to check interactable
  // again and not rely on the state at touch down.
  btn->setInteractable(false);
  Input::testTouchUp(1, inside);
  frame();
  EXPECT_EQ(*clicks, 1);
  btn->setInteractable(true);

  // The component switched off, or its object hidden, takes no clicks either.
  btn->setEnabled(false);
  tap(inside);
  EXPECT_EQ(*clicks, 1);
  btn->setEnabled(true);
  b->setActive(false);
  tap(inside);
  EXPECT_EQ(*clicks, 1);
  // The taps made while the button was off must leave nothing behind: the next tap adds exactly
  // one click.
  b->setActive(true);
  tap(inside);
  EXPECT_EQ(*clicks, 2);
}

TEST_F(UiTest, TouchesReachTheTopMostElementAndBubbleToItsButton) {
  auto [b, clicks] = button(canvas, at(Vec2(0.5f), Vec2(0.0f), Vec2(300.0f, 120.0f)));
  // An icon on the button: the touch lands on the icon and goes to the button above it.
  image(b, at(Vec2(0.5f), Vec2(0.0f), Vec2(80.0f)), "icon");
  tap(Vec2(540.0f, 960.0f));
  EXPECT_EQ(*clicks, 1);
  // A panel drawn over the button takes the touch.
  image(canvas, at(Vec2(0.5f), Vec2(0.0f), Vec2(1000.0f)), "cover");
  // The cover is a sibling of the button and not its child. Climbing from it through its parents
  // meets no Button, so the touch ends there without a click.
  tap(Vec2(540.0f, 960.0f));
  EXPECT_EQ(*clicks, 1);
}

TEST_F(UiTest, ClickHandlerMayDestroyItsButton) {
  Object* b = image(canvas, at(Vec2(0.5f), Vec2(0.0f), Vec2(200.0f)));
  int clicks = 0;
  // The button is destroyed from inside its own callback, while the touch is still being
  // dispatched. The extra frame after the tap checks that later dispatch does not stumble over it
  // and that its image is no longer hit.
  b->addComponent<Button>([&] {
    ++clicks;
    world.engine().destroy(b);
  });
  tap(Vec2(540.0f, 960.0f));
  EXPECT_EQ(clicks, 1);
  frame();
  EXPECT_TRUE(UiRaycast(Vec2(540.0f, 960.0f)).empty());
}

TEST_F(UiTest, TwoFingersPressTwoButtons) {
  // Anchors at 0.25 and 0.75 of a width of 1080 put the centres at x 270 and 810, where the two
  // fingers land.
  auto [left, leftClicks] = button(canvas, at(Vec2(0.25f, 0.5f), Vec2(0.0f), Vec2(200.0f)), "left");
  auto [right, rightClicks] = button(canvas, at(Vec2(0.75f, 0.5f), Vec2(0.0f), Vec2(200.0f)), "right");
  Input::testTouchDown(1, Vec2(270.0f, 960.0f));
  Input::testTouchDown(2, Vec2(810.0f, 960.0f));
  frame();
  EXPECT_TRUE(left->getComponent<Button>()->pressed());
  EXPECT_TRUE(right->getComponent<Button>()->pressed());
  // Each finger keeps its own pressed button: lifting the second must click right and leave left
  // held by the first.
  Input::testTouchUp(2, Vec2(810.0f, 960.0f));
  frame();
  EXPECT_EQ(*rightClicks, 1);
  EXPECT_EQ(*leftClicks, 0);
  EXPECT_TRUE(left->getComponent<Button>()->pressed());
  Input::testTouchUp(1, Vec2(270.0f, 960.0f));
  frame();
  EXPECT_EQ(*leftClicks, 1);
}

TEST_F(UiTest, MouseClicksButtonsButTouchMadeMouseEventsDoNot) {
  auto [b, clicks] = button(canvas, at(Vec2(0.5f), Vec2(0.0f), Vec2(200.0f, 100.0f)));
  (void)b;
  // Builds a mouse event by hand. The field which names the device, and that is what separates a
  // real mouse from events SDL makes out of touches.
  auto mouseButton = [](Uint32 type, Uint32 which) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 540;
    e.button.y = 960;  // window y down; the screen centre either way
    return e;
  };
  Input::handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 0));
  frame();
  Input::handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 0));
  frame();
  EXPECT_EQ(*clicks, 1);

  // A finger tap as SDL reports it: finger events plus mouse events marked as made from touch.
  auto finger = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 3;
    // SDL gives finger positions as fractions of the window and mouse positions in pixels, so 0.5
    // is the same spot as (540, 960).
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    return e;
  };
  Input::handleEvent(finger(SDL_FINGERDOWN));
  // Taken at face value, this event would be a second pointer on the same button, giving two
  // touches and two clicks for one tap. Hence the touch count of 1 below.
  Input::handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID));
  frame();
  EXPECT_EQ(Input::touchCount(), 1);
  Input::handleEvent(finger(SDL_FINGERUP));
  Input::handleEvent(mouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID));
  frame();
  EXPECT_EQ(*clicks, 2) << "one click per tap";
}

// ---------------- joystick among the UI ----------------

class StickTest : public UiTest {
 protected:
  Joystick* stick = nullptr;
  void SetUp() override {
    // The base set-up has to run first, since it creates the canvas that the stick's area is
    // attached to.
    UiTest::SetUp();
    // The stick's area: the lower half of the screen.
    Object* area = rect(canvas, {Vec2(0.0f), Vec2(1.0f, 0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f)}, "stick");
    stick = area->addComponent<Joystick>();
    stick->backgroundSize = 300.0f;  // radius 150 px at this screen size
  }
};

TEST_F(StickTest, FloatsToTheFingerAndReadsItsOffset) {
  const Vec2 down(300.0f, 400.0f);
  Input::testTouchDown(1, down);
  frame();
  EXPECT_TRUE(stick->touching());
  // The ring moves to where the finger lands, so the direction starts at zero wherever in the area
  // the touch begins.
  EXPECT_EQ(stick->center(), down);
  EXPECT_EQ(stick->Direction(), Vec2(0.0f));
  Input::testTouchMove(1, down + Vec2(75.0f, 0.0f));
  frame();
  // 75 px out of a radius of 150 px reads as 0.5.
  EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
  EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
  // Past the ring: capped at length 1.
  Input::testTouchMove(1, down + Vec2(0.0f, -600.0f));
  frame();
  // The finger is 600 px down, four times the radius; without the cap this would read -4.
  EXPECT_FLOAT_EQ(stick->Vertical(), -1.0f);
  Input::testTouchUp(1, down + Vec2(0.0f, -600.0f));
  frame();
  EXPECT_FALSE(stick->touching());
  EXPECT_EQ(stick->Direction(), Vec2(0.0f));

  // Above its area nothing happens.
  Input::testTouchDown(1, Vec2(300.0f, 1500.0f));
  frame();
  EXPECT_FALSE(stick->touching());
}

TEST_F(StickTest, RingScalesWithTheCanvas) {
  Input::setScreenSize(540, 960);  // canvas scale 0.5: the ring's radius is 75 px
  Input::testTouchDown(1, Vec2(200.0f, 200.0f));
  frame();
  Input::testTouchMove(1, Vec2(200.0f + 37.5f, 200.0f));
  frame();
  // 37.5 px of a 75 px radius. If the radius ignored the canvas scale and stayed at 150, this
  // would read 0.25.
  EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
}

TEST_F(StickTest, TouchOnAButtonDoesNotMoveTheStick) {
  // A pause button inside the stick's area, drawn above it.
  auto [b, clicks] = button(canvas, at(Vec2(0.0f), Vec2(100.0f, 100.0f), Vec2(150.0f)), "pause");
  (void)b;
  // The button spans 25..175 on both axes, so the move by 140 px below ends at x 240, off the
  // button but still in the stick's area. The touch belongs to the button from its start, so the
  // stick must not pick it up on the way.
  const Vec2 onButton(100.0f, 100.0f);
  Input::testTouchDown(1, onButton);
  frame();
  Input::testTouchMove(1, onButton + Vec2(140.0f, 0.0f));
  frame();
  EXPECT_FALSE(stick->touching());
  EXPECT_EQ(stick->Direction(), Vec2(0.0f));
  Input::testTouchUp(1, onButton + Vec2(140.0f, 0.0f));
  frame();
  // The finger was lifted off the button, so this is no click either.
  EXPECT_EQ(*clicks, 0);

  // A second finger may steer while the first holds the button.
  Input::testTouchDown(1, onButton);
  Input::testTouchDown(2, Vec2(700.0f, 300.0f));
  frame();
  // 150 px upwards is exactly one radius, so Vertical reads 1.
  Input::testTouchMove(2, Vec2(700.0f, 450.0f));
  frame();
  // The ids passed to the test calls are not the ones Input reports: the second finger down was
  // given as 2 and is known as 1.
  EXPECT_EQ(stick->fingerId(), 1) << "finger ids are handed out in order";
  EXPECT_FLOAT_EQ(stick->Vertical(), 1.0f);
  Input::testTouchUp(1, onButton);
  frame();
  EXPECT_EQ(*clicks, 1);
  EXPECT_FLOAT_EQ(stick->Vertical(), 1.0f) << "lifting the other finger leaves the stick alone";

  // A panel drawn over the stick's area blocks it.
  Input::testTouchUp(2, Vec2(700.0f, 450.0f));
  // Added last, so it draws above the stick. It is also added after finger 2 was lifted, so the
  // stick has to refuse a new touch here and not merely keep an old one.
  image(canvas, RectLayout::stretch(), "cover");
  Input::testTouchDown(3, Vec2(500.0f, 300.0f));
  frame();
  EXPECT_FALSE(stick->touching());
}

TEST_F(UiTest, ElementsBelowTheStickDoNotBlockIt) {
  // The backdrop lies under the same finger and covers the whole screen like the cover in the test
  // before, but as an earlier sibling it draws beneath the stick.
  image(canvas, RectLayout::stretch(), "backdrop");
  auto* stick = rect(canvas, {Vec2(0.0f), Vec2(1.0f, 0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f)}, "stick")
                    ->addComponent<Joystick>();
  Input::testTouchDown(1, Vec2(500.0f, 300.0f));
  frame();
  EXPECT_TRUE(stick->touching());
}

TEST_F(StickTest, HidingTheStickReleasesIt) {
  Input::testTouchDown(1, Vec2(300.0f, 300.0f));
  frame();
  Input::testTouchMove(1, Vec2(450.0f, 300.0f));
  frame();
  EXPECT_FLOAT_EQ(stick->Horizontal(), 1.0f);
  stick->object().setActive(false);
  // Asked before any frame is stepped: hiding itself has to clear the state, or a reader in the
  // same frame would still get 1.
  EXPECT_EQ(stick->Direction(), Vec2(0.0f));
  EXPECT_FALSE(stick->touching());
  frame();
  stick->object().setActive(true);
  // No touch up was sent, so finger 1 is still down in Input when the stick comes back. Only a new
  // touch may take hold of it.
  frame();
  EXPECT_EQ(stick->Direction(), Vec2(0.0f)) << "the old finger does not come back to it";
}

// ---------------- drawing (no GL) ----------------

TEST_F(UiTest, BatchHoldsWhatIsDrawnInOrder) {
  Object* panel = image(canvas, at(Vec2(0.5f), Vec2(0.0f), Vec2(400.0f)), "panel");
  // A sliced image is drawn as nine pieces, a plain one such as the icon as a single quad.
  panel->getComponent<Image>()->type = Image::Type::Sliced;
  Object* icon = image(panel, at(Vec2(0.5f), Vec2(0.0f), Vec2(100.0f)), "icon");
  icon->getComponent<Image>()->setSprite("pause");
  Object* label = rect(canvas, at(Vec2(0.5f, 0.9f), Vec2(0.0f), Vec2(600.0f, 100.0f)), "label");
  auto* text = label->addComponent<Text>("Nivel 12", 60.0f);

  const UiBatch& batch = ui->buildBatch();
  // "Nivel 12" has eight characters, one of them the space.
  const size_t glyphs = 7;  // the space draws nothing
  EXPECT_EQ(batch.quadCount(), 9 + 1 + glyphs);
  // The icon comes after the panel's nine pieces and sits at the screen centre.
  const UiVertex* iconQuad = &batch.vertices()[9 * 6];
  // Each quad takes six vertices, so the icon starts at vertex 54. With a size of 100 around (540,
  // 960), its first vertex, the lower left one, is at (490, 910).
  EXPECT_FLOAT_EQ(iconQuad[0].x, 490.0f);
  EXPECT_FLOAT_EQ(iconQuad[0].y, 910.0f);

  text->outline = true;
  text->shadow = true;
  // Outline and shadow each draw all the glyphs once more: 9 + 1 + 3 * 7 = 31 quads.
  EXPECT_EQ(ui->buildBatch().quadCount(), 9 + 1 + 3 * glyphs);
  panel->setActive(false);
  // The icon is a child of the panel and disappears with it, leaving the 21 text quads.
  EXPECT_EQ(ui->buildBatch().quadCount(), 3 * glyphs);
  text->setText("");
  EXPECT_EQ(ui->buildBatch().quadCount(), 0u);
}

TEST_F(UiTest, SlicedImagesKeepTheirCorners) {
  Object* wide = image(canvas, at(Vec2(0.5f), Vec2(0.0f), Vec2(600.0f, 200.0f)));
  auto* img = wide->getComponent<Image>();
  img->type = Image::Type::Sliced;
  const UiBatch& batch = ui->buildBatch();
  ASSERT_EQ(batch.quadCount(), 9u);
  // Bottom-left corner piece: the sprite's 40-unit border, not stretched.
  const UiVertex& bl = batch.vertices()[0];
  // A quad's first three vertices are bottom left, bottom right and top right, which gives the
  // width and the height of the piece.
  const UiVertex& br = batch.vertices()[1];
  const UiVertex& tr = batch.vertices()[2];
  EXPECT_FLOAT_EQ(br.x - bl.x, 40.0f);
  EXPECT_FLOAT_EQ(tr.y - br.y, 40.0f);
  // Too small for its borders: the borders shrink to fit and no piece turns inside out.
  wide->getComponent<RectTransform>()->setSizeDelta(Vec2(50.0f, 200.0f));
  const UiBatch& small = ui->buildBatch();
  // Steps of six visit each quad once, comparing its bottom left with its bottom right vertex. Two
  // borders of 40 need 80 units where only 50 are available, so unshrunk borders would cross and
  // give a piece whose left side lies to the right.
  for (size_t i = 0; i < small.vertices().size(); i += 6) EXPECT_LE(small.vertices()[i].x, small.vertices()[i + 1].x);
  float left = 1e9f, right = -1e9f;
  for (auto& v : small.vertices()) left = std::min(left, v.x), right = std::max(right, v.x);
  // Shrinking must not change the outline: together the pieces still cover exactly the 50 units
  // asked for.
  EXPECT_FLOAT_EQ(right - left, 50.0f);
}

TEST_F(UiTest, MasksClipDrawingAndTouches) {
  // A bar's fill slid half out of its masked bar: the outside half is neither drawn nor touchable.
  Object* bar = image(canvas, at(Vec2(0.5f), Vec2(0.0f), Vec2(800.0f, 40.0f)), "bar");
  bar->addComponent<RectMask>();
  Object* fill = image(bar, RectLayout::stretch(), "fill");
  fill->getComponent<Image>()->setSprite("white");
  auto* rt = fill->getComponent<RectTransform>();
  // The bar spans x 140..940. Moved by half its width, the fill spans -260..540, so 140..540 stays
  // visible.
  rt->setLocalPosition(Vec3(-400.0f, 0.0f, 0.0f));

  const UiBatch& batch = ui->buildBatch();
  ASSERT_EQ(batch.quadCount(), 2u);
  // The bar's own quad takes vertices 0 to 5, so the fill's begins at 6.
  const UiVertex* f = &batch.vertices()[6];
  EXPECT_FLOAT_EQ(f[0].x, 140.0f) << "cut at the bar's left edge";
  EXPECT_FLOAT_EQ(f[1].x, 540.0f);
  const SpriteInfo* white = UiAtlas::get().sprite("white");
  // The left half of the fill is cut away, so its visible part starts halfway through the sprite.
  // Keeping uvMin would squeeze the whole sprite into the remaining half.
  EXPECT_FLOAT_EQ(f[0].u, (white->uvMin.x + white->uvMax.x) * 0.5f) << "uv cut with the geometry";
  EXPECT_FLOAT_EQ(f[1].u, white->uvMax.x);

  // x 100 lies within the fill's own rectangle but left of the bar, so the hit test has to respect
  // the mask as well.
  EXPECT_EQ(hitNames(Vec2(100.0f, 960.0f)), std::vector<std::string>{});
  EXPECT_EQ(hitNames(Vec2(300.0f, 960.0f)), (std::vector<std::string>{"fill", "bar"}));
  // The fill is 800 wide and is moved by 829, so nothing of it overlaps the bar. The one quad left
  // is the bar's.
  rt->setLocalPosition(Vec3(-829.0f, 0.0f, 0.0f));
  EXPECT_EQ(ui->buildBatch().quadCount(), 1u) << "wholly outside: nothing drawn";
}

TEST_F(UiTest, UnknownSpriteDrawsAPlainRectangleAndIsLogged) {
  Object* o = image(canvas, at(Vec2(0.5f), Vec2(0.0f), Vec2(100.0f)));
  o->getComponent<Image>()->setSprite("no-such-sprite");
  // One quad, as for a known sprite: a wrong name still leaves something visible on the screen,
  // and the log says which name it was.
  EXPECT_EQ(ui->buildBatch().quadCount(), 1u);
  EXPECT_TRUE(world.logged("no-such-sprite"));
}

// ---------------- text and atlas ----------------

TEST(UiAtlasTest, BuiltInSpritesAreAllThereAndDistinct) {
  expectPaintedAndDistinct({"white", "panel", "button", "frame", "joystick_ring", "joystick_knob"});
}

TEST(UiAtlasTest, AddedSpritesJoinTheAtlas) {
  UiAtlas& atlas = UiAtlas::get();
  SpriteImage img{"test_portrait", 4, 4, std::vector<uint8_t>(64, 255), Vec4(0.0f)};
  uint64_t before = atlas.version();
  atlas.addSprite(img);
  ASSERT_NE(atlas.sprite("test_portrait"), nullptr);
  // Adding a sprite raises the version, so code that holds on to the atlas's pixels can tell that
  // they have changed.
  EXPECT_GT(atlas.version(), before);
  // 4 x 4 pixels of four bytes need 64 bytes. With only 10 the sprite is refused, since copying it
  // would read past the end of the buffer.
  atlas.addSprite({"broken", 4, 4, std::vector<uint8_t>(10, 255), Vec4(0.0f)});
  EXPECT_FALSE(atlas.hasSprite("broken"));
}

// A lazy set is painted once, by whichever use comes first; before that its names are known and
// asking for them or for a name it lacks paints nothing. A sprite added under one of its names wins.
TEST(UiAtlasTest, LazySetsPaintOnceAtFirstUse) {
  UiAtlas& atlas = UiAtlas::get();
  using Use = std::function<void(UiAtlas&, const std::string&)>;
  // The ways in which a lazy set can be used first. Each takes the first turn once in the loop
  // below, with a new set of its own.
  const std::vector<std::pair<std::string, Use>> uses = {
      {"sprite", [](UiAtlas& a, const std::string& n) { a.sprite(n); }},
      {"source", [](UiAtlas& a, const std::string& n) { a.spriteSource(n); }},
      {"pixels", [](UiAtlas& a, const std::string&) { a.pixels(); }},
      {"names", [](UiAtlas& a, const std::string&) { a.spriteNames(); }},
  };
  auto square = [](const std::string& name, uint8_t v) {
    return SpriteImage{name, 4, 4, std::vector<uint8_t>(64, v), Vec4(0.0f)};
  };
  for (const auto& [use, first] : uses) {
    SCOPED_TRACE(use);
    // The atlas is shared by the whole process, so every row needs names of its own; a set painted
    // in one row would already be finished in the next.
    const std::string a = "lazy/" + use + "/a", b = "lazy/" + use + "/b";
    int painted = 0;
    // a and b are copied into the maker, but painted is held by reference. The maker therefore has
    // to run within this iteration, which the first use below brings about.
    atlas.addSpriteMaker({a, b}, [&, a, b] {
      ++painted;
      return std::vector<SpriteImage>{square(a, 10), square(b, 20)};
    });
    // Added before the set is painted, so the maker's later value of 20 must not replace this 99.
    atlas.addSprite(square(b, 99));
    EXPECT_TRUE(atlas.hasSprite(a));
    EXPECT_FALSE(atlas.hasSprite("lazy/" + use + "/missing"));
    EXPECT_EQ(painted, 0);

    first(atlas, a);
    EXPECT_EQ(painted, 1);
    // Runs all the uses again, the first one included: none of them may call the maker a second
    // time.
    for (const auto& u : uses) u.second(atlas, a);
    EXPECT_EQ(painted, 1);
    ASSERT_NE(atlas.sprite(a), nullptr);
    EXPECT_EQ(atlas.spriteSource(a)->rgba[0], 10);
    EXPECT_EQ(atlas.spriteSource(b)->rgba[0], 99);
  }
}

TEST(UiAtlasTest, TextLayoutAlignsAndWraps) {
  UiAtlas& atlas = UiAtlas::get();
  ASSERT_TRUE(atlas.fontLoaded(FontStyle::Regular));
  ASSERT_TRUE(atlas.fontLoaded(FontStyle::Bold));
  EXPECT_GT(atlas.textWidth("WWW", 40.0f, FontStyle::Regular), atlas.textWidth("iii", 40.0f, FontStyle::Regular));
  EXPECT_FLOAT_EQ(atlas.textWidth("ab", 80.0f, FontStyle::Regular), 2.0f * atlas.textWidth("ab", 40.0f, FontStyle::Regular));

  // Returns the box around all the quads. It starts inside out, so an empty layout would give a
  // minimum above the maximum.
  auto span = [](const std::vector<GlyphQuad>& q) {
    Vec2 mn(1e9f), mx(-1e9f);
    for (auto& g : q) mn = glm::min(mn, g.min), mx = glm::max(mx, g.max);
    return std::pair{mn, mx};
  };
  TextStyle style;
  style.fontSize = 40.0f;
  const Vec2 box(600.0f, 200.0f);
  // The quads carry a padding of kSdfPadding, measured at kBakeSize, around each glyph. Scaled to
  // font size 40, plus 4 units of slack, it is how far the text's box may lie from the edge it is
  // aligned to.
  const float pad = float(UiAtlas::kSdfPadding) * 40.0f / UiAtlas::kBakeSize + 4.0f;
  style.alignment = TextAnchor::UpperLeft;
  auto [ulMin, ulMax] = span(atlas.layout("1 : 30", box, style));
  EXPECT_NEAR(ulMin.x, 0.0f, pad);
  // y points up in a layout too, so text aligned to the top ends near box.y, and text aligned to
  // the bottom starts near 0.
  EXPECT_NEAR(ulMax.y, box.y, pad + 10.0f);
  style.alignment = TextAnchor::LowerRight;
  auto [lrMin, lrMax] = span(atlas.layout("1 : 30", box, style));
  EXPECT_NEAR(lrMax.x, box.x, pad);
  EXPECT_NEAR(lrMin.y, 0.0f, pad + 10.0f);
  style.alignment = TextAnchor::MiddleCenter;
  auto [mcMin, mcMax] = span(atlas.layout("1 : 30", box, style));
  // The padding is the same on both sides and cancels out in the middle, so a much smaller
  // tolerance is enough here.
  EXPECT_NEAR((mcMin.x + mcMax.x) * 0.5f, box.x * 0.5f, 2.0f);

  // Narrow box: the words go on separate lines; without wrapping they stay on one.
  const std::string words = "uno dos tres";
  auto lines = [&](bool wrap) {
    TextStyle s = style;
    s.wrap = wrap;
    std::set<int> rows;
    // Bottom edges are rounded to steps of 10, so glyphs of one line that differ by a few units
    // fall into the same row. Rounding may still split a line in two, which is why the wrapped
    // text is only asked for at least three rows.
    for (auto& q : atlas.layout(words, Vec2(100.0f, 300.0f), s)) rows.insert(int(std::lround(q.min.y / 10.0f)));
    return rows.size();
  };
  EXPECT_EQ(lines(false), 1u);
  EXPECT_GE(lines(true), 3u);
  // Hard breaks always count.
  EXPECT_EQ(span(atlas.layout("a\nb", box, style)).first.y < span(atlas.layout("a", box, style)).first.y, true);
}

TEST(UiAtlasTest, Utf8DecodingSurvivesBadBytes) {
  // The literal is split because a hex escape takes in every hex digit that follows: written
  // together, "\xA1A" would be read as one escape and swallow the letter A.
  EXPECT_EQ(decodeUtf8("\xC2\xA1" "A\xC3\xB1o!"), (std::vector<uint32_t>{0xA1, 'A', 0xF1, 'o', '!'}));
  // A bad byte costs only itself: the b after 0xFF is still decoded, and a lead byte at the very
  // end becomes one U+FFFD.
  EXPECT_EQ(decodeUtf8("a\xFF" "b\xC3"), (std::vector<uint32_t>{'a', 0xFFFD, 'b', 0xFFFD}));
  // A three-byte sequence cut off after two bytes gives one U+FFFD for each byte, not one for the
  // whole.
  EXPECT_EQ(decodeUtf8("\xE2\x82"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
}

// ---------------- scene dump and cloning ----------------

TEST_F(UiTest, ComponentsListTheirFields) {
  Object* o = image(canvas, at(Vec2(0.5f), Vec2(12.0f, 34.0f), Vec2(100.0f)));
  o->getComponent<Image>()->setSprite("panel");
  auto* b = o->addComponent<Button>();
  b->setInteractable(false);
  auto* t = rect(o, RectLayout::stretch(), "label")->addComponent<Text>("30%");

  // dumpFields returns JSON text. It is parsed before comparing, so spacing and the order of the
  // fields do not matter.
  auto rt = nlohmann::json::parse(dumpFields(*o->getComponent<RectTransform>()));
  EXPECT_EQ(rt["anchoredPosition"], nlohmann::json::parse("[12.0, 34.0]"));
  EXPECT_TRUE(rt.contains("anchorMin") && rt.contains("anchorMax") && rt.contains("sizeDelta"));
  EXPECT_EQ(nlohmann::json::parse(dumpFields(*o->getComponent<Image>()))["sprite"], "panel");
  EXPECT_EQ(nlohmann::json::parse(dumpFields(*b))["interactable"], false);
  EXPECT_EQ(nlohmann::json::parse(dumpFields(*t))["text"], "30%");
}

TEST_F(UiTest, ClonedButtonsTintTheirOwnImage) {
  Object* tmpl = world.engine().createTemplate("Slot");
  tmpl->addComponent<RectTransform>(at(Vec2(0.5f), Vec2(0.0f), Vec2(100.0f)));
  auto* tImg = tmpl->addComponent<Image>("portrait");
  auto* tBtn = tmpl->addComponent<Button>();
  // This points to an image inside the template. Cloning has to redirect it to the copy's own
  // image; copied as it stands, it would make every clone tint the template.
  tBtn->targetGraphic = tImg;

  Object* copy = world.engine().instantiate(*tmpl, canvas);
  auto* btn = copy->getComponent<Button>();
  EXPECT_EQ(btn->targetGraphic.get(), copy->getComponent<Image>());
  btn->setInteractable(false);
  EXPECT_EQ(copy->getComponent<Image>()->tint(), btn->disabledColor);
  // Shows the other half: the template's image keeps its white tint when the copy is disabled.
  EXPECT_EQ(tImg->tint(), Vec4(1.0f));
  // The template has the same centred rectangle, yet only the copy is hit, because the template
  // does not hang below a canvas.
  EXPECT_EQ(hitNames(Vec2(540.0f, 960.0f)).size(), 1u);
}

}  // namespace
