// Scene data of the actors: the player and its characters, the eight tools, the ten kinds of pushable
// object, the eight pooled effects, and the PlayScene objects that carry the pool and the player.
#include <cmath>
#include <string>
#include <vector>

#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/Jugador.h"
#include "SCRIPTS/Objetos.h"
#include "SCRIPTS/Particulas.h"
#include "SCRIPTS/ScriptParticula.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/ui/Joystick.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderComponents.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

using rp::Object;
using rp::Vec3;
using rp::Vec4;
using rp::part;

namespace {

constexpr int kPersonajes = 8;
constexpr int kHerramientas = 8;
constexpr int kObjetos = 10;
constexpr int kNormalLayer = 6;

// Where the tool sits on the character: at hand height, just in front of the body.
const Vec3 kMontura{0.0f, 0.28f, 0.42f};

using scenes::hijo;
using scenes::malla;

Vec4 rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

// ---------------------------------------------------------------- characters

const Vec4 kPiel = rgb(1.0f, 0.80f, 0.64f);
const Vec4 kNegro = rgb(0.06f, 0.06f, 0.07f);
const Vec4 kBlanco = rgb(1.0f, 1.0f, 1.0f);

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

// ---------------------------------------------------------------- tools

// One piece of a tool: drawn, and (when solid) a box collider of the same size and place.
struct Pieza {
  const char* mesh;
  Vec3 pos, size;
  Vec4 color;
  Vec3 euler{0.0f};
  bool solid = true;
};

// A handle from the hands down to the head of the tool at `hasta` (mount frame).
Pieza mango(Vec3 hasta, Vec4 color = rgb(0.62f, 0.42f, 0.24f)) {
  Vec3 desde{0.0f, 0.62f, -0.12f};
  Vec3 d = hasta - desde;
  float largo = rp::magnitude(d);
  // The cylinder stands along y; tip it over about x until it lies along d.
  float giro = std::atan2(d.z, d.y) * rp::kRad2Deg;
  return {"cylinder", desde + d * 0.5f, {0.07f, largo, 0.07f}, color, {giro, 0.0f, 0.0f}, false};
}

std::vector<Pieza> piezasHerramienta(int k) {
  const Vec4 madera = rgb(0.62f, 0.42f, 0.24f), metal = rgb(0.70f, 0.73f, 0.78f);
  std::vector<Pieza> p;
  switch (k) {
    case 0: {  // push board: a flat painted board across the front
      const Vec4 azul = rgb(0.20f, 0.55f, 0.95f);
      p.push_back({"box", {0.0f, -0.02f, 0.42f}, {1.9f, 0.44f, 0.10f}, azul});
      p.push_back({"box", {0.0f, 0.19f, 0.42f}, {1.94f, 0.04f, 0.12f}, rgb(1.0f, 1.0f, 1.0f), {}, false});
      p.push_back(mango({0.0f, 0.1f, 0.38f}));
      break;
    }
    case 1: {  // wide broom: a long head of straw on a wooden back
      const Vec4 paja = rgb(0.95f, 0.80f, 0.35f);
      p.push_back({"box", {0.0f, 0.0f, 0.62f}, {2.9f, 0.34f, 0.26f}, paja, {}, true});
      p.push_back({"box", {0.0f, 0.18f, 0.62f}, {3.0f, 0.10f, 0.30f}, madera, {}, false});
      for (int i = -6; i <= 6; ++i)
        p.push_back({"box", {0.22f * static_cast<float>(i), -0.10f, 0.76f}, {0.10f, 0.16f, 0.06f}, rgb(0.85f, 0.68f, 0.25f), {}, false});
      p.push_back(mango({0.0f, 0.2f, 0.55f}));
      break;
    }
    case 2: {  // fork: three long prongs on a crossbar
      p.push_back({"box", {0.0f, 0.0f, 0.30f}, {1.3f, 0.16f, 0.14f}, metal});
      for (int i = -1; i <= 1; ++i) {
        float x = 0.55f * static_cast<float>(i);
        p.push_back({"box", {x, 0.0f, 0.80f}, {0.12f, 0.16f, 0.9f}, metal});
        p.push_back({"cone", {x, 0.0f, 1.33f}, {0.12f, 0.18f, 0.16f}, metal, {90.0f, 0.0f, 0.0f}, false});
      }
      p.push_back(mango({0.0f, 0.05f, 0.25f}));
      break;
    }
    case 3: {  // plough: a red V that parts the objects to both sides
      const Vec4 rojo = rgb(0.85f, 0.18f, 0.15f);
      p.push_back({"box", {0.45f, 0.0f, 0.66f}, {1.14f, 0.46f, 0.10f}, rojo, {0.0f, 37.9f, 0.0f}});
      p.push_back({"box", {-0.45f, 0.0f, 0.66f}, {1.14f, 0.46f, 0.10f}, rojo, {0.0f, -37.9f, 0.0f}});
      p.push_back({"cone", {0.0f, 0.0f, 1.05f}, {0.16f, 0.50f, 0.16f}, metal, {}, false});
      p.push_back(mango({0.0f, 0.2f, 0.7f}));
      break;
    }
    case 4: {  // ring: a lifebuoy hoop, open at the front, that gathers what it closes over
      const float r = 0.82f, cz = 1.05f;
      for (int i = 0; i < 12; ++i) {
        if (i == 0 || i == 1 || i == 11) continue;  // the mouth
        float a = 30.0f * static_cast<float>(i);
        float ar = a * rp::kDeg2Rad;
        Vec4 c = (i % 2 == 0) ? rgb(1.0f, 0.45f, 0.10f) : rgb(1.0f, 1.0f, 1.0f);
        p.push_back({"box", {r * std::sin(ar), 0.0f, cz + r * std::cos(ar)}, {0.46f, 0.32f, 0.14f}, c, {0.0f, a, 0.0f}});
      }
      p.push_back(mango({0.0f, 0.15f, 0.25f}));
      break;
    }
    case 5: {  // blade: a bulldozer blade whose forward wings make a scoop that holds the load;
               // narrow enough (2.56 across) to pass between a bridge's railings
      const Vec4 amarillo = rgb(1.0f, 0.78f, 0.10f);
      p.push_back({"box", {0.0f, 0.04f, 0.52f}, {1.56f, 0.56f, 0.12f}, amarillo});
      p.push_back({"box", {1.005f, 0.04f, 0.91f}, {0.9f, 0.56f, 0.12f}, amarillo, {0.0f, -60.0f, 0.0f}});
      p.push_back({"box", {-1.005f, 0.04f, 0.91f}, {0.9f, 0.56f, 0.12f}, amarillo, {0.0f, 60.0f, 0.0f}});
      for (int i = -1; i <= 1; ++i)
        p.push_back({"box", {0.5f * static_cast<float>(i), 0.04f, 0.59f}, {0.2f, 0.58f, 0.02f}, kNegro, {}, false});
      p.push_back({"box", {0.45f, 0.2f, 0.22f}, {0.10f, 0.10f, 0.5f}, rgb(0.3f, 0.3f, 0.32f), {}, false});
      p.push_back({"box", {-0.45f, 0.2f, 0.22f}, {0.10f, 0.10f, 0.5f}, rgb(0.3f, 0.3f, 0.32f), {}, false});
      break;
    }
    case 6: {  // mallet: a big head far out on a long handle
      p.push_back({"box", {0.0f, 0.08f, 0.62f}, {0.10f, 0.10f, 1.0f}, madera, {}, false});
      p.push_back({"cylinder", {0.0f, 0.06f, 1.28f}, {0.56f, 1.0f, 0.56f}, rgb(0.80f, 0.20f, 0.55f), {0.0f, 0.0f, 90.0f}, false});
      p.push_back({"box", {0.0f, 0.06f, 1.28f}, {1.0f, 0.50f, 0.50f}, rgb(0.80f, 0.20f, 0.55f)});
      p.back().solid = true;
      p.back().mesh = nullptr;  // collider only: the cylinder is the look
      break;
    }
    default: {  // rake: a very wide thin bar with teeth
      const Vec4 verde = rgb(0.25f, 0.70f, 0.35f);
      p.push_back({"box", {0.0f, 0.08f, 0.95f}, {3.5f, 0.14f, 0.14f}, verde});
      p.push_back({"box", {0.0f, -0.07f, 1.0f}, {3.5f, 0.18f, 0.08f}, verde, {}, true});
      p.back().mesh = nullptr;
      for (int i = -8; i <= 8; ++i)
        p.push_back({"box", {0.2f * static_cast<float>(i), -0.07f, 1.0f}, {0.06f, 0.2f, 0.06f}, metal, {}, false});
      p.push_back(mango({0.0f, 0.12f, 0.9f}));
      break;
    }
  }
  return p;
}

void plantillaHerramienta(Object& root, int k) {
  std::vector<Pieza> piezas = piezasHerramienta(k);
  std::vector<rp::MeshPart> partes;
  for (const Pieza& q : piezas)
    if (q.mesh) partes.push_back(part(q.mesh, q.pos, q.size, q.color, q.euler));
  std::string nombre = "herramienta/" + std::to_string(k);
  if (!rp::meshes().contains(nombre)) rp::meshes().addCompound(nombre, partes);
  malla(root, nombre);
  int n = 0;
  for (const Pieza& q : piezas) {
    if (!q.solid) continue;
    Object* c = hijo(root, "Pieza" + std::to_string(n++));
    c->setLocalPosition(q.pos);
    c->setLocalEulerAngles(q.euler);
    c->addComponent<rp::BoxCollider>(q.size);
  }
}

// ---------------------------------------------------------------- pushable objects

// A kind of pushable object: its look, its one collider, its mass and buoyancy. Colliders are
// boxes and spheres only: a full field of capsules costs a third more physics time.
struct Tipo {
  const char* nombre;
  float masa;
  float hundido;  // depth of the origin below the float line at rest in the water
  enum { Caja, Esfera } forma;
  Vec3 medida;  // box size, or the sphere's radius in x
  std::vector<rp::MeshPart> partes;
};

std::vector<Tipo> tipos() {
  const Vec4 madera = rgb(0.72f, 0.50f, 0.28f), maderaOscura = rgb(0.50f, 0.33f, 0.18f);
  std::vector<Tipo> t;
  // 0: wooden crate, heavy; it rides low in the water.
  t.push_back({"caja", 1.4f, 0.32f, Tipo::Caja, {0.62f, 0.5f, 0.62f},
               {part("box", {0, 0, 0}, {0.62f, 0.5f, 0.62f}, madera),
                part("box", {0, 0, 0}, {0.64f, 0.08f, 0.64f}, maderaOscura),
                part("box", {0, 0.21f, 0}, {0.64f, 0.08f, 0.64f}, maderaOscura),
                part("box", {0, -0.21f, 0}, {0.64f, 0.08f, 0.64f}, maderaOscura),
                part("box", {0, 0, 0}, {0.08f, 0.52f, 0.66f}, maderaOscura, {0, 45.0f, 0})}});
  // 1: barrel, standing, with iron hoops.
  t.push_back({"barril", 1.1f, 0.5f, Tipo::Caja, {0.56f, 0.58f, 0.56f},
               {part("cylinder", {0, 0, 0}, {0.56f, 0.58f, 0.56f}, rgb(0.62f, 0.36f, 0.20f)),
                part("cylinder", {0, 0.18f, 0}, {0.60f, 0.06f, 0.60f}, rgb(0.35f, 0.35f, 0.38f)),
                part("cylinder", {0, -0.18f, 0}, {0.60f, 0.06f, 0.60f}, rgb(0.35f, 0.35f, 0.38f)),
                part("disc", {0, 0.291f, 0}, {0.50f, 1.0f, 0.50f}, rgb(0.50f, 0.30f, 0.16f))}});
  // 2: beach ball, light; it bobs high.
  t.push_back({"pelota", 0.4f, 0.5f, Tipo::Esfera, {0.3f, 0, 0},
               {part("sphere", {0, 0, 0}, {0.60f, 0.60f, 0.60f}, rgb(1.0f, 1.0f, 1.0f)),
                part("sphere", {0, 0, 0}, {0.61f, 0.61f, 0.20f}, rgb(0.95f, 0.20f, 0.20f)),
                part("sphere", {0, 0, 0}, {0.20f, 0.61f, 0.61f}, rgb(0.20f, 0.45f, 0.95f)),
                part("sphere", {0, 0.27f, 0}, {0.12f, 0.08f, 0.12f}, rgb(1.0f, 0.85f, 0.2f))}});
  // 3: green glass bottle standing on its base, with a cork and a label.
  t.push_back({"botella", 0.5f, 0.5f, Tipo::Caja, {0.32f, 0.66f, 0.32f},
               {part("capsule", {0, -0.09f, 0}, {0.32f, 0.24f, 0.32f}, rgb(0.20f, 0.62f, 0.35f)),
                part("cylinder", {0, 0.20f, 0}, {0.14f, 0.14f, 0.14f}, rgb(0.20f, 0.62f, 0.35f)),
                part("cylinder", {0, 0.29f, 0}, {0.11f, 0.07f, 0.11f}, rgb(0.75f, 0.58f, 0.40f)),
                part("cylinder", {0, -0.10f, 0}, {0.33f, 0.16f, 0.33f}, rgb(0.95f, 0.92f, 0.80f))}});
  // 4: rubber ring, flat and round, red and white.
  {
    std::vector<rp::MeshPart> aro;
    for (int i = 0; i < 8; ++i) {
      float a = 45.0f * static_cast<float>(i) * rp::kDeg2Rad;
      Vec4 c = i % 2 == 0 ? rgb(0.95f, 0.15f, 0.15f) : rgb(1.0f, 1.0f, 1.0f);
      aro.push_back(part("sphere", {0.25f * std::sin(a), 0, 0.25f * std::cos(a)}, {0.24f, 0.2f, 0.24f}, c));
    }
    t.push_back({"flotador", 0.5f, 0.5f, Tipo::Caja, {0.72f, 0.22f, 0.72f}, aro});
  }
  // 5: rubber duck.
  t.push_back({"pato", 0.45f, 0.5f, Tipo::Esfera, {0.3f, 0, 0},
               {part("sphere", {0, -0.06f, 0}, {0.56f, 0.42f, 0.62f}, rgb(1.0f, 0.85f, 0.10f)),
                part("sphere", {0, 0.16f, 0.16f}, {0.32f, 0.30f, 0.30f}, rgb(1.0f, 0.85f, 0.10f)),
                part("cone", {0, 0.14f, 0.34f}, {0.14f, 0.14f, 0.10f}, rgb(1.0f, 0.50f, 0.05f), {90.0f, 0, 0}),
                part("sphere", {0.08f, 0.22f, 0.28f}, {0.05f, 0.06f, 0.04f}, kNegro),
                part("sphere", {-0.08f, 0.22f, 0.28f}, {0.05f, 0.06f, 0.04f}, kNegro),
                part("cone", {0, -0.02f, -0.32f}, {0.16f, 0.14f, 0.12f}, rgb(1.0f, 0.85f, 0.10f), {-70.0f, 0, 0})}});
  // 6: cardboard box with brown tape.
  t.push_back({"carton", 0.6f, 0.5f, Tipo::Caja, {0.66f, 0.46f, 0.5f},
               {part("box", {0, 0, 0}, {0.66f, 0.46f, 0.5f}, rgb(0.80f, 0.64f, 0.42f)),
                part("box", {0, 0.232f, 0}, {0.14f, 0.01f, 0.51f}, rgb(0.60f, 0.45f, 0.25f)),
                part("box", {0, 0, 0.252f}, {0.14f, 0.47f, 0.01f}, rgb(0.60f, 0.45f, 0.25f)),
                part("box", {0.12f, 0.08f, -0.252f}, {0.26f, 0.14f, 0.01f}, rgb(1.0f, 1.0f, 1.0f))}});
  // 7: watermelon, striped.
  t.push_back({"sandia", 1.0f, 0.5f, Tipo::Esfera, {0.3f, 0, 0},
               {part("sphere", {0, 0, 0}, {0.56f, 0.62f, 0.56f}, rgb(0.20f, 0.55f, 0.20f)),
                part("sphere", {0, 0, 0}, {0.57f, 0.60f, 0.10f}, rgb(0.10f, 0.35f, 0.12f)),
                part("sphere", {0, 0, 0}, {0.10f, 0.60f, 0.57f}, rgb(0.10f, 0.35f, 0.12f)),
                part("sphere", {0, 0, 0}, {0.42f, 0.60f, 0.42f}, rgb(0.10f, 0.35f, 0.12f), {0, 45.0f, 0})}});
  // 8: traffic cone on its square foot.
  t.push_back({"cono", 0.6f, 0.5f, Tipo::Caja, {0.56f, 0.6f, 0.56f},
               {part("box", {0, -0.27f, 0}, {0.56f, 0.06f, 0.56f}, rgb(0.95f, 0.40f, 0.05f)),
                part("cone", {0, 0.03f, 0}, {0.44f, 0.56f, 0.44f}, rgb(1.0f, 0.45f, 0.05f)),
                part("cylinder", {0, 0.0f, 0}, {0.31f, 0.09f, 0.31f}, rgb(1.0f, 1.0f, 1.0f))}});
  // 9: suitcase with a handle and corner guards.
  t.push_back({"maleta", 0.9f, 0.5f, Tipo::Caja, {0.72f, 0.5f, 0.34f},
               {part("box", {0, 0, 0}, {0.72f, 0.5f, 0.34f}, rgb(0.55f, 0.25f, 0.60f)),
                part("box", {0, 0.29f, 0}, {0.26f, 0.06f, 0.06f}, kNegro),
                part("box", {0.33f, 0.0f, 0}, {0.08f, 0.52f, 0.36f}, rgb(0.35f, 0.15f, 0.38f)),
                part("box", {-0.33f, 0.0f, 0}, {0.08f, 0.52f, 0.36f}, rgb(0.35f, 0.15f, 0.38f)),
                part("box", {0.12f, 0.05f, 0.175f}, {0.2f, 0.14f, 0.01f}, rgb(1.0f, 0.9f, 0.3f))}});
  return t;
}

void plantillaObjeto(Object& root, int k) {
  static const std::vector<Tipo> todos = tipos();
  const Tipo& t = todos[static_cast<size_t>(k)];
  std::string nombre = std::string("objeto/") + t.nombre;
  if (!rp::meshes().contains(nombre)) rp::meshes().addCompound(nombre, t.partes);
  root.setTag("Objeto");
  root.setLayer(kNormalLayer);
  malla(root, nombre);
  root.addComponent<rp::Rigidbody>(t.masa);
  switch (t.forma) {
    case Tipo::Caja:
      root.addComponent<rp::BoxCollider>(t.medida);
      break;
    case Tipo::Esfera:
      root.addComponent<rp::SphereCollider>(t.medida.x);
      break;
  }
  // At rest the buoyancy floatingPower x depth carries the weight: the origin settles `hundido`
  // below the float line, which puts each kind's waterline about its middle.
  float floatingPower = t.masa * 9.81f / t.hundido;
  root.addComponent<Objetos>(floatingPower, k);
}

// ---------------------------------------------------------------- effects

using Ajustes = rp::ParticleSettings;
using rp::EmitShape;

// Each effect lists only what differs from the particle defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

rp::ParticleSystem* emisor(Object& o, const Ajustes& a) {
  auto* p = o.addComponent<rp::ParticleSystem>();
  static_cast<Ajustes&>(*p) = a;
  return p;
}

// A one-shot: `cuenta` particles in one burst at the start, living `vida` seconds.
Ajustes rafaga(int cuenta, float vida, Ajustes a) {
  a.loop = false;
  a.duration = vida;
  a.lifetime = vida;
  a.rateOverTime = 0.0f;
  a.bursts = {{0.0f, cuenta}};
  a.maxParticles = cuenta;
  return a;
}

void efectoSalpicadura(Object& root) {
  // The copy is turned (-90, 0, 0), its z axis up; the emitters sit on a child turned back so
  // that their own up is the world's.
  Object* c = hijo(root, "Gotas");
  c->setLocalEulerAngles({90.0f, 0.0f, 0.0f});
  emisor(*c, rafaga(26, 0.8f, {.startSize = 0.16f, .startSizeSpread = 0.4f, .startSpeed = 3.6f, .startSpeedSpread = 0.35f,
                               .shape = EmitShape::Cone, .shapeRadius = 0.25f, .coneAngle = 30.0f,
                               .gravityModifier = 1.0f, .startColor = {0.85f, 0.95f, 1.0f, 0.95f},
                               .endColor = {0.55f, 0.80f, 1.0f, 0.0f}}));
  emisor(*hijo(*c, "Onda"), rafaga(18, 0.9f, {.startSize = 0.3f, .startSpeed = 1.2f, .shape = EmitShape::Circle,
                                              .shapeRadius = 0.2f, .startColor = {1.0f, 1.0f, 1.0f, 0.8f},
                                              .endColor = {0.8f, 0.92f, 1.0f, 0.0f}, .endSizeFactor = 1.8f}));
  root.addComponent<ScriptParticula>(FxSplash, 1.2f);
}

void efectoLlamas(Object& root) {
  // Burns until the burn hands it back; no timer of its own.
  emisor(root, {.lifetime = 0.6f, .startSize = 0.38f, .startSizeSpread = 0.3f, .startSpeed = 1.4f,
                .startSpeedSpread = 0.3f, .shape = EmitShape::Cone, .shapeRadius = 0.25f, .coneAngle = 15.0f,
                .rateOverTime = 40.0f, .maxParticles = 40, .startColor = {1.0f, 0.85f, 0.25f, 0.95f},
                .endColor = {0.95f, 0.15f, 0.03f, 0.0f}, .endSizeFactor = 0.3f, .additive = true});
  Object* h = hijo(root, "Humo");
  h->setLocalPosition({0.0f, 0.35f, 0.0f});
  emisor(*h, {.lifetime = 1.4f, .startSize = 0.3f, .startSpeed = 0.8f, .shape = EmitShape::Cone, .shapeRadius = 0.15f,
              .coneAngle = 10.0f, .rateOverTime = 8.0f, .maxParticles = 14, .startColor = {0.25f, 0.24f, 0.24f, 0.5f},
              .endColor = {0.5f, 0.5f, 0.5f, 0.0f}, .endSizeFactor = 2.5f});
}

void efectoQuemado(Object& root) {
  // A puff of soot with embers thrown up.
  emisor(root, rafaga(22, 1.3f, {.startSize = 0.5f, .startSizeSpread = 0.3f, .startSpeed = 1.2f, .startSpeedSpread = 0.4f,
                                 .shape = EmitShape::Sphere, .shapeRadius = 0.3f, .gravityModifier = -0.15f,
                                 .startColor = {0.18f, 0.16f, 0.15f, 0.85f}, .endColor = {0.45f, 0.45f, 0.45f, 0.0f},
                                 .endSizeFactor = 2.2f}));
  emisor(*hijo(root, "Brasas"),
         rafaga(16, 0.9f, {.startSize = 0.1f, .startSpeed = 2.5f, .shape = EmitShape::Hemisphere, .shapeRadius = 0.2f,
                           .gravityModifier = 0.6f, .startColor = {1.0f, 0.55f, 0.1f, 1.0f},
                           .endColor = {0.7f, 0.1f, 0.0f, 0.0f}, .additive = true}));
  root.addComponent<ScriptParticula>(FxBurntUp, 1.5f);
}

void efectoPowerUp4(Object& root) {
  // A golden star burst with a flash at its heart.
  emisor(root, rafaga(40, 1.2f, {.startSize = 0.28f, .startSpeed = 6.0f, .startSpeedSpread = 0.3f,
                                 .shape = EmitShape::Sphere, .shapeRadius = 0.3f, .gravityModifier = 0.3f,
                                 .startColor = {1.0f, 0.85f, 0.2f, 1.0f}, .endColor = {1.0f, 0.45f, 0.1f, 0.0f},
                                 .additive = true}));
  emisor(*hijo(root, "Destello"),
         rafaga(3, 0.35f, {.startSize = 2.4f, .startSpeed = 0.0f, .shapeRadius = 0.01f,
                           .startColor = {1.0f, 0.95f, 0.7f, 0.9f}, .endColor = {1.0f, 0.8f, 0.3f, 0.0f},
                           .endSizeFactor = 2.0f, .additive = true}));
  root.addComponent<ScriptParticula>(FxPowerUp4, 2.0f);
}

void efectoPowerUp5(Object& root) {
  // A violet whirl rising for a few seconds.
  emisor(root, {.duration = 4.2f, .loop = false, .lifetime = 1.1f, .startSize = 0.45f, .startSizeSpread = 0.4f,
                .startSpeed = 3.0f, .shape = EmitShape::Cone, .shapeRadius = 0.6f, .coneAngle = 22.0f,
                .rateOverTime = 45.0f, .maxParticles = 60, .startColor = {0.70f, 0.55f, 1.0f, 0.8f},
                .endColor = {0.85f, 0.85f, 1.0f, 0.0f}, .endSizeFactor = 2.4f});
  root.addComponent<ScriptParticula>(FxPowerUp5, 5.0f);
}

void efectoPowerUp6(Object& root) {
  // A green shock ring running over the floor, with sparks thrown up.
  emisor(root, rafaga(36, 0.9f, {.startSize = 0.4f, .startSpeed = 6.5f, .shape = EmitShape::Circle, .shapeRadius = 0.3f,
                                 .startColor = {0.35f, 1.0f, 0.45f, 0.9f}, .endColor = {0.2f, 0.8f, 0.6f, 0.0f},
                                 .additive = true}));
  emisor(*hijo(root, "Chispas"),
         rafaga(24, 1.0f, {.startSize = 0.14f, .startSpeed = 5.0f, .shape = EmitShape::Cone, .coneAngle = 35.0f,
                           .gravityModifier = 0.8f, .startColor = {0.8f, 1.0f, 0.6f, 1.0f},
                           .endColor = {0.3f, 0.9f, 0.3f, 0.0f}, .additive = true}));
  root.addComponent<ScriptParticula>(FxPowerUp6, 2.0f);
}

void efectoGemas(Object& root) {
  // Cyan shards flung out from the box.
  emisor(root, rafaga(30, 1.0f, {.startSize = 0.2f, .startSpeed = 4.5f, .startSpeedSpread = 0.4f,
                                 .shape = EmitShape::Hemisphere, .shapeRadius = 0.3f, .gravityModifier = 0.7f,
                                 .startColor = {0.3f, 0.95f, 1.0f, 1.0f}, .endColor = {0.7f, 0.5f, 1.0f, 0.0f},
                                 .additive = true}));
  root.addComponent<ScriptParticula>(FxGemBurst, 1.5f);
}

void efectoGemaRecogida(Object& root) {
  // A short white-cyan twinkle where the gem was.
  emisor(root, rafaga(14, 0.6f, {.startSize = 0.22f, .startSpeed = 1.6f, .shape = EmitShape::Sphere, .shapeRadius = 0.1f,
                                 .startColor = {1.0f, 1.0f, 1.0f, 1.0f}, .endColor = {0.4f, 0.9f, 1.0f, 0.0f},
                                 .endSizeFactor = 0.2f, .additive = true}));
  emisor(*hijo(root, "Brillo"),
         rafaga(1, 0.4f, {.startSize = 1.2f, .startSpeed = 0.0f, .shapeRadius = 0.01f,
                          .startColor = {0.7f, 1.0f, 1.0f, 0.9f}, .endColor = {0.7f, 1.0f, 1.0f, 0.0f}, .additive = true}));
  root.addComponent<ScriptParticula>(FxGemCollected, 1.0f);
}

const char* const kEfectos[8] = {"Efectos/Salpicadura", "Efectos/Llamas",   "Efectos/Quemado",
                                 "Efectos/PowerUp4",    "Efectos/PowerUp5", "Efectos/PowerUp6",
                                 "Efectos/Gemas",       "Efectos/GemaRecogida"};

// ---------------------------------------------------------------- the player

// Speed boost: yellow streaks left behind.
const Ajustes kEstela{.lifetime = 0.45f, .startSize = 0.2f, .startSpeed = 0.2f, .shape = EmitShape::Sphere,
                      .shapeRadius = 0.35f, .rateOverTime = 30.0f, .maxParticles = 20,
                      .startColor = {1.0f, 0.9f, 0.3f, 0.9f}, .endColor = {1.0f, 0.6f, 0.1f, 0.0f}, .additive = true};
// Reversed controls: dizzy stars circling over the head.
const Ajustes kMareo{.lifetime = 0.8f, .startSize = 0.16f, .startSpeed = 0.15f, .shape = EmitShape::Circle,
                     .shapeRadius = 0.35f, .rateOverTime = 12.0f, .maxParticles = 12,
                     .startColor = {1.0f, 0.95f, 0.4f, 1.0f}, .endColor = {0.8f, 0.5f, 1.0f, 0.0f}, .additive = true};
#pragma GCC diagnostic pop

// Shoulder or hip pivot with its limb mesh hanging below it.
Object* miembro(Object& padre, const std::string& nombre, Vec3 pivote, const std::string& m) {
  Object* o = hijo(padre, nombre);
  o->setLocalPosition(pivote);
  malla(*o, m)->castShadow = false;
  return o;
}

void plantillaJugador(Object& root) {
  auto* rb = root.addComponent<rp::Rigidbody>(20.0f);
  rb->setFreezeRotation(true);
  root.addComponent<rp::CapsuleCollider>(0.35f, 1.5f, Vec3(0.0f, 0.75f, 0.0f));
  auto* anim = root.addComponent<rp::Animator>();
  anim->speed = 0.0f;  // standing still until the stick first moves
  auto* j = root.addComponent<Jugador>();
  j->rb = rb;
  j->anim = anim;
  // 5.5 units per second at full stick; a quarter of the way to the heading each step.
  j->velMov = 275.0f;
  j->velRot = 12.0f;

  Object* modelo = hijo(root, "Modelo");
  auto* skin = modelo->addComponent<rp::SkinnedMeshRenderer>("personaje/0");
  j->skin = skin;
  for (int i = 0; i < kPersonajes; ++i) j->mesh.push_back("personaje/" + std::to_string(i));
  auto* paso = modelo->addComponent<rp::WalkCycle>();
  paso->parameter = "";  // the playback speed alone drives the stride
  paso->leftLeg = miembro(*modelo, "PiernaI", {-0.13f, 0.46f, 0.0f}, "personaje/pierna");
  paso->rightLeg = miembro(*modelo, "PiernaD", {0.13f, 0.46f, 0.0f}, "personaje/pierna");
  paso->leftArm = miembro(*modelo, "BrazoI", {-0.33f, 0.98f, 0.0f}, "personaje/brazo");
  paso->rightArm = miembro(*modelo, "BrazoD", {0.33f, 0.98f, 0.0f}, "personaje/brazo");
  paso->body = modelo;

  Object* montura = hijo(root, "Herramienta");
  montura->setLocalPosition(kMontura);
  j->padreHerramienta = montura;

  Object* iman = hijo(root, "Iman");
  iman->setTag("Iman");
  iman->setLocalPosition({0.0f, 0.5f, 0.0f});
  auto* zona = iman->addComponent<rp::SphereCollider>(4.5f);
  zona->setTrigger(true);
  Object* imanVis = hijo(*iman, "Visual");
  imanVis->setLocalPosition({0.0f, -0.2f, 0.0f});
  malla(*imanVis, "personaje/iman");
  iman->setActive(false);
  j->iman = iman;

  Object* vel = hijo(root, "VelPart");
  vel->setLocalPosition({0.0f, 0.5f, -0.3f});
  emisor(*vel, kEstela);
  vel->setActive(false);
  j->velPart = vel;

  Object* mar = hijo(root, "MareoPart");
  mar->setLocalPosition({0.0f, 1.75f, 0.0f});
  emisor(*mar, kMareo);
  mar->setActive(false);
  j->mareoPart = mar;

  for (int k = 0; k < kHerramientas; ++k)
    j->herramientas.emplace_back(rp::Resources::load("Herramientas/" + std::to_string(k)));
  if (rp::Resources::has("Nivel/Gema")) j->gema = rp::Resources::load("Nivel/Gema");
}

template <class T>
T* buscar(rp::Engine& e) {
  for (Object* o : e.objects())
    if (T* c = o->getComponent<T>()) return c;
  return nullptr;
}

}  // namespace

