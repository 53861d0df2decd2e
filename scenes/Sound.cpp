// Scene data of the sound: the audio manager with its pool of sources, the music and the listener.
#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Sonido.h"
#include "platform/audio/Clips.h"
#include "platform/core/Engine.h"
#include "scenes/Scenes.h"
#include "scenes/SoundClips.h"

namespace scenes {

namespace {
// How many sounds may overlap in a scene.
constexpr int kPoolSize = 8;
}  // namespace

void buildSound(rp::Engine& e, int scene) {
  rp::Object* music = e.create("Musica");
  auto* cancion = music->addComponent<rp::AudioSource>();
  cancion->setClip(kMusicClip);
  cancion->setLoop(true);
  cancion->setVolume(0.45f);
  cancion->setPlayOnStart(true);

  rp::Object* ears = e.create("Oyente");
  auto* listener = ears->addComponent<rp::AudioListener>();

  rp::Object* o = e.create("Sonido");
  auto* s = o->addComponent<Sonido>();
  for (int i = 0; i < kClipCount; ++i) s->ClipsSonido.push_back(i);
  s->cancion = cancion;
  s->listener = listener;
  for (int i = 0; i < kPoolSize; ++i) e.create("Fuente" + std::to_string(i), o)->addComponent<rp::AudioSource>();
  (void)scene;
}

}  // namespace scenes
