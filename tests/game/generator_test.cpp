// The level generator: the level table, the grid searches, the field it builds and what it places.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "SCRIPTS/Agua.h"
#include "SCRIPTS/Agujero.h"
#include "SCRIPTS/CreadorEscenario.h"
#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Enemigo.h"
#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/Fuego.h"
#include "SCRIPTS/SalvaPartida.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/nav/Navigation.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"
#include "tools/lib/Tools.h"

using rp::Object;
using rp::Vec2;
using rp::Vec3;
using Tipo = CreadorEscenario::Colocado::Tipo;

namespace {

// ---------------------------------------------------------------- helpers

// A generator detached from any scene, for the level table and the searches.
struct Suelto {
  // Declared before g so that it is destroyed after g, which holds its address from the
  // constructor on.
  SalvaPartida salva;
  CreadorEscenario g;
  std::vector<Object*> rocas;
  explicit Suelto(const std::string& nombre, int plantillasRoca = 3) {
    salva.nombre = nombre;
    g.salva = &salva;
    g.automatico = true;
    // The slots hold no templates; just their number counts, because the level table draws rock
    // kinds below it. With one slot, level 20 can give only kind 0.
    g.rocasPre.resize(static_cast<size_t>(plantillasRoca));
  }
};

// An empty grid of R rows and C columns.
void cuadricula(CreadorEscenario& g, int R, int C) {
  // Replaces the whole grid, so reservations from an earlier search in the same test are dropped.
  // Only infoCuadrilla changes: cuadrilla, dimension and margenObj keep their values, and a test
  // that depends on them sets them itself. R = 0 leaves no rows at all, so there is no
  // infoCuadrilla[0] to read.
  g.infoCuadrilla.assign(static_cast<size_t>(R), std::vector<infoRaid>(static_cast<size_t>(C)));
}

// Counts the cells marked as taken. The search tests compare this with the area they asked for: an
// overlap makes it too small and a stray reservation makes it too large.
int reservadas(const CreadorEscenario& g) {
  int n = 0;
  for (auto& f : g.infoCuadrilla)
    for (auto& c : f) n += c.elemento ? 1 : 0;
  return n;
}

// A level built from its stored template in a fresh headless world; `ajustar` may change the
// generator's settings before its creation step runs.
struct Nivel {
  // Owns the engine that the three raw pointers below point into, so they are valid only while
  // this Nivel lives. It also makes Nivel movable but not copyable.
  std::unique_ptr<TestWorld> mundo;
  Escenario* esc = nullptr;
  // Stays null when the stored template could not be loaded, so tests assert it before reading the
  // level.
  CreadorEscenario* g = nullptr;
  Object* raiz = nullptr;
};

// Builds level n and returns it with its world. The seed goes to the world, so the same n and seed
// give the same level item for item, which the dump test relies on. An empty ajustar leaves the
// stored settings and the level table in force.
Nivel construir(int n, uint64_t seed, const std::function<void(CreadorEscenario&)>& ajustar = {}) {
  scenes::registerAll();
  Nivel r;
  r.mundo = std::make_unique<TestWorld>(1.0 / 60.0, seed);
  // Both the Escenario and the generator's template are made inside one build callback, the
  // Escenario first. The generator hands its results to it: x2, posPlayer, tiempo and objetivo are
  // later read from r.esc.
  r.mundo->build([&](rp::Engine& e) {
    r.esc = e.create("Escenario")->addComponent<Escenario>();
    Object* t = rp::Resources::load("ESCENARIOS/" + std::to_string(n));
    if (!t) {
      // ADD_FAILURE records the failure without throwing, and the return leaves only this lambda.
      // construir still returns a Nivel, with g and raiz null.
      ADD_FAILURE() << rp::Resources::lastError();
      return;
    }
    r.raiz = e.instantiate(*t);
    r.g = r.raiz->getComponentInChildren<CreadorEscenario>(true);
    if (ajustar) ajustar(*r.g);
  });
  return r;
}

// Settings of a hand-made level on the shared template: the level table is not applied.
void aMano(CreadorEscenario& g, Vec2 tamano, bool borde, bool arriba, bool abajo, bool izquierda) {
  // Starts from a bare field: no enemy, obstacles, gems or power-ups, and no object margin.
  // Callers add what they need after this call, since it clears the three lists. margen,
  // probabilidadGrande and aumentoTamano are left as the template has them. With borde false,
  // arriba chooses the direction of the middle river: true runs it along z, false along x.
  g.automatico = false;
  g.tamano = tamano;
  g.rioBorde = borde;
  g.arriba = arriba;
  g.abajo = abajo;
  g.izquierda = izquierda;
  g.derecha = false;
  g.enemigo = false;
  // Kind 0, so the objects come from objetosPre[0], whose scale the enlarged-object test uses as
  // its base.
  g.objeto = 0;
  g.tiempo = 30;
  g.objetivo = 40.0f;
  g.powerUps = 0;
  g.gemas = 0;
  g.margenObj = 0;
  g.agujero.clear();
  g.fuego.clear();
  g.rocas.clear();
}

// ---------------------------------------------------------------- level table

TEST(LevelTable, TimeLimitsOfAllLevelsInSinglePrecision) {
  // The row is the tens digit and the column the units digit, so level 23 reads tiempos[2][3] =
  // 35. The 116 of levels 15 and 18 is one below the even step of 27 that the rest of their
  // columns follow (90, then 144, 171, 198). The table therefore pins the exact result of float
  // arithmetic, and a change to double or to rounding can break it.
  const int tiempos[7][10] = {{20, 25, 20, 25, 30, 90, 30, 30, 90, 30},      {24, 30, 24, 30, 36, 116, 39, 45, 116, 39},
                              {28, 35, 28, 35, 42, 144, 48, 60, 144, 48},    {32, 40, 32, 40, 48, 171, 57, 75, 171, 57},
                              {36, 45, 36, 45, 54, 198, 66, 90, 198, 66},    {40, 50, 40, 50, 60, 225, 75, 105, 225, 75},
                              {44, 55, 44, 55, 66, 252, 84, 120, 252, 84}};
  // The array has seven rows, so kNiveles may not go above 70 without a new row here.
  for (int n = 0; n < kNiveles; ++n) {
    Suelto s(std::to_string(n));
    ASSERT_TRUE(s.g.PonerParametros());
    EXPECT_EQ(s.g.tiempo, tiempos[n / 10][n % 10]) << "level " << n;
  }
}

// The units digit picks the layout and the tens digit scales the size. Level 17 has the flags of
// level 7, but its 25 x 18 field becomes 30 x 21.6.
TEST(LevelTable, DigitRowsSetLayoutSizeAndGoal) {
  struct Caso {
    int n;
    bool borde, arriba, abajo, derecha, izquierda, enemigo;
    float W, D;
    int margenObj;
    float objetivo;
  };
  const Caso casos[] = {
      {0, true, true, false, false, false, false, 12.0f, 15.0f, 0, 40.0f},
      {1, true, false, true, false, false, false, 12.0f, 15.0f, 0, 40.0f},
      {2, true, false, false, true, false, false, 15.0f, 12.0f, 0, 40.0f},
      {3, true, false, false, false, true, false, 15.0f, 12.0f, 0, 40.0f},
      {4, true, true, false, false, false, true, 15.0f, 18.0f, 1, 40.0f},
      {5, true, false, true, false, false, false, 15.0f, 18.0f, 0, 70.0f},
      {6, false, true, false, false, false, false, 15.0f, 18.0f, 0, 40.0f},
      {7, false, false, false, false, false, false, 25.0f, 18.0f, 0, 40.0f},
      {8, false, true, false, false, false, false, 15.0f, 20.0f, 0, 70.0f},
      {9, true, false, true, false, false, true, 18.0f, 20.0f, 1, 40.0f},
      // e = 1.2 in single precision.
      {17, false, false, false, false, false, false, 25.0f * 1.2f, 18.0f * 1.2f, 0, 40.0f},
  };
  // All five flags start true, so a row that sets its own flag and leaves the others alone fails
  // here.
  for (const Caso& c : casos) {
    Suelto s(std::to_string(c.n));
    // Stale flags must be cleared by the row.
    s.g.derecha = s.g.izquierda = s.g.abajo = s.g.arriba = s.g.enemigo = true;
    ASSERT_TRUE(s.g.PonerParametros());
    SCOPED_TRACE("level " + std::to_string(c.n));
    EXPECT_EQ(s.g.rioBorde, c.borde);
    EXPECT_EQ(s.g.arriba, c.arriba);
    EXPECT_EQ(s.g.abajo, c.abajo);
    EXPECT_EQ(s.g.derecha, c.derecha);
    EXPECT_EQ(s.g.izquierda, c.izquierda);
    EXPECT_EQ(s.g.enemigo, c.enemigo);
    // Compared exactly, which is why the expected size of level 17 is written as the same float
    // product and not as a decimal.
    EXPECT_EQ(s.g.tamano.x, c.W);
    EXPECT_EQ(s.g.tamano.y, c.D);
    EXPECT_EQ(s.g.margenObj, c.margenObj);
    EXPECT_EQ(s.g.objetivo, c.objetivo);
    // The object kind is the units digit: level 17 asks for kind 7.
    EXPECT_EQ(s.g.objeto, c.n % 10);
  }
  // Tens digit 7 lies past the rows of the time table above, and the formulas still hold: the
  // factor is 1 + 0.2 * 7 = 2.4, so 12 x 15 becomes 28.8 x 36 and 20 s becomes 48 s.
  Suelto n70("70");
  ASSERT_TRUE(n70.g.PonerParametros());
  EXPECT_TRUE(n70.g.rioBorde && n70.g.arriba);
  EXPECT_FLOAT_EQ(n70.g.tamano.x, 28.8f);
  EXPECT_FLOAT_EQ(n70.g.tamano.y, 36.0f);
  EXPECT_EQ(n70.g.tiempo, 48);
  // Only the total is fixed, because the split between rocks, holes and fires is drawn. The totals
  // tested fit n - 45: 5 for level 50, 24 for 69 and 25 for 70.
  EXPECT_EQ(n70.g.rocas.size() + n70.g.agujero.size() + n70.g.fuego.size(), 25u);
}

TEST(LevelTable, TensRowsChooseObstacles) {
  Suelto n0("0");
  // The three lists start filled, so the empty check below proves that the table clears old
  // entries and does not just add none.
  n0.g.rocas = {1};
  n0.g.fuego = {4};
  n0.g.agujero = {5};
  ASSERT_TRUE(n0.g.PonerParametros());
  EXPECT_EQ(n0.g.powerUps, 0);
  EXPECT_EQ(n0.g.gemas, 0);
  EXPECT_TRUE(n0.g.rocas.empty() && n0.g.fuego.empty() && n0.g.agujero.empty());

  Suelto n15("15");
  ASSERT_TRUE(n15.g.PonerParametros());
  EXPECT_EQ(n15.g.powerUps, 1);
  EXPECT_EQ(n15.g.gemas, 2);

  // Tens digit 2: d + 1 rocks, drawn over the number of rock templates.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    // A Suelto has no world to seed the shared random source, so the test seeds it directly.
    rp::Random::seed(seed);
    Suelto n20("20", 1);
    ASSERT_TRUE(n20.g.PonerParametros());
    EXPECT_EQ(n20.g.rocas, std::vector<int>{0});
    EXPECT_EQ(n20.g.powerUps, 2);
    EXPECT_EQ(n20.g.gemas, 2);
    EXPECT_TRUE(n20.g.fuego.empty() && n20.g.agujero.empty());
    // Units digit 7 gives 7 + 1 = 8 rocks, each of a kind from 0 to 4 because five template slots
    // exist.
    Suelto n27("27", 5);
    ASSERT_TRUE(n27.g.PonerParametros());
    EXPECT_EQ(n27.g.rocas.size(), 8u);
    for (int k : n27.g.rocas) EXPECT_TRUE(k >= 0 && k < 5);
  }

