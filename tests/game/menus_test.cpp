// Main menu, character screen and analytics start-up, run headless through the real MenuScene data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SCRIPTS/Ads.h"
#include "SCRIPTS/Analisis.h"
#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Jugador.h"
#include "SCRIPTS/MenuPersonajes.h"
#include "SCRIPTS/MenuPrincipal.h"
#include "SCRIPTS/Sonido.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Analytics.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Sprites.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"
#include "support/game/GameTest.h"
#include "support/game/SoundRecord.h"

namespace {

constexpr int kN = kPersonajes;

// Frames of 1/8 s: the chest's 1.5 s and 3.5 s are whole frames, exactly.
constexpr double kFrame = 0.125;

struct MenuWorld {
  TestWorld w{kFrame};
  rp::Analytics* analytics = nullptr;

  // `stored` is written before the menu loads, over a store that has had its first run.
  // The test world has put every class-wide field back to its start-up value.
  explicit MenuWorld(std::vector<std::pair<std::string, int>> stored = {}) {
    support::valoresDeArranque();
    rp::Store& s = rp::Store::get();
    s.setInt("musica", 1);
    s.setInt("Personaje0", 2);
    for (auto& [k, v] : stored) s.setInt(k, v);
    scenes::registerAll();
    rp::Input::reset();
    rp::Input::setScreenSize(1080, 1920);
    analytics = &rp::Analytics::get();
    analytics->setTiming({0.0});
    support::clearPlays();
  }
  ~MenuWorld() {
    analytics->finishPending();
    rp::Input::reset();
    rp::Store::reset();
  }
  // Loads the menu and runs its first frame.
  void start() {
    w.engine().loadSceneNow(0);
    w.step(1);
  }

