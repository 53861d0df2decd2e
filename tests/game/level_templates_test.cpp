// The stored level templates: all seventy are there and sound, and a broken one is refused with an
// error that names its file and field, before anything of it is built.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "SCRIPTS/CreadorEscenario.h"
#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/SalvaPartida.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

nlohmann::json leer(const fs::path& p) {
  std::ifstream in(p);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(LevelTemplates, SeventyGeneratorsNamedByTheirNumber) {
  scenes::registerAll();
  fs::path carpeta = fs::path(RIVERPUSH_SOURCE_DIR) / "Resources" / "ESCENARIOS";
  int archivos = 0;
  for (auto& e : fs::directory_iterator(carpeta)) archivos += e.path().extension() == ".json" ? 1 : 0;
  EXPECT_EQ(archivos, 70);
  for (int n = 0; n < 70; ++n) {
    TestWorld w;
    rp::Object* t = rp::Resources::load("ESCENARIOS/" + std::to_string(n));
    ASSERT_TRUE(t) << rp::Resources::lastError();
    auto* g = t->getComponentInChildren<CreadorEscenario>(true);
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->automatico);
    ASSERT_TRUE(g->salva);
    EXPECT_EQ(g->salva->nombre, std::to_string(n));
    EXPECT_EQ(g->escalaAgua, rp::Vec3(1.0f));
    EXPECT_EQ(g->objetosPre.size(), 10u);
    EXPECT_EQ(g->rotObjetos.size(), 10u);
    EXPECT_EQ(g->rocasPre.size(), 3u);
    EXPECT_EQ(g->bordes.size(), 4u);
    EXPECT_EQ(g->bordesAgua.size(), 6u);
    // The hazards and the enemy wait to be sized and placed before they come alive.
    for (rp::Object* p : {g->agujeroPre.get(), g->fuegoPre.get(), g->enemigoPre.get()}) {
      ASSERT_TRUE(p);
      EXPECT_FALSE(p->activeSelf());
    }
    for (auto& r : g->rocasPre) EXPECT_FALSE(r->activeSelf());
    for (rp::Object* p : {g->sueloPre.get(), g->aguaPre.get(), g->powerUpPre.get(), g->gemaPre.get()}) {
      ASSERT_TRUE(p);
      EXPECT_TRUE(p->activeSelf());
    }
  }
}

// A copy of the stored levels in a folder of its own, where one file can be spoiled.
class Roto : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::registerAll();
    carpeta_ = fs::temp_directory_path() / ("riverpush_levels_" + std::to_string(::getpid()));
    fs::create_directories(carpeta_ / "ESCENARIOS");
    original_ = leer(fs::path(RIVERPUSH_SOURCE_DIR) / "Resources" / "ESCENARIOS" / "6.json");
    rp::Resources::setFolder(carpeta_.string());
  }
  void TearDown() override {
    rp::Resources::setFolder("");
    fs::remove_all(carpeta_);
  }
  void escribir(const std::string& nombre, const std::string& texto) {
    std::ofstream(carpeta_ / "ESCENARIOS" / nombre) << texto;
  }
  fs::path carpeta_;
  nlohmann::json original_;
};

