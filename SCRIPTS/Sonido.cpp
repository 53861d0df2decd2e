// The scene's sound player: one-shot clips, the splash gate, music and effect settings.
#include "SCRIPTS/Sonido.h"

#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Info.h"
#include "platform/core/Engine.h"

// Builds the pool from the direct children that carry an audio source; `play` does nothing while
// it is empty.
void Sonido::onCreate() {
  Inst = this;
  for (rp::Object* child : object().children())
    if (auto* src = child->getComponent<rp::AudioSource>()) Reproductores.emplace_back(src);
}

// Applies the stored settings. Music is switched off in every scene from 1 up, whatever the
// setting. With effects off, those scenes lose their listener, while scene 0 mutes only the pooled
// sources, which DesMutear can undo.
void Sonido::onFirstFrame() {
  if (!Info::inst) return;
  int scene = rp::Engine::get().activeScene();
  if (Info::inst->musica == 0 || scene >= 1) {
    if (cancion) cancion->setEnabled(false);
  }
  if (Info::inst->efectos == 0) {
    if (scene >= 1) {
      if (listener) listener->setEnabled(false);
    } else {
      Mutear();
    }
  }
}

// Plays on the front source, then moves it to the back: A, B, C becomes B, C, A. A null `pos`
// means a flat sound, and `dist` is then unused.
void Sonido::play(int clip, float volumen, const rp::Vec3* pos, float dist) {
  if (clip < 0 || clip >= static_cast<int>(ClipsSonido.size()) || Reproductores.empty()) return;
  rp::AudioSource* src = Reproductores.front().get();
  if (src) {
    src->setVolume(volumen);
    src->setClip(ClipsSonido[static_cast<size_t>(clip)]);
    src->setSpatialBlend(pos ? 1.0f : 0.0f);
    if (pos) {
      src->object().setPosition(*pos);
      src->setMaxDistance(dist);
    }
    src->play();
  }
  // The pool turns by one: the source just used is the last to be used again.
  rp::Ref<rp::AudioSource> used = Reproductores.front();
  Reproductores.push_back(used);
  Reproductores.erase(Reproductores.begin());
}

void Sonido::RealizarSonido(int clip, float volumen) { play(clip, volumen, nullptr, 0.0f); }

void Sonido::Sonar(int clip, float volumen) {
  if (Sonido* s = Inst.get()) s->RealizarSonido(clip, volumen);
}

// `clip` is an offset from ClipButtonForward, not a clip index.
void Sonido::Boton(int clip) { RealizarSonido(ClipButtonForward + clip, 0.5f); }

// Clips up to ClipSplash3 are dropped while the gate `sonido` is closed; later ones always pass.
// Any call closes the gate and starts its own 0.1 second timer: after calls at 0 and 0.06 seconds,
// the first timer reopens it at about 0.1.
void Sonido::Sonido3D(int clip, float volumen, rp::Vec3 Pos, float Dist) {
  if (clip > ClipSplash3 || !sonido) play(clip, volumen, &Pos, Dist);
  sonido = true;
  startRoutine(CoSonido());
}

rp::Routine Sonido::CoSonido() {
  co_await rp::wait(0.1f);
  sonido = false;
}

void Sonido::Mutear() {
  for (auto& s : Reproductores)
    if (s) s->setMute(true);
}

void Sonido::DesMutear() {
  for (auto& s : Reproductores)
    if (s) s->setMute(false);
}

void Sonido::fields(rp::Fields& f) {
  f("ClipsSonido", ClipsSonido);
  f("cancion", cancion);
  f("listener", listener);
  f("sonido", sonido);
  f("Reproductores", Reproductores);
}
