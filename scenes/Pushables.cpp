// Scene data of the ten kinds of pushable object: what the player shoves into the river.
#include <cmath>
#include <string>
#include <vector>

#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Objetos.h"
#include "platform/core/Resources.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

using rp::Object;
using rp::Vec3;
using rp::Vec4;
using rp::part;
using scenes::kNegro;
using scenes::malla;
using scenes::rgb;

namespace {

// ---------------------------------------------------------------- gameplay numbers

constexpr float kGravedad = 9.81f;  // m/s2, as the physics world pulls
// Angular damping of a ball on land, a stand-in for rolling resistance: let go, it stops within a
// second or so instead of rolling on for ever. The water's own damping takes over once it is in.
constexpr float kResistenciaRodar = 3.0f;

// A kind's one collider, its mass and how deep it rides. Colliders are boxes and spheres only: a
// full field of capsules costs a third more physics time.
struct Tipo {
  const char* nombre;
  float masa;     // kg
  float hundido;  // m, depth of the origin below the float line at rest in the water
  enum { Caja, Esfera } forma;
  Vec3 medida;  // m, box size, or the sphere's radius in x
};

// In template order ("Objetos/0" to "Objetos/9").
const Tipo kTipos[kObjetos] = {
    // name      kg     m      collider      m
    {"caja",     1.4f,  0.32f, Tipo::Caja,   {0.62f, 0.5f, 0.62f}},
    {"barril",   1.1f,  0.5f,  Tipo::Caja,   {0.56f, 0.58f, 0.56f}},
    {"pelota",   0.4f,  0.5f,  Tipo::Esfera, {0.3f, 0, 0}},
    {"botella",  0.5f,  0.5f,  Tipo::Caja,   {0.32f, 0.66f, 0.32f}},
    {"flotador", 0.5f,  0.5f,  Tipo::Caja,   {0.72f, 0.22f, 0.72f}},
    {"pato",     0.45f, 0.5f,  Tipo::Esfera, {0.3f, 0, 0}},
    {"carton",   0.6f,  0.5f,  Tipo::Caja,   {0.66f, 0.46f, 0.5f}},
    {"sandia",   1.0f,  0.5f,  Tipo::Esfera, {0.3f, 0, 0}},
    {"cono",     0.6f,  0.5f,  Tipo::Caja,   {0.56f, 0.6f, 0.56f}},
    {"maleta",   0.9f,  0.5f,  Tipo::Caja,   {0.72f, 0.5f, 0.34f}},
};

// ---------------------------------------------------------------- looks

std::vector<std::vector<rp::MeshPart>> mallasObjetos() {
  const Vec4 madera = rgb(0.72f, 0.50f, 0.28f), maderaOscura = rgb(0.50f, 0.33f, 0.18f);
  std::vector<std::vector<rp::MeshPart>> m;
  // 0: wooden crate, heavy; it rides low in the water.
  m.push_back({part("box", {0, 0, 0}, {0.62f, 0.5f, 0.62f}, madera),
               part("box", {0, 0, 0}, {0.64f, 0.08f, 0.64f}, maderaOscura),
               part("box", {0, 0.21f, 0}, {0.64f, 0.08f, 0.64f}, maderaOscura),
               part("box", {0, -0.21f, 0}, {0.64f, 0.08f, 0.64f}, maderaOscura),
               part("box", {0, 0, 0}, {0.08f, 0.52f, 0.66f}, maderaOscura, {0, 45.0f, 0})});
  // 1: barrel, standing, with iron hoops.
  m.push_back({part("cylinder", {0, 0, 0}, {0.56f, 0.58f, 0.56f}, rgb(0.62f, 0.36f, 0.20f)),
               part("cylinder", {0, 0.18f, 0}, {0.60f, 0.06f, 0.60f}, rgb(0.35f, 0.35f, 0.38f)),
               part("cylinder", {0, -0.18f, 0}, {0.60f, 0.06f, 0.60f}, rgb(0.35f, 0.35f, 0.38f)),
               part("disc", {0, 0.291f, 0}, {0.50f, 1.0f, 0.50f}, rgb(0.50f, 0.30f, 0.16f))});
  // 2: beach ball, light; it bobs high.
  m.push_back({part("sphere", {0, 0, 0}, {0.60f, 0.60f, 0.60f}, rgb(1.0f, 1.0f, 1.0f)),
               part("sphere", {0, 0, 0}, {0.61f, 0.61f, 0.20f}, rgb(0.95f, 0.20f, 0.20f)),
               part("sphere", {0, 0, 0}, {0.20f, 0.61f, 0.61f}, rgb(0.20f, 0.45f, 0.95f)),
               part("sphere", {0, 0.27f, 0}, {0.12f, 0.08f, 0.12f}, rgb(1.0f, 0.85f, 0.2f))});
  // 3: green glass bottle standing on its base, with a cork and a label.
  m.push_back({part("capsule", {0, -0.09f, 0}, {0.32f, 0.24f, 0.32f}, rgb(0.20f, 0.62f, 0.35f)),
               part("cylinder", {0, 0.20f, 0}, {0.14f, 0.14f, 0.14f}, rgb(0.20f, 0.62f, 0.35f)),
               part("cylinder", {0, 0.29f, 0}, {0.11f, 0.07f, 0.11f}, rgb(0.75f, 0.58f, 0.40f)),
               part("cylinder", {0, -0.10f, 0}, {0.33f, 0.16f, 0.33f}, rgb(0.95f, 0.92f, 0.80f))});
  // 4: rubber ring, flat and round, red and white.
  {
    std::vector<rp::MeshPart> aro;
    for (int i = 0; i < 8; ++i) {
      float a = 45.0f * static_cast<float>(i) * rp::kDeg2Rad;
      Vec4 c = i % 2 == 0 ? rgb(0.95f, 0.15f, 0.15f) : rgb(1.0f, 1.0f, 1.0f);
      aro.push_back(part("sphere", {0.25f * std::sin(a), 0, 0.25f * std::cos(a)}, {0.24f, 0.2f, 0.24f}, c));
    }
    m.push_back(aro);
  }
  // 5: rubber duck.
  m.push_back({part("sphere", {0, -0.06f, 0}, {0.56f, 0.42f, 0.62f}, rgb(1.0f, 0.85f, 0.10f)),
               part("sphere", {0, 0.16f, 0.16f}, {0.32f, 0.30f, 0.30f}, rgb(1.0f, 0.85f, 0.10f)),
               part("cone", {0, 0.14f, 0.34f}, {0.14f, 0.14f, 0.10f}, rgb(1.0f, 0.50f, 0.05f), {90.0f, 0, 0}),
               part("sphere", {0.08f, 0.22f, 0.28f}, {0.05f, 0.06f, 0.04f}, kNegro),
               part("sphere", {-0.08f, 0.22f, 0.28f}, {0.05f, 0.06f, 0.04f}, kNegro),
               part("cone", {0, -0.02f, -0.32f}, {0.16f, 0.14f, 0.12f}, rgb(1.0f, 0.85f, 0.10f), {-70.0f, 0, 0})});
  // 6: cardboard box with brown tape.
  m.push_back({part("box", {0, 0, 0}, {0.66f, 0.46f, 0.5f}, rgb(0.80f, 0.64f, 0.42f)),
               part("box", {0, 0.232f, 0}, {0.14f, 0.01f, 0.51f}, rgb(0.60f, 0.45f, 0.25f)),
               part("box", {0, 0, 0.252f}, {0.14f, 0.47f, 0.01f}, rgb(0.60f, 0.45f, 0.25f)),
               part("box", {0.12f, 0.08f, -0.252f}, {0.26f, 0.14f, 0.01f}, rgb(1.0f, 1.0f, 1.0f))});
  // 7: watermelon, striped.
  m.push_back({part("sphere", {0, 0, 0}, {0.56f, 0.62f, 0.56f}, rgb(0.20f, 0.55f, 0.20f)),
               part("sphere", {0, 0, 0}, {0.57f, 0.60f, 0.10f}, rgb(0.10f, 0.35f, 0.12f)),
               part("sphere", {0, 0, 0}, {0.10f, 0.60f, 0.57f}, rgb(0.10f, 0.35f, 0.12f)),
               part("sphere", {0, 0, 0}, {0.42f, 0.60f, 0.42f}, rgb(0.10f, 0.35f, 0.12f), {0, 45.0f, 0})});
  // 8: traffic cone on its square foot.
  m.push_back({part("box", {0, -0.27f, 0}, {0.56f, 0.06f, 0.56f}, rgb(0.95f, 0.40f, 0.05f)),
               part("cone", {0, 0.03f, 0}, {0.44f, 0.56f, 0.44f}, rgb(1.0f, 0.45f, 0.05f)),
               part("cylinder", {0, 0.0f, 0}, {0.31f, 0.09f, 0.31f}, rgb(1.0f, 1.0f, 1.0f))});
  // 9: suitcase with a handle and corner guards.
  m.push_back({part("box", {0, 0, 0}, {0.72f, 0.5f, 0.34f}, rgb(0.55f, 0.25f, 0.60f)),
               part("box", {0, 0.29f, 0}, {0.26f, 0.06f, 0.06f}, kNegro),
               part("box", {0.33f, 0.0f, 0}, {0.08f, 0.52f, 0.36f}, rgb(0.35f, 0.15f, 0.38f)),
               part("box", {-0.33f, 0.0f, 0}, {0.08f, 0.52f, 0.36f}, rgb(0.35f, 0.15f, 0.38f)),
               part("box", {0.12f, 0.05f, 0.175f}, {0.2f, 0.14f, 0.01f}, rgb(1.0f, 0.9f, 0.3f))});
  return m;
}

// Seen from afar, where a kind spans a few pixels: the box kinds as their body with the details
// that still show laid flat on it; the others keep their parts, on coarse curves.
std::vector<std::vector<rp::MeshPart>> mallasLejanas() {
  const Vec4 madera = rgb(0.72f, 0.50f, 0.28f), maderaOscura = rgb(0.50f, 0.33f, 0.18f);
  std::vector<std::vector<rp::MeshPart>> m(kObjetos);
  m[0] = {part("box", {0, 0, 0}, {0.62f, 0.5f, 0.62f}, madera),
          part("plane", {0, 0.251f, 0}, {0.62f, 1.0f, 0.08f}, maderaOscura, {0, 45.0f, 0})};
  m[6] = {part("box", {0, 0, 0}, {0.66f, 0.46f, 0.5f}, rgb(0.80f, 0.64f, 0.42f)),
          part("plane", {0, 0.231f, 0}, {0.14f, 1.0f, 0.5f}, rgb(0.60f, 0.45f, 0.25f))};
  m[9] = {part("box", {0, 0, 0}, {0.72f, 0.5f, 0.34f}, rgb(0.55f, 0.25f, 0.60f)),
          part("plane", {0, 0.251f, 0}, {0.26f, 1.0f, 0.06f}, kNegro)};
  return m;
}

// Below this size on screen (bounding diameter, pixels) a kind is drawn as seen from afar.
constexpr float kLejosPixeles = 24.0f;

void plantillaObjeto(Object& root, int k) {
  static const std::vector<std::vector<rp::MeshPart>> partes = mallasObjetos(), lejos = mallasLejanas();
  const Tipo& t = kTipos[k];
  std::string nombre = std::string("objeto/") + t.nombre;
  if (!rp::meshes().contains(nombre))
    scenes::mallaConLejos(nombre, partes[static_cast<size_t>(k)], kLejosPixeles, lejos[static_cast<size_t>(k)]);
  root.setTag(kTagObjeto);
  root.setLayer(kCapaObjetos);
  malla(root, nombre);
  auto* rb = root.addComponent<rp::Rigidbody>(t.masa);
  switch (t.forma) {
    case Tipo::Caja:
      root.addComponent<rp::BoxCollider>(t.medida);
      break;
    case Tipo::Esfera:
      root.addComponent<rp::SphereCollider>(t.medida.x);
      rb->setAngularDrag(kResistenciaRodar);
      break;
  }
  // At rest the buoyancy floatingPower x depth carries the weight: the origin settles `hundido`
  // below the float line, which puts each kind's waterline about its middle.
  float floatingPower = t.masa * kGravedad / t.hundido;
  root.addComponent<Objetos>(floatingPower, k);
}

}  // namespace

namespace scenes {

void registerPushableTemplates() {
  for (int k = 0; k < kObjetos; ++k)
    rp::Resources::add("Objetos/" + std::to_string(k), [k](Object& root) { plantillaObjeto(root, k); });
}

}  // namespace scenes