TEST_F(Roto, BrokenFilesAreRefusedNamingFileAndField) {
  struct Caso {
    const char* que;
    std::function<void(nlohmann::json&)> estropear;
    std::vector<std::string> dice;
  };
  using J = nlohmann::json;
  const std::vector<Caso> casos = {
      {"unknown top field", [](J& j) { j["extra"] = 1; }, {"\"extra\"", "unknown field"}},
      {"unknown generator field", [](J& j) { j["CreadorEscenario"]["margenn"] = 1; },
       {"CreadorEscenario.margenn", "unknown field"}},
      {"missing field", [](J& j) { j["CreadorEscenario"].erase("corriente"); }, {"CreadorEscenario.corriente", "missing"}},
      {"unknown field with a line break", [](J& j) { j["CreadorEscenario"]["tamano\nAgua"] = 1; },
       {"CreadorEscenario.tamano\\nAgua", "unknown field"}},
      {"name with a line break", [](J& j) { j["SalvaPartida"]["nombre"] = "6\n7"; },
       {"\"6\\n7\"", "not a decimal integer"}},
      {"text for a number", [](J& j) { j["CreadorEscenario"]["margen"] = "2"; },
       {"CreadorEscenario.margen", "expected a number, found a string"}},
      {"short vector", [](J& j) { j["CreadorEscenario"]["escalaAgua"] = {1, 1}; },
       {"CreadorEscenario.escalaAgua", "array of 3 numbers"}},
      {"number in a vector", [](J& j) { j["CreadorEscenario"]["tamanoAgua"][1] = true; },
       {"CreadorEscenario.tamanoAgua[1]", "found a boolean"}},
      {"hand-made flag", [](J& j) { j["CreadorEscenario"]["automatico"] = false; }, {"CreadorEscenario.automatico"}},
      {"flag as number", [](J& j) { j["CreadorEscenario"]["automatico"] = 1; },
       {"CreadorEscenario.automatico", "expected true or false"}},
      {"name not decimal", [](J& j) { j["SalvaPartida"]["nombre"] = "seis"; },
       {"SalvaPartida.nombre", "not a decimal integer"}},
      {"name as number", [](J& j) { j["SalvaPartida"]["nombre"] = 6; }, {"SalvaPartida.nombre", "expected a string"}},
      {"negative level", [](J& j) { j["SalvaPartida"]["nombre"] = "-6"; }, {"SalvaPartida.nombre", "negative"}},
      {"other level", [](J& j) { j["SalvaPartida"]["nombre"] = "7"; }, {"SalvaPartida.nombre", "level 7"}},
      {"water wider than the field", [](J& j) { j["CreadorEscenario"]["tamanoAgua"] = {14.6, 0.6}; },
       {"CreadorEscenario.tamanoAgua[0]", "accepted 1 to 10"}},
      {"zero water scale", [](J& j) { j["CreadorEscenario"]["escalaAgua"] = {1, 0, 1}; },
       {"CreadorEscenario.escalaAgua[1]", "accepted 1 (the size of the water template"}},
      // Values past what a cast to a whole number or the level's geometry can hold: each is named with
      // the range it accepts, rather than building a level of infinite or undefined sizes.
      {"water far too wide", [](J& j) { j["CreadorEscenario"]["tamanoAgua"] = {1e10, 0.6}; },
       {"CreadorEscenario.tamanoAgua[0]", "accepted 1 to 10"}},
      {"water width past float", [](J& j) { j["CreadorEscenario"]["tamanoAgua"] = {1e39, 0.6}; },
       {"CreadorEscenario.tamanoAgua[0]", "accepted"}},
      {"denormal water width", [](J& j) { j["CreadorEscenario"]["tamanoAgua"] = {1e-40, 0.6}; },
       {"CreadorEscenario.tamanoAgua[0]", "accepted"}},
      {"huge water height", [](J& j) { j["CreadorEscenario"]["tamanoAgua"] = {3, 1e30}; },
       {"CreadorEscenario.tamanoAgua[1]", "accepted 0.1 to 5"}},
      {"denormal water scale", [](J& j) { j["CreadorEscenario"]["escalaAgua"] = {1, 1e-42, 1}; },
       {"CreadorEscenario.escalaAgua[1]", "accepted"}},
      {"huge growth", [](J& j) { j["CreadorEscenario"]["aumentoTamano"] = 1e30; },
       {"CreadorEscenario.aumentoTamano", "accepted 0.5 to 1.5"}},
      {"tiny floor", [](J& j) { j["CreadorEscenario"]["alturaSuelo"] = 1e-30; },
       {"CreadorEscenario.alturaSuelo", "accepted 1.5 to 10", "below the floor"}},
      {"huge floor", [](J& j) { j["CreadorEscenario"]["alturaSuelo"] = 1e30; }, {"CreadorEscenario.alturaSuelo"}},
      {"huge current", [](J& j) { j["CreadorEscenario"]["corriente"] = 1e30; }, {"CreadorEscenario.corriente"}},
      {"power-ups under the floor", [](J& j) { j["CreadorEscenario"]["alturaPower"] = -3; },
       {"CreadorEscenario.alturaPower"}},
      {"bridge past float", [](J& j) { j["CreadorEscenario"]["tamanoPuente"] = {3, 1e300}; },
       {"CreadorEscenario.tamanoPuente[1]"}},
      {"margin leaves no river", [](J& j) { j["CreadorEscenario"]["margen"] = 7; },
       {"CreadorEscenario.margen", "river"}},
      {"bridge longer than the river", [](J& j) { j["CreadorEscenario"]["tamanoPuente"] = {16, 0.4}; },
       {"CreadorEscenario.tamanoPuente", "bridge"}},
      {"chance over 100", [](J& j) { j["CreadorEscenario"]["probabilidadGrande"] = 140; },
       {"CreadorEscenario.probabilidadGrande"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    J j = original_;
    c.estropear(j);
    escribir("6.json", j.dump());
    TestWorld w;
    EXPECT_EQ(rp::Resources::load("ESCENARIOS/6"), nullptr);
    const std::string& e = rp::Resources::lastError();
    EXPECT_NE(e.find("ESCENARIOS/6.json"), std::string::npos) << e;
    for (const std::string& d : c.dice) EXPECT_NE(e.find(d), std::string::npos) << e;
    EXPECT_EQ(e.find('\n'), std::string::npos) << "not one line: " << e;
    // Nothing of the level was made.
    EXPECT_TRUE(w.engine().objects().empty());
  }
  // The untouched file loads.
  escribir("6.json", original_.dump());
  TestWorld w;
  EXPECT_NE(rp::Resources::load("ESCENARIOS/6"), nullptr) << rp::Resources::lastError();
}

TEST_F(Roto, ABrokenLevelSendsThePlayerBackToTheMenu) {
  nlohmann::json j = original_;
  j["CreadorEscenario"]["tamanoAgua"] = "ancho";
  escribir("6.json", j.dump());
  TestWorld w;
  Info::nivel = 6;
  w.engine().loadSceneNow(1);
  // No piece of the level was made.
  for (rp::Object* o : w.engine().objects()) EXPECT_EQ(o->getComponent<CreadorEscenario>(), nullptr);
  w.step(3);
  EXPECT_EQ(w.engine().activeScene(), 0);
  EXPECT_TRUE(w.logged("ESCENARIOS/6.json: field \"CreadorEscenario.tamanoAgua\""));
}

TEST_F(Roto, UnreadableOrMissingFiles) {
  escribir("6.json", "{\"CreadorEscenario\": ");
  {
    TestWorld w;
    EXPECT_EQ(rp::Resources::load("ESCENARIOS/6"), nullptr);
    EXPECT_NE(rp::Resources::lastError().find("ESCENARIOS/6.json: is not valid JSON"), std::string::npos);
  }
  escribir("6.json", "[1, 2]");
  {
    TestWorld w;
    EXPECT_EQ(rp::Resources::load("ESCENARIOS/6"), nullptr);
    EXPECT_NE(rp::Resources::lastError().find("expected an object"), std::string::npos);
  }
  // A level number far past the last one asks for a field too large to hold.
  nlohmann::json lejos = original_;
  lejos["SalvaPartida"]["nombre"] = "9999";
  escribir("9999.json", lejos.dump());
  {
    TestWorld w;
    EXPECT_EQ(rp::Resources::load("ESCENARIOS/9999"), nullptr);
    EXPECT_NE(rp::Resources::lastError().find("ESCENARIOS/9999.json: field \"SalvaPartida.nombre\""), std::string::npos)
        << rp::Resources::lastError();
  }
  // A number whose time limit no whole number holds is refused before anything is cast.
  lejos["SalvaPartida"]["nombre"] = "999999998";
  escribir("999999998.json", lejos.dump());
  {
    TestWorld w;
    EXPECT_EQ(rp::Resources::load("ESCENARIOS/999999998"), nullptr);
    EXPECT_NE(rp::Resources::lastError().find("ESCENARIOS/999999998.json: field \"SalvaPartida.nombre\": level 999999998: its time limit"),
              std::string::npos)
        << rp::Resources::lastError();
  }
  for (const char* nombre : {"ESCENARIOS/12", "ESCENARIOS/../6", "ESCENARIOS/06", "ESCENARIOS/-1", "ESCENARIOS/"}) {
    TestWorld w;
    EXPECT_EQ(rp::Resources::load(nombre), nullptr) << nombre;
    EXPECT_FALSE(rp::Resources::lastError().empty());
  }
}

// Only a plain file of a bounded size is read: a FIFO would block the load for ever, a link to an
// endless device or a huge file would take the memory.
TEST_F(Roto, OnlyPlainFilesOfBoundedSizeAreRead) {
  struct Caso {
    const char* que;
    std::function<void(const fs::path&)> hacer;
    const char* dice;
  };
  const std::vector<Caso> casos = {
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
      {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder"},
      {"white space past the bound",
       [](const fs::path& p) {
         std::ofstream out(p, std::ios::binary);
         out << std::string(rp::Resources::kMaxDataFileBytes + 1, ' ');
       },
       "more than the 65536"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    fs::path p = carpeta_ / "ESCENARIOS" / "6.json";
    fs::remove_all(p);
    c.hacer(p);
    TestWorld w;
    EXPECT_EQ(rp::Resources::load("ESCENARIOS/6"), nullptr);
    const std::string& e = rp::Resources::lastError();
    EXPECT_NE(e.find("ESCENARIOS/6.json: "), std::string::npos) << e;
    EXPECT_NE(e.find(c.dice), std::string::npos) << e;
    EXPECT_EQ(e.find('\n'), std::string::npos) << e;
  }
  // A real template padded with white space up to the bound still loads: the bound counts bytes only.
  fs::path p = carpeta_ / "ESCENARIOS" / "6.json";
  fs::remove_all(p);
  std::string texto = original_.dump();
  escribir("6.json", texto + std::string(rp::Resources::kMaxDataFileBytes - texto.size(), ' '));
  TestWorld w;
  EXPECT_NE(rp::Resources::load("ESCENARIOS/6"), nullptr) << rp::Resources::lastError();
}

// Every value the reader accepts builds a level that can be played: each stored number at either end
// of its range, alone and all together, on levels of every layout and size.
TEST_F(Roto, ValuesAtTheEndsOfTheirRangesBuildPlayableLevels) {
  using J = nlohmann::json;
  struct Extremo {
    const char* campo;
    int i;  // element of an array; -1 for a number
    double min, max;
  };
  const Extremo extremos[] = {
      {"alturaSuelo", -1, 1.5, 10},   {"corriente", -1, 0, 20},     {"margen", -1, 0, 20},
      {"alturaPower", -1, 0, 5},      {"escalaAgua", 0, 1, 1},      {"escalaAgua", 1, 1, 1},
      {"escalaAgua", 2, 1, 1},        {"tamanoAgua", 0, 1, 10},     {"tamanoAgua", 1, 0.1, 5},
      {"tamanoPuente", 0, 1, 20},     {"tamanoPuente", 1, 0.1, 2},  {"probabilidadGrande", -1, 0, 100},
      {"aumentoTamano", -1, 0.5, 1.5},
  };
  auto poner = [](J& j, const Extremo& e, double v) {
    J& campo = j["CreadorEscenario"][e.campo];
    (e.i < 0 ? campo : campo[static_cast<size_t>(e.i)]) = v;
  };
  std::vector<std::pair<std::string, J>> variantes;
  for (bool alto : {false, true}) {
    J todos = original_;
    for (const Extremo& e : extremos) {
      for (bool extremoAlto : {false, true}) {
        J j = original_;
        poner(j, e, extremoAlto ? e.max : e.min);
        variantes.emplace_back(std::string(e.campo) + "[" + std::to_string(e.i) + "] at " + (extremoAlto ? "max" : "min"), j);
      }
      poner(todos, e, alto ? e.max : e.min);
    }
    variantes.emplace_back(alto ? "all at max" : "all at min", todos);
  }
  for (int nivel : {0, 2, 4, 6, 7, 8, 9, 39, 45, 69}) {
    for (auto& [que, plantilla] : variantes) {
      SCOPED_TRACE("level " + std::to_string(nivel) + ", " + que);
      J j = plantilla;
      j["SalvaPartida"]["nombre"] = std::to_string(nivel);
      escribir(std::to_string(nivel) + ".json", j.dump());
      TestWorld w;
      w.engine().create("Escenario")->addComponent<Escenario>();
      rp::Object* t = rp::Resources::load("ESCENARIOS/" + std::to_string(nivel));
      // Only a margin or a bridge too wide for a middle river may be refused; what is taken must be
      // playable.
      if (!t) {
        const std::string& e = rp::Resources::lastError();
        EXPECT_TRUE(e.find("CreadorEscenario.margen") != std::string::npos ||
                    e.find("CreadorEscenario.tamanoPuente") != std::string::npos)
            << e;
        continue;
      }
      rp::Object* raiz = w.engine().instantiate(*t);
      auto* g = raiz->getComponentInChildren<CreadorEscenario>(true);
      ASSERT_TRUE(g && !g->infoCuadrilla.empty()) << "not built";
      for (rp::Object* o : w.engine().objects()) {
        rp::Vec3 p = o->position(), e = o->lossyScale();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(e.x) &&
                    std::isfinite(e.y) && std::isfinite(e.z))
            << o->name();
      }
      const Escenario& esc = *Escenario::inst;
      EXPECT_GE(esc.x2, 1.0f);
      EXPECT_TRUE(esc.posPlayer.x > 0.0f && esc.posPlayer.x < g->tamano.x && esc.posPlayer.y > 0.0f &&
                  esc.posPlayer.y < g->tamano.y);
    }
  }
}

// With every stored number at the end of its range, the field still starts at rest: the water has
// its size and the objects their room, so that the player has the level to play. (A water scale of
// 0.1 once made the water ten times too large, and every object counted in the first second; objects
// grown three times burst from the field into the water.)
TEST_F(Roto, FieldAtTheEndsOfTheRangesStartsAtRest) {
  const std::pair<const char*, nlohmann::json> extremos[] = {
      {"all at max", {{"alturaSuelo", 10}, {"tamanoAgua", {10, 5}}, {"aumentoTamano", 1.5}, {"probabilidadGrande", 100},
                      {"corriente", 20}, {"alturaPower", 5}, {"tamanoPuente", {1, 2}}}},
      {"all at min", {{"alturaSuelo", 1.5}, {"tamanoAgua", {1, 0.1}}, {"aumentoTamano", 0.5}, {"corriente", 0},
                      {"margen", 0}, {"alturaPower", 0}, {"tamanoPuente", {1, 0.1}}}},
  };
  for (int nivel : {0, 6, 9}) {
    for (auto& [que, cambios] : extremos) {
      SCOPED_TRACE("level " + std::to_string(nivel) + ", " + que);
      nlohmann::json j = original_;
      j["CreadorEscenario"].update(cambios);
      j["SalvaPartida"]["nombre"] = std::to_string(nivel);
      escribir(std::to_string(nivel) + ".json", j.dump());
      TestWorld w;
      Info::nivel = nivel;
      w.engine().loadSceneNow(1);
      w.step(120);
      ASSERT_TRUE(Interfaz::inst && Escenario::inst) << "the level did not start";
      EXPECT_GT(Escenario::inst->x2, 50.0f);
      EXPECT_FALSE(Interfaz::inst->victory);
      // A grown object beside the bank may slide in as the objects settle; no more than that.
      EXPECT_LE(Interfaz::cantObj, 2.0f);
    }
  }
}

}  // namespace
