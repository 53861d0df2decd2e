// --dump-level: builds one level from its stored template, without running a frame, and prints
// what the generator made as one JSON document.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "SCRIPTS/CreadorEscenario.h"
#include "SCRIPTS/Escenario.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "scenes/Scenes.h"
#include "platform/core/SceneDump.h"
#include "tools/lib/Tools.h"

namespace {

using Json = nlohmann::ordered_json;

Json num(float v) { return Json(rp::jsonFloat(v)); }
Json vec(rp::Vec2 v) { return Json::array({num(v.x), num(v.y)}); }
Json vec(rp::Vec3 v) { return Json::array({num(v.x), num(v.y), num(v.z)}); }

}  // namespace

namespace tools {

// Returns 0 after printing the document, or 1 with a message on stderr. Both failure exits come
// before the first write to stdout, so a failed dump leaves stdout empty.
int dumpLevel(int level, uint64_t seed) {
  scenes::registerAll();
  rp::EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = seed;
  rp::Engine engine(cfg);
  rp::installSystems(engine, false);

  std::string name = "ESCENARIOS/" + std::to_string(level);
  rp::Object* tmpl = rp::Resources::load(name);
  if (!tmpl) {
    std::fprintf(stderr, "riverpush: %s\n", rp::Resources::lastError().c_str());
    return 1;
  }
  // The level state registers first, as it does in the level scene.
  rp::Object* estado = engine.create("Escenario");
  Escenario* esc = estado->addComponent<Escenario>();
  // No frame runs after this call, so the values read below are the ones the setup calls left
  // behind.
  rp::Object* nivel = engine.instantiate(*tmpl);
  CreadorEscenario* g = nivel->getComponentInChildren<CreadorEscenario>(true);
  // Besides reporting a failed build, the empty test protects the reads of infoCuadrilla[0]
  // further down.
  if (!g || g->infoCuadrilla.empty()) {
    std::fprintf(stderr, "riverpush: level %d was not built\n", level);
    return 1;
  }

  // The ordered JSON type keeps insertion order, so the order of the assignments below is the key
  // order in the output.
  Json doc;
  doc["level"] = level;
  doc["seed"] = seed;
  Json p;
  p["automatico"] = g->automatico;
  p["objeto"] = g->objeto;
  p["tiempo"] = g->tiempo;
  p["powerUps"] = g->powerUps;
  p["gemas"] = g->gemas;
  p["objetivo"] = num(g->objetivo);
  p["probabilidadGrande"] = num(g->probabilidadGrande);
  p["aumentoTamano"] = num(g->aumentoTamano);
  p["agujero"] = g->agujero;
  p["rocas"] = g->rocas;
  p["fuego"] = g->fuego;
  p["rioBorde"] = g->rioBorde;
  p["arriba"] = g->arriba;
  p["abajo"] = g->abajo;
  p["derecha"] = g->derecha;
  p["izquierda"] = g->izquierda;
  p["enemigo"] = g->enemigo;
  p["tamano"] = vec(g->tamano);
  p["margenObj"] = g->margenObj;
  // Assignment stores a copy of p, so a parameter added to p after this line would not reach the
  // output.
  doc["params"] = p;

  const rp::Vec3 o = g->infoCuadrilla[0][0].posicion;
  Json grid;
  grid["R"] = g->infoCuadrilla.size();
  // The column count comes from the first row alone.
  grid["C"] = g->infoCuadrilla[0].size();
  grid["dx"] = num(g->dimension.x);
  grid["dz"] = num(g->dimension.y);
  grid["origin"] = Json::array({num(o.x), num(o.y)});
  // When rioBorde is set, river is written as null instead of a number, so the key is present
  // either way.
  grid["river"] = g->rioBorde ? Json(nullptr) : Json(g->rio);
  doc["grid"] = grid;
  doc["posPlayer"] = vec(esc->posPlayer);
  doc["x2"] = num(esc->x2);

  Json items = Json::array();
  for (const auto& c : g->colocados) {
    Json it;
    it["kind"] = CreadorEscenario::Colocado::nombre(c.tipo);
    Json cells = Json::array();
    // Lists the square of lado by lado cells starting at (fila, columna), row by row: fila 2,
    // columna 3, lado 2 gives [2,3], [2,4], [3,3], [3,4].
    for (int k = c.fila; k < c.fila + c.lado; ++k)
      for (int l = c.columna; l < c.columna + c.lado; ++l) cells.push_back(Json::array({k, l}));
    it["cells"] = cells;
    // An item whose object handle yields null is still listed with its kind and cells, but without
    // the three transform keys.
    if (rp::Object* obj = c.obj.get()) {
      it["position"] = vec(obj->position());
      it["rotation"] = vec(obj->eulerAngles());
      it["scale"] = vec(obj->lossyScale());
    }
    items.push_back(it);
  }
  doc["items"] = items;
  // dump() without an indent puts the whole document on one line, which the newline below ends.
  std::fputs(doc.dump().c_str(), stdout);
  std::fputs("\n", stdout);
  return 0;
}

}  // namespace tools