  Suelto n39("39");
  ASSERT_TRUE(n39.g.PonerParametros());
  // The entries of fuego and agujero are block sides in cells, while those of rocas are template
  // kinds. The whole vector is compared, so the order in which the sides are listed counts too.
  EXPECT_EQ(n39.g.fuego, (std::vector<int>{7, 7, 7, 4}));
  EXPECT_TRUE(n39.g.rocas.empty() && n39.g.agujero.empty());
  Suelto n45("45");
  ASSERT_TRUE(n45.g.PonerParametros());
  EXPECT_EQ(n45.g.agujero, (std::vector<int>{7, 6}));
  Suelto n30("30");
  ASSERT_TRUE(n30.g.PonerParametros());
  EXPECT_EQ(n30.g.fuego, std::vector<int>{4});
}

// Works out the expected lists by making the same draws as the generator from the same seed. The
// order and number of draws are therefore part of what is tested. For a list of {2, 0, 1, 0, 2},
// the two rock kinds are drawn first, then one hole side, then two fire sides: ten draws in all
// with the list.
TEST(LevelTable, DrawnMixDrawsTheListThenRocksHolesFires) {
  for (uint64_t seed : {3u, 11u, 58u}) {
    rp::Random::seed(seed);
    std::vector<int> lista;
    for (int i = 0; i < 5; ++i) lista.push_back(rp::Random::range(0, 3));
    std::vector<int> rocas, agujeros, fuegos;
    // Three separate passes over the list, not one. A single pass would draw in list order and
    // give other numbers whenever the kinds are mixed.
    for (int k : lista)
      if (k == 0) rocas.push_back(rp::Random::range(0, 3));
    // The upper bound is excluded, so sides run from 4 to 7.
    for (int k : lista)
      if (k == 1) agujeros.push_back(rp::Random::range(4, 8));
    for (int k : lista)
      if (k == 2) fuegos.push_back(rp::Random::range(4, 8));

    // Rewinds the random source to the point where the expected draws began. Any further draw
    // between here and the table's own would shift the results.
    rp::Random::seed(seed);
    Suelto n50("50", 7);  // rock kinds stay 0 to 2 whatever the number of templates
    ASSERT_TRUE(n50.g.PonerParametros());
    EXPECT_EQ(n50.g.rocas, rocas);
    EXPECT_EQ(n50.g.agujero, agujeros);
    EXPECT_EQ(n50.g.fuego, fuegos);
  }
  Suelto n69("69");
  ASSERT_TRUE(n69.g.PonerParametros());
  EXPECT_EQ(n69.g.rocas.size() + n69.g.agujero.size() + n69.g.fuego.size(), 24u);
}

