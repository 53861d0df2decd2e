// The enemy that walks its floor piece from edge to edge and shoves what it meets.
#include "SCRIPTS/Enemigo.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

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
  if (rp::NavAgent* n = nav.get()) n->setDestination(posFinal);

  // 5. Arrival, tested now and then once a frame.
  bool recienEmpezada = true;
  while (true) {
    float d = rp::distance(object().position(), posFinal);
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
