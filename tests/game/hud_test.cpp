// HUD rules and HUD buttons, run headless through the real HUD scene data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SCRIPTS/Ads.h"
#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/Jugador.h"
#include "SCRIPTS/Sonido.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneDump.h"
#include "platform/services/AdNetwork.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "scenes/Scenes.h"
#include "support/game/HudWorld.h"

using namespace support;

namespace {

// ---------------- countdown ----------------

TEST(Interfaz, TimeText) {
  EXPECT_EQ(Interfaz::TextoTiempo(90), "1 : 30");
  // Seconds are padded to two digits and minutes are not: 65 s is 1 minute and 5 s.
  EXPECT_EQ(Interfaz::TextoTiempo(65), "1 : 05");
  EXPECT_EQ(Interfaz::TextoTiempo(59), "0 : 59");
  EXPECT_EQ(Interfaz::TextoTiempo(600), "10 : 00");
  EXPECT_EQ(Interfaz::TextoTiempo(0), "0 : 00");
}

TEST(Interfaz, CountdownShowsEachSecondAndEndsInDefeatNeverShowingZero) {
  HudWorld h;
  // The level data holds the seconds, the goal in percent and the number of objects, in that
  // order.
  Interfaz& hud = h.start(5, {3, 50.0f, 40});
  hud.InicioCrono();
  EXPECT_EQ(h.crono(), "0 : 03");
  // The waits of 0.95 and 0.05 s pin the change to the frame that completes the second.
  h.run(0.95);
  EXPECT_EQ(h.crono(), "0 : 03");
  h.run(0.05);
  EXPECT_EQ(h.crono(), "0 : 02");
  h.run(1.0);
  EXPECT_EQ(h.crono(), "0 : 01");
  h.run(0.95);
  EXPECT_FALSE(h.shown(hud.menuDerrota));
  EXPECT_TRUE(hud.jugador->enabled());
  h.run(0.05);
  EXPECT_TRUE(h.shown(hud.menuDerrota));
  EXPECT_FALSE(h.shown(hud.menuVictoria));
  EXPECT_FALSE(h.shown(hud.jostick));
  EXPECT_FALSE(hud.jugador->enabled());
  EXPECT_EQ(hud.segundos, 0);
  // The counter has reached 0 but the text has not: the defeat is raised before a zero would be
  // drawn.
  EXPECT_EQ(h.crono(), "0 : 01");
  // Asserted, not just expected, because the next line reads the last entry of the play list.
  ASSERT_EQ(h.playsOf(23), 1);
  EXPECT_FLOAT_EQ(h.plays().back().volume, 1.0f);
  // A defeat keeps the stored level, so a retry starts the same one.
  EXPECT_EQ(h.stored("nivel"), 5);
  EXPECT_EQ(Info::nivel, 5);
  // The level end leaves the time scale and the countdown is over.
  EXPECT_FLOAT_EQ(rp::Engine::get().timeScale(), 1.0f);
  h.run(3.0);
  EXPECT_EQ(hud.segundos, 0);
  EXPECT_EQ(h.playsOf(23), 1);
}

TEST(Interfaz, PauseButtonHoldsTheCountdownAndResumeGoesOn) {
  HudWorld h;
  Interfaz& hud = h.start(3, {5, 50.0f, 40});
  hud.InicioCrono();
  h.run(0.5);
  h.click("Cabecera/Pausa");
  EXPECT_TRUE(h.shown(hud.menuPause));
  EXPECT_FLOAT_EQ(rp::Engine::get().timeScale(), 0.0f);
  EXPECT_EQ(h.plays().back().clip, 17);
  // Frames are stepped directly, so real time passes while the zero time scale holds the countdown
  // still.
  h.w.step(400);  // 20 s of real time
  EXPECT_EQ(hud.segundos, 5);
  EXPECT_EQ(h.crono(), "0 : 05");
  h.click("MenuPausa/Tarjeta/Continuar");
  EXPECT_FALSE(h.shown(hud.menuPause));
  EXPECT_FLOAT_EQ(rp::Engine::get().timeScale(), 1.0f);
  EXPECT_EQ(h.plays().back().clip, 18);
  // The half second already waited still counts.
  h.run(0.45);
  EXPECT_EQ(hud.segundos, 5);
  // 0.5 s before the pause plus 0.45 and 0.05 s after it make up the first whole second.
  h.run(0.05);
  EXPECT_EQ(hud.segundos, 4);
}

TEST(Interfaz, StopKeepsTheSecondsAndARestartWaitsAWholeSecond) {
  HudWorld h;
  Interfaz& hud = h.start(3, {5, 50.0f, 40});
  hud.PararCoru();  // nothing running: nothing changes
  EXPECT_EQ(hud.segundos, 5);
  hud.InicioCrono();
  h.run(1.6);  // 0.6 s after the first decrement
  EXPECT_EQ(hud.segundos, 4);
  hud.PararCoru();
  EXPECT_FALSE(hud.cor.running());
  h.run(5.0);
  EXPECT_EQ(hud.segundos, 4);
  // The 0.6 s waited before the stop is dropped: the next decrement comes a full second after this
  // call, not 0.4 s after it.
  hud.InicioCrono();
  EXPECT_EQ(h.crono(), "0 : 04");
  h.run(0.95);
  EXPECT_EQ(hud.segundos, 4);
  h.run(0.05);
  EXPECT_EQ(hud.segundos, 3);
  EXPECT_EQ(h.crono(), "0 : 03");
}

TEST(Interfaz, CountdownWithNoSecondsLeftEndsInDefeatAtOnce) {
  for (int se : {0, -4}) {
    HudWorld h;
    Interfaz& hud = h.start(3, {30, 50.0f, 40});
    // This also replaces the 30 seconds from the level data, and the countdown starts from the new
    // value.
    hud.ColocarTexto(se);
    hud.InicioCrono();
    // No frame is run before this check, so the defeat comes from inside InicioCrono. The value -4
    // shows that the end is taken at zero or below, not just at exactly zero.
    EXPECT_TRUE(h.shown(hud.menuDerrota)) << se;
    EXPECT_FALSE(hud.cor.running());
    EXPECT_EQ(h.playsOf(23), 1);
  }
}

TEST(Interfaz, TwoChainsCountTwiceAndAVictoryStopsOnlyOne) {
  HudWorld h;
  Interfaz& hud = h.start(7, {10, 50.0f, 40});
  hud.InicioCrono();
  // A second start does not replace the first chain. Both lower the same counter, so one second
  // takes it from 10 to 8.
  hud.InicioCrono();
  h.run(1.0);
  EXPECT_EQ(hud.segundos, 8);
  // 20 is 50% of the level's 40 objects, just enough to win.
  Interfaz::cantObj = 20.0f;
  hud.CambioRect();
  EXPECT_TRUE(h.shown(hud.menuVictoria));
  EXPECT_EQ(h.stored("nivel"), 8);
  // The other chain runs on, one a second, into the defeat steps.
  h.run(7.0);
  EXPECT_EQ(hud.segundos, 1);
  EXPECT_FALSE(h.shown(hud.menuDerrota));
  h.run(1.0);
  EXPECT_EQ(hud.segundos, 0);
  EXPECT_TRUE(h.shown(hud.menuDerrota));
  EXPECT_TRUE(h.shown(hud.menuVictoria));
  EXPECT_EQ(h.playsOf(22), 1);
  EXPECT_EQ(h.playsOf(23), 1);
}

// A victory does not block a later start of the countdown: the 2 seconds left still run out, and
// both menus end up shown.
TEST(Interfaz, VictoryWhileTheCountdownIsStoppedThenTheWheelRestartsIt) {
  HudWorld h;
  Interfaz& hud = h.start(4, {3, 50.0f, 40});
  hud.InicioCrono();
  h.run(1.0);
  hud.PararCoru();
  Interfaz::cantObj = 20.0f;
  hud.CambioRect();
  EXPECT_TRUE(hud.victory);
  hud.InicioCrono();
  h.run(2.0);
  EXPECT_TRUE(h.shown(hud.menuDerrota));
  EXPECT_TRUE(h.shown(hud.menuVictoria));
}

// ---------------- goal bar and victory ----------------

TEST(Interfaz, VictoryThresholdIsTakenInSinglePrecision) {
  struct Case {
    int objetos;
    float goal;
    float loses;
    float wins;
  };
  // The count has to reach goal / 100 * objetos as computed in float. 0.3f is slightly above 0.3,
  // so 50 objects at 30% need a little more than 15 and 15 is not enough. 70% of 30 rounds to 21
  // and 40% of 40 to 16, so those exact counts win.
  for (Case c : {Case{50, 30.0f, 15.0f, 16.0f}, Case{30, 70.0f, 20.0f, 21.0f}, Case{40, 40.0f, 15.0f, 16.0f}}) {
    HudWorld h;
    Interfaz& hud = h.start(2, {60, c.goal, c.objetos});
    // The losing count has to be tried first, because victory stays set once reached.
    Interfaz::cantObj = c.loses;
    hud.CambioRect();
    EXPECT_FALSE(hud.victory) << c.objetos << " at " << c.goal << ": " << c.loses;
    Interfaz::cantObj = c.wins;
    hud.CambioRect();
    EXPECT_TRUE(hud.victory) << c.objetos << " at " << c.goal << ": " << c.wins;
  }
}

TEST(Interfaz, GoalMarkerAndFillPositions) {
  HudWorld h;
  Interfaz& hud = h.start(2, {60, 40.0f, 40});
  // The marker travels 810 units from -405: at 40% it stands at -405 + 0.4 * 810 = -81.
  EXPECT_FLOAT_EQ(hud.rectMeta->anchoredPosition().x, -81.0f);
  EXPECT_FLOAT_EQ(hud.rectMeta->anchoredPosition().y, 20.6f);
  EXPECT_FLOAT_EQ(hud.rectSlider->localPosition().x, -829.0f);
  Interfaz::cantObj = 10.0f;
  hud.CambioRect();
  // The fill starts 829 units to the left and reaches 0 when full. 10 of 40 objects cover a
  // quarter of the way: -829 + 829 / 4 = -621.75.
  EXPECT_FLOAT_EQ(hud.rectSlider->localPosition().x, -621.75f);
  EXPECT_FLOAT_EQ(hud.rectSlider->localPosition().y, 0.0f);
  Interfaz::cantObj = 40.0f;
  hud.CambioRect();
  EXPECT_FLOAT_EQ(hud.rectSlider->localPosition().x, 0.0f);
}

TEST(Interfaz, ZeroThresholdWinsAtTheEndOfTheFirstFrameWithAnEmptyBar) {
  // Either no objects or a goal of 0% makes the threshold 0, which a count of 0 already meets.
  for (LevelData d : {LevelData{60, 40.0f, 0}, LevelData{60, 0.0f, 40}}) {
    HudWorld h;
    Interfaz& hud = h.start(2, d);
    EXPECT_TRUE(hud.victory);
    EXPECT_TRUE(h.shown(hud.menuVictoria));
    EXPECT_EQ(h.stored("nivel"), 3);
    EXPECT_TRUE(std::isfinite(hud.rectSlider->localPosition().x));
    EXPECT_TRUE(std::isfinite(hud.rectMeta->anchoredPosition().x));
    // With no objects there is no ratio to compute, so the fill and the marker both stay at their
    // left ends, even though the goal is 40%.
    if (d.objetos == 0) {
      EXPECT_EQ(hud.rectSlider->localPosition().x, -829.0f);
      EXPECT_EQ(hud.rectMeta->anchoredPosition().x, -405.0f);
    }
  }
}

TEST(Interfaz, VictoryAdvancesAndStoresTheLevelAndWrapsAfterTheLast) {
  {
    HudWorld h;
    // Levels are stored from 0, so 68 is the last but one and its victory still moves on normally.
    Interfaz& hud = h.start(68, {60, 50.0f, 40});
    Interfaz::cantObj = 20.0f;
    hud.CambioRect();
    EXPECT_EQ(Info::nivel, 69);
    EXPECT_EQ(h.stored("nivel"), 69);
    EXPECT_TRUE(h.shown(hud.play));
    EXPECT_FALSE(h.shown(hud.complete));
    EXPECT_EQ(h.stored("complete"), 0);
    EXPECT_FALSE(hud.jugador->enabled());
    EXPECT_FALSE(h.shown(hud.jostick));
    EXPECT_FALSE(hud.cor.running());
    ASSERT_EQ(h.playsOf(22), 1);
    EXPECT_FLOAT_EQ(h.plays().back().volume, 0.5f);
  }
  {
    HudWorld h;
    Interfaz& hud = h.start(69, {60, 50.0f, 40});
    hud.InicioCrono();
    // At the 50% passed in above, 20 objects would be needed, so a win with 13 shows that the last
    // level replaces the goal.
    Interfaz::cantObj = 13.0f;  // the goal on level 70 is 30% of 40
    hud.CambioRect();
    EXPECT_EQ(Info::nivel, 0);
    EXPECT_EQ(h.stored("nivel"), 0);
    EXPECT_EQ(h.stored("complete"), 1);
    EXPECT_EQ(Info::inst->complete, 1);
    EXPECT_FALSE(h.shown(hud.play));
    EXPECT_TRUE(h.shown(hud.complete));
    EXPECT_FALSE(hud.cor.running());
    // The level text still shows the level just won.
    EXPECT_EQ(hud.textLvl->text(), "70");
    // Longer than the 60 s of the level, so a countdown left running would have reached the defeat
    // by now.
    h.run(65.0);
    EXPECT_FALSE(h.shown(hud.menuDerrota));
  }
}

TEST(Interfaz, OneVictoryPerSceneAndVictoryAfterDefeat) {
  HudWorld h;
  Interfaz& hud = h.start(10, {2, 50.0f, 40});
  hud.InicioCrono();
  h.run(2.0);
  ASSERT_TRUE(h.shown(hud.menuDerrota));
  EXPECT_EQ(h.stored("nivel"), 10);
  // Two counted objects in one frame, both past the threshold.
  Interfaz::cantObj = 20.0f;
  // This call wins and moves the level from 10 to 11. The one below must do nothing, or the level
  // would be 12 and the sound would play twice.
  hud.CambioRect();
  Interfaz::cantObj = 21.0f;
  hud.CambioRect();
  EXPECT_EQ(Info::nivel, 11);
  EXPECT_EQ(h.stored("nivel"), 11);
  EXPECT_TRUE(h.shown(hud.menuVictoria));
  EXPECT_TRUE(h.shown(hud.menuDerrota));
  EXPECT_EQ(h.playsOf(22), 1);
}

TEST(Interfaz, OtherLevelEndIdOnlyStopsThePlay) {
  HudWorld h;
  Interfaz& hud = h.start(10, {20, 50.0f, 40});
  hud.InicioCrono();
  // Id 0 is the victory and 1 the defeat. With another id just the steps common to both happen:
  // the player and joystick go off and the countdown stops.
  hud.SacarMenu(2);
  EXPECT_FALSE(hud.jugador->enabled());
  EXPECT_FALSE(h.shown(hud.jostick));
  EXPECT_FALSE(hud.cor.running());
  EXPECT_FALSE(h.shown(hud.menuDerrota));
  EXPECT_FALSE(h.shown(hud.menuVictoria));
  EXPECT_EQ(Info::nivel, 10);
  EXPECT_EQ(h.playsOf(22) + h.playsOf(23), 0);
  h.run(2.0);
  EXPECT_EQ(hud.segundos, 20);
}

// ---------------- buttons ----------------

// Every button that shows can be pressed with a finger: nothing lies over its middle. An open
// panel keeps the header's pause button from being pressed underneath it.
TEST(Interfaz, EveryShownButtonTakesATouchAtItsMiddle) {
  HudWorld h;
  Interfaz& hud = h.start(3);
  rp::Button* pausa = h.canvas().find("Cabecera/Pausa")->getComponent<rp::Button>();
  auto middle = [](rp::Button* b) {
    auto r = b->object().getComponent<rp::RectTransform>()->screenRect();
    // A button without a screen rectangle gets a point off the screen, so the check reports it
    // instead of reading an empty result.
    return r ? r->center() : rp::Vec2(-1.0f);
  };
  auto check = [&](rp::Object& root, const char* state) -> int {
    std::vector<rp::Button*> buttons;
    root.getComponentsInChildren(buttons);
    int shown = 0;
    for (rp::Button* b : buttons) {
      // Buttons in closed panels are skipped. The count returned lets the caller see that the
      // expected buttons were really looked at.
      if (!b->object().activeInHierarchy()) continue;
      ++shown;
      EXPECT_EQ(rp::UiSystem::buttonAt(middle(b)), b) << state << ": " << b->object().path();
    }
    // While playing, the pause button itself must answer, so the covered-button check is made just
    // when a panel is the root.
    if (&root != &h.canvas()) {
      EXPECT_NE(rp::UiSystem::buttonAt(middle(pausa)), pausa) << state;
    }
    return shown;
  };
  EXPECT_EQ(check(h.canvas(), "playing"), 1);
  h.click("Cabecera/Pausa");
  EXPECT_EQ(check(*hud.menuPause, "paused"), 5);
  h.click("MenuPausa/Tarjeta/Continuar");
  hud.SacarMenu(1);
  EXPECT_EQ(check(*hud.menuDerrota, "defeat"), 2);
  // The defeat panel is closed first, so that its buttons can't lie over those of the victory
  // panel.
  hud.menuDerrota->setActive(false);
  hud.SacarMenu(0);
  EXPECT_EQ(check(*hud.menuVictoria, "victory"), 2);
}

TEST(Interfaz, PauseThenMenuRunsTheMenuAtFullSpeed) {
  HudWorld h;
  h.start(3);
  h.click("Cabecera/Pausa");
  h.click("MenuPausa/Tarjeta/Menu");
  // The pause set the time scale to 0 for the whole engine, so the button has to restore it before
  // the menu scene loads.
  EXPECT_FLOAT_EQ(rp::Engine::get().timeScale(), 1.0f);
  h.w.step(1);
  EXPECT_EQ(h.w.engine().activeScene(), 0);
}

TEST(Interfaz, RetryReplaysTheLevelAndNextPlaysTheFollowingOne) {
  HudWorld h;
  // The level data given to start is for level 12, so the level that follows needs an entry of its
  // own before the next button loads it.
  levels()[13] = LevelData{};
  Interfaz* hud = &h.start(12, {1, 50.0f, 40});
  hud->InicioCrono();
  h.run(1.0);
  ASSERT_TRUE(h.shown(hud->menuDerrota));
  // No advert is due: the scene loads at the next frame.
  h.click("MenuDerrota/Tarjeta/Reintentar");
  h.w.step(1);
  EXPECT_EQ(played(), (std::vector<int>{12, 12}));
  // The reload built a new HUD, so the pointer has to be taken again; the old one belongs to the
  // scene that is gone.
  hud = &h.hud();
  EXPECT_FALSE(h.shown(hud->menuDerrota));
  Interfaz::cantObj = 20.0f;
  hud->CambioRect();
  h.click("MenuVictoria/Tarjeta/Siguiente");
  h.w.step(1);
  EXPECT_EQ(played(), (std::vector<int>{12, 12, 13}));
  // The text shows the stored index plus one: 13 reads "14".
  EXPECT_EQ(h.hud().textLvl->text(), "14");
}

TEST(Interfaz, RetryAsksForADueAdvertAndStillLoadsAtOnce) {
  HudWorld h;
  rp::AdNetwork* net = h.w.engine().system<rp::AdNetwork>();
  h.w.build([](rp::Engine& e) { scenes::buildAds(e); });
  h.start(6);
  // This marks an advert as due. The retry asks for it once and clears the mark, and the scene
  // change does not wait for the advert to end.
  Ads::adsInter = true;
  h.click("Cabecera/Pausa");
  h.click("MenuPausa/Tarjeta/Reintentar");
  EXPECT_EQ(net->requestCount("show Interstitial_Android"), 1);
  EXPECT_FALSE(Ads::adsInter);
  EXPECT_FLOAT_EQ(rp::Engine::get().timeScale(), 1.0f);
  h.w.step(1);
  EXPECT_EQ(played(), (std::vector<int>{6, 6}));
  // The advert object outlives the scene change, unlike the HUD.
  EXPECT_TRUE(Ads::inst);
}

TEST(Interfaz, MusicToggleStoresAtOnceAndSwapsItsIcon) {
  HudWorld h;
  Interfaz& hud = h.start(1);
  EXPECT_EQ(hud.imMusica->sprite(), "music_on");
  h.click("Cabecera/Pausa");
  h.click("MenuPausa/Tarjeta/Musica");
  EXPECT_EQ(h.stored("musica"), 0);
  EXPECT_EQ(Info::inst->musica, 0);
  EXPECT_EQ(hud.imMusica->sprite(), "music_off");
  EXPECT_EQ(h.plays().back().clip, 17);
  h.click("MenuPausa/Tarjeta/Musica");
  EXPECT_EQ(h.stored("musica"), 1);
  EXPECT_EQ(hud.imMusica->sprite(), "music_on");
}

TEST(Interfaz, SoundToggleSwitchesTheListenerAndOnlyTheSwitchOnClickIsHeard) {
  HudWorld h;
  // Stored before the scene starts, because the HUD and the listener take their first state from
  // it.
  rp::Store::get().setInt("efectos", 0);
  Interfaz& hud = h.start(1);
  rp::AudioListener* listener = Sonido::Inst->listener.get();
  ASSERT_NE(listener, nullptr);
  EXPECT_FALSE(listener->enabled());
  EXPECT_EQ(hud.imEfectos->sprite(), "sound_off");
  // The panel is opened directly, without the pause button, so no pause click is recorded ahead of
  // the toggle's own.
  hud.menuPause->setActive(true);
  h.click("MenuPausa/Tarjeta/Efectos");
  EXPECT_TRUE(listener->enabled());
  EXPECT_EQ(h.stored("efectos"), 1);
  EXPECT_EQ(hud.imEfectos->sprite(), "sound_on");
  ASSERT_FALSE(h.plays().empty());
  EXPECT_EQ(h.plays().back().clip, 17);
  // The listener is switched before the click sound plays. Switching on is therefore heard, while
  // the click that switches off plays to a disabled listener.
  EXPECT_TRUE(h.plays().back().listenerEnabled);
  h.click("MenuPausa/Tarjeta/Efectos");
  EXPECT_FALSE(listener->enabled());
  EXPECT_EQ(h.stored("efectos"), 0);
  EXPECT_FALSE(h.plays().back().listenerEnabled);
}

TEST(Interfaz, ToggleValueOutsideZeroAndOneIsLeftAndShowsOn) {
  HudWorld h;
  rp::Store::get().setInt("musica", 2);
  Interfaz& hud = h.start(1);
  EXPECT_EQ(hud.imMusica->sprite(), "music_on");
  hud.menuPause->setActive(true);
  // The toggle swaps just 0 and 1, so a stored 2 stays 2 in memory and in the store, and the icon
  // keeps showing on.
  h.click("MenuPausa/Tarjeta/Musica");
  EXPECT_EQ(Info::inst->musica, 2);
  EXPECT_EQ(h.stored("musica"), 2);
}

TEST(Interfaz, SceneDumpShowsTheHudState) {
  HudWorld h;
  h.w.build([](rp::Engine& e) { scenes::buildAds(e); });
  Interfaz& hud = h.start(8, {65, 50.0f, 40});
  hud.InicioCrono();
  std::string dump = rp::dumpScene(h.w.engine());
  // The needles mix field names with texts derived from the level data: 65 s reads "1 : 05" and
  // the goal reads "50%". The quotes are part of each needle, so a longer name that merely
  // contains one does not match.
  for (const char* needle : {"\"segundos\"", "\"cantObj\"", "\"objetivo\"", "\"victory\"", "\"1 : 05\"", "\"50%\"",
                             "\"MenuVictoria\"", "\"pacing\"", "\"adsInter\""})
    EXPECT_NE(dump.find(needle), std::string::npos) << needle;
}

}  // namespace