TEST(LevelTable, NegativeNumbersAndNames) {
  // C++ division truncates toward zero, so -10 has tens -1 and units 0. It takes digit row 0 with
  // the factor 1 - 0.2 = 0.8, which turns 20 s into 16 s.
  Suelto m10("-10");
  ASSERT_TRUE(m10.g.PonerParametros());
  EXPECT_TRUE(m10.g.rioBorde && m10.g.arriba);
  EXPECT_EQ(m10.g.tamano, Vec2(12.0f * 0.8f, 15.0f * 0.8f));
  EXPECT_EQ(m10.g.tiempo, 16);
  EXPECT_EQ(m10.g.powerUps, 2);
  EXPECT_TRUE(m10.g.rocas.empty() && m10.g.fuego.empty() && m10.g.agujero.empty());

  // No digit row: 60 s, goal 40, object kind -5, and the stored layout stays.
  Suelto m5(" -5 ");
  m5.g.tamano = Vec2(7.0f, 9.0f);
  m5.g.izquierda = true;
  ASSERT_TRUE(m5.g.PonerParametros());
  EXPECT_EQ(m5.g.tiempo, 60);
  EXPECT_EQ(m5.g.objetivo, 40.0f);
  EXPECT_EQ(m5.g.objeto, -5);
  EXPECT_EQ(m5.g.gemas, 2);
  EXPECT_EQ(m5.g.tamano, Vec2(7.0f, 9.0f));
  EXPECT_TRUE(m5.g.izquierda);
  EXPECT_TRUE(m5.g.rocas.empty() && m5.g.fuego.empty() && m5.g.agujero.empty());

  // Surrounding white space and one leading sign are accepted.
  EXPECT_EQ(SalvaPartida::LeerNumero("  +17\t"), 17);
  EXPECT_EQ(SalvaPartida::LeerNumero("-13"), -13);
  // Refused are, among others, spaces between digits, trailing letters, a hexadecimal prefix, a
  // second sign, a decimal point and a value that does not fit an int. The result is then an empty
  // optional, not zero.
  for (const char* malo : {"", " ", "+", "-", "1 7", "17a", "0x11", "+-3", "--3", "99999999999", "1.0"})
    EXPECT_FALSE(SalvaPartida::LeerNumero(malo).has_value()) << '"' << malo << '"';

  rp::Log::setEcho(false);
  rp::Log::startCapture();
  Suelto mal("diez");
  EXPECT_FALSE(mal.g.PonerParametros());
  // The captured lines are copied before the capture ends. The count of one checks that a bad name
  // is reported once and not again by later steps.
  auto l = rp::Log::captured();
  rp::Log::stopCapture();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_NE(l[0].find("\"diez\""), std::string::npos);

  // Numbers whose time limit or field no build can hold stop with one line, before any cast out of
  // range and before the drawn mix, whose length grows with the number.
  const std::pair<const char*, const char*> lejos[] = {
      {"999999998", "time limit"}, {"2147483647", "time limit"}, {"20000", "too large"}};
  // Level 999999998 is in the units column that grows by 27 s for each ten levels: 99999999 * 27
  // is about 2.7 billion, beyond an int. Level 2147483647 grows by 15 s a step and also overflows.
  // Level 20000 has a factor of 401, so its time of 8020 s fits, but its field would be about 4812
  // x 6015.
  for (auto [nombre, dice] : lejos) {
    rp::Log::startCapture();
    Suelto s(nombre);
    EXPECT_FALSE(s.g.PonerParametros()) << nombre;
    auto lineas = rp::Log::captured();
    rp::Log::stopCapture();
    ASSERT_EQ(lineas.size(), 1u) << nombre;
    EXPECT_NE(lineas[0].find(dice), std::string::npos) << lineas[0];
  }
}

// ---------------------------------------------------------------- searches

TEST(Searches, ResultOrderAndReservation) {
  Suelto s("0");
  cuadricula(s.g, 6, 8);
  // With each cell taken but one, the random search has a single possible answer, so the order of
  // its result can be tested exactly.
  for (auto& f : s.g.infoCuadrilla)
    for (auto& c : f) c.elemento = true;
  s.g.infoCuadrilla[2][5].elemento = false;
  EXPECT_EQ(s.g.posUno(), Vec2(2.0f, 5.0f));  // row first
  // posUno reserved the cell it returned, so it has to be freed before the next search can find
  // it.
  s.g.infoCuadrilla[2][5].elemento = false;
  EXPECT_EQ(s.g.posElemento(1), Vec2(5.0f, 2.0f));  // column first
  EXPECT_TRUE(s.g.infoCuadrilla[2][5].elemento);

  // With a margin of one cell a 3-block on 5 x 5 has one place, and takes all nine inner cells.
  cuadricula(s.g, 5, 5);
  // A block may start from index 1 up to 5 - 1 - 3 = 1, in both directions.
  s.g.margenObj = 1;
  EXPECT_EQ(s.g.posElemento(3), Vec2(1.0f, 1.0f));
  EXPECT_EQ(reservadas(s.g), 9);
  for (int k = 1; k <= 3; ++k)
    for (int l = 1; l <= 3; ++l) EXPECT_TRUE(s.g.infoCuadrilla[k][l].elemento);

  // A block of side 0 hands back its draws and reserves nothing.
  cuadricula(s.g, 5, 5);
  // The margin has to go back to 0, because cuadricula does not reset it.
  s.g.margenObj = 0;
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(s.g.posElemento(0).has_value());
  EXPECT_EQ(reservadas(s.g), 0);
}

TEST(Searches, SuccessfulBlocksNeverOverlap) {
  rp::Random::seed(5);
  Suelto s("0");
  // The requests add up to more than the grid holds: 15 rounds of 1 + 4 + 9 + 16 cells plus 60
  // single cells make 510, against 20 * 17 = 340. Late searches therefore run on a crowded grid
  // and some must fail, and those add nothing to celdas.
  cuadricula(s.g, 20, 17);
  int celdas = 0;
  for (int i = 0; i < 60; ++i) {
    // Sides cycle through 1, 2, 3 and 4.
    int t = 1 + i % 4;
    if (s.g.posElemento(t)) celdas += t * t;
    if (s.g.posUno()) celdas += 1;
  }
  // Every block reserved only free cells, so the reserved count adds up.
  EXPECT_EQ(reservadas(s.g), celdas);
}

TEST(Searches, GiveUpWhenTheGridCannotHoldTheRequest) {
  Suelto s("0");
  cuadricula(s.g, 5, 5);
  s.g.margenObj = 1;
  // Inside the margin there are 3 x 3 cells, so a side of 4 has no start index.
  EXPECT_FALSE(s.g.posElemento(4).has_value());  // no place at all
  EXPECT_TRUE(s.g.posElemento(3).has_value());
  EXPECT_FALSE(s.g.posElemento(1).has_value());  // only reserved cells left inside the margin
  s.g.margenObj = 0;
  // The 3-block took 9 of 25 cells and 16 are left. Each of these calls has to succeed, so posUno
  // may not give up while one free cell remains, even when it is the last.
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(s.g.posUno().has_value());
  EXPECT_FALSE(s.g.posUno().has_value());  // full
  EXPECT_EQ(reservadas(s.g), 25);
  // With no rows the searches must return nothing before they read a first row or draw from an
  // empty range.
  cuadricula(s.g, 0, 0);
  EXPECT_FALSE(s.g.posUno().has_value());
  EXPECT_FALSE(s.g.posElemento(1).has_value());
}

