// Scene data of the eight tools the wheel hands the player: the boxes that push, then their looks.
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

// ---------------------------------------------------------------- gameplay numbers

// One box collider of a tool, in the mount's frame.
struct Caja {
  Vec3 pos, size;     // m
  Vec3 euler{0.0f};   // degrees
};

// The lifebuoy's hoop: twelve places round a circle, three of them left open as its mouth.
constexpr float kAroRadio = 0.82f;          // m
constexpr float kAroCentro = 1.05f;         // m, ahead of the mount
const Vec3 kAroTrozo{0.46f, 0.32f, 0.14f};  // m, one segment

// The everyday blade's middle plate, m; its wings sit at its ends.
constexpr float kPalaCentro = 3.0f;
// A tool is a kinematic body of its own (mass is not used by a kinematic body).
constexpr float kHerramientaMasa = 1.0f;

// The boxes that push, per tool.
std::vector<Caja> cajas(int k) {
  switch (k) {
    case 0:  // push board, 1.9 across
      return {{{0.0f, -0.02f, 0.42f}, {1.9f, 0.44f, 0.10f}}};
    case 1:  // wide broom's head of straw, 2.9 across
      return {{{0.0f, 0.0f, 0.62f}, {2.9f, 0.34f, 0.26f}}};
    case 2: {  // fork: the crossbar, 3.1 across, and seven long prongs close enough to hold what they push
      std::vector<Caja> c{{{0.0f, 0.0f, 0.30f}, {3.1f, 0.16f, 0.14f}}};
      for (int i = -3; i <= 3; ++i) c.push_back({{0.5f * static_cast<float>(i), 0.0f, 0.80f}, {0.12f, 0.16f, 0.9f}});
      return c;
    }
    case 3:  // plough: a V of two boards that parts the objects to both sides
      return {{{0.45f, 0.0f, 0.66f}, {1.14f, 0.46f, 0.10f}, {0.0f, 37.9f, 0.0f}},
              {{-0.45f, 0.0f, 0.66f}, {1.14f, 0.46f, 0.10f}, {0.0f, -37.9f, 0.0f}}};
    case 4: {  // ring: open at the front, it gathers what it closes over
      std::vector<Caja> c;
      for (int i = 0; i < 12; ++i) {
        if (i == 0 || i == 1 || i == 11) continue;  // the mouth
        float a = 30.0f * static_cast<float>(i);
        float ar = a * rp::kDeg2Rad;
        c.push_back({{kAroRadio * std::sin(ar), 0.0f, kAroCentro + kAroRadio * std::cos(ar)}, kAroTrozo, {0.0f, a, 0.0f}});
      }
      return c;
    }
    case 5:  // blade whose forward wings make a scoop that holds the load; 4 across (no wall
             // stops a tool, so it crosses a bridge with the player all the same)
      return {{{0.0f, 0.04f, 0.52f}, {kPalaCentro, 0.56f, 0.12f}},
              {{kPalaCentro * 0.5f + 0.225f, 0.04f, 0.91f}, {0.9f, 0.56f, 0.12f}, {0.0f, -60.0f, 0.0f}},
              {{-kPalaCentro * 0.5f - 0.225f, 0.04f, 0.91f}, {0.9f, 0.56f, 0.12f}, {0.0f, 60.0f, 0.0f}}};
    case 6:  // mallet: a long head far out on a long handle, a roller 3 across
      return {{{0.0f, 0.06f, 1.28f}, {3.0f, 0.50f, 0.50f}}};
    default:  // rake: a very wide thin bar and the line of its teeth, 3.5 across
      return {{{0.0f, 0.08f, 0.95f}, {3.5f, 0.14f, 0.14f}}, {{0.0f, -0.07f, 1.0f}, {3.5f, 0.18f, 0.08f}}};
  }
}

// ---------------------------------------------------------------- looks

const Vec4 kMadera = rgb(0.62f, 0.42f, 0.24f);

// A box that pushes, drawn in `color`.
rp::MeshPart pintada(const Caja& c, Vec4 color) { return part("box", c.pos, c.size, color, c.euler); }

// A handle from the hands down to the head of the tool at `hasta` (mount frame).
rp::MeshPart mango(Vec3 hasta, Vec4 color = kMadera) {
  Vec3 desde{0.0f, 0.62f, -0.12f};
  Vec3 d = hasta - desde;
  float largo = rp::magnitude(d);
  // The cylinder stands along y; tip it over about x until it lies along d.
  float giro = std::atan2(d.z, d.y) * rp::kRad2Deg;
  return part("cylinder", desde + d * 0.5f, {0.07f, largo, 0.07f}, color, {giro, 0.0f, 0.0f});
}

