// Scene data of the level HUD: header, goal bar, countdown, stick, and the pause, victory and defeat panels.
#include <functional>
#include <string>

#include "SCRIPTS/AnimScript.h"
#include "SCRIPTS/Interfaz.h"
#include "platform/core/Engine.h"
#include "platform/ui/Joystick.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"

using rp::Engine;
using rp::Object;
using rp::Vec2;
using rp::Vec4;

using namespace scenes::ui;

namespace {
constexpr float kPopGema = 0.4f;          // seconds of the gem counter's pop
constexpr float kMarcaVelocidad = 10.0f;  // the speed marker shows as long as a boost lasts
}  // namespace

namespace scenes {

Object* buildHud(Engine& e) {
  Object* canvas = e.create("HUD");
  canvas->addComponent<rp::Canvas>();
  auto* hud = canvas->addComponent<Interfaz>();
  hud->anim = canvas->addComponent<rp::Animator>();
  rp::Ref<Interfaz> ref(hud);
  auto call = [ref](void (Interfaz::*handler)()) {
    return [ref, handler] {
      if (Interfaz* h = ref.get()) (h->*handler)();
    };
  };

  // The stick may come down anywhere in the lower part of the screen.
  Object* stick = e.create("Joystick", canvas);
  rp::RectLayout area = rp::RectLayout::stretch();
  area.anchorMax = Vec2(1.0f, 0.72f);
  stick->addComponent<rp::RectTransform>(area);
  stick->addComponent<rp::Joystick>();
  hud->jostick = stick;

  // Header band along the top edge.
  Object* cab = e.create("Cabecera", canvas);
  rp::RectLayout band;
  band.anchorMin = Vec2(0.0f, 1.0f);
  band.anchorMax = Vec2(1.0f, 1.0f);
  band.pivot = Vec2(0.5f, 1.0f);
  band.sizeDelta = Vec2(0.0f, 400.0f);
  cab->addComponent<rp::RectTransform>(band);
  imagen(cab, "white", kHeader);

  // Gem counter, top left.
  Object* gemas = nodo(e, "Gemas", cab, Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(30.0f, -30.0f), Vec2(250.0f, 96.0f));
  imagen(gemas, "panel", Vec4(0.0f, 0.0f, 0.0f, 0.35f), true);
  Object* gema = nodo(e, "Icono", gemas, Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(14.0f, 0.0f), Vec2(72.0f));
  imagen(gema, "gem", Vec4(1.0f));
  // A collected gem raises "salir": the icon pops while it is up, and the pop's own clip lowers it
  // again at its end, so the next gem pops it anew.
  auto* pop = gema->addComponent<rp::Bounce>();
  pop->parameter = "salir";
  pop->period = kPopGema;
  pop->amount = 0.35f;
  auto* bajar = gema->addComponent<AnimScript>();
  bajar->anim = hud->anim;
  auto* clipPop = gema->addComponent<rp::AnimEvents>();
  clipPop->parameter = "salir";
  clipPop->length = kPopGema;
  clipPop->add(kPopGema, bajar, "GuardarMenu");
  Object* tg = nodo(e, "Cantidad", gemas, Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(100.0f, 0.0f), Vec2(140.0f, 80.0f));
  hud->textGemas = texto(tg, "0", 56.0f, Vec4(1.0f), true);
  hud->textGemas->alignment = rp::TextAnchor::MiddleLeft;

  // Level number, top middle.
  Object* nivel = nodo(e, "Nivel", cab, Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f, -10.0f), Vec2(300.0f, 120.0f));
  texto(nodo(e, "Etiqueta", nivel, Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f), Vec2(300.0f, 40.0f)), "LEVEL", 36.0f,
        Vec4(0.8f, 0.86f, 1.0f, 1.0f), true);
  hud->textLvl = texto(nodo(e, "Numero", nivel, Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f), Vec2(300.0f, 80.0f)), "1",
                       72.0f, Vec4(1.0f), true, true);

  // Pause, top right.
  Object* pausa = nodo(e, "Pausa", cab, Vec2(1.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(-30.0f, -30.0f), Vec2(110.0f));
  imagen(pausa, "pause", Vec4(1.0f));
  pausa->addComponent<rp::Button>(call(&Interfaz::PausarAplicacion));

  // Goal bar: the fill slides in from the left, clipped to the bar.
  Object* barra = nodo(e, "Barra", cab, Vec2(0.5f, 1.0f), Vec2(0.5f), Vec2(0.0f, -250.0f), Vec2(829.0f, 56.0f));
  imagen(barra, "bar_bg", Vec4(1.0f), true);
  Object* ventana = lleno(e, "Ventana", barra);
  ventana->addComponent<rp::RectMask>();
  Object* relleno = lleno(e, "Relleno", ventana);
  imagen(relleno, "bar_fill", kGreen, true);
  relleno->getComponent<rp::RectTransform>()->setLocalPosition(rp::Vec3(-829.0f, 0.0f, 0.0f));
  hud->rectSlider = relleno->getComponent<rp::RectTransform>();
  Object* inicio = nodo(e, "Inicio", barra, Vec2(0.0f, 0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(92.0f));
  imagen(inicio, "badge", kOrange);
  imagen(nodo(e, "Estrella", inicio, Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(56.0f)), "star", Vec4(1.0f));
  Object* meta = nodo(e, "Meta", barra, Vec2(0.5f), Vec2(0.5f), Vec2(-405.0f, 20.6f), Vec2(44.0f, 76.0f));
  imagen(meta, "goal_marker", Vec4(1.0f));
  hud->rectMeta = meta->getComponent<rp::RectTransform>();
  Object* tm = nodo(e, "Porcentaje", meta, Vec2(0.5f, 1.0f), Vec2(0.5f, 0.0f), Vec2(0.0f, 0.0f), Vec2(160.0f, 46.0f));
  hud->textMeta = texto(tm, "0%", 40.0f, Vec4(1.0f), true, true);

  // Time left, under the bar.
  Object* crono = nodo(e, "Tiempo", cab, Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f, 10.0f), Vec2(360.0f, 80.0f));
  hud->textCrono = texto(crono, "0 : 00", 62.0f, Vec4(1.0f), true, true);

  // Speed-boost marker and freeze hint, shown by the actors.
  Object* vel = nodo(e, "Velocidad", canvas, Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f, -420.0f), Vec2(380.0f, 76.0f));
  imagen(vel, "panel", kOrange, true);
  texto(lleno(e, "Texto", vel), "SPEED UP!", 46.0f, Vec4(1.0f), true, true);
  // It throbs for as long as a boost lasts, then its clip hides it; shown again while it is still
  // up, it runs on to its first end, which is when the first boost ends.
  auto* latido = vel->addComponent<rp::Bounce>();
  latido->period = 0.5f;
  latido->amount = 0.08f;
  auto* ocultar = vel->addComponent<AnimScript>();
  auto* clipVel = vel->addComponent<rp::AnimEvents>();
  clipVel->length = kMarcaVelocidad;
  clipVel->add(kMarcaVelocidad, ocultar, "Desactivar");
  vel->setActive(false);
  hud->velocidad = vel;
  Object* tut = nodo(e, "Tutorial", canvas, Vec2(0.5f), Vec2(0.5f), Vec2(0.0f, 260.0f), Vec2(860.0f, 220.0f));
  imagen(tut, "panel", Vec4(0.55f, 0.80f, 0.98f, 0.95f), true);
  auto* tt = texto(lleno(e, "Texto", tut), "FROZEN!\nRock the stick left and right", 50.0f, kInk, true);
  tt->lineSpacing = 1.1f;
  tut->setActive(false);
  hud->tutorial = tut;

  // Pause panel with the sound toggles.
  Object* card = nullptr;
  Object* pausaMenu = panel(e, "MenuPausa", canvas, "PAUSED", Vec2(760.0f, 980.0f), &card);
  Object* musica = botonIcono(e, "Musica", card, Vec2(-110.0f, 200.0f), 170.0f, "music_on", call(&Interfaz::CambioMusica));
  Object* efectos = botonIcono(e, "Efectos", card, Vec2(110.0f, 200.0f), 170.0f, "sound_on", call(&Interfaz::CambioEfecto));
  hud->imMusica = musica->getComponent<rp::Image>();
  hud->imEfectos = efectos->getComponent<rp::Image>();
  hud->imMusica->color = kBlue;
  hud->imEfectos->color = kBlue;
  hud->spMusica = {"music_off", "music_on"};
  hud->spEfectos = {"sound_off", "sound_on"};
  botonAncho(e, "Continuar", card, Vec2(0.0f, 0.0f), kGreen, "play", "RESUME", call(&Interfaz::NoPausar));
  botonAncho(e, "Reintentar", card, Vec2(0.0f, -160.0f), kOrange, "retry", "RETRY", call(&Interfaz::Resetear));
  botonAncho(e, "Menu", card, Vec2(0.0f, -320.0f), kBlue, "home", "MENU", call(&Interfaz::IrMenu));
  hud->menuPause = pausaMenu;

  // Victory panel: next level, or the completion mark after the last level.
  Object* victoria = panel(e, "MenuVictoria", canvas, "LEVEL CLEAR!", Vec2(760.0f, 800.0f), &card);
  imagen(nodo(e, "Estrella", card, Vec2(0.5f), Vec2(0.5f), Vec2(0.0f, 110.0f), Vec2(200.0f)), "star", Vec4(1.0f));
  Object* completo = nodo(e, "Completo", card, Vec2(0.5f), Vec2(0.5f), Vec2(0.0f, -70.0f), Vec2(640.0f, 130.0f));
  imagen(completo, "panel", kOrange, true);
  imagen(nodo(e, "Insignia", completo, Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(20.0f, 0.0f), Vec2(100.0f)), "badge",
         Vec4(1.0f));
  texto(nodo(e, "Texto", completo, Vec2(0.5f), Vec2(0.5f), Vec2(50.0f, 0.0f), Vec2(500.0f, 110.0f)), "ALL LEVELS DONE!", 46.0f,
        Vec4(1.0f), true, true);
  completo->setActive(false);
  hud->complete = completo;
  hud->play = botonAncho(e, "Siguiente", card, Vec2(0.0f, -70.0f), kGreen, "next", "NEXT", call(&Interfaz::VolverJugar));
  botonAncho(e, "Menu", card, Vec2(0.0f, -230.0f), kBlue, "home", "MENU", call(&Interfaz::IrMenu));
  hud->menuVictoria = victoria;

  // Defeat panel.
  Object* derrota = panel(e, "MenuDerrota", canvas, "TIME'S UP!", Vec2(760.0f, 760.0f), &card);
  texto(nodo(e, "Texto", card, Vec2(0.5f), Vec2(0.5f), Vec2(0.0f, 110.0f), Vec2(640.0f, 80.0f)), "Not enough in the river",
        46.0f, kInk);
  botonAncho(e, "Reintentar", card, Vec2(0.0f, -40.0f), kOrange, "retry", "RETRY", call(&Interfaz::Resetear));
  botonAncho(e, "Menu", card, Vec2(0.0f, -200.0f), kBlue, "home", "MENU", call(&Interfaz::IrMenu));
  hud->menuDerrota = derrota;

  return canvas;
}

}  // namespace scenes