// With cells one unit wide, index i puts the water from i to i + 3 across a field of 15. A margin
// of 1 on both sides needs i >= 1 and i + 3 <= 14, so i runs from 1 to 11.
TEST(Searches, RiverIndexKeepsTheMargin) {
  rp::Random::seed(9);
  Suelto s("0");
  s.g.margen = 1.0f;
  s.g.tamanoAgua = Vec2(3.0f, 1.0f);
  s.g.dimension = Vec2(1.0f, 1.0f);
  s.g.tamano = Vec2(15.0f, 30.0f);
  // Larger than the highest index allowed, so the margin sets the limit here and not the cell
  // count.
  s.g.cuadrilla = Vec2(18.0f, 40.0f);
  std::set<int> vistos;
  // With false the index runs across x, so tamano.x and the water's width count. 400 draws are
  // enough here for each of the eleven indices to appear.
  for (int i = 0; i < 400; ++i) vistos.insert(s.g.SacarRio(false));
  EXPECT_EQ(*vistos.begin(), 1);
  EXPECT_EQ(*vistos.rbegin(), 11);
  EXPECT_EQ(vistos.size(), 11u);

  // No index can keep a margin this wide: one log line, and the river goes to the middle.
  rp::Log::setEcho(false);
  rp::Log::startCapture();
  s.g.margen = 20.0f;
  EXPECT_EQ(s.g.SacarRio(false), 6);  // centre 6 + 1.5 is nearest to 7.5
  auto l = rp::Log::captured();
  rp::Log::stopCapture();
  EXPECT_EQ(l.size(), 1u);
}

TEST(Searches, BesideTheRiver) {
  rp::Random::seed(13);
  Suelto s("0");
  struct Rango {
    int cMin = 1 << 30, cMax = -1, rMin = 1 << 30, rMax = -1;
  };
  // The first cells that many searches on a fresh R x C grid hand out.
  auto rango = [&](int R, int C, int T, int P, bool vert) {
    Rango r;
    for (int i = 0; i < 600; ++i) {
      cuadricula(s.g, R, C);
      auto v = s.g.posElementoRioBien(T, P, vert);
      EXPECT_TRUE(v);
      // EXPECT_TRUE does not stop the loop, so this break keeps an empty optional from being read.
      if (!v) break;
      EXPECT_EQ(reservadas(s.g), T * T);
      // The result is column first, as with posElemento: x is the column and y the row.
      r.cMin = std::min(r.cMin, int(v->x)), r.cMax = std::max(r.cMax, int(v->x));
      r.rMin = std::min(r.rMin, int(v->y)), r.rMax = std::max(r.rMax, int(v->y));
    }
    return r;
  };
  // River along z at index 3: two near columns, so the block goes beyond the river.
  Rango a = rango(29, 20, 4, 3, false);
  // The columns from P - 1 on lie beyond the river, so index 3 gives a first column of 2. The last
  // start is 20 - 4 = 16, and for the rows 29 - 4 = 25.
  EXPECT_EQ(a.cMin, 2);
  EXPECT_EQ(a.cMax, 16);
  EXPECT_EQ(a.rMin, 0);
  EXPECT_EQ(a.rMax, 25);
  // River at index 18: no room beyond it, so the block stays before it.
  Rango b = rango(29, 20, 7, 18, false);
  // Columns 17 to 19 lie beyond the river, too few for a side of 7. The 17 columns before it allow
  // starts from 0 to 17 - 7 = 10.
  EXPECT_EQ(b.cMin, 0);
  EXPECT_EQ(b.cMax, 10);
  // River along x at index 2: one near row, the block goes to rows 1 and beyond.
  Rango c = rango(16, 12, 4, 2, true);
  // The same rule on rows: the first row beyond is 2 - 1 = 1 and the last start is 16 - 4 = 12.
  EXPECT_EQ(c.rMin, 1);
  EXPECT_EQ(c.rMax, 12);
  EXPECT_EQ(c.cMin, 0);
  EXPECT_EQ(c.cMax, 8);

  // No room on either side: the first cell [0][0] comes back and nothing is reserved.
  cuadricula(s.g, 10, 5);
  // This result holds a value, unlike that of a full side, so a caller cannot tell it from a block
  // really placed at the first cell except by the missing reservation. The hole test in the
  // Placement group shows what follows from it.
  EXPECT_EQ(s.g.posElementoRioBien(4, 1, false), Vec2(0.0f, 0.0f));
  EXPECT_EQ(reservadas(s.g), 0);
  cuadricula(s.g, 4, 10);
  EXPECT_EQ(s.g.posElementoRioBien(3, 2, true), Vec2(0.0f, 0.0f));
  EXPECT_EQ(reservadas(s.g), 0);

  // A full side is given up after its tries.
  cuadricula(s.g, 6, 6);
  for (auto& f : s.g.infoCuadrilla)
    for (auto& x : f) x.elemento = true;
  EXPECT_FALSE(s.g.posElementoRioBien(2, 1, false).has_value());
}

// ---------------------------------------------------------------- the field

TEST(Field, HighZEdgeRiverOfTwelveByFifteen) {
  // Level 0 is 12 x 15 with a river 3 wide at its high-z edge, which leaves a dry square of 12 x
  // 12.
  Nivel n = construir(0, 1);
  ASSERT_TRUE(n.g);
  CreadorEscenario& g = *n.g;
  ASSERT_EQ(g.infoCuadrilla.size(), 12u);
  ASSERT_EQ(g.infoCuadrilla[0].size(), 12u);
  EXPECT_EQ(g.cuadrilla, Vec2(12.0f, 12.0f));
  // Twelve cells are spread with a gap at both ends, so the step is 12 / 13 and the first centre
  // stands one step in, not half a step.
  EXPECT_EQ(g.dimension, Vec2(12.0f / 13.0f, 12.0f / 13.0f));
  EXPECT_EQ(g.infoCuadrilla[0][0].posicion, Vec3(12.0f / 13.0f, 12.0f / 13.0f, 0.0f));
  // Only the first cell stores a position, with x in its x and z in its y. The other centres are
  // worked out from it and dimension by centroCelda and centroBloque, so reading posicion of
  // another cell gives zero.
  for (size_t k = 0; k < 12; ++k)
    for (size_t l = 0; l < 12; ++l)
      if (k || l) {
        EXPECT_EQ(g.infoCuadrilla[k][l].posicion, Vec3(0.0f));
      }
  // The water is centred on its strip: 12 + 3 / 2 = 13.5.
  EXPECT_FLOAT_EQ(g.agua->position().z, 13.5f);
  EXPECT_FLOAT_EQ(g.bordes[3]->position().z, 12.5f);
  EXPECT_FLOAT_EQ(g.suelos[1]->position().z, 15.5f);
  // Half the thickness below zero, which puts the top of the strip at y = 0.
  EXPECT_FLOAT_EQ(g.suelos[1]->position().y, -g.alturaSuelo / 2.0f);
  EXPECT_TRUE(g.suelos[1]->activeSelf());
  EXPECT_EQ(g.agua->parent(), g.sueloPadre->parent());
  EXPECT_EQ(Agua::corriente, Vec3(g.corriente, 0.0f, 0.0f));
  EXPECT_FALSE(g.puente->activeSelf());
  // The bank walls are only moved under the wall container.
  for (auto& b : g.bordesAgua) {
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(b->parent(), g.bordesPadre.get());
  }
  for (auto& b : g.bordes) EXPECT_TRUE(b->activeSelf());
  // The kill zone spreads under the field.
  EXPECT_EQ(g.eliminar->position(), Vec3(6.0f, -4.0f - g.alturaSuelo, 7.5f));
  // The zone reaches 10 units past the field on each side: 12 + 20 = 32 and 15 + 20 = 35.
  EXPECT_EQ(g.eliminar->localScale(), Vec3(32.0f, 1.0f, 35.0f));
  // A hole of side 4 from column 2, row 3 stands at the middle of its sixteen cells.
  Vec2 c = g.centroBloque(3, 2, 4);
  // Four cells from column 2 have their middle at index 3.5, so x = 4.5 * 12 / 13 = 4.154. From
  // row 3 it is 5.5 * 12 / 13 = 5.077. centroBloque takes the row first but returns x first.
  EXPECT_NEAR(c.x, 4.154f, 0.001f);
  EXPECT_NEAR(c.y, 5.077f, 0.001f);
}

