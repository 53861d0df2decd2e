#pragma once
// The scene's audio manager: one-shot sounds on a round-robin pool of sources, with a gate that keeps
// splashes from piling up, and the music and sound-effect settings applied at the scene's start.
#include <vector>

#include "platform/audio/AudioComponents.h"
#include "platform/core/Object.h"

class Sonido : public rp::Component {
  RP_COMPONENT(Sonido)

  static inline rp::Ref<Sonido> Inst;
  // Back to the start-up values of the class-wide fields above.
  static void resetStatics() { Inst.reset(); }

  // Clip library indexes, in sound clip table order.
  std::vector<int> ClipsSonido;
  rp::Ref<rp::AudioSource> cancion;
  rp::Ref<rp::AudioListener> listener;
  std::vector<rp::Ref<rp::AudioSource>> Reproductores;

  void onCreate() override;
  void onFirstFrame() override;

  void RealizarSonido(int clip, float volumen);
  // RealizarSonido on the scene's Sonido; nothing when there is none.
  static void Sonar(int clip, float volumen);
  void Boton(int clip);
  void Sonido3D(int clip, float volumen, rp::Vec3 Pos, float Dist);
  void Mutear();
  void DesMutear();

  rp::Routine CoSonido();

  void fields(rp::Fields& f) override;

 private:
  // One play on the next pool source; positional when `pos` is given.
  void play(int clip, float volumen, const rp::Vec3* pos, float dist);

  bool sonido = false;
};
