// Scene data of the characters the player can wear: eight bodies, the shared limbs, and the magnet
// held while the magnet outcome lasts. Looks only: the player's numbers are in Player.cpp.
#include <string>
#include <vector>

#include "platform/render/Mesh.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

using rp::Vec4;
using rp::part;
using scenes::kBlanco;
using scenes::kNegro;
using scenes::kPiel;
using scenes::rgb;

namespace {

// Torso and head of a character, feet at y = 0; the limbs are separate so that they can swing.
std::vector<rp::MeshPart> cuerpoBase(Vec4 ropa, Vec4 cabeza) {
  return {part("sphere", {0.0f, 0.78f, 0.0f}, {0.56f, 0.62f, 0.44f}, ropa),
          part("sphere", {0.0f, 1.30f, 0.0f}, {0.52f, 0.50f, 0.50f}, cabeza),
          part("sphere", {0.10f, 1.34f, 0.22f}, {0.09f, 0.12f, 0.07f}, kNegro),
          part("sphere", {-0.10f, 1.34f, 0.22f}, {0.09f, 0.12f, 0.07f}, kNegro),
          part("sphere", {0.0f, 1.22f, 0.24f}, {0.14f, 0.05f, 0.05f}, rgb(0.75f, 0.28f, 0.28f))};
}

void mallasPersonajes(rp::MeshLibrary& lib) {
  // 0: the kid in a red shirt and a blue cap.
  auto p = cuerpoBase(rgb(0.90f, 0.22f, 0.20f), kPiel);
  p.push_back(part("sphere", {0.0f, 1.45f, -0.02f}, {0.54f, 0.30f, 0.54f}, rgb(0.20f, 0.40f, 0.90f)));
  p.push_back(part("box", {0.0f, 1.46f, 0.24f}, {0.36f, 0.04f, 0.22f}, rgb(0.20f, 0.40f, 0.90f)));
  lib.addCompound("personaje/0", p);
  // 1: yellow dress and two pigtails.
  p = cuerpoBase(rgb(1.0f, 0.82f, 0.18f), kPiel);
  p.push_back(part("sphere", {0.0f, 1.42f, -0.04f}, {0.56f, 0.36f, 0.54f}, rgb(0.45f, 0.25f, 0.12f)));
  p.push_back(part("sphere", {0.30f, 1.30f, -0.05f}, {0.18f, 0.26f, 0.18f}, rgb(0.45f, 0.25f, 0.12f)));
  p.push_back(part("sphere", {-0.30f, 1.30f, -0.05f}, {0.18f, 0.26f, 0.18f}, rgb(0.45f, 0.25f, 0.12f)));
  p.push_back(part("cylinder", {0.0f, 0.55f, 0.0f}, {0.62f, 0.24f, 0.52f}, rgb(1.0f, 0.82f, 0.18f)));
  lib.addCompound("personaje/1", p);
  // 2: the robot, all boxes, with an antenna.
  lib.addCompound("personaje/2",
                  {part("box", {0.0f, 0.80f, 0.0f}, {0.56f, 0.56f, 0.42f}, rgb(0.62f, 0.66f, 0.72f)),
                   part("box", {0.0f, 0.82f, 0.215f}, {0.30f, 0.22f, 0.02f}, rgb(0.25f, 0.85f, 0.95f)),
                   part("box", {0.0f, 1.30f, 0.0f}, {0.46f, 0.40f, 0.42f}, rgb(0.74f, 0.78f, 0.84f)),
                   part("box", {0.10f, 1.33f, 0.21f}, {0.10f, 0.08f, 0.03f}, rgb(1.0f, 0.3f, 0.2f)),
                   part("box", {-0.10f, 1.33f, 0.21f}, {0.10f, 0.08f, 0.03f}, rgb(1.0f, 0.3f, 0.2f)),
                   part("cylinder", {0.0f, 1.58f, 0.0f}, {0.03f, 0.18f, 0.03f}, kNegro),
                   part("sphere", {0.0f, 1.69f, 0.0f}, {0.09f, 0.09f, 0.09f}, rgb(1.0f, 0.3f, 0.2f))});
  // 3: the frog, green with eyes on top.
  lib.addCompound("personaje/3",
                  {part("sphere", {0.0f, 0.78f, 0.0f}, {0.60f, 0.62f, 0.48f}, rgb(0.35f, 0.78f, 0.30f)),
                   part("sphere", {0.0f, 0.76f, 0.12f}, {0.42f, 0.46f, 0.28f}, rgb(0.85f, 0.95f, 0.60f)),
                   part("sphere", {0.0f, 1.26f, 0.0f}, {0.58f, 0.40f, 0.50f}, rgb(0.35f, 0.78f, 0.30f)),
                   part("sphere", {0.14f, 1.46f, 0.08f}, {0.20f, 0.20f, 0.20f}, kBlanco),
                   part("sphere", {-0.14f, 1.46f, 0.08f}, {0.20f, 0.20f, 0.20f}, kBlanco),
                   part("sphere", {0.14f, 1.47f, 0.17f}, {0.08f, 0.10f, 0.05f}, kNegro),
                   part("sphere", {-0.14f, 1.47f, 0.17f}, {0.08f, 0.10f, 0.05f}, kNegro),
                   part("box", {0.0f, 1.18f, 0.24f}, {0.30f, 0.03f, 0.03f}, rgb(0.15f, 0.35f, 0.12f))});
  // 4: the pirate: striped shirt, black hat, eye patch.
  p = cuerpoBase(rgb(0.95f, 0.95f, 0.95f), kPiel);
  p.push_back(part("cylinder", {0.0f, 0.66f, 0.0f}, {0.55f, 0.07f, 0.43f}, rgb(0.15f, 0.25f, 0.60f)));
  p.push_back(part("cylinder", {0.0f, 0.86f, 0.0f}, {0.56f, 0.07f, 0.44f}, rgb(0.15f, 0.25f, 0.60f)));
  p.push_back(part("cylinder", {0.0f, 1.50f, 0.0f}, {0.70f, 0.05f, 0.50f}, kNegro));
  p.push_back(part("sphere", {0.0f, 1.56f, 0.0f}, {0.44f, 0.22f, 0.40f}, kNegro));
  p.push_back(part("sphere", {0.10f, 1.34f, 0.24f}, {0.14f, 0.14f, 0.05f}, kNegro));
  lib.addCompound("personaje/4", p);
  // 5: the cook in white with a tall hat.
  p = cuerpoBase(kBlanco, kPiel);
  p.push_back(part("cylinder", {0.0f, 1.62f, 0.0f}, {0.40f, 0.30f, 0.40f}, kBlanco));
  p.push_back(part("sphere", {0.0f, 1.80f, 0.0f}, {0.52f, 0.24f, 0.52f}, kBlanco));
  p.push_back(part("box", {0.0f, 0.70f, 0.21f}, {0.30f, 0.34f, 0.04f}, rgb(0.90f, 0.30f, 0.30f)));
  lib.addCompound("personaje/5", p);
  // 6: the bear, brown with round ears and a light muzzle.
  lib.addCompound("personaje/6",
                  {part("sphere", {0.0f, 0.78f, 0.0f}, {0.62f, 0.64f, 0.50f}, rgb(0.55f, 0.35f, 0.20f)),
                   part("sphere", {0.0f, 1.30f, 0.0f}, {0.54f, 0.50f, 0.50f}, rgb(0.55f, 0.35f, 0.20f)),
                   part("sphere", {0.20f, 1.54f, 0.0f}, {0.18f, 0.18f, 0.10f}, rgb(0.45f, 0.28f, 0.16f)),
                   part("sphere", {-0.20f, 1.54f, 0.0f}, {0.18f, 0.18f, 0.10f}, rgb(0.45f, 0.28f, 0.16f)),
                   part("sphere", {0.0f, 1.24f, 0.22f}, {0.22f, 0.16f, 0.12f}, rgb(0.90f, 0.75f, 0.55f)),
                   part("sphere", {0.0f, 1.27f, 0.28f}, {0.08f, 0.06f, 0.05f}, kNegro),
                   part("sphere", {0.11f, 1.36f, 0.22f}, {0.07f, 0.09f, 0.05f}, kNegro),
                   part("sphere", {-0.11f, 1.36f, 0.22f}, {0.07f, 0.09f, 0.05f}, kNegro)});
  // 7: the penguin, black back and white front with an orange beak.
  lib.addCompound("personaje/7",
                  {part("sphere", {0.0f, 0.86f, 0.0f}, {0.60f, 0.92f, 0.50f}, rgb(0.12f, 0.13f, 0.18f)),
                   part("sphere", {0.0f, 0.80f, 0.10f}, {0.44f, 0.74f, 0.34f}, kBlanco),
                   part("sphere", {0.0f, 1.34f, 0.0f}, {0.46f, 0.42f, 0.44f}, rgb(0.12f, 0.13f, 0.18f)),
                   part("sphere", {0.09f, 1.38f, 0.19f}, {0.09f, 0.10f, 0.06f}, kBlanco),
                   part("sphere", {-0.09f, 1.38f, 0.19f}, {0.09f, 0.10f, 0.06f}, kBlanco),
                   part("cone", {0.0f, 1.28f, 0.27f}, {0.12f, 0.16f, 0.12f}, rgb(1.0f, 0.60f, 0.10f), {90.0f, 0.0f, 0.0f})});
  // Limbs, shared by every character: a leg with its shoe, an arm with its hand.
  lib.addCompound("personaje/pierna", {part("capsule", {0.0f, -0.22f, 0.0f}, {0.17f, 0.20f, 0.17f}, rgb(0.22f, 0.26f, 0.45f)),
                                       part("sphere", {0.0f, -0.42f, 0.05f}, {0.20f, 0.12f, 0.28f}, rgb(0.30f, 0.20f, 0.15f))});
  lib.addCompound("personaje/brazo", {part("capsule", {0.0f, -0.18f, 0.0f}, {0.13f, 0.16f, 0.13f}, rgb(0.85f, 0.85f, 0.88f)),
                                      part("sphere", {0.0f, -0.36f, 0.0f}, {0.13f, 0.13f, 0.13f}, kPiel)});
  // The magnet held while the magnet outcome lasts: a red horseshoe with silver poles.
  lib.addCompound("personaje/iman", {part("box", {0.0f, 0.0f, 0.50f}, {0.56f, 0.16f, 0.16f}, rgb(0.90f, 0.15f, 0.15f)),
                                     part("box", {0.20f, 0.0f, 0.72f}, {0.16f, 0.16f, 0.36f}, rgb(0.90f, 0.15f, 0.15f)),
                                     part("box", {-0.20f, 0.0f, 0.72f}, {0.16f, 0.16f, 0.36f}, rgb(0.90f, 0.15f, 0.15f)),
                                     part("box", {0.20f, 0.0f, 0.94f}, {0.16f, 0.16f, 0.10f}, rgb(0.85f, 0.86f, 0.90f)),
                                     part("box", {-0.20f, 0.0f, 0.94f}, {0.16f, 0.16f, 0.10f}, rgb(0.85f, 0.86f, 0.90f))});
}

}  // namespace

namespace scenes {

void registerCharacterMeshes() { mallasPersonajes(rp::meshes()); }

Miembros miembros(rp::Object& modelo) {
  auto miembro = [&](const std::string& nombre, rp::Vec3 pivote, const std::string& m) {
    rp::Object* o = hijo(modelo, nombre);
    o->setLocalPosition(pivote);
    malla(*o, m)->castShadow = false;
    return o;
  };
  Miembros r{};
  r.piernaI = miembro("PiernaI", {-0.13f, 0.46f, 0.0f}, "personaje/pierna");
  r.piernaD = miembro("PiernaD", {0.13f, 0.46f, 0.0f}, "personaje/pierna");
  r.brazoI = miembro("BrazoI", {-0.33f, 0.98f, 0.0f}, "personaje/brazo");
  r.brazoD = miembro("BrazoD", {0.33f, 0.98f, 0.0f}, "personaje/brazo");
  return r;
}

}  // namespace scenes