TEST(Field, EdgeRiverSidesCurrentAndFarStrip) {
  struct Caso {
    int n;
    Vec3 corriente;
    bool tira;
    std::vector<int> secos;
  };
  // Sides are numbered as the enemy uses them: 0 low x, 1 high x, 2 low z, 3 high z. Each list
  // leaves out the side with the river: level 1 has it at low z, so 2 is missing. The vectors are
  // compared in order. A far strip is active only for rivers at a z edge.
  const Caso casos[] = {{1, {2.5f, 0.0f, 0.0f}, true, {1, 0, 3}},
                        {2, {0.0f, 0.0f, -2.5f}, false, {0, 2, 3}},
                        {3, {0.0f, 0.0f, -2.5f}, false, {1, 2, 3}},
                        {4, {2.5f, 0.0f, 0.0f}, true, {1, 0, 2}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE("level " + std::to_string(c.n));
    Nivel n = construir(c.n, 2);
    ASSERT_TRUE(n.g);
    // Agua::corriente is static, so it holds the value of the level built last and has to be read
    // before another one is built.
    EXPECT_EQ(Agua::corriente, c.corriente);
    EXPECT_EQ(n.g->suelos[1]->activeSelf(), c.tira);
    EXPECT_EQ(n.g->ladosSecos, c.secos);
  }
  // The low-z strip stands with its centre at floor level.
  Nivel bajo = construir(1, 1);
  EXPECT_EQ(bajo.g->suelos[1]->position(), Vec3(6.0f, 0.0f, -0.5f));
}

TEST(Field, GridCountsRoundHalfToEven) {
  // The river takes 3 units of the depth, so largo is what remains for the rows. These halves are
  // exact in a float and thus real ties: 14.5 gives 14 and 15.5 gives 16, where rounding halves
  // away from zero would give 15 for 14.5 and 13 for 12.5.
  for (auto [largo, filas] : {std::pair{14.5f, 14}, {15.5f, 16}, {13.5f, 14}, {12.5f, 12}}) {
    Nivel n = construir(0, 1, [&](CreadorEscenario& g) { aMano(g, Vec2(10.0f, largo + 3.0f), true, true, false, false); });
    ASSERT_TRUE(n.g);
    EXPECT_EQ(static_cast<int>(n.g->infoCuadrilla.size()), filas);
    // The step divides the true length and not the rounded count, so the cells still span the
    // whole field: 14.5 / 15 for 14 rows.
    EXPECT_EQ(n.g->dimension.y, largo / static_cast<float>(filas + 1));
  }
}

TEST(Field, MiddleRiverAlongZAtIndexFive) {
  // Level 6 is 15 x 18 with the river along z; look for a seed that puts it at index 5.
  for (uint64_t seed = 1; seed < 400; ++seed) {
    Nivel n = construir(6, seed);
    ASSERT_TRUE(n.g);
    // The index is drawn, so the test builds levels until a seed gives 5, checks that one and
    // returns. Reaching the end of the loop is a failure, so the checks cannot be skipped
    // unnoticed.
    if (n.g->rio != 5) continue;
    CreadorEscenario& g = *n.g;
    ASSERT_EQ(g.infoCuadrilla.size(), 18u);
    // The dry width is 15 - 3 = 12, yet there are 11 columns, one fewer than an edge river would
    // leave, while the step stays 12 / 13.
    ASSERT_EQ(g.infoCuadrilla[0].size(), 11u);
    EXPECT_EQ(g.dimension, Vec2(12.0f / 13.0f, 18.0f / 19.0f));
    // Columns 0 to 3 stand at (l + 1) * 12 / 13. From column 4 on, the river's width and one more
    // step are added: 3 + 6 * 12 / 13 = 8.538.
    const float xs[] = {0.923f, 1.846f, 2.769f, 3.692f, 8.538f};
    for (int l = 0; l < 5; ++l) EXPECT_NEAR(g.centroCelda(0, l).x, xs[l], 0.001f) << l;
    EXPECT_NEAR(g.centroCelda(0, 10).x, 14.077f, 0.001f);
    EXPECT_NEAR(g.centroCelda(0, 10).x + g.dimension.x, 15.0f, 1e-4f);
    // The water starts at 5 steps, 4.615, and its centre is 1.5 further on.
    EXPECT_NEAR(g.agua->position().x, 6.115f, 0.001f);
    // suelos[1] is the piece before the river, five steps wide, and suelos[0] the piece beyond it,
    // eight steps wide. Together they make the dry 12.
    EXPECT_NEAR(g.suelos[1]->localScale().x, 4.615f, 0.001f);
    EXPECT_NEAR(g.suelos[0]->localScale().x, 7.385f, 0.001f);
    // A block of side 2 from column 4 lies beyond the river.
    EXPECT_NEAR(g.centroBloque(0, 4, 2).x, 9.0f, 0.001f);
    EXPECT_TRUE(g.puente->activeSelf());
    EXPECT_EQ(g.puente->position().x, g.agua->position().x);
    float pz = g.puente->position().z;
    // The x of tamanoPuente is measured along the river, so half of it plus the margin has to stay
    // free at both ends of the field.
    EXPECT_GE(pz, g.margen + g.tamanoPuente.x / 2.0f);
    EXPECT_LE(pz, 18.0f - g.tamanoPuente.x / 2.0f - g.margen);
    // Bars across the river either side of the bridge, and walls on both banks.
    EXPECT_EQ(g.bordesAgua[0]->position(), Vec3(g.puente->position().x, 0.5f, pz + 0.5f + 1.5f));
    EXPECT_EQ(g.bordesAgua[3]->position(), Vec3(g.puente->position().x, 0.5f, pz - 0.5f - 1.5f));
    for (auto& b : g.bordesAgua) EXPECT_TRUE(b->activeSelf());
    // The walls on one bank leave a gap exactly as long as the bridge, so their lengths and the
    // bridge's add up to the field's depth.
    EXPECT_NEAR(g.bordesAgua[1]->localScale().z + g.bordesAgua[4]->localScale().z + g.tamanoPuente.x, 18.0f, 1e-4f);
    return;
  }
  FAIL() << "no seed put the river at index 5";
}

TEST(Field, MiddleRiverCurrentTakesBothSigns) {
  // A middle river may flow either way, and the sign is drawn. Sixteen seeds have to show both
  // signs, with the same size each time.
  std::set<float> signos;
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    Nivel n = construir(7, seed);
    ASSERT_TRUE(n.g);
    EXPECT_EQ(Agua::corriente.y, 0.0f);
    EXPECT_EQ(Agua::corriente.z, 0.0f);
    EXPECT_EQ(std::fabs(Agua::corriente.x), n.g->corriente);
    signos.insert(Agua::corriente.x);
  }
  EXPECT_EQ(signos.size(), 2u);
}

