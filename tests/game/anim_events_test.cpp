#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SCRIPTS/AnimScript.h"
#include "platform/render/Animator.h"
#include "support/TestWorld.h"

using namespace rp;

namespace {

// Records every handler called on it, with the frame it came in.
struct Recorder : Component {
  RP_COMPONENT(Recorder)
  std::vector<std::string> calls;
  std::vector<int> frames;
  bool handle(const std::string& h) override {
    if (h != "Ping" && h != "Pong") return false;
    calls.push_back(h);
    frames.push_back(static_cast<int>(Engine::get().frameCount()));
    return true;
  }
};

}  // namespace

// A clip with no parameter plays from each enabling; events fire once as their moment passes, and a
// Desactivar at the end hides the object until it is shown again, which starts the clip over.
TEST(AnimEvents, PlaysFromEachEnablingAndHidesAtItsEnd) {
  TestWorld w(0.1);
  Object* marker = nullptr;
  Recorder* rec = nullptr;
  w.build([&](Engine& e) {
    marker = e.create("Marcador");
    rec = marker->addComponent<Recorder>();
    auto* script = marker->addComponent<AnimScript>();
    auto* clip = marker->addComponent<AnimEvents>();
    clip->length = 0.35f;
    clip->add(0.0f, rec, "Ping");
    clip->add(0.25f, rec, "Pong");
    clip->add(0.35f, script, "Desactivar");
  });
  // 0 fires at once; 0.25 in the third frame (0.3); the end in the fourth (0.4).
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"Ping"}));
  w.step(2);
  EXPECT_EQ(rec->calls.size(), 1u);
  w.step(1);
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"Ping", "Pong"}));
  EXPECT_TRUE(marker->activeSelf());
  w.step(1);
  EXPECT_FALSE(marker->activeSelf());
  w.step(5);
  EXPECT_EQ(rec->calls.size(), 2u);

  marker->setActive(true);
  EXPECT_EQ(rec->calls.size(), 3u);
  EXPECT_EQ(rec->calls.back(), "Ping");
  w.step(4);
  EXPECT_EQ(rec->calls.size(), 4u);
  EXPECT_FALSE(marker->activeSelf());
}

// A clip on a bool starts when it turns true; the HUD's pop clears "salir" at its end, so the next
// gem pops again. Setting or clearing a flag that already holds that value changes nothing.
TEST(AnimEvents, BoolStartsTheClipAndGuardarMenuClearsIt) {
  TestWorld w(0.1);
  Animator* anim = nullptr;
  AnimEvents* clip = nullptr;
  AnimScript* script = nullptr;
  w.build([&](Engine& e) {
    Object* hud = e.create("HUD");
    anim = hud->addComponent<Animator>();
    Object* icon = e.create("Icono", hud);
    script = icon->addComponent<AnimScript>();
    script->anim = anim;
    clip = icon->addComponent<AnimEvents>();
    clip->parameter = "salir";
    clip->length = 0.3f;
    clip->add(0.3f, script, "GuardarMenu");
  });
  w.step(3);
  EXPECT_FALSE(clip->playing());
  script->SacarPersonaje();
  script->SacarPersonaje();
  EXPECT_TRUE(anim->getBool("salir"));
  w.step(1);
  EXPECT_TRUE(clip->playing());
  w.step(3);
  EXPECT_FALSE(anim->getBool("salir"));
  EXPECT_FALSE(clip->playing());
  script->GuardarMenu();
  EXPECT_FALSE(anim->getBool("salir"));
  anim->setBool("salir", true);
  w.step(1);
  EXPECT_TRUE(clip->playing());

  // At speed 0 the clip stands still.
  anim->speed = 0.0f;
  float t = clip->time();
  w.step(10);
  EXPECT_EQ(clip->time(), t);
  EXPECT_TRUE(anim->getBool("salir"));
}

// A looping clip fires every round; a handler the target lacks is logged, not ignored silently; the
// events of a cloned template call the copy.
TEST(AnimEvents, LoopsLogsUnknownHandlersAndClonesCallTheCopy) {
  TestWorld w(0.1);
  Object* tpl = nullptr;
  w.build([&](Engine& e) {
    tpl = e.create("Plantilla");
    auto* rec = tpl->addComponent<Recorder>();
    auto* clip = tpl->addComponent<AnimEvents>();
    clip->length = 0.2f;
    clip->loop = true;
    clip->add(0.1f, rec, "Ping");
    clip->add(0.15f, rec, "Bailar");
  });
  w.step(4);
  auto* rec = tpl->getComponent<Recorder>();
  EXPECT_EQ(rec->calls.size(), 2u);
  EXPECT_TRUE(w.logged("animation event 'Bailar'"));

  Object* copy = w.engine().instantiate(*tpl);
  w.step(1);
  auto* copyRec = copy->getComponent<Recorder>();
  ASSERT_NE(copyRec, rec);
  EXPECT_GE(copyRec->calls.size(), 1u);
}
