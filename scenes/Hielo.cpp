// Scene data of the freeze: a translucent block of ice around the character, its broken shards,
// and the count of pushes that breaks it.
#include "scenes/Hielo.h"

#include <iterator>
#include <string>
#include <vector>

#include "SCRIPTS/Congelado.h"
#include "SCRIPTS/HieloRoto.h"
#include "SCRIPTS/Jugador.h"
#include "platform/render/Mesh.h"
#include "scenes/SceneKit.h"

using rp::Object;
using rp::Vec3;
using rp::Vec4;
using rp::part;

namespace {

// Counted pushes that break the ice: four full rocks of the stick.
constexpr int kToquesNecesarios = 8;
// The block stands on the floor around the character (about 1.9 tall, 0.7 across).
const Vec3 kBloque{1.25f, 2.1f, 1.15f};

const Vec4 kHielo{0.58f, 0.84f, 1.0f, 1.0f};
const Vec4 kHieloOscuro{0.36f, 0.66f, 0.95f, 1.0f};
const Vec4 kEscarcha{1.0f, 1.0f, 1.0f, 1.0f};

// A shard: its place in the pile, its lean, and the size of its main chunk.
struct Trozo {
  Vec3 pos, euler, size;
};
const Trozo kTrozos[] = {
    {{0.48f, 0.30f, 0.32f}, {20.0f, 30.0f, 35.0f}, {0.50f, 0.70f, 0.36f}},
    {{-0.52f, 0.26f, 0.22f}, {-15.0f, 60.0f, -40.0f}, {0.46f, 0.62f, 0.40f}},
    {{0.22f, 0.18f, -0.58f}, {62.0f, 10.0f, 20.0f}, {0.62f, 0.42f, 0.30f}},
    {{-0.34f, 0.22f, -0.46f}, {10.0f, -35.0f, 70.0f}, {0.42f, 0.56f, 0.30f}},
    {{0.70f, 0.14f, -0.12f}, {80.0f, 45.0f, 0.0f}, {0.36f, 0.36f, 0.28f}},
    {{-0.08f, 0.55f, 0.62f}, {28.0f, 0.0f, 12.0f}, {0.30f, 1.05f, 0.26f}},
};

void mallasHielo() {
  rp::MeshLibrary& lib = rp::meshes();
  if (lib.contains("hielo/bloque")) return;
  const float w = kBloque.x, h = kBloque.y, d = kBloque.z;
  // The block, with a chipped top that makes it read as a cut of ice rather than glass.
  lib.addCompound("hielo/bloque", {part("box", {0.0f, h * 0.5f, 0.0f}, kBloque, kHielo),
                                   part("box", {0.18f, h + 0.05f, -0.1f}, {w * 0.7f, 0.14f, d * 0.7f}, kHielo, {0.0f, 12.0f, 4.0f}),
                                   part("box", {-0.3f, h + 0.02f, 0.25f}, {w * 0.4f, 0.1f, d * 0.4f}, kHieloOscuro, {0.0f, -20.0f, -5.0f})});
  // Frost on the edges and a few white streaks across the faces.
  std::vector<rp::MeshPart> escarcha;
  const float e = 0.07f;
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) {
      escarcha.push_back(part("box", {sx * w * 0.5f, h * 0.5f, sz * d * 0.5f}, {e, h, e}, kEscarcha));
    }
  for (float s : {-1.0f, 1.0f}) {
    escarcha.push_back(part("box", {0.0f, h, s * d * 0.5f}, {w, e, e}, kEscarcha));
    escarcha.push_back(part("box", {s * w * 0.5f, h, 0.0f}, {e, e, d}, kEscarcha));
    escarcha.push_back(part("box", {0.0f, 0.03f, s * d * 0.5f}, {w, e, e}, kEscarcha));
    // Streaks, leaning, on the front and back faces and on the sides.
    escarcha.push_back(part("box", {-0.2f, h * 0.62f, s * (d * 0.5f + 0.01f)}, {0.05f, 0.9f, 0.02f}, kEscarcha, {0.0f, 0.0f, 30.0f}));
    escarcha.push_back(part("box", {0.05f, h * 0.55f, s * (d * 0.5f + 0.01f)}, {0.03f, 0.55f, 0.02f}, kEscarcha, {0.0f, 0.0f, 30.0f}));
    escarcha.push_back(part("box", {s * (w * 0.5f + 0.01f), h * 0.4f, 0.15f}, {0.02f, 0.7f, 0.05f}, kEscarcha, {-28.0f, 0.0f, 0.0f}));
  }
  escarcha.push_back(part("box", {0.0f, h + 0.01f, 0.0f}, {w * 0.85f, 0.03f, d * 0.85f}, Vec4(0.92f, 0.97f, 1.0f, 1.0f)));
  // Frost heaped round the foot of the block.
  escarcha.push_back(part("box", {0.0f, 0.1f, 0.0f}, {w + 0.06f, 0.2f, d + 0.06f}, Vec4(0.88f, 0.95f, 1.0f, 1.0f)));
  for (float s : {-1.0f, 1.0f})
    escarcha.push_back(part("sphere", {s * w * 0.3f, 0.16f, -s * d * 0.52f}, {0.5f, 0.22f, 0.16f}, kEscarcha));
  lib.addCompound("hielo/escarcha", escarcha);
  // Each shard is a chunk with a smaller splinter stuck to it, centred on its own origin so that
  // it shrinks in place.
  for (size_t i = 0; i < std::size(kTrozos); ++i) {
    Vec3 s = kTrozos[i].size;
    lib.addCompound("hielo/trozo" + std::to_string(i),
                    {part("box", {0.0f, 0.0f, 0.0f}, s, kHielo),
                     part("box", {s.x * 0.3f, s.y * 0.35f, 0.0f}, s * 0.45f, kHieloOscuro, {0.0f, 25.0f, 40.0f}),
                     part("box", {-s.x * 0.5f, 0.0f, s.z * 0.5f}, {0.03f, s.y, 0.03f}, kEscarcha)});
  }
}

}  // namespace

namespace scenes {

void hieloDelJugador(Object& root, Jugador& j) {
  mallasHielo();
  // The tilt of each counted push turns this object, and with it the ice.
  Object* mini = hijo(root, "Congelado");
  Object* hielo = hijo(*mini, "Hielo");
  malla(*hielo, "hielo/bloque", Vec4(1.0f, 1.0f, 1.0f, 0.62f), false);
  malla(*hijo(*hielo, "Escarcha"), "hielo/escarcha", Vec4(1.0f, 1.0f, 1.0f, 0.8f), false);
  hielo->setActive(false);

  // The scene moves the broken ice out from under the player, so that it stays where it broke.
  Object* roto = hijo(root, "HieloRoto");
  auto* hr = roto->addComponent<HieloRoto>();
  hr->hielo = hielo;
  for (size_t i = 0; i < std::size(kTrozos); ++i) {
    Object* t = hijo(*roto, "Trozo" + std::to_string(i));
    t->setLocalPosition(kTrozos[i].pos);
    t->setLocalEulerAngles(kTrozos[i].euler);
    malla(*t, "hielo/trozo" + std::to_string(i), Vec4(1.0f, 1.0f, 1.0f, 0.6f));
    hr->transforms.emplace_back(t);
  }
  roto->setActive(false);

  auto* c = mini->addComponent<Congelado>();
  c->jugador = &j;
  c->hielo = hielo;
  c->hieloRoto = roto;
  c->toquesNecesarios = kToquesNecesarios;
  c->setEnabled(false);
  j.congelado = c;
}

}  // namespace scenes