std::vector<rp::MeshPart> arte(int k, const std::vector<Caja>& c) {
  const Vec4 metal = rgb(0.70f, 0.73f, 0.78f);
  std::vector<rp::MeshPart> p;
  switch (k) {
    case 0: {  // a flat painted board with a white edge
      p.push_back(pintada(c[0], rgb(0.20f, 0.55f, 0.95f)));
      p.push_back(part("box", {0.0f, 0.19f, 0.42f}, {1.94f, 0.04f, 0.12f}, rgb(1.0f, 1.0f, 1.0f)));
      p.push_back(mango({0.0f, 0.1f, 0.38f}));
      break;
    }
    case 1: {  // straw on a wooden back
      p.push_back(pintada(c[0], rgb(0.95f, 0.80f, 0.35f)));
      p.push_back(part("box", {0.0f, 0.18f, 0.62f}, {3.0f, 0.10f, 0.30f}, kMadera));
      for (int i = -6; i <= 6; ++i)
        p.push_back(part("box", {0.22f * static_cast<float>(i), -0.10f, 0.76f}, {0.10f, 0.16f, 0.06f}, rgb(0.85f, 0.68f, 0.25f)));
      p.push_back(mango({0.0f, 0.2f, 0.55f}));
      break;
    }
    case 2: {  // pointed prongs
      p.push_back(pintada(c[0], metal));
      for (size_t i = 1; i < c.size(); ++i) {
        p.push_back(pintada(c[i], metal));
        p.push_back(part("cone", {c[i].pos.x, 0.0f, 1.33f}, {0.12f, 0.18f, 0.16f}, metal, {90.0f, 0.0f, 0.0f}));
      }
      p.push_back(mango({0.0f, 0.05f, 0.25f}));
      break;
    }
    case 3: {  // red, with a metal point
      const Vec4 rojo = rgb(0.85f, 0.18f, 0.15f);
      p.push_back(pintada(c[0], rojo));
      p.push_back(pintada(c[1], rojo));
      p.push_back(part("cone", {0.0f, 0.0f, 1.05f}, {0.16f, 0.50f, 0.16f}, metal));
      p.push_back(mango({0.0f, 0.2f, 0.7f}));
      break;
    }
    case 4: {  // a lifebuoy, orange and white
      for (size_t i = 0; i < c.size(); ++i)
        p.push_back(pintada(c[i], i % 2 == 0 ? rgb(1.0f, 0.45f, 0.10f) : rgb(1.0f, 1.0f, 1.0f)));
      p.push_back(mango({0.0f, 0.15f, 0.25f}));
      break;
    }
    case 5: {  // a yellow bulldozer blade with dark ribs and two arms
      const Vec4 amarillo = rgb(1.0f, 0.78f, 0.10f);
      for (const Caja& q : c) p.push_back(pintada(q, amarillo));
      for (int i = -1; i <= 1; ++i)
        p.push_back(part("box", {0.5f * static_cast<float>(i), 0.04f, 0.59f}, {0.2f, 0.58f, 0.02f}, kNegro));
      p.push_back(part("box", {0.45f, 0.2f, 0.22f}, {0.10f, 0.10f, 0.5f}, rgb(0.3f, 0.3f, 0.32f)));
      p.push_back(part("box", {-0.45f, 0.2f, 0.22f}, {0.10f, 0.10f, 0.5f}, rgb(0.3f, 0.3f, 0.32f)));
      break;
    }
    case 6: {  // the handle and a round pink head over the box that pushes
      p.push_back(part("box", {0.0f, 0.08f, 0.62f}, {0.10f, 0.10f, 1.0f}, kMadera));
      p.push_back(part("cylinder", c[0].pos, {0.56f, c[0].size.x, 0.56f}, rgb(0.80f, 0.20f, 0.55f), {0.0f, 0.0f, 90.0f}));
      break;
    }
    default: {  // a green bar with metal teeth; the teeth's box is not drawn
      p.push_back(pintada(c[0], rgb(0.25f, 0.70f, 0.35f)));
      for (int i = -8; i <= 8; ++i)
        p.push_back(part("box", {0.2f * static_cast<float>(i), -0.07f, 1.0f}, {0.06f, 0.2f, 0.06f}, metal));
      p.push_back(mango({0.0f, 0.12f, 0.9f}));
      break;
    }
  }
  return p;
}

void plantillaHerramienta(Object& root, int k) {
  const std::vector<Caja> c = cajas(k);
  std::string nombre = "herramienta/" + std::to_string(k);
  if (!rp::meshes().contains(nombre)) rp::meshes().addCompound(nombre, arte(k, c));
  malla(root, nombre);
  auto* rb = root.addComponent<rp::Rigidbody>(kHerramientaMasa);
  rb->setIsKinematic(true);
  rb->setUseGravity(false);
  root.setLayer(kCapaHerramienta);
  rp::PhysicsSystem::of(root.engine()).setLayerCollision(kCapaHerramienta, kCapaJugador, false);
  for (size_t n = 0; n < c.size(); ++n) {
    Object* pieza = hijo(root, "Pieza" + std::to_string(n));
    pieza->setLocalPosition(c[n].pos);
    pieza->setLocalEulerAngles(c[n].euler);
    pieza->addComponent<rp::BoxCollider>(c[n].size);
  }
}

}  // namespace

namespace scenes {

void registerToolTemplates() {
  for (int k = 0; k < kHerramientas; ++k)
    rp::Resources::add("Herramientas/" + std::to_string(k), [k](Object& root) { plantillaHerramienta(root, k); });
}

}  // namespace scenes