  rp::Object* find(const std::string& path) { return w.engine().find(path); }
  MenuPrincipal& menu() { return *find("Menu")->getComponent<MenuPrincipal>(); }
  MenuPersonajes& screen() { return *find("MenuPersonajes")->getComponent<MenuPersonajes>(); }
  bool click(const std::string& path) {
    rp::Object* o = find(path);
    return o && o->getComponent<rp::Button>()->click();
  }
  void openScreen() { ASSERT_TRUE(click("Menu/Decoracion")); }
  int stored(const std::string& key) { return rp::Store::get().getInt(key); }
  const std::string& border(int i) { return screen().imBorde[size_t(i)]->sprite(); }
  const std::string& portrait(int i) { return screen().imPers[size_t(i)]->sprite(); }
  bool pressable(int i) { return screen().botPers[size_t(i)]->interactable(); }
  float previewYaw() { return screen().traPer->localEulerAngles().y; }
};

// ---------------------------------------------------------------- main menu

TEST(MainMenu, BadgeShowsOnlyWhenCompleteIsOne) {
  for (int complete : {0, 1, 2}) {
    MenuWorld m({{"complete", complete}});
    m.start();
    EXPECT_EQ(m.find("Menu/Completo")->activeSelf(), complete == 1) << complete;
    // Back from the character screen, the badge is not decided again.
    Info::inst->complete = complete == 1 ? 0 : 1;
    m.openScreen();
    m.screen().MenuPrincipal();
    EXPECT_EQ(m.find("Menu/Completo")->activeSelf(), complete == 1) << complete;
  }
}

TEST(MainMenu, PlayInTheFirstFourMinutesLoadsTheLevelAtOnceWithoutAdvertOrClick) {
  MenuWorld m;
  m.start();
  m.w.runFor(100.0);
  auto* net = m.w.engine().system<rp::AdNetwork>();
  ASSERT_TRUE(m.click("Menu/Jugar"));
  m.w.step(1);
  EXPECT_EQ(m.w.engine().activeScene(), 1);
  EXPECT_EQ(net->requestCount("show Interstitial_Android"), 0);
  EXPECT_EQ(support::playCount(ClipButtonForward) + support::playCount(ClipButtonBack), 0);
  EXPECT_EQ(m.w.engine().timeScale(), 1.0f);
}

TEST(MainMenu, CharacterButtonClicksShowsTheScreenInOrderAndHidesTheMenu) {
  MenuWorld m;
  m.start();
  m.openScreen();
  EXPECT_EQ(support::playCount(ClipButtonForward), 1);
  EXPECT_FALSE(m.find("Menu")->activeSelf());
  for (auto& e : m.menu().elementos) EXPECT_TRUE(e->activeSelf()) << e->name();

  // With nothing to show, the button only clicks and hides the menu.
  MenuWorld bare;
  MenuPrincipal* solo = nullptr;
  bare.w.build([&](rp::Engine& e) {
    scenes::buildSound(e, 0);
    solo = e.create("Solo")->addComponent<MenuPrincipal>();
  });
  bare.w.step(1);
  solo->Decoracion();
  EXPECT_EQ(support::playCount(ClipButtonForward), 1);
  EXPECT_FALSE(solo->object().activeSelf());
}

// The looping clip on the menu's hero raises "salir" at its start and lowers it 2.7 s in; the hint
// on the character screen hides itself 3 s after each opening.
TEST(MainMenu, AnimationEventsOfTheSceneDataReachTheirHandlers) {
  MenuWorld m;
  m.start();
  rp::Animator* heroe = m.find("Isla/Heroe")->getComponent<rp::Animator>();
  EXPECT_TRUE(heroe->getBool("salir"));
  m.w.runFor(2.75);
  EXPECT_FALSE(heroe->getBool("salir"));
  m.w.runFor(2.0);
  EXPECT_TRUE(heroe->getBool("salir"));

  m.openScreen();
  rp::Object* pista = m.find("Personajes/Pista");
  EXPECT_TRUE(pista->activeSelf());
  m.w.runFor(3.0);
  EXPECT_FALSE(pista->activeSelf());
  m.screen().MenuPrincipal();
  m.openScreen();
  EXPECT_TRUE(pista->activeSelf());
}

// ---------------------------------------------------------------- character screen: set-up

struct SetUpCase {
  const char* name;
  std::vector<std::pair<std::string, int>> stored;
  int idPersBefore;
  std::vector<int> selected;  // slots shown with the selected border
  int idPers;                 // after the set-up
};

TEST(CharacterScreen, SetUpReadsEveryStateAndTheHighestSelectedWins) {
  const SetUpCase cases[] = {
      {"first run", {}, 0, {0}, 0},
      {"1 and 3 both selected", {{"Personaje0", 1}, {"Personaje1", 2}, {"Personaje3", 2}}, 0, {1, 3}, 3},
      {"7 and -1 read as selected", {{"Personaje0", 1}, {"Personaje4", 7}, {"Personaje6", -1}}, 0, {4, 6}, 6},
      {"none selected keeps idPers", {{"Personaje0", 1}, {"Personaje2", 1}}, 5, {}, 5},
  };
  for (const SetUpCase& c : cases) {
    MenuWorld m(c.stored);
    MenuPersonajes::idPers = c.idPersBefore;
    // The screen's object is active at load: the set-up runs before the screen is ever opened.
    m.start();
    MenuPersonajes& s = m.screen();
    EXPECT_EQ(MenuPersonajes::idPers, c.idPers) << c.name;
    for (int i = 0; i < kN; ++i) {
      int st = m.stored("Personaje" + std::to_string(i));
      bool sel = std::find(c.selected.begin(), c.selected.end(), i) != c.selected.end();
      EXPECT_EQ(s.persEstados[size_t(i)], st) << c.name << " slot " << i;
      EXPECT_EQ(m.border(i), sel ? scenes::kBordeSel : scenes::kBordeNormal) << c.name << " slot " << i;
      EXPECT_EQ(m.portrait(i), st == 0 ? scenes::retratoBloqueado(i) : scenes::retrato(i)) << c.name << " slot " << i;
      EXPECT_EQ(m.pressable(i), st != 0) << c.name << " slot " << i;
    }
    // With no selection the preview keeps its scene-data model.
    std::string model = c.selected.empty() ? s.mesh[0] : s.mesh[size_t(c.idPers)];
    EXPECT_EQ(s.skin->currentMesh(), model) << c.name;
    EXPECT_NEAR(m.previewYaw(), 180.0f, 1e-3f) << c.name;
  }
}

TEST(CharacterScreen, SelectingMovesTheStoredSelectionAndDressesThePreview) {
  MenuWorld m({{"Personaje0", 1}, {"Personaje1", 2}, {"Personaje2", 1}, {"Personaje3", 2}});
  m.start();
  m.openScreen();
  ASSERT_EQ(MenuPersonajes::idPers, 3);
  ASSERT_TRUE(m.click("Personajes/Ranuras/Ranura2"));
  EXPECT_EQ(support::playCount(ClipButtonForward), 2);
  EXPECT_EQ(m.stored("Personaje3"), 1);
  EXPECT_EQ(m.stored("Personaje2"), 2);
  EXPECT_EQ(m.stored("Personaje1"), 2);  // untouched: only the slot in idPers is lowered
  EXPECT_EQ(MenuPersonajes::idPers, 2);
  EXPECT_EQ(m.border(3), scenes::kBordeNormal);
  EXPECT_EQ(m.border(2), scenes::kBordeSel);
  EXPECT_EQ(m.border(1), scenes::kBordeSel);
  EXPECT_EQ(m.screen().skin->currentMesh(), m.screen().mesh[2]);

  // The selected slot pressed again ends as it was, the preview turned back to face the front.
  m.screen().traPer->rotate({0.0f, 40.0f, 0.0f});
  ASSERT_TRUE(m.click("Personajes/Ranuras/Ranura2"));
  EXPECT_EQ(m.stored("Personaje2"), 2);
  EXPECT_EQ(MenuPersonajes::idPers, 2);
  EXPECT_EQ(m.border(2), scenes::kBordeSel);
  EXPECT_NEAR(m.previewYaw(), 180.0f, 1e-3f);

  // A locked slot cannot be pressed.
  EXPECT_FALSE(m.click("Personajes/Ranuras/Ranura5"));
}

TEST(CharacterScreen, BackShowsTheMenuHidesTheScreenAndReopeningKeepsTheSetUp) {
  MenuWorld m;
  m.start();
  m.openScreen();
  ASSERT_TRUE(m.click("Personajes/Botones/Volver"));
  EXPECT_EQ(support::playCount(ClipButtonBack), 1);
  EXPECT_TRUE(m.find("Menu")->activeSelf());
  EXPECT_FALSE(m.find("MenuPersonajes")->activeSelf());
  for (auto& e : m.screen().elementos) EXPECT_FALSE(e->activeSelf()) << e->name();
  rp::Store::get().setInt("Personaje4", 1);
  m.openScreen();
  m.w.step(1);
  EXPECT_EQ(m.screen().persEstados[4], 0);
  EXPECT_FALSE(m.pressable(4));
}

// ---------------------------------------------------------------- character screen: chests

TEST(CharacterScreen, AChestNeedsGemsEqualToThePrice) {
  for (int short_ : {0, 1}) {
    MenuWorld m;
    m.start();
    const int price = m.screen().precioCofre;
    ASSERT_GT(price, 0);
    Info::inst->MasGemas(price - short_);
    m.openScreen();
    m.w.step(1);
    ASSERT_TRUE(m.click("Personajes/Botones/Cofre"));
    if (short_) {
      EXPECT_TRUE(m.w.logged("NO PUEDES"));
      EXPECT_EQ(Info::inst->gemas, price - 1);
      EXPECT_EQ(m.stored("gemas"), price - 1);
      EXPECT_FALSE(m.screen().cofre->activeSelf());
      EXPECT_TRUE(m.screen().elementos[1]->activeSelf());
      EXPECT_EQ(support::playCount(ClipChest), 0);
      for (int i = 1; i < kN; ++i) EXPECT_EQ(m.stored("Personaje" + std::to_string(i)), 0);
    } else {
      EXPECT_FALSE(m.w.logged("NO PUEDES"));
      EXPECT_EQ(Info::inst->gemas, 0);
      EXPECT_EQ(m.stored("gemas"), 0);
      EXPECT_EQ(m.screen().textGemas->text(), "0");
      EXPECT_TRUE(m.screen().cofre->activeSelf());
      EXPECT_EQ(support::playCount(ClipChest), 1);
    }
  }
}

// Finds the character the chest will draw from `seed`, without drawing it.
int drawnWith(uint64_t seed) {
  rp::Random::seed(seed);
  int id = rp::Random::range(1, kN);
  rp::Random::seed(seed);
  return id;
}

TEST(CharacterScreen, AChestRevealsItsCharacterOneAndAHalfSecondsLater) {
  enum class Was { Selected, Owned, Locked };
  for (Was was : {Was::Selected, Was::Owned, Was::Locked}) {
    const int id = drawnWith(77);
    std::vector<std::pair<std::string, int>> stored;
    if (was == Was::Selected) stored = {{"Personaje0", 1}, {"Personaje" + std::to_string(id), 2}};
    if (was == Was::Owned) stored = {{"Personaje" + std::to_string(id), 1}};
    MenuWorld m(stored);
    m.start();
    MenuPersonajes& s = m.screen();
    Info::inst->MasGemas(2 * s.precioCofre);
    m.openScreen();
    m.w.step(1);
    const std::string before = m.portrait(id);
    drawnWith(77);
    ASSERT_TRUE(m.click("Personajes/Botones/Cofre"));
    const int label = static_cast<int>(was);

    // At once: the draw is stored (the selected one is not written), the chest shows with "estado" 1.
    EXPECT_EQ(m.stored("Personaje" + std::to_string(id)), was == Was::Selected ? 2 : 1) << label;
    EXPECT_EQ(s.skinCofre->currentMesh(), s.mesh[size_t(id)]) << label;
    EXPECT_EQ(s.animPers->getInteger("estado"), 1) << label;
    EXPECT_FALSE(s.anim->getBool("abrir")) << label;
    EXPECT_FALSE(s.elementos[0]->activeSelf()) << label;
    EXPECT_FALSE(s.elementos[1]->activeSelf()) << label;
    // During an opening neither a second chest nor the way back can be pressed.
    EXPECT_FALSE(m.click("Personajes/Botones/Cofre")) << label;
    EXPECT_FALSE(m.click("Personajes/Botones/Volver")) << label;

    m.w.step(11);  // 1.375 s: not yet
    EXPECT_EQ(m.portrait(id), before) << label;
    EXPECT_EQ(m.pressable(id), was != Was::Locked) << label;
    m.w.step(1);  // 1.5 s: the reveal
    EXPECT_TRUE(s.anim->getBool("abrir")) << label;
    EXPECT_EQ(s.animPers->getInteger("estado"), 2) << label;
    EXPECT_EQ(m.portrait(id), scenes::retrato(id)) << label;
    EXPECT_TRUE(m.pressable(id)) << label;
    EXPECT_EQ(m.border(id), was == Was::Selected ? scenes::kBordeSel : scenes::kBordeNormal) << label;

    m.w.step(27);  // 4.875 s
    EXPECT_TRUE(s.cofre->activeSelf()) << label;
    m.w.step(1);  // 5 s: the chest goes and the screen comes back
    EXPECT_FALSE(s.cofre->activeSelf()) << label;
    EXPECT_TRUE(s.elementos[0]->activeSelf()) << label;
    EXPECT_TRUE(s.elementos[1]->activeSelf()) << label;
    EXPECT_EQ(Info::inst->gemas, s.precioCofre) << label;

    // Nothing in code lowers "abrir": the next showing of the chest starts closed all the same.
    ASSERT_TRUE(m.click("Personajes/Botones/Cofre"));
    EXPECT_FALSE(s.anim->getBool("abrir")) << label;
  }
}

// ---------------------------------------------------------------- character screen: drag to turn

rp::Vec2 centreOf(rp::Object* o) {
  return o->getComponent<rp::RectTransform>()->screenRect()->center();
}

TEST(CharacterScreen, OnlyAFirstFingerThatBeganOffTheButtonsTurnsThePreview) {
  struct Case {
    const char* name;
    bool onButton;
    bool secondFinger;
    float dx;
    float turn;  // expected change of the yaw, degrees
  };
  const Case cases[] = {
      {"begins on a slot, slides", true, false, 60.0f, 0.0f},
      {"begins on empty screen, slides right", false, false, 60.0f, -30.0f},
      {"begins on empty screen, slides left", false, false, -20.0f, 10.0f},
      {"finger held still", false, false, 0.0f, 0.0f},
      {"a second finger slides", false, true, 60.0f, 0.0f},
  };
  for (const Case& c : cases) {
    MenuWorld m;
    m.start();
    m.openScreen();
    m.w.step(1);
    const float velRot = m.screen().velRot;
    ASSERT_GT(velRot, 0.0f);
    const rp::Vec2 vacio(540.0f, 1250.0f);  // between the title and the preview's feet
    const rp::Vec2 inicio = c.onButton ? centreOf(m.find("Personajes/Ranuras/Ranura1")) : vacio;
    if (c.secondFinger) {
      rp::Input::testTouchDown(1, vacio);
      m.w.step(1);
      rp::Input::testTouchDown(2, vacio + rp::Vec2(0.0f, -200.0f));
    } else {
      rp::Input::testTouchDown(1, inicio);
    }
    m.w.step(1);
    EXPECT_EQ(m.screen().pulsadaUI, c.onButton) << c.name;
    const float yaw0 = m.previewYaw();
    const int64_t moving = c.secondFinger ? 2 : 1;
    const rp::Vec2 from = c.secondFinger ? vacio + rp::Vec2(0.0f, -200.0f) : inicio;
    rp::Input::testTouchMove(moving, from + rp::Vec2(c.dx, 0.0f));
    m.w.step(1);
    float turned = m.previewYaw() - yaw0;
    if (turned > 180.0f) turned -= 360.0f;
    if (turned < -180.0f) turned += 360.0f;
    EXPECT_NEAR(turned, c.turn * velRot / 0.5f, 1e-3f) << c.name;
    // Held still afterwards, it stays put.
    const float yaw1 = m.previewYaw();
    m.w.step(2);
    EXPECT_NEAR(m.previewYaw(), yaw1, 1e-4f) << c.name;
  }
}

// ---------------------------------------------------------------- the character played

TEST(CharacterScreen, TheCharacterChosenIsTheOneWornInTheNextLevel) {
  MenuWorld m({{"Personaje5", 1}});
  m.start();
  m.openScreen();
  ASSERT_TRUE(m.click("Personajes/Ranuras/Ranura5"));
  m.screen().MenuPrincipal();
  ASSERT_TRUE(m.click("Menu/Jugar"));
  m.w.step(2);
  ASSERT_EQ(m.w.engine().activeScene(), 1);
  ASSERT_TRUE(Jugador::inst);
  EXPECT_EQ(Jugador::inst->skin->currentMesh(), "personaje/5");
}

// ---------------------------------------------------------------- analytics start-up

TEST(Analisis, StartsCollectingOnceTheCoreIsUpAndADuplicateStartsNothing) {
  MenuWorld m;
  m.analytics->hold(true);
  m.start();
  Analisis* kept = Analisis::Inst.get();
  ASSERT_TRUE(kept);
  EXPECT_EQ(m.analytics->requestCount("initialize"), 1);
  m.w.step(3);
  EXPECT_FALSE(kept->initialized());
  EXPECT_EQ(m.analytics->requestCount("startDataCollection"), 0);

  // Consent while the start-up waits starts collecting at once; the start-up starts it again later.
  kept->GiveConsent();
  EXPECT_EQ(m.analytics->requestCount("startDataCollection"), 1);
  EXPECT_TRUE(m.w.logged("Consent has been provided. The SDK is now collecting data!"));

  m.analytics->finishPending();
  m.w.step(1);
  EXPECT_TRUE(kept->initialized());
  EXPECT_EQ(m.analytics->requestCount("startDataCollection"), 2);

  // The menu loaded again brings a second Analisis, which goes at the end of its frame.
  m.w.engine().loadScene(0);
  m.w.step(1);
  m.w.step(1);
  int count = 0;
  for (rp::Object* o : m.w.engine().objects()) count += o->getComponent<Analisis>() != nullptr;
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Analisis::Inst.get(), kept);
  EXPECT_EQ(m.analytics->requestCount("initialize"), 1);
}

TEST(Analisis, AFailureIsLoggedOnceAndNeverRetried) {
  for (bool failInit : {true, false}) {
    MenuWorld m;
    m.analytics->setFailInitialize(failInit);
    m.analytics->setFailStart(!failInit);
    m.start();
    m.analytics->finishPending();
    m.w.runFor(30.0);
    EXPECT_EQ(m.w.countLogged("unhandled error"), 1) << failInit;
    EXPECT_FALSE(Analisis::Inst->initialized()) << failInit;
    EXPECT_EQ(m.analytics->requestCount("initialize"), 1) << failInit;
    EXPECT_EQ(m.analytics->requestCount("startDataCollection"), failInit ? 0 : 1) << failInit;
  }
}

}  // namespace