// ---------------------------------------------------------------- placement

// Cells taken by each placed item; every cell but the start holds exactly one thing.
void comprobarNivel(const Nivel& n, int nivel) {
  const CreadorEscenario& g = *n.g;
  const int R = static_cast<int>(g.infoCuadrilla.size());
  ASSERT_GE(R, 1);
  const int C = static_cast<int>(g.infoCuadrilla[0].size());
  // Counted from the colocados records and not from the elemento flags, so an item whose cells
  // were never reserved is seen as well.
  std::vector<std::vector<int>> usos(static_cast<size_t>(R), std::vector<int>(static_cast<size_t>(C), 0));
  int objetos = 0;
  const float W = g.tamano.x, D = g.tamano.y, w = g.tamanoAgua.x;
  for (const auto& c : g.colocados) {
    for (int k = c.fila; k < c.fila + c.lado; ++k)
      for (int l = c.columna; l < c.columna + c.lado; ++l) {
        // ASSERT stops here because the next line would index outside usos. It leaves only this
        // helper, and the calling test goes on.
        ASSERT_TRUE(k >= 0 && k < R && l >= 0 && l < C) << "level " << nivel << ": cell " << k << "," << l;
        ++usos[static_cast<size_t>(k)][static_cast<size_t>(l)];
      }
    if (c.tipo == Tipo::Objeto) ++objetos;
    ASSERT_TRUE(c.obj) << "level " << nivel;
    Vec3 p = c.obj->position();
    // On the field, off the water, at the middle of its cells.
    EXPECT_TRUE(p.x > 0.0f && p.x < W && p.z > 0.0f && p.z < D) << "level " << nivel;
    Vec2 centro = g.centroBloque(c.fila, c.columna, c.lado);
    // Compared exactly: the item has to be placed with the very result of centroBloque, not with a
    // formula that is merely close.
    EXPECT_EQ(p.x, centro.x) << "level " << nivel;
    EXPECT_EQ(p.z, centro.y) << "level " << nivel;
    // For a middle river the distance from the water's centre line has to be more than half its
    // width. Only the item's own position is tested here, not its extent.
    if (!g.rioBorde) {
      float xr = g.agua->position().x, zr = g.agua->position().z;
      if (g.arriba)
        EXPECT_GT(std::fabs(p.x - xr), w / 2.0f) << "level " << nivel;
      else
        EXPECT_GT(std::fabs(p.z - zr), w / 2.0f) << "level " << nivel;
    } else if (g.arriba) {
      EXPECT_LT(p.z, D - w);
    } else if (g.abajo) {
      EXPECT_GT(p.z, w);
    } else if (g.izquierda) {
      EXPECT_GT(p.x, w);
    } else {
      EXPECT_LT(p.x, W - w);
    }
    // The height depends on the kind, and for gems and objects also on the river: a gem lies at
    // 0.5 beside an edge river and at alturaPower beside a middle one.
    float altura = 0.0f;
    switch (c.tipo) {
      case Tipo::Enemigo: altura = 0.0f; break;
      case Tipo::PowerUp: altura = g.alturaPower; break;
      case Tipo::Gema: altura = g.rioBorde ? 0.5f : g.alturaPower; break;
      case Tipo::Agujero: altura = -g.alturaSuelo / 2.0f; break;
      case Tipo::Fuego: altura = 0.05f; break;
      case Tipo::Roca: altura = 0.0f; break;
      case Tipo::Objeto: altura = g.rioBorde ? 0.2f : 0.0f; break;
    }
    EXPECT_EQ(p.y, altura) << "level " << nivel;
  }
  // Objects fill what the other items leave, so no cell may stay empty or be used twice. The start
  // cell is the exception: it is left empty or is covered by an item that is not an object.
  for (int k = 0; k < R; ++k)
    for (int l = 0; l < C; ++l) {
      int u = usos[static_cast<size_t>(k)][static_cast<size_t>(l)];
      if (k == 0 && l == 0)
        EXPECT_LE(u, 1) << "level " << nivel;
      else
        EXPECT_EQ(u, 1) << "level " << nivel << ": cell " << k << "," << l;
    }
  // The start cell never gets an object.
  for (const auto& c : g.colocados)
    if (c.tipo == Tipo::Objeto) {
      EXPECT_FALSE(c.fila == 0 && c.columna == 0);
    }
  // x2 is the number of objects placed, held as a float.
  EXPECT_EQ(n.esc->x2, static_cast<float>(objetos)) << "level " << nivel;
  EXPECT_EQ(n.esc->posPlayer, Vec2(g.infoCuadrilla[0][0].posicion.x, g.infoCuadrilla[0][0].posicion.y));
  EXPECT_EQ(n.esc->tiempo, g.tiempo);
  EXPECT_EQ(n.esc->objetivo, g.objetivo);
  // The enemy alone holds the last cell of the first row.
  bool hayEnemigo = false;
  for (const auto& c : g.colocados)
    if (c.tipo == Tipo::Enemigo) {
      hayEnemigo = true;
      EXPECT_EQ(c.fila, 0);
      EXPECT_EQ(c.columna, C - 1);
    }
  EXPECT_EQ(hayEnemigo, g.rioBorde && g.enemigo) << "level " << nivel;
}

TEST(Placement, InvariantsOverAllLevelsAndSeveralSeeds) {
  for (int nivel = 0; nivel < kNiveles; ++nivel)
    for (uint64_t seed : {1u, 7u, 1234u}) {
      Nivel n = construir(nivel, seed);
      ASSERT_TRUE(n.g) << nivel;
      SCOPED_TRACE("level " + std::to_string(nivel) + " seed " + std::to_string(seed));
      comprobarNivel(n, nivel);
      // Every item the table asks for is there unless the search said it gave up.
      std::map<Tipo, int> cuantos;
      for (auto& c : n.g->colocados) ++cuantos[c.tipo];
      // Each item that the searches could not place writes one such line, so lines and placed
      // items together must match the request. The enemy and the objects are in neither sum.
      int fuera = n.mundo->countLogged("left out");
      size_t pedidos = static_cast<size_t>(n.g->powerUps + n.g->gemas) + n.g->agujero.size() + n.g->fuego.size() +
                       n.g->rocas.size();
      size_t puestos = static_cast<size_t>(cuantos[Tipo::PowerUp] + cuantos[Tipo::Gema] + cuantos[Tipo::Agujero] +
                                           cuantos[Tipo::Fuego] + cuantos[Tipo::Roca]);
      EXPECT_EQ(puestos + static_cast<size_t>(fuera), pedidos);
    }
}

