// Scene data of the eight tools the wheel hands the player. Every solid piece of a tool is also its
// collider (a box of the piece's size and place), so a tool's shape and its push are one table.
#include <cmath>
#include <string>
#include <vector>

#include "SCRIPTS/GameIds.h"
#include "platform/core/Resources.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

using rp::Object;
using rp::Vec3;
using rp::Vec4;
using rp::part;
using scenes::hijo;
using scenes::kNegro;
using scenes::malla;
using scenes::rgb;

namespace {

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

}  // namespace

namespace scenes {

void registerToolTemplates() {
  for (int k = 0; k < kHerramientas; ++k)
    rp::Resources::add("Herramientas/" + std::to_string(k), [k](Object& root) { plantillaHerramienta(root, k); });
}

}  // namespace scenes