namespace scenes {

void registerActorTemplates() {
  mallasPersonajes(rp::meshes());
  rp::Resources::add("Jugador", plantillaJugador);
  for (int k = 0; k < kHerramientas; ++k)
    rp::Resources::add("Herramientas/" + std::to_string(k), [k](Object& root) { plantillaHerramienta(root, k); });
  for (int k = 0; k < kObjetos; ++k)
    rp::Resources::add("Objetos/" + std::to_string(k), [k](Object& root) { plantillaObjeto(root, k); });
  rp::Resources::add(kEfectos[FxSplash], efectoSalpicadura);
  rp::Resources::add(kEfectos[FxBurning], efectoLlamas);
  rp::Resources::add(kEfectos[FxBurntUp], efectoQuemado);
  rp::Resources::add(kEfectos[FxPowerUp4], efectoPowerUp4);
  rp::Resources::add(kEfectos[FxPowerUp5], efectoPowerUp5);
  rp::Resources::add(kEfectos[FxPowerUp6], efectoPowerUp6);
  rp::Resources::add(kEfectos[FxGemBurst], efectoGemas);
  rp::Resources::add(kEfectos[FxGemCollected], efectoGemaRecogida);
}

void buildPlayActors(rp::Engine& e) {
  Object* pool = e.create("Particulas");
  auto* p = pool->addComponent<Particulas>();
  for (const char* nombre : kEfectos) p->prePart.emplace_back(rp::Resources::load(nombre));

  Object* tmpl = rp::Resources::load("Jugador");
  if (!tmpl) return;
  Object* jugador = e.instantiate(*tmpl);
  jugador->setName("Jugador");
  Jugador* j = jugador->getComponent<Jugador>();
  if (auto* stick = buscar<rp::Joystick>(e)) j->joy = stick;
  if (auto* hud = buscar<Interfaz>(e)) hud->jugador = j;
}

}  // namespace scenes