TEST(Placement, HazardsAreSizedFromTheirCells) {
  for (int nivel : {35, 47, 58, 63}) {
    Nivel n = construir(nivel, 3);
    ASSERT_TRUE(n.g);
    // The shorter side of a cell sets the scale, so a square hazard stays within its block when
    // the cells are not square. With steps of 0.9 and 1.0, a side of 4 gives 3.6.
    const float m = std::min(n.g->dimension.x, n.g->dimension.y);
    int vistos = 0;
    for (auto& c : n.g->colocados) {
      float s = static_cast<float>(c.lado);
      if (c.tipo == Tipo::Agujero) {
        EXPECT_EQ(c.obj->getComponent<Agujero>()->tamano, Vec3(m * s, m * s, n.g->alturaSuelo));
        ++vistos;
      } else if (c.tipo == Tipo::Fuego) {
        EXPECT_EQ(c.obj->getComponent<Fuego>()->tamano, m * s);
        ++vistos;
      } else if (c.tipo == Tipo::Roca) {
        EXPECT_TRUE(c.obj->activeSelf());
        EXPECT_NEAR(c.obj->localEulerAngles().z, 0.0f, 1e-3f);
        ++vistos;
      }
    }
    // Without this the loop would also pass on a level where no hazard was placed.
    EXPECT_GT(vistos, 0) << nivel;
  }
}

TEST(Placement, EnemyGetsFloorAndDrySidesAndAMeshToWalk) {
  Nivel n = construir(44, 1);  // an enemy level with holes
  ASSERT_TRUE(n.g);
  Enemigo* en = nullptr;
  int agujeros = 0, rocas = 0;
  for (auto& c : n.g->colocados) {
    if (c.tipo == Tipo::Enemigo) en = c.obj->getComponent<Enemigo>();
    agujeros += c.tipo == Tipo::Agujero ? 1 : 0;
    rocas += c.tipo == Tipo::Roca ? 1 : 0;
  }
  ASSERT_TRUE(en);
  EXPECT_EQ(en->suelo.get(), n.g->suelos[0].get());
  // Level 44 has its river at high z, so side 3 is missing from the sides that the enemy may head
  // for.
  EXPECT_EQ(en->aguas, (std::vector<int>{1, 0, 2}));
  EXPECT_TRUE(en->object().activeSelf());
  Vec3 o = n.g->infoCuadrilla[0][0].posicion;
  size_t C = n.g->infoCuadrilla[0].size();
  // The last cell of the first row. An edge river leaves no gap between columns, so C - 1 plain
  // steps from the first centre reach it.
  EXPECT_EQ(en->object().position(), Vec3(o.x + n.g->dimension.x * float(C - 1), 0.0f, o.y));

  // The build leaves the mesh made: the dry field and the far strip, every hole carved out.
  rp::Navigation& nav = rp::Navigation::of(n.mundo->engine());
  // The count is read before and after mesh() is asked for: the build has already made the mesh,
  // and asking for it must not make another.
  EXPECT_EQ(nav.buildCount(), 1);
  ASSERT_NE(nav.mesh(), nullptr);
  EXPECT_EQ(nav.buildCount(), 1);
  EXPECT_EQ(nav.builtBoxes().size(), 2u);
  EXPECT_EQ(nav.builtObstacles().size(), static_cast<size_t>(agujeros + rocas));
  EXPECT_GT(agujeros, 0);
  const float W = n.g->tamano.x;
  // The path crosses the field from the last column to near the first, so it proves that the
  // carved obstacles do not cut the floor in two here.
  rp::NavPath camino = nav.findPath(en->object().position(), Vec3(0.8f, 0.0f, 1.0f));
  EXPECT_TRUE(camino.complete());
  EXPECT_GT(camino.length(), W - 3.0f);
}

TEST(Placement, EnlargedObjectsStillCountOnce) {
  // The value is a percentage: at 0 no object is enlarged and at 100 each one is, so neither case
  // depends on the draw.
  for (float prob : {0.0f, 100.0f}) {
    Nivel n = construir(2, 4, [&](CreadorEscenario& g) {
      aMano(g, Vec2(8.0f, 6.0f), true, false, false, true);
      g.probabilidadGrande = prob;
      g.aumentoTamano = 1.5f;
    });
    ASSERT_TRUE(n.g);
    int objetos = 0, grandes = 0;
    for (auto& c : n.g->colocados)
      if (c.tipo == Tipo::Objeto) {
        ++objetos;
        Vec3 base = n.g->objetosPre[0]->localScale();
        if (c.obj->localScale() == base * 1.5f) ++grandes;
      }
    EXPECT_GT(objetos, 0);
    // An enlarged object still adds one to x2, not its scale.
    EXPECT_EQ(n.esc->x2, static_cast<float>(objetos));
    EXPECT_EQ(grandes, prob == 0.0f ? 0 : objetos);
  }
}

TEST(Placement, RiverAtIndexOnePushesEveryColumnBeyondIt) {
  for (uint64_t seed = 1; seed < 300; ++seed) {
    // Without a margin the river may come this close to the edge.
    Nivel n = construir(6, seed, [&](CreadorEscenario& g) { g.margen = 0.0f; });
    ASSERT_TRUE(n.g);
    if (n.g->rio != 1) continue;
    const CreadorEscenario& g = *n.g;
    Vec3 o = g.infoCuadrilla[0][0].posicion;
    // The start keeps the stored first position, before the river, while column 0 of the grid
    // already lies beyond it. With a step of 12 / 13 the player starts at x = 0.923 and the centre
    // of cell 0 is at 3 + 1.846 = 4.846.
    EXPECT_EQ(n.esc->posPlayer, Vec2(o.x, o.y));
    EXPECT_EQ(g.centroCelda(0, 0).x, g.tamanoAgua.x + (o.x + g.dimension.x));
    comprobarNivel(n, 6);
    return;
  }
  FAIL() << "no seed put the river at index 1";
}

