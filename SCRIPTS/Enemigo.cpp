// The enemy that walks its floor piece from edge to edge and shoves what it meets.
#include "SCRIPTS/Enemigo.h"

#include <algorithm>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nav/Navigation.h"

namespace {
// Within this straight-line distance of its target a leg has arrived.
constexpr float kLlegada = 0.2f;
constexpr int kCadenaMax = 8;
}  // namespace

void Enemigo::onCreate() { inst = this; }

void Enemigo::onFirstFrame() {
  margen = 0.6f;
  if (rp::Animator* a = anim.get()) a->setBool("caminar", true);
  if (aguas.size() < 2) {
    Quedarse();
    return;
  }
  int r = rp::Random::range(0, static_cast<int>(aguas.size()));
  lado = aguas[static_cast<size_t>(r)];
  aguas.erase(std::find(aguas.begin(), aguas.end(), lado));
}

void Enemigo::EmpezarBusqueda() { startRoutine(irPos()); }

bool Enemigo::PuedePatrullar() {
  if (quieto) return false;
  if (suelo && !aguas.empty()) return true;
  Quedarse();
  return false;
}

void Enemigo::Quedarse() {
  if (quieto) return;
  quieto = true;
  rp::log(suelo ? "Enemigo: fewer than two sides to patrol; standing still"
                : "Enemigo: no floor piece to patrol; standing still");
}

Enemigo::Rectangulo Enemigo::RectanguloSuelo(const rp::Object& s) {
  const rp::Vec3 p = s.position();
  const rp::Vec3 e = s.localScale();
  return {p.x - e.x * 0.5f, p.x + e.x * 0.5f, p.z - e.z * 0.5f, p.z + e.z * 0.5f};
}

rp::Vec3 Enemigo::Objetivo(int lado, const Rectangulo& r, float margen) {
  switch (lado) {
    case 0: return {r.minX + margen, 0.0f, rp::Random::range(r.minZ + 1.0f, r.maxZ - 1.0f)};
    case 1: return {r.maxX - margen, 0.0f, rp::Random::range(r.minZ + 1.0f, r.maxZ - 1.0f)};
    case 2: return {rp::Random::range(r.minX + 1.0f, r.maxX - 1.0f), 0.0f, r.minZ + margen};
    case 3: return {rp::Random::range(r.minX + 1.0f, r.maxX - 1.0f), 0.0f, r.maxZ - margen};
    default: return {0.0f, 0.0f, 0.0f};
  }
}

bool Enemigo::PedirDestino(rp::Vec3 objetivo, rp::Vec3& meta) {
  rp::NavAgent* n = nav.get();
  if (!n) return false;
  bool ok = n->setDestination(objetivo);
  // Nothing of the mesh close by: the nearest point of it a little further out.
  for (float r : {1.5f, 3.0f}) {
    if (ok) break;
    std::optional<rp::Vec3> cerca = rp::Navigation::of(object().engine()).nearestPoint(objetivo, rp::Vec3(r, 2.0f, r));
    ok = cerca && n->setDestination(*cerca);
  }
  if (ok) meta = n->pathEnd();
  return ok;
}

rp::Routine Enemigo::irPos() {
  if (!PuedePatrullar()) co_return;
  // 1. The rectangle, afresh: the floor piece may have moved since the last leg.
  const Rectangulo rect = RectanguloSuelo(*suelo);

  // 2. The next side: any but the one the last leg headed for.
  int r = rp::Random::range(0, static_cast<int>(aguas.size()));
  int siguiente = aguas[static_cast<size_t>(r)];
  aguas.push_back(lado);
  lado = siguiente;
  aguas.erase(std::find(aguas.begin(), aguas.end(), siguiente));

  // 3, 4.
  const rp::Vec3 posFinal = Objetivo(lado, rect, margen);
  // A point 0.6 inside an edge can lie where the mesh is carved away round a hole or eroded by the
  // agent's radius; the agent then stops short of it, and a leg judged against it would never end.
  // So the leg is judged against where the agent's path ends: the target itself when it can be
  // walked to, else the reachable point nearest to it.
  rp::Vec3 meta = posFinal;
  bool aceptado = PedirDestino(posFinal, meta);

  // 5. Arrival, tested now and then once a frame.
  bool recienEmpezada = true;
  while (true) {
    // Off the mesh for a moment (pushed, or the mesh being rebuilt): ask again.
    if (!aceptado) aceptado = PedirDestino(posFinal, meta);
    float d = rp::distance(object().position(), meta);
    if (d <= kLlegada && !(recienEmpezada && cadena >= kCadenaMax)) {
      ++cadena;
      EmpezarBusqueda();
      --cadena;
      co_return;
    }
    recienEmpezada = false;
    co_await rp::nextFrame();
  }
}
