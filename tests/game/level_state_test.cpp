// The level state and the template loader, run headless through the real HUD scene data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Interfaz.h"
#include "platform/store/Store.h"
#include "support/game/HudWorld.h"

using namespace support;

namespace {

TEST(Escenario, TemplateOfTheCurrentLevelAndTheGoalRule) {
  struct Case {
    int nivel;
    float own;
    float goal;
    const char* meta;
  };
  for (Case c : {Case{0, 40.0f, 40.0f, "40%"}, Case{29, 40.0f, 30.0f, "30%"}, Case{28, 55.0f, 55.0f, "55%"},
                 Case{69, 70.0f, 30.0f, "30%"}, Case{12, 37.5f, 37.5f, "37.5%"}}) {
    HudWorld h;
    Interfaz& hud = h.start(c.nivel, {65, c.own, 40});
    EXPECT_EQ(played(), std::vector<int>{c.nivel});
    EXPECT_EQ(Interfaz::objetivo, c.goal) << c.nivel;
    EXPECT_EQ(Escenario::inst->objetivo, c.own) << "the level's own goal is left as it is";
    EXPECT_EQ(hud.textMeta->text(), c.meta);
    EXPECT_EQ(hud.textLvl->text(), std::to_string(c.nivel + 1));
    EXPECT_EQ(hud.segundos, 65);
    EXPECT_EQ(h.crono(), "1 : 05");
    // The goal step shows the time but starts no countdown.
    EXPECT_FALSE(hud.cor.running());
    h.run(2.0);
    EXPECT_EQ(h.crono(), "1 : 05");
  }
}

TEST(CargaPartida, MissingOrBrokenTemplateGoesBackToTheMenuAndStoresNothing) {
  for (bool broken : {false, true}) {
    HudWorld h;
    // With the level's countdown starter in the scene: a level that never came is not lost either.
    rp::Engine::registerScene(1, "PlayScene", [](rp::Engine& e) { buildTestPlayScene(e, true); });
    if (broken) levels()[42] = LevelData{60, 0.0f, 0, true};
    rp::Store::get().setInt("nivel", 42);
    // From the menu, as the game does: the level scene gets its first frame before the menu is back.
    h.w.engine().loadSceneNow(0);
    h.w.engine().loadScene(1);
    h.w.step(1);
    EXPECT_EQ(h.w.engine().activeScene(), 1);
    EXPECT_FALSE(h.shown(h.hud().menuDerrota)) << broken;
    EXPECT_FALSE(h.shown(h.hud().menuVictoria)) << broken;
    EXPECT_EQ(h.playsOf(22) + h.playsOf(23), 0) << broken;
    h.w.step(2);
    EXPECT_EQ(h.w.countLogged("ESCENARIOS/42"), 1) << broken;
    EXPECT_EQ(h.w.engine().activeScene(), 0);
    EXPECT_EQ(h.stored("nivel"), 42);
    EXPECT_EQ(h.stored("complete"), 0);
    EXPECT_EQ(Info::nivel, 42);
  }
}

}  // namespace
