#pragma once
// The level's HUD and its rules: level number, gems, goal bar and marker, the once-a-second
// countdown to defeat, the victory test, the level end, and the handlers of the HUD's buttons.
#include <string>
#include <vector>

#include "SCRIPTS/Jugador.h"
#include "platform/core/Object.h"
#include "platform/render/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class Interfaz : public rp::Component {
  RP_COMPONENT(Interfaz)

  static inline rp::Ref<Interfaz> inst;

  // Scene data.
  rp::Ref<rp::RectTransform> rectSlider;
  rp::Ref<rp::RectTransform> rectMeta;
  rp::Ref<rp::Text> textCrono;
  rp::Ref<rp::Text> textMeta;
  rp::Ref<rp::Text> textLvl;
  rp::Ref<rp::Object> menuPause;
  rp::Ref<rp::Object> menuVictoria;
  rp::Ref<rp::Object> menuDerrota;
  rp::Ref<rp::Object> jostick;
  rp::Ref<rp::Object> complete;
  rp::Ref<rp::Object> play;
  rp::Ref<Jugador> jugador;
  rp::Ref<rp::Text> textGemas;
  rp::Ref<rp::Animator> anim;
  std::vector<std::string> spMusica;   // sprite names: 0 = off, 1 = on
  std::vector<std::string> spEfectos;  // sprite names: 0 = off, 1 = on
  rp::Ref<rp::Image> imMusica;
  rp::Ref<rp::Image> imEfectos;
  rp::Ref<rp::Object> velocidad;
  rp::Ref<rp::Object> tutorial;

  // Set by code.
  std::vector<float> m;
  std::vector<float> y1;
  std::vector<float> y2;
  float x1 = 0.0f;
  bool victory = false;
  int segundos = 0;
  static inline float cantObj = 0.0f;
  static inline float objetivo = 0.0f;
  // Back to the start-up values of `inst` and the two class-wide fields above.
  static void resetStatics() {
    inst.reset();
    cantObj = objetivo = 0.0f;
  }
  rp::RoutineHandle cor;

  void onCreate() override;
  void onFirstFrame() override;

  // Level rules.
  void ColocarTexto(int se);
  void InicioCrono();
  void PararCoru();
  void CambioRect();
  void SacarMenu(int id);
  rp::Routine cont();
  rp::Routine despuesStart();

  // Button handlers.
  void PausarAplicacion();
  void NoPausar();
  void Resetear();
  void VolverJugar();
  void IrMenu();
  void CambioMusica();
  void CambioEfecto();

  // "m : ss", seconds with at least two digits.
  static std::string TextoTiempo(int s);
  // Position of count n on bar mapping i (0 = fill, 1 = marker).
  float Posicion(int i, float n) const;

  void fields(rp::Fields& f) override;

 private:
  static void MostrarIcono(rp::Image* im, const std::vector<std::string>& sprites, int valor);
};