TEST(Placement, AHoleWithNoRoomBesideTheRiverStandsAtTheFirstCellOverObjects) {
  // 9 x 12 with the river along z: five columns, and a margin of 2 keeps the river at index 3 or 4,
  // so neither side holds a 4-block.
  Nivel n = construir(6, 5, [&](CreadorEscenario& g) {
    aMano(g, Vec2(9.0f, 12.0f), false, true, false, false);
    g.margen = 2.0f;
    g.agujero = {4};
  });
  ASSERT_TRUE(n.g);
  const CreadorEscenario& g = *n.g;
  ASSERT_EQ(g.infoCuadrilla.size(), 12u);
  ASSERT_EQ(g.infoCuadrilla[0].size(), 5u);
  // The dry width of 6 gives a step of 6 / 7. A margin of 2 needs an index of at least 3 (2.57),
  // and the far edge allows at most 4 (3.43 + 3 <= 7). Two or three columns then lie on either
  // side, too few for 4.
  ASSERT_TRUE(g.rio == 3 || g.rio == 4) << g.rio;
  const CreadorEscenario::Colocado* hueco = nullptr;
  int objetos = 0, encima = 0;
  for (const auto& c : g.colocados) {
    if (c.tipo == Tipo::Agujero) hueco = &c;
    if (c.tipo != Tipo::Objeto) continue;
    ++objetos;
    encima += c.fila < 4 && c.columna < 4 ? 1 : 0;
  }
  ASSERT_TRUE(hueco);
  EXPECT_EQ(hueco->fila, 0);
  EXPECT_EQ(hueco->columna, 0);
  Vec2 centro = g.centroBloque(0, 0, 4);
  EXPECT_EQ(hueco->obj->position().x, centro.x);
  EXPECT_EQ(hueco->obj->position().z, centro.y);
  EXPECT_TRUE(hueco->obj->activeSelf());
  // Its cells stay free, so objects fill them too; only the start cell is left empty.
  EXPECT_EQ(encima, 15);
  EXPECT_EQ(objetos, 12 * 5 - 1);
  EXPECT_EQ(n.esc->x2, static_cast<float>(objetos));
  // A hole put at the first cell this way counts as placed and is not reported.
  EXPECT_EQ(n.mundo->countLogged("left out"), 0);
}

TEST(Placement, AFieldThatCannotHoldItsObstaclesStillFinishes) {
  Nivel n = construir(40, 1, [&](CreadorEscenario& g) {
    aMano(g, Vec2(7.0f, 9.0f), true, true, false, false);
    g.agujero = {5, 5, 4};
    g.fuego = {9};
    g.rocas = {2, 2, 2, 7};
    g.powerUps = 2;
  });
  ASSERT_TRUE(n.g);
  comprobarNivel(n, 40);
  // The grid is 6 x 7: one 5-block fits, the rest cannot, and each is named once in the log.
  int agujeros = 0;
  for (auto& c : n.g->colocados) agujeros += c.tipo == Tipo::Agujero ? 1 : 0;
  EXPECT_EQ(agujeros, 1);
  // Two holes, the fire of side 9, three rocks of kind 2 and the rock of kind 7. The last also
  // gets its own line about the absent template, counted below.
  EXPECT_EQ(n.mundo->countLogged("left out"), 2 + 1 + 3 + 1);
  EXPECT_EQ(n.mundo->countLogged("no rock template of kind 7"), 1);
  EXPECT_GT(n.esc->x2, 0.0f);
}

TEST(Placement, DataThatCannotBuildAGridBuildsNothing) {
  // A river 3 wide on a field of 3.2 leaves 0.2, which rounds to no columns at all.
  Nivel n = construir(3, 1, [&](CreadorEscenario& g) { aMano(g, Vec2(3.2f, 9.0f), true, false, false, true); });
  ASSERT_TRUE(n.g);
  EXPECT_TRUE(n.g->infoCuadrilla.empty());
  EXPECT_TRUE(n.g->colocados.empty());
  EXPECT_EQ(n.esc->x2, 0.0f);
  EXPECT_EQ(n.mundo->countLogged("level not built"), 1);
  // The level table still applies here; the one change is a wall fewer than the four the generator
  // asks for. It has to stop before it places anything.
  Nivel sinMuros = construir(3, 1, [&](CreadorEscenario& g) { g.bordes.pop_back(); });
  EXPECT_TRUE(sinMuros.g->colocados.empty());
  EXPECT_EQ(sinMuros.mundo->countLogged("lacks four bordes"), 1);
}

// ---------------------------------------------------------------- the level dump

TEST(Dump, PrintsTheLevelAsBuiltWithFloatsThatReadBackExactly) {
  // Units digit 6 has a middle river, 0 and 9 have edge rivers, so both branches of the river
  // check below are run.
  for (int nivel : {0, 36, 69}) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(tools::dumpLevel(nivel, 77), 0);
    nlohmann::json d = nlohmann::json::parse(testing::internal::GetCapturedStdout());
    // Built in a world of its own from the seed given to the dump, so a difference in the number
    // or order of random draws shows up as a mismatch.
    Nivel n = construir(nivel, 77);
    ASSERT_TRUE(n.g);
    const CreadorEscenario& g = *n.g;
    // JSON numbers are read as double and narrowed to float. The comparison is exact, so the dump
    // has to print enough digits to give back the same float.
    auto f = [](const nlohmann::json& j) { return static_cast<float>(j.get<double>()); };
    EXPECT_EQ(d["level"], nivel);
    EXPECT_EQ(d["seed"], 77);
    for (const char* k : {"automatico", "objeto", "tiempo", "powerUps", "gemas", "objetivo", "probabilidadGrande",
                          "aumentoTamano", "agujero", "rocas", "fuego", "rioBorde", "arriba", "abajo", "derecha",
                          "izquierda", "enemigo", "tamano", "margenObj"})
      EXPECT_TRUE(d["params"].contains(k)) << k;
    EXPECT_EQ(d["params"]["tiempo"], g.tiempo);
    EXPECT_EQ(d["params"]["fuego"].get<std::vector<int>>(), g.fuego);
    EXPECT_EQ(f(d["params"]["tamano"][1]), g.tamano.y);
    EXPECT_EQ(d["grid"]["R"], g.infoCuadrilla.size());
    EXPECT_EQ(d["grid"]["C"], g.infoCuadrilla[0].size());
    EXPECT_EQ(f(d["grid"]["dx"]), g.dimension.x);
    EXPECT_EQ(f(d["grid"]["dz"]), g.dimension.y);
    EXPECT_EQ(f(d["grid"]["origin"][1]), g.infoCuadrilla[0][0].posicion.y);
    if (g.rioBorde)
      EXPECT_TRUE(d["grid"]["river"].is_null());
    else
      EXPECT_EQ(d["grid"]["river"], g.rio);
    EXPECT_EQ(f(d["x2"]), n.esc->x2);
    EXPECT_EQ(f(d["posPlayer"][0]), n.esc->posPlayer.x);
    // The same seed builds the same level, item for item.
    ASSERT_EQ(d["items"].size(), g.colocados.size());
    // Items are compared in placing order. The cells of a block are listed from its first row and
    // column, lado * lado of them, so a side of 4 gives sixteen.
    for (size_t i = 0; i < g.colocados.size(); ++i) {
      const auto& it = d["items"][i];
      const auto& c = g.colocados[i];
      EXPECT_EQ(it["cells"].size(), static_cast<size_t>(c.lado * c.lado));
      EXPECT_EQ(it["cells"][0][0], c.fila);
      EXPECT_EQ(it["cells"][0][1], c.columna);
      Vec3 p = c.obj->position();
      EXPECT_EQ(f(it["position"][0]), p.x);
      EXPECT_EQ(f(it["position"][1]), p.y);
      EXPECT_EQ(f(it["position"][2]), p.z);
      EXPECT_EQ(f(it["scale"][0]), c.obj->lossyScale().x);
    }
    std::set<std::string> tipos;
    for (auto& it : d["items"]) tipos.insert(it["kind"].get<std::string>());
    for (const auto& t : tipos)
      EXPECT_TRUE(t == "enemy" || t == "powerup" || t == "gem" || t == "hole" || t == "fire" || t == "rock" ||
                  t == "object")
          << t;
  }
}

}  // namespace

