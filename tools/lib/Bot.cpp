// --bot: plays one level through the on-screen stick only, headless with real physics, until the
// level ends, and prints one JSON line with the result.
//
// The bot reads the scene (where the floor, the water, the hazards and the objects are) but moves
// nothing itself: each frame it only sets the stick's deflection, as a finger would.
//
// Its plan: split every dry floor piece beside the water into lanes that run toward the water, as
// far apart as the tool it was given allows, and sweep them with the tool in front, outer lanes
// first; then chase what is left, one object at a time, pushing it straight at the water past the
// holes and rocks. It never pushes toward a dry edge, and when it finds itself stuck it backs off
// and leaves that lane or object.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SCRIPTS/Agujero.h"
#include "SCRIPTS/CreadorEscenario.h"
#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/Jugador.h"
#include "SCRIPTS/Objetos.h"
#include "SCRIPTS/PowerUp.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneDump.h"
#include "platform/nav/NavComponents.h"
#include "platform/nav/Navigation.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/store/Store.h"
#include "platform/ui/UiSystem.h"
#include "scenes/Scenes.h"
#include "tools/lib/Tools.h"

using rp::Object;
using rp::Vec2;
using rp::Vec3;

namespace {

// Ground-plane helpers: x is world x, y is world z.
Vec2 plano(Vec3 p) { return {p.x, p.z}; }
float largo(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
Vec2 unidad(Vec2 v) {
  float l = largo(v);
  return l > 1e-6f ? v / l : Vec2(0.0f);
}

// The tool reaches about this far ahead of the player's centre.
constexpr float kAlcance = 1.5f;
// A lane starts this far from the far edge: room for the player to turn round without its tool
// dragging what lies along that edge.
constexpr float kDesdeFondo = 1.95f;
// The least the plan takes for half the tool's width (with a little room) and for the distance
// between lanes; also what it plans with before any tool has been measured.
constexpr float kMedioMin = 1.95f;
constexpr float kCarrilMin = 3.2f;

struct Rect {
  Vec2 min, max;
  bool contains(Vec2 p, float pad = 0.0f) const {
    return p.x >= min.x - pad && p.y >= min.y - pad && p.x <= max.x + pad && p.y <= max.y + pad;
  }
};

// A dry floor piece beside the water: its objects are swept along `u` into the water. Depth grows
// toward the water; `fondo` is the far edge and `borde` the water's edge.
struct Zona {
  Rect r;
  int eje = 0;         // 0: u along x, 1: u along z
  float signo = 1.0f;  // u = +axis or -axis
  Vec2 u() const { return eje == 0 ? Vec2(signo, 0.0f) : Vec2(0.0f, signo); }
  Vec2 v() const { return eje == 0 ? Vec2(0.0f, 1.0f) : Vec2(1.0f, 0.0f); }
  float prof(Vec2 p) const { return (eje == 0 ? p.x : p.y) * signo; }
  float lat(Vec2 p) const { return eje == 0 ? p.y : p.x; }
  float borde() const { return std::max(prof(r.min), prof(r.max)); }
  float fondo() const { return std::min(prof(r.min), prof(r.max)); }
  float latMin() const { return eje == 0 ? r.min.y : r.min.x; }
  float latMax() const { return eje == 0 ? r.max.y : r.max.x; }
  Vec2 punto(float profundidad, float lateral) const {
    float a = profundidad * signo;
    return eje == 0 ? Vec2(a, lateral) : Vec2(lateral, a);
  }
};

struct Carril {
  int zona;
  float lat;
  float desde;  // depth where the sweep starts
};

class Bot {
 public:
  // With `cajas`, it heads for the nearest power-up box while one is left, and plays on after.
  Bot(rp::Engine& e, bool cajas) : e_(e), cajas_(cajas) {}

  bool preparar() {
    for (Object* o : e_.objects())
      if ((g_ = o->getComponent<CreadorEscenario>())) break;
    // The level is built by now; a taken box only hides, so the set stays as it is.
    for (Object* o : e_.objects())
      if (o->getComponent<PowerUp>()) cajasNivel_.emplace_back(o);
    Jugador* j = Jugador::inst.get();
    return g_ && j && j->joy;
  }

  // The level's power-up boxes, taken or not, in scene order.
  const std::vector<rp::Ref<Object>>& cajas() const { return cajasNivel_; }

  // One frame of play: sets the stick.
  void jugar() {
    Jugador* j = Jugador::inst.get();
    if (!j || !j->joy) return;
    // The plan fits the tool. While the wheel spins there is none yet: the bot plans for the
    // everyday blade and walks to its first lane, and plans again when the tool comes, unless it
    // has begun to sweep by then.
    if (!planeado_) {
      planeado_ = true;
      leerCampo(*g_);
    }
    // A later spin (a power-up) hands over another tool: the rest of the plan goes by its width.
    if (j->herramienta && j->herramienta.get() != medida_ && medirHerramienta(*j)) {
      const bool primera = medida_ == nullptr;
      medida_ = j->herramienta.get();
      log("tool " + j->herramienta->name() + " reaches " + std::to_string(medio_) + " to each side");
      if (primera && actual_ == 0 && fase_ != Fase::Volver) {
        carriles_.clear();
        planearCarriles(plano(j->object().position()));
        fase_ = Fase::Ir;
        historia_.clear();
      }
    }
    if (zonas_.empty()) {
      j->joy->setTestInput(0.0f, 0.0f);
      return;
    }
    // At the first lane with no tool yet: wait for the wheel there, the clock has not started.
    if (!j->herramienta && fase_ == Fase::Barrer) {
      j->joy->setTestInput(0.0f, 0.0f);
      return;
    }
    Vec2 pos = plano(j->object().position());
    Vec2 mando = vigilar(pos);
    if (cajas_)
      if (std::optional<Vec2> c = aCaja(pos)) mando = *c;
    if (trazar_ && e_.frameCount() % 30 == 0)
      log("at " + texto(pos) + " stick " + texto(mando) + " counted " + std::to_string(static_cast<int>(Interfaz::cantObj)));
    // Reversed controls: push the stick the other way to go where we mean to.
    if (j->orden < 0) mando = -mando;
    // Frozen: the ice breaks by wiggling the stick from side to side.
    if (Jugador::cong) {
      if (!helado_) log("frozen");
      mando = Vec2((e_.frameCount() / 6) % 2 == 0 ? 1.0f : -1.0f, 0.0f);
    }
    helado_ = Jugador::cong;
    j->joy->setTestInput(mando.x, mando.y);
  }

 private:
  enum class Fase { Volver, Ir, Barrer, Limpiar };

  // How far the mounted tool's colliders reach to each side of the player. Lanes keep clear of
  // the walls by that much, and lie further apart than the tool is wide: a load spreads as it goes,
  // and what spills off one sweep is taken by the next.
  bool medirHerramienta(const Jugador& j) {
    std::vector<rp::BoxCollider*> cajas;
    j.herramienta->getComponentsInChildren(cajas);
    const Object& cuerpo = j.object();
    float ancho = 0.0f;
    for (rp::BoxCollider* c : cajas) {
      const Vec3 h = c->size() * 0.5f;
      for (int k = 0; k < 8; ++k) {
        Vec3 esquina = c->center() + Vec3(k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z);
        Vec3 local = cuerpo.inverseTransformPoint(c->object().transformPoint(esquina));
        ancho = std::max(ancho, std::fabs(local.x));
      }
    }
    if (ancho <= 0.0f) return false;
    medio_ = std::max(kMedioMin, ancho + 0.3f);
    carril_ = std::max(kCarrilMin, 2.5f * ancho);
    return true;
  }

  void leerCampo(CreadorEscenario& g) {
    // The river runs along x (edge rivers at high or low z, middle rivers without `arriba`) or z.
    int eje;
    if (g.rioBorde) eje = (g.arriba || g.abajo) ? 1 : 0;
    else eje = g.arriba ? 0 : 1;
    Vec2 agua = g.agua ? plano(g.agua->position()) : Vec2(0.0f);
    for (auto& s : g.suelos) {
      Object* o = s.get();
      if (!o || !o->activeInHierarchy()) continue;
      rp::NavFloor* f = o->getComponent<rp::NavFloor>();
      if (!f) continue;
      rp::NavBox b = f->worldBox();
      Zona z;
      z.r = {Vec2(b.centre.x - b.size.x * 0.5f, b.centre.z - b.size.z * 0.5f),
             Vec2(b.centre.x + b.size.x * 0.5f, b.centre.z + b.size.z * 0.5f)};
      z.eje = eje;
      float c = eje == 0 ? b.centre.x : b.centre.z;
      z.signo = (eje == 0 ? agua.x : agua.y) >= c ? 1.0f : -1.0f;
      if (z.borde() - z.fondo() < 2.0f) continue;  // the far strip of an edge river
      zonas_.push_back(z);
    }
    using T = CreadorEscenario::Colocado::Tipo;
    for (auto& c : g.colocados) {
      Object* o = c.obj.get();
      if (!o) continue;
      Vec2 p = plano(o->position());
      float half = 0.0f;
      // Fire takes five seconds to burn an object, longer than a push takes to reach the water, so
      // only holes and rocks are in the way.
      if (c.tipo == T::Agujero) {
        if (Agujero* a = o->getComponent<Agujero>()) half = a->tamano.x * 0.5f + 0.3f;
      } else if (c.tipo == T::Roca) {
        half = 0.5f * static_cast<float>(c.lado) * std::max(g.dimension.x, g.dimension.y) + 0.2f;
      } else {
        continue;
      }
      peligros_.push_back({p - Vec2(half), p + Vec2(half)});
    }
    if (!g.rioBorde && g.puente) {
      if (rp::NavFloor* f = g.puente->getComponent<rp::NavFloor>()) {
        rp::NavBox b = f->worldBox();
        Vec2 h(b.size.x * 0.5f, b.size.z * 0.5f);
        puente_ = Rect{plano(b.centre) - h, plano(b.centre) + h};
      }
    }
    Escenario* esc = Escenario::inst.get();
    planearCarriles(esc ? esc->posPlayer : Vec2(0.0f));
    inalcanzable_.assign(zonas_.size(), false);
    for (const Zona& z : zonas_) log("zone " + texto(z.r.min) + " - " + texto(z.r.max) + " toward " + texto(z.u()));
    for (const Carril& c : carriles_)
      log("lane in zone " + std::to_string(c.zona) + " at " + std::to_string(c.lat) + " from " + std::to_string(c.desde));
  }

  // The outer lanes run just clear of the side walls (a blade that scrapes a wall stalls), the
  // others evenly between; they are swept one after the other, so what spills off a sweep spills
  // into lanes still to come, and the last lane, tight to its wall, takes it in. No lane ends on
  // the bridge, and lanes run along each side of a hazard; a lane starts past the last hazard across it, and
  // far enough from the far edge that the tool, crossing over from the last lane, clears that edge.
  // The player's own piece comes first.
  void planearCarriles(Vec2 jugador) {
    std::vector<size_t> orden;
    for (size_t zi = 0; zi < zonas_.size(); ++zi) orden.push_back(zi);
    std::stable_sort(orden.begin(), orden.end(), [&](size_t a, size_t b) {
      return zonas_[a].r.contains(jugador, 0.5f) && !zonas_[b].r.contains(jugador, 0.5f);
    });
    for (size_t zi : orden) {
      const Zona& z = zonas_[zi];
      float lo = z.latMin() + medio_, hi = z.latMax() - medio_;
      std::vector<float> lats;
      if (hi <= lo) {
        lats.push_back((z.latMin() + z.latMax()) * 0.5f);
      } else {
        // Lanes just clear of each hazard's sides run the whole way; the rest fill the gaps evenly.
        std::vector<float> anclas{lo, hi};
        auto banda = [&](const Rect& p) {
          return Vec2(std::min(z.lat(p.min), z.lat(p.max)), std::max(z.lat(p.min), z.lat(p.max)));
        };
        std::vector<Rect> cerca = peligros_;
        if (puente_) cerca.push_back(*puente_);
        for (const Rect& p : cerca) {
          if (!z.r.contains(p.min, medio_ + 2.0f) && !z.r.contains(p.max, medio_ + 2.0f)) continue;
          Vec2 b = banda(p);
          anclas.push_back(b.x - medio_ - 0.05f);
          anclas.push_back(b.y + medio_ + 0.05f);
        }
        anclas.erase(std::remove_if(anclas.begin(), anclas.end(), [&](float a) { return a < lo || a > hi; }),
                     anclas.end());
        std::sort(anclas.begin(), anclas.end());
        anclas.erase(std::unique(anclas.begin(), anclas.end(), [](float a, float b) { return b - a < 1.0f; }),
                     anclas.end());
        for (size_t i = 0; i < anclas.size(); ++i) {
          lats.push_back(anclas[i]);
          if (i + 1 == anclas.size()) break;
          float hueco = anclas[i + 1] - anclas[i];
          int n = static_cast<int>(std::ceil(hueco / carril_)) - 1;
          for (int k = 1; k <= n; ++k) lats.push_back(anclas[i] + hueco * static_cast<float>(k) / static_cast<float>(n + 1));
        }
        // A lane that ends on the bridge would push its load onto it.
        if (puente_) {
          Vec2 b = banda(*puente_);
          lats.erase(std::remove_if(lats.begin(), lats.end(),
                                    [&](float l) { return l > b.x - medio_ && l < b.y + medio_; }),
                     lats.end());
        }
        if (lats.empty()) lats.push_back(lo);
      }
      // Lane after lane from the end nearer the player.
      if (z.r.contains(jugador, 0.5f) && std::fabs(lats.back() - z.lat(jugador)) < std::fabs(lats.front() - z.lat(jugador)))
        std::reverse(lats.begin(), lats.end());
      for (float lat : lats) {
        float desde = std::max(z.fondo() + 0.5f, std::min(z.fondo() + kDesdeFondo, z.borde() - 1.6f));
        for (const Rect& p : peligros_) {
          float l0 = std::min(z.lat(p.min), z.lat(p.max)), l1 = std::max(z.lat(p.min), z.lat(p.max));
          if (l1 < lat - medio_ || l0 > lat + medio_) continue;
          float cerca = std::max(z.prof(p.min), z.prof(p.max));
          if (cerca > desde && cerca < z.borde()) desde = cerca + 0.5f;
        }
        if (z.borde() - desde > 0.8f) carriles_.push_back({static_cast<int>(zi), lat, desde});
      }
    }
  }

  // A watch over every plan: a player that has hardly moved for two seconds is stuck (against a rim, a rock or a heap it cannot shift). It backs off and wriggles
  // for a moment, and drops what it was doing: the lane, or the object it was after.
  Vec2 vigilar(Vec2 pos) {
    if (escape_ > 0) {
      --escape_;
      return escapeDir_;
    }
    Vec2 mando = decidir(pos);
    if (quieto_ == 0 || largo(pos - ancla_) > 0.5f) {
      ancla_ = pos;
      quieto_ = 1;
      return mando;
    }
    if (++quieto_ < 120) return mando;
    quieto_ = 0;
    log("stuck at " + texto(pos) + "; backing off");
    float giro = (e_.frameCount() / 120) % 2 == 0 ? 2.3f : -2.3f;
    Vec2 d = largo(mando) > 0.1f ? mando : Vec2(1.0f, 0.0f);
    escapeDir_ = Vec2(d.x * std::cos(giro) - d.y * std::sin(giro), d.x * std::sin(giro) + d.y * std::cos(giro));
    escape_ = 30;
    historia_.clear();
    if (fase_ == Fase::Limpiar) {
      if (objetivo_) descartados_.push_back(*objetivo_);
      objetivo_.reset();
    } else if (fase_ == Fase::Volver) {
      fase_ = actual_ < carriles_.size() ? Fase::Ir : Fase::Limpiar;
    } else if (actual_ < carriles_.size()) {
      ++actual_;
      fase_ = actual_ < carriles_.size() ? Fase::Ir : Fase::Limpiar;
    }
    return escapeDir_;
  }

  // The stick for this frame.
  Vec2 decidir(Vec2 pos) {
    // Stalled: pushing for a quarter of a second with almost nothing to show for it.
    historia_.push_back(pos);
    if (historia_.size() > 15) historia_.erase(historia_.begin());
    bool parado = historia_.size() == 15 && largo(historia_.back() - historia_.front()) < 0.15f;
    auto nuevaTarea = [&](Fase f) {
      fase_ = f;
      historia_.clear();
      parado = false;
    };

    while (fase_ != Fase::Limpiar && actual_ < carriles_.size() &&
           inalcanzable_[static_cast<size_t>(carriles_[actual_].zona)])
      ++actual_;
    if (fase_ != Fase::Limpiar && fase_ != Fase::Volver && actual_ >= carriles_.size()) nuevaTarea(Fase::Limpiar);

    if (fase_ == Fase::Volver) {
      // Back to just short of the far edge: the tool faces back now, and what it met beyond that
      // edge would fall off the field. The way back keeps to the swept side of the lane just done,
      // where little is left; what a sweep spills lies on its other side.
      const Carril& hecho = carriles_[actual_ - 1];
      const Zona& z = zonas_[static_cast<size_t>(hecho.zona)];
      float lat = hecho.lat;
      if (actual_ >= 2 && carriles_[actual_ - 2].zona == hecho.zona) lat = (lat + carriles_[actual_ - 2].lat) * 0.5f;
      if (!parado && z.r.contains(pos, 0.3f) && z.prof(pos) > z.fondo() + medio_ + 0.05f)
        return unidad(-z.u() + z.v() * std::clamp(lat - z.lat(pos), -1.0f, 1.0f));
      nuevaTarea(actual_ < carriles_.size() ? Fase::Ir : Fase::Limpiar);
    }
    if (fase_ == Fase::Ir) {
      const Carril& c = carriles_[actual_];
      const Zona& z = zonas_[static_cast<size_t>(c.zona)];
      Vec2 inicio = z.punto(c.desde, c.lat);
      if (!z.r.contains(pos, 0.3f)) {
        // On the way over to another piece: a wide tool may jam at the bridge. Wriggle, turning
        // the tool, and give that piece up if it keeps jamming.
        if (maniobra_ > 0) {
          --maniobra_;
          Vec2 d = hacia(pos, inicio);
          float a = (maniobra_ / 10) % 2 == 0 ? 1.1f : -1.1f;
          return Vec2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
        }
        if (parado) {
          if (++atascos_ > 12) {
            log("zone " + std::to_string(c.zona) + " out of reach");
            inalcanzable_[static_cast<size_t>(c.zona)] = true;
            nuevaTarea(Fase::Ir);
            return Vec2(0.0f);
          }
          maniobra_ = 20;
          historia_.clear();
        }
        return hacia(pos, inicio);
      }
      if (largo(inicio - pos) > 0.35f && !parado) return hacia(pos, inicio);
      log("sweep lane " + std::to_string(actual_));
      nuevaTarea(Fase::Barrer);
    }
    if (fase_ == Fase::Barrer) {
      const Carril& c = carriles_[actual_];
      const Zona& z = zonas_[static_cast<size_t>(c.zona)];
      // The tool reaches about 1.5 ahead of the player: here the load is over the water.
      if (z.prof(pos) > z.borde() - 1.0f || parado) {
        log("lane " + std::to_string(actual_) + " done, counted " + std::to_string(static_cast<int>(Interfaz::cantObj)));
        ++actual_;
        nuevaTarea(Fase::Volver);
        return -z.u();
      }
      return unidad(z.u() + z.v() * std::clamp(c.lat - z.lat(pos), -1.0f, 1.0f));
    }
    return limpiar(pos, parado);
  }

  // Toward the nearest power-up box still on the field, if any; a box not reached in 10 s is
  // given up (it may lie where the player cannot go).
  std::optional<Vec2> aCaja(Vec2 pos) {
    Object* mejor = nullptr;
    for (const rp::Ref<Object>& r : cajasNivel_) {
      Object* o = r.get();
      if (!o || !o->activeInHierarchy()) continue;
      if (std::find(cajasPerdidas_.begin(), cajasPerdidas_.end(), o->id()) != cajasPerdidas_.end()) continue;
      if (!mejor || largo(plano(o->position()) - pos) < largo(plano(mejor->position()) - pos)) mejor = o;
    }
    if (!mejor) return std::nullopt;
    if (mejor->id() != caja_) {
      caja_ = mejor->id();
      desdeCaja_ = e_.frameCount();
    } else if (e_.frameCount() - desdeCaja_ > 600) {
      log("box " + texto(plano(mejor->position())) + " out of reach");
      cajasPerdidas_.push_back(caja_);
    }
    return hacia(pos, plano(mejor->position()));
  }

  // Walks toward a point along the navigation mesh.
  Vec2 hacia(Vec2 pos, Vec2 destino) {
    rp::NavPath path = rp::Navigation::of(e_).findPath(Vec3(pos.x, 0.0f, pos.y), Vec3(destino.x, 0.0f, destino.y));
    for (size_t i = 1; i < path.points.size(); ++i) {
      Vec2 p = plano(path.points[i]);
      if (largo(p - pos) > 0.3f || i + 1 == path.points.size()) return unidad(p - pos);
    }
    return unidad(destino - pos);
  }

  // Objects still on a dry piece the player can reach.
  std::vector<Vec2> pendientes() const {
    std::vector<Vec2> out;
    for (Object* o : e_.objects()) {
      if (!o->activeInHierarchy() || o->destroyPending() || !o->getComponent<Objetos>()) continue;
      Vec3 p = o->position();
      if (p.y < -0.3f) continue;
      for (size_t zi = 0; zi < zonas_.size(); ++zi)
        if (!inalcanzable_[zi] && zonas_[zi].r.contains(plano(p), -0.05f)) {
          out.push_back(plano(p));
          break;
        }
    }
    return out;
  }

  // Where the player stands to push an object at `p` straight into the water, if it can: behind
  // it, clear of the far edge and of the side walls.
  std::optional<Vec2> detrasDe(Vec2 p, const Zona& z) const {
    float prof = z.prof(p) - 1.35f;
    if (prof < z.fondo() + 1.0f) return std::nullopt;
    float lat = std::clamp(z.lat(p), z.latMin() + medio_, z.latMax() - medio_);
    if (std::fabs(lat - z.lat(p)) > medio_ - 0.1f) return std::nullopt;
    // Nothing to fall into on the way.
    for (float s = z.prof(p); s < z.borde(); s += 0.3f)
      for (const Rect& h : peligros_)
        if (h.contains(z.punto(s, z.lat(p)))) return std::nullopt;
    return z.punto(prof, lat);
  }

  // One object at a time: get behind it, then push it straight into the water.
  Vec2 limpiar(Vec2 pos, bool parado) {
    std::vector<Vec2> resto = pendientes();
    if (resto.empty()) return Vec2(0.0f);
    // Keep the chosen object while it is still there and pushing makes progress.
    bool sigue = false;
    if (objetivo_)
      for (Vec2 p : resto)
        if (largo(p - *objetivo_) < 0.6f) {
          objetivo_ = p;
          sigue = true;
          break;
        }
    if (!sigue || parado) {
      if (sigue) descartados_.push_back(*objetivo_);
      objetivo_.reset();
      historia_.clear();
      float mejor = 1e9f;
      for (Vec2 p : resto) {
        bool descartado = false;
        for (Vec2 d : descartados_) descartado = descartado || largo(d - p) < 0.5f;
        const Zona& z = zonaDe(p);
        std::optional<Vec2> d = detrasDe(p, z);
        if (descartado || !d) continue;
        float coste = largo(*d - pos) + (z.borde() - z.prof(p)) * 0.5f;
        if (coste < mejor) {
          mejor = coste;
          objetivo_ = p;
        }
      }
      if (!objetivo_) {
        descartados_.clear();
        return Vec2(0.0f);
      }
      log("chase " + texto(*objetivo_) + " of " + std::to_string(resto.size()) + (sigue ? " (gave up)" : "") +
          " discarded " + std::to_string(descartados_.size()));
    }
    const Zona& z = zonaDe(*objetivo_);
    std::optional<Vec2> d = detrasDe(*objetivo_, z);
    if (!d) {
      objetivo_.reset();
      return Vec2(0.0f);
    }
    const Vec2 u = z.u(), v = z.v();
    float adelante = z.prof(pos) - z.prof(*objetivo_);
    float lado = z.lat(pos) - z.lat(*d);
    // Behind it and in line: push.
    if (adelante < -0.5f && std::fabs(lado) < 0.5f) return unidad(u - v * lado);
    // Beside or ahead of it: go round, clear of it.
    if (adelante > -1.0f && std::fabs(z.lat(pos) - z.lat(*objetivo_)) < medio_ + 0.4f) {
      float lat = z.lat(*objetivo_) + (lado >= 0.0f ? 1.0f : -1.0f) * (medio_ + 0.8f);
      lat = std::clamp(lat, z.latMin() + medio_, z.latMax() - medio_);
      return hacia(pos, z.punto(z.prof(*d), lat));
    }
    return hacia(pos, *d);
  }

  const Zona& zonaDe(Vec2 p) const {
    for (const Zona& z : zonas_)
      if (z.r.contains(p, 0.1f)) return z;
    return zonas_.front();
  }

  static std::string texto(Vec2 v) {
    char b[48];
    std::snprintf(b, sizeof b, "(%.2f, %.2f)", v.x, v.y);
    return b;
  }
  void log(const std::string& s) const {
    if (trazar_) std::fprintf(stderr, "bot %.2f: %s\n", e_.time(), s.c_str());
  }

  rp::Engine& e_;
  CreadorEscenario* g_ = nullptr;
  bool planeado_ = false;
  const Object* medida_ = nullptr;  // the tool the plan was measured for
  bool helado_ = false;
  float medio_ = kMedioMin;   // half the tool's width, and a little room
  float carril_ = kCarrilMin;  // from one lane to the next
  bool cajas_ = false;
  std::vector<rp::Ref<Object>> cajasNivel_;
  int caja_ = -1;  // the box headed for, and since which frame
  int64_t desdeCaja_ = 0;
  std::vector<int> cajasPerdidas_;
  bool trazar_ = std::getenv("RIVERPUSH_BOT_TRACE") != nullptr;
  std::vector<Zona> zonas_;
  std::vector<Rect> peligros_;
  std::optional<Rect> puente_;
  std::vector<Carril> carriles_;
  std::vector<bool> inalcanzable_;
  size_t actual_ = 0;
  int maniobra_ = 0;  // frames of wriggling left
  int atascos_ = 0;   // jams on the way to another piece
  Fase fase_ = Fase::Ir;
  int quieto_ = 0;   // frames near `ancla_` while pushing the stick
  Vec2 ancla_{0.0f};
  int escape_ = 0;   // frames of backing off left
  Vec2 escapeDir_{0.0f};
  std::vector<Vec2> historia_;
  std::optional<Vec2> objetivo_;
  std::vector<Vec2> descartados_;
};

bool activo(const rp::Ref<Object>& o) { return o && o->activeSelf(); }

// Prints a line for each box taken since the last call (a taken box stays, hidden), and writes the
// scene to `dump`-<k>.json after the k-th. Returns the boxes taken so far.
int informarCajas(rp::Engine& e, const std::vector<rp::Ref<Object>>& cajas, int antes, const std::string& dump) {
  int tomadas = 0;
  for (const rp::Ref<Object>& c : cajas)
    if (c && !c->activeSelf()) ++tomadas;
  Jugador* j = Jugador::inst.get();
  for (int k = antes + 1; k <= tomadas; ++k) {
    std::string archivo = dump.empty() ? "" : dump + "-" + std::to_string(k) + ".json";
    std::printf("{\"box\": %d, \"outcome\": %d, \"seconds\": %.2f%s}\n", k, j ? j->ultimoPremio : -1, e.time(),
                archivo.empty() ? "" : (", \"dump\": \"" + archivo + "\"").c_str());
    std::string err;
    if (!archivo.empty() && !rp::writeSceneDump(e, archivo, &err)) std::fprintf(stderr, "riverpush: %s\n", err.c_str());
  }
  std::fflush(stdout);
  return tomadas;
}

}  // namespace

namespace tools {

int runBot(int level, uint64_t seed, bool /*headless*/, const BotOptions& opciones) {
  // The bot's wins must not move the player's own progress.
  rp::Store::useInMemory();
  scenes::registerAll();
  // Inspection: RIVERPUSH_BOT_SHOTS=prefix writes prefix_<n>.png every RIVERPUSH_BOT_SHOT_FRAMES
  // frames (60 unless set), n counting the shots (needs a display).
  const char* fotos = std::getenv("RIVERPUSH_BOT_SHOTS");
  const char* cada = std::getenv("RIVERPUSH_BOT_SHOT_FRAMES");
  const int64_t intervalo = cada && std::atoi(cada) > 0 ? std::atoi(cada) : 60;
  rp::Window ventana;
  if (fotos) {
    rp::WindowConfig wc;
    wc.hidden = true;
    wc.vsync = false;
    if (!ventana.open(wc)) fotos = nullptr;
  }
  auto owned = rp::makeEngine(false, true, seed);
  rp::Engine& engine = *owned;
  engine.setProfiling(opciones.profile);
  rp::RenderSystem* dibujo = nullptr;
  if (fotos) {
    dibujo = engine.addSystem(std::make_unique<rp::RenderSystem>(engine, &ventana));
    if (!dibujo->init()) dibujo = nullptr;
    else if (auto* ui = engine.system<rp::UiSystem>()) dibujo->addOverlay([ui](int w, int h) { ui->drawUi(w, h); });
  }

  engine.build([](rp::Engine& en) { scenes::buildPersistent(en); });
  Info::nivel = level;
  engine.loadSceneNow(1);

  Bot bot(engine, opciones.powerUps);
  if (!bot.preparar()) {
    std::fprintf(stderr, "riverpush: level %d did not come up (no generator, player, stick or floor)\n", level);
    return 1;
  }
  const double inicio = engine.time();
  // The countdown ends every level; this bound only guards against one that never ends.
  const int64_t tope = opciones.frames ? *opciones.frames : 60LL * 60 * 20;
  std::string resultado;
  int tomadas = 0;
  for (int64_t f = 0; f < tope && resultado.empty(); ++f) {
    bot.jugar();
    engine.frame();
    if (opciones.powerUps) tomadas = informarCajas(engine, bot.cajas(), tomadas, opciones.dumpScene);
    if (dibujo && engine.frameCount() % intervalo == 0)
      dibujo->screenshot(std::string(fotos) + "_" + std::to_string(engine.frameCount() / intervalo) + ".png");
    Interfaz* hud = Interfaz::inst.get();
    if (!hud) break;
    if (activo(hud->menuVictoria)) resultado = "victory";
    else if (activo(hud->menuDerrota)) resultado = "defeat";
  }
  if (resultado.empty() && !opciones.frames) {
    std::fprintf(stderr, "riverpush: level %d did not end\n", level);
    return 1;
  }
  if (resultado.empty()) resultado = "unfinished";
  Escenario* esc = Escenario::inst.get();
  std::printf("{\"level\": %d, \"result\": \"%s\", \"seconds\": %.2f, \"counted\": %d, \"placed\": %d}\n", level,
              resultado.c_str(), engine.time() - inicio, static_cast<int>(Interfaz::cantObj),
              esc ? static_cast<int>(esc->x2) : 0);
  std::fflush(stdout);
  return opciones.atEnd ? opciones.atEnd(engine) : 0;
}

}  // namespace tools
