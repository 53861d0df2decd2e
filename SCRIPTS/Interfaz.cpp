// The level's HUD: countdown, goal bar, victory and defeat, and its buttons.
#include "SCRIPTS/Interfaz.h"

#include <charconv>
#include <cmath>

#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Ads.h"
#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Sonido.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"

namespace {
// An empty reference is skipped, so a HUD lacking one of these objects still runs the rest of the
// handler.
void mostrar(const rp::Ref<rp::Object>& o, bool on) {
  if (o) o->setActive(on);
}

void boton(int clip) {
  if (Sonido* s = Sonido::Inst.get()) s->Boton(clip);
}

// Takes non-negative values only: -5 would come out as "0-5", so TextoTiempo strips the sign
// first.
std::string dosCifras(int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

// Shortest text that reads back as the same float: 30 shows as "30", 37.5 as "37.5".
std::string decimal(float v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so the string is built from the range it filled.
  return std::string(buf, res.ptr);
}
}  // namespace

// ---------------- level rules ----------------

void Interfaz::onCreate() {
  inst = this;
  m = {0.0f, 0.0f};
  // Bar positions at count 0 (y1) and at the level's full count (y2): the fill slides from -829 to
  // 0, the marker from -405 to 405.
  y1 = {-829.0f, -405.0f};
  y2 = {0.0f, 405.0f};
  x1 = 0.0f;
  // Class-wide, so it outlives the scene; without this reset the last level's count would carry
  // over into the new one.
  cantObj = 0.0f;
}

void Interfaz::onFirstFrame() {
  float x2 = Escenario::inst ? Escenario::inst->x2 : 0.0f;
  for (int i = 0; i < 2; ++i) {
    // With x2 = 40 the slopes are 829 / 40 = 20.725 for the fill and 810 / 40 = 20.25 for the
    // marker.
    m[i] = (y2[i] - y1[i]) / (x2 - x1);
    // A level without objects has no slope: the bar stays empty rather than at NaN.
    if (!std::isfinite(m[i])) m[i] = 0.0f;
  }
  if (textLvl) textLvl->setText(std::to_string(Info::nivel + 1));
  if (textGemas && Info::inst) textGemas->setText(std::to_string(Info::inst->gemas));
  if (Info::inst) {
    MostrarIcono(imEfectos.get(), spEfectos, Info::inst->efectos);
    MostrarIcono(imMusica.get(), spMusica, Info::inst->musica);
  }
  startRoutine(despuesStart());
}

rp::Routine Interfaz::despuesStart() {
  // Escenario sets the goal in its own first-frame step. Testing earlier could compare a count of
  // 0 with a goal still at 0 and declare victory at once.
  co_await rp::endOfFrame();
  CambioRect();
}

float Interfaz::Posicion(int i, float n) const { return m[i] * (n - x1) + y1[i]; }

std::string Interfaz::TextoTiempo(int s) {
  // 65 gives "1 : 05". The remainder takes the sign of s, so -5 gives "0 : -05".
  int r = s % 60;
  std::string seg = r < 0 ? "-" + dosCifras(-r) : dosCifras(r);
  return std::to_string(s / 60) + " : " + seg;
}

void Interfaz::ColocarTexto(int se) {
  float x2 = Escenario::inst ? Escenario::inst->x2 : 0.0f;
  // The goal is a percentage of x2: 50 with x2 = 40 is a count of 20, which puts the marker at
  // 20.25 * 20 - 405 = 0. The slopes from onFirstFrame must be in place, since a zero slope leaves
  // the marker at -405.
  float g = x2 * (objetivo / 100.0f);
  if (rectMeta) rectMeta->setAnchoredPosition(rp::Vec2(Posicion(1, g), 20.6f));
  if (textMeta) textMeta->setText(decimal(objetivo) + "%");
  segundos = se;
  if (textCrono) textCrono->setText(TextoTiempo(se));
}

void Interfaz::InicioCrono() {
  // Switched off only when the level never came (the scene is on its way back to the menu).
  if (!enabled()) return;
  // Only a step that takes the count from 1 to 0 ends the level, so a count that is already
  // spent would otherwise run on below zero for ever.
  if (segundos <= 0) {
    SacarMenu(1);
    return;
  }
  cor = startRoutine(cont());
}

// Each run covers one second, then hands over to a new run stored in cor, so stopping cor ends the
// whole chain.
rp::Routine Interfaz::cont() {
  if (textCrono) textCrono->setText(TextoTiempo(segundos));
  co_await rp::wait(1.0f);
  segundos -= 1;
  if (segundos == 0) {
    SacarMenu(1);
    co_return;
  }
  cor = startRoutine(cont());
}

// Leaves segundos as it is, so a later InicioCrono resumes from the remaining count, beginning
// with a full second.
void Interfaz::PararCoru() {
  if (cor.running()) {
    cor.stop();
    cor = {};
  }
}

void Interfaz::CambioRect() {
  if (rectSlider) rectSlider->setLocalPosition(rp::Vec3(Posicion(0, cantObj), 0.0f, 0.0f));
  float x2 = Escenario::inst ? Escenario::inst->x2 : 0.0f;
  float t = x2 * (objetivo / 100.0f);
  if (cantObj >= t && !victory) {
    // Set before SacarMenu, which advances the level: a second pass through here would skip one.
    victory = true;
    SacarMenu(0);
  }
}

void Interfaz::SacarMenu(int id) {
  if (jugador) jugador->setEnabled(false);
  mostrar(jostick, false);
  if (id == 1) {
    mostrar(menuDerrota, true);
    Sonido::Sonar(ClipDefeat, 1.0f);
  } else if (id == 0) {
    Info::nivel += 1;
    // Levels count from 0, so with maxLvl 70 winning level 69 gives 70, and play wraps to 0 before
    // the number is stored.
    if (Info::nivel == Info::maxLvl) {
      mostrar(play, false);
      mostrar(complete, true);
      rp::Store::get().setInt("complete", 1);
      if (Info::inst) Info::inst->complete = 1;
      Info::nivel = 0;
    } else {
      mostrar(play, true);
      mostrar(complete, false);
    }
    rp::Store::get().setInt("nivel", Info::nivel);
    mostrar(menuVictoria, true);
    Sonido::Sonar(ClipVictory, 0.5f);
  }
  // A countdown left running after a victory would reach zero and bring up the defeat menu as
  // well.
  if (cor.running()) {
    cor.stop();
    cor = {};
  }
}

// ---------------- buttons ----------------

void Interfaz::PausarAplicacion() {
  boton(BotonAdelante);
  mostrar(menuPause, true);
  rp::Engine::get().setTimeScale(0.0f);
}

void Interfaz::NoPausar() {
  rp::Engine::get().setTimeScale(1.0f);
  boton(BotonAtras);
  mostrar(menuPause, false);
}

// After a victory Info::nivel has already moved on, and after a defeat it is unchanged, so the
// same handler fits both.
void Interfaz::Resetear() {
  if (Ads* ads = Ads::inst.get()) ads->MostrarIntersticial();
  // The pause menu leaves the engine's time scale at 0, so it is restored before the scene loads.
  rp::Engine::get().setTimeScale(1.0f);
  rp::Engine::get().loadScene(1);
}

void Interfaz::VolverJugar() { Resetear(); }

void Interfaz::IrMenu() {
  rp::Engine::get().setTimeScale(1.0f);
  rp::Engine::get().loadScene(0);
}

void Interfaz::CambioMusica() {
  Info* info = Info::inst.get();
  if (!info) return;
  if (info->musica == 0) {
    info->musica = 1;
    rp::Store::get().setInt("musica", 1);
  } else if (info->musica == 1) {
    info->musica = 0;
    rp::Store::get().setInt("musica", 0);
  }
  boton(BotonAdelante);
  MostrarIcono(imMusica.get(), spMusica, info->musica);
}

void Interfaz::CambioEfecto() {
  Info* info = Info::inst.get();
  if (!info) return;
  rp::AudioListener* listener = Sonido::Inst ? Sonido::Inst->listener.get() : nullptr;
  if (info->efectos == 1) {
    info->efectos = 0;
    if (listener) listener->setEnabled(false);
    rp::Store::get().setInt("efectos", 0);
  } else if (info->efectos == 0) {
    info->efectos = 1;
    if (listener) listener->setEnabled(true);
    rp::Store::get().setInt("efectos", 1);
  }
  // After the listener switch, so the click is heard only when effects come on.
  boton(BotonAdelante);
  MostrarIcono(imEfectos.get(), spEfectos, info->efectos);
}

void Interfaz::MostrarIcono(rp::Image* im, const std::vector<std::string>& sprites, int valor) {
  // Both the off and on sprites must exist, since index 1 is read for any nonzero value.
  if (!im || sprites.size() < 2) return;
  // The sound manager takes any stored value but 0 as on; the icon agrees with it.
  im->setSprite(sprites[valor == 0 ? 0 : 1]);
}

void Interfaz::fields(rp::Fields& f) {
  f("rectSlider", rectSlider);
  f("rectMeta", rectMeta);
  f("textCrono", textCrono);
  f("textMeta", textMeta);
  f("textLvl", textLvl);
  f("menuPause", menuPause);
  f("menuVictoria", menuVictoria);
  f("menuDerrota", menuDerrota);
  f("jostick", jostick);
  f("complete", complete);
  f("play", play);
  f("jugador", jugador);
  f("textGemas", textGemas);
  f("anim", anim);
  f("spMusica", spMusica);
  f("spEfectos", spEfectos);
  f("imMusica", imMusica);
  f("imEfectos", imEfectos);
  f("velocidad", velocidad);
  f("tutorial", tutorial);
  f("m", m);
  f("y1", y1);
  f("y2", y2);
  f("x1", x1);
  f("victory", victory);
  f("segundos", segundos);
  f("cantObj", cantObj);
  f("objetivo", objetivo);
  // Worked out from cor on each call; changing this local would not start or stop the countdown.
  bool corriendo = cor.running();
  f("countdownRunning", corriendo);
}
