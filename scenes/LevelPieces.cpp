// Scene data of the level pieces the generator clones (floor, water, holes, fires, rocks, power-up
// boxes, gems, the enemy), and the walls, kill zone and containers every stored level holds.
#include <string>
#include <vector>

#include "SCRIPTS/Agua.h"
#include "SCRIPTS/Agujero.h"
#include "SCRIPTS/CreadorEscenario.h"
#include "SCRIPTS/Eliminador.h"
#include "SCRIPTS/Enemigo.h"
#include "SCRIPTS/Fuego.h"
#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Gemas.h"
#include "SCRIPTS/PowerUp.h"
#include "SCRIPTS/SalvaPartida.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/nav/NavComponents.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderComponents.h"
#include "scenes/EnemyLook.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

using rp::Object;
using rp::Vec2;
using rp::Vec3;
using rp::Vec4;
using scenes::hijo;
using scenes::malla;

namespace {

// ---------------------------------------------------------------- gameplay numbers

// The water at scale 1 is a unit box (escalaAgua 1, 1, 1) centred on its pivot; its top face is the
// surface. The generator scales it to the river and puts the pivot at (1.3 - h/2) + (h - t); with the
// stored floor thickness 2.5 and depth 0.6 that is -0.9, so the surface lies at -0.6, where objects
// float. The volume reaches from under the floor's bottom to a little above the surface, so that
// whatever drops off the bank is in it before it touches the surface.
constexpr float kAguaProfundo = 0.6f;   // m, river depth at scale 1
constexpr float kAguaCentro = -0.9f;    // m, height of the water's pivot
constexpr float kAguaArriba = -0.1f;    // m, top of the water volume
constexpr float kAguaAbajo = -2.6f;     // m, bottom of the water volume
const Vec3 kAgujeroTamano{4.0f, 4.0f, 2.5f};  // m, a hole's width, length and shaft depth before sizing
constexpr float kAgujeroGrosor = 0.5f;        // m, the shaft walls
constexpr float kAgujeroObstaculo = 8.0f;     // m, height the hole carves out of the walkable mesh
constexpr float kFuegoTamano = 4.0f;          // m, a fire patch's diameter before sizing
constexpr float kRocaPaso = 0.9f;             // m, a rock's size per cell it covers
constexpr float kRocaRadio = 0.42f;           // collider radius, per unit of rock size
constexpr float kRocaAltura = 0.12f;          // collider centre above the foot, per unit of rock size
constexpr float kRocaObstaculo = 0.45f;       // m, walkable-mesh cut-out radius per cell covered
constexpr float kPowerUpLado = 0.7f;          // m, the power-up box's trigger
constexpr float kGemaMasa = 0.3f;             // kg, light enough to be swept along
constexpr float kGemaFreno = 0.5f;            // linear damping, so that a pushed gem comes to rest
constexpr float kGemaFrenoGiro = 2.0f;        // angular damping, so that a knocked gem stops tumbling
const Vec3 kGemaCaja{0.5f, 0.5f, 0.66f};      // m, the gem's collider, along its own z (upright)
const Vec3 kGemaCentro{0.0f, 0.0f, -0.14f};   // m, the collider's centre: the pavilion is the deeper half
constexpr float kEnemigoVelocidad = 3.0f;     // m/s, the enemy's walk
constexpr float kEnemigoParada = 0.05f;       // m, how close the enemy's walk ends to its target

// How the level's layers meet, set on the engine that builds a level's pieces.
void capas(rp::Engine& e) {
  rp::PhysicsSystem& p = rp::PhysicsSystem::of(e);
  p.setLayerCollision(kCapaCaida, kCapaSuelo, false);
  p.setLayerCollision(kCapaMuro, kCapaObjetos, false);
  p.setLayerCollision(kCapaMuro, kCapaCaida, false);
}

// ---------------------------------------------------------------- looks

const Vec4 kHierba{0.45f, 0.74f, 0.33f, 1.0f};
const Vec4 kTierra{0.54f, 0.38f, 0.24f, 1.0f};
const Vec4 kMuro{0.86f, 0.95f, 1.0f, 0.22f};

void mallas() {
  rp::MeshLibrary& lib = rp::meshes();
  if (lib.contains("nivel/suelo")) return;
  using rp::part;
  // A slab of earth under a layer of grass; it is scaled to its size, so the parts are fractions.
  lib.addCompound("nivel/suelo", {part("box", {0.0f, 0.44f, 0.0f}, {1.0f, 0.12f, 1.0f}, kHierba),
                                  part("box", {0.0f, -0.06f, 0.0f}, {1.0f, 0.88f, 1.0f}, kTierra)});
  // The hole's visual stands on its z axis (it is turned to look up): a dark pit with a rim.
  lib.addCompound("nivel/agujero",
                  {part("box", {0.0f, 0.0f, 0.504f}, {1.06f, 1.06f, 0.006f}, {0.30f, 0.20f, 0.12f, 1.0f}),
                   part("box", {0.0f, 0.0f, 0.508f}, {0.92f, 0.92f, 0.006f}, {0.12f, 0.08f, 0.06f, 1.0f}),
                   part("box", {0.0f, 0.0f, 0.512f}, {0.78f, 0.78f, 0.006f}, {0.02f, 0.02f, 0.03f, 1.0f})});
  // Rocks: lumps of grey, one size per kind (a kind k rock covers k + 1 cells a side).
  const Vec4 gris{0.56f, 0.56f, 0.60f, 1.0f}, grisOscuro{0.42f, 0.42f, 0.46f, 1.0f}, grisClaro{0.68f, 0.67f, 0.66f, 1.0f};
  for (int k = 0; k < kRocas; ++k) {
    float s = kRocaPaso * static_cast<float>(k + 1);
    scenes::mallaConLejos("nivel/roca" + std::to_string(k),
                    {part("sphere", {0.0f, 0.22f * s, 0.0f}, {0.80f * s, 0.62f * s, 0.74f * s}, gris),
                     part("sphere", {0.22f * s, 0.14f * s, 0.16f * s}, {0.46f * s, 0.38f * s, 0.44f * s}, grisOscuro),
                     part("sphere", {-0.20f * s, 0.12f * s, -0.18f * s}, {0.50f * s, 0.36f * s, 0.42f * s}, grisClaro),
                     part("sphere", {-0.06f * s, 0.42f * s, 0.04f * s}, {0.36f * s, 0.26f * s, 0.34f * s}, grisClaro)},
                    96.0f);
  }
  // A golden mystery box with a white question mark on every side.
  const Vec4 oro{1.0f, 0.74f, 0.10f, 1.0f}, borde{0.80f, 0.36f, 0.05f, 1.0f}, blancoCaja{1.0f, 1.0f, 1.0f, 1.0f};
  std::vector<rp::MeshPart> caja = {part("box", {0.0f, 0.0f, 0.0f}, {0.70f, 0.70f, 0.70f}, oro)};
  for (int i = 0; i < 4; ++i) {
    float x = i % 2 == 0 ? -0.33f : 0.33f, y = i < 2 ? -0.33f : 0.33f;
    caja.push_back(part("box", {x, y, 0.0f}, {0.06f, 0.06f, 0.72f}, borde));
    caja.push_back(part("box", {x, 0.0f, y}, {0.06f, 0.72f, 0.06f}, borde));
    caja.push_back(part("box", {0.0f, x, y}, {0.72f, 0.06f, 0.06f}, borde));
  }
  // The mark, three pixels wide and five high, drawn on the +z face and turned to the others.
  const char* marca[5] = {"###", "..#", ".##", "...", ".#."};
  for (int cara = 0; cara < 4; ++cara)
    for (int f = 0; f < 5; ++f)
      for (int c = 0; c < 3; ++c) {
        if (marca[f][c] != '#') continue;
        glm::vec3 p((static_cast<float>(c) - 1.0f) * 0.1f, (2.0f - static_cast<float>(f)) * 0.1f, 0.355f);
        float ang = 90.0f * static_cast<float>(cara);
        glm::vec3 q = glm::vec3(glm::rotate(glm::mat4(1.0f), glm::radians(ang), glm::vec3(0.0f, 1.0f, 0.0f)) *
                                glm::vec4(p, 1.0f));
        caja.push_back(part("box", q, {0.1f, 0.1f, 0.02f}, blancoCaja, {0.0f, ang, 0.0f}));
      }
  lib.addCompound("nivel/powerup", caja);
  // A cut gem on its z axis (gems are stood up by a quarter turn about x): a flat table on a cyan
  // crown over a deep blue pavilion, with a glint on the crown.
  const Vec4 gema{0.05f, 0.45f, 0.95f, 1.0f}, corona{0.15f, 0.80f, 1.0f, 1.0f}, mesa{0.65f, 0.95f, 1.0f, 1.0f};
  lib.addCompound("nivel/gema",
                  {part("cone", {0.0f, 0.0f, 0.11f}, {0.70f, 0.22f, 0.70f}, corona, {90.0f, 0.0f, 0.0f}),
                   part("cylinder", {0.0f, 0.0f, 0.17f}, {0.36f, 0.04f, 0.36f}, mesa, {90.0f, 0.0f, 0.0f}),
                   part("cylinder", {0.0f, 0.0f, -0.01f}, {0.70f, 0.03f, 0.70f}, mesa, {90.0f, 0.0f, 0.0f}),
                   part("cone", {0.0f, 0.0f, -0.26f}, {0.70f, 0.48f, 0.70f}, gema, {-90.0f, 0.0f, 0.0f}),
                   part("sphere", {0.12f, -0.10f, 0.14f}, {0.09f, 0.09f, 0.09f}, {1.0f, 1.0f, 1.0f, 1.0f})});
  // Wooden railings: rails along both long faces and posts at the corners, so that a bar scaled
  // along x or along z reads the same way.
  const Vec4 madera{0.62f, 0.40f, 0.20f, 1.0f}, maderaOscura{0.45f, 0.28f, 0.14f, 1.0f};
  std::vector<rp::MeshPart> baranda;
  for (float y : {0.38f, 0.02f}) {
    for (float z : {-0.44f, 0.44f}) baranda.push_back(part("box", {0.0f, y, z}, {1.0f, 0.12f, 0.10f}, madera));
    for (float x : {-0.44f, 0.44f}) baranda.push_back(part("box", {x, y, 0.0f}, {0.10f, 0.12f, 1.0f}, madera));
  }
  for (float x : {-0.45f, 0.45f})
    for (float z : {-0.45f, 0.45f}) baranda.push_back(part("box", {x, -0.05f, z}, {0.1f, 0.9f, 0.1f}, maderaOscura));
  lib.addCompound("nivel/baranda", baranda);
  // The enemy: a red horned blob with big eyes.
  const Vec4 rojo{0.86f, 0.18f, 0.16f, 1.0f}, blanco{1.0f, 1.0f, 1.0f, 1.0f}, negro{0.05f, 0.05f, 0.05f, 1.0f};
  lib.addCompound("nivel/enemigo",
                  {part("sphere", {0.0f, 0.0f, 0.0f}, {0.9f, 0.8f, 0.9f}, rojo),
                   part("sphere", {0.17f, 0.14f, 0.36f}, {0.24f, 0.26f, 0.14f}, blanco),
                   part("sphere", {-0.17f, 0.14f, 0.36f}, {0.24f, 0.26f, 0.14f}, blanco),
                   part("sphere", {0.17f, 0.13f, 0.43f}, {0.10f, 0.12f, 0.05f}, negro),
                   part("sphere", {-0.17f, 0.13f, 0.43f}, {0.10f, 0.12f, 0.05f}, negro),
                   part("cone", {0.24f, 0.44f, 0.0f}, {0.16f, 0.30f, 0.16f}, {1.0f, 0.92f, 0.7f, 1.0f}, {0.0f, 0.0f, -20.0f}),
                   part("cone", {-0.24f, 0.44f, 0.0f}, {0.16f, 0.30f, 0.16f}, {1.0f, 0.92f, 0.7f, 1.0f}, {0.0f, 0.0f, 20.0f})});
}

// ---------------------------------------------------------------- templates

void plantillaSuelo(Object& root) {
  capas(root.engine());
  root.setLayer(kCapaSuelo);
  malla(&root, "nivel/suelo", Vec4(1.0f), false);
  root.addComponent<rp::BoxCollider>();
  root.addComponent<rp::NavFloor>();
}

// The water at scale 1 is a unit box (escalaAgua 1, 1, 1) centred on its pivot; its top face is the
// surface. The generator scales it to the river and puts the pivot at (1.3 - h/2) + (h - t); with the
// stored floor thickness 2.5 and depth 0.6 that is -0.9, so the surface lies at -0.6, where objects
// float. The volume reaches from under the floor's bottom to a little above the surface, so that
// whatever drops off the bank is in it before it touches the surface.
void plantillaAgua(Object& root) {
  root.setTag(kTagAgua);
  root.addComponent<Agua>();
  root.addComponent<rp::WaterSurface>();
  const float profundo = kAguaProfundo, centro = kAguaCentro, arriba = kAguaArriba, abajo = kAguaAbajo;
  auto* vol = root.addComponent<rp::BoxCollider>(
      Vec3(1.0f, (arriba - abajo) / profundo, 1.0f), Vec3(0.0f, ((arriba + abajo) / 2.0f - centro) / profundo, 0.0f));
  vol->setTrigger(true);
}

// The hole object carries the falling trigger (the inner capsule), so that it hears what enters
// and leaves; the rim that keeps the player out and the shaft walls sit on children of their layers.
void plantillaAgujero(Object& root) {
  capas(root.engine());
  root.setActive(false);
  Agujero* a = root.addComponent<Agujero>();
  a->tamano = kAgujeroTamano;
  a->grosor = kAgujeroGrosor;
  Object* vis = hijo(root, "Visual");
  vis->setLocalEulerAngles(Vec3(-90.0f, 0.0f, 0.0f));
  malla(vis, "nivel/agujero", Vec4(1.0f), false);
  a->escala = vis;
  a->capColl = root.addComponent<rp::CapsuleCollider>();
  a->capColl->setTrigger(true);
  Object* borde = hijo(root, "Borde");
  borde->setLayer(kCapaMuro);
  a->capPla = borde->addComponent<rp::CapsuleCollider>();
  Object* paredes = hijo(root, "Paredes");
  paredes->setLayer(kCapaParedHueco);
  a->Arriba = paredes->addComponent<rp::BoxCollider>();
  a->Abajo = paredes->addComponent<rp::BoxCollider>();
  a->Derecha = paredes->addComponent<rp::BoxCollider>();
  a->Izquierda = paredes->addComponent<rp::BoxCollider>();
  rp::NavObstacle* obs = root.addComponent<rp::NavObstacle>();
  obs->height = kAgujeroObstaculo;
  obs->carve = true;
  a->obs = obs;
}

rp::ParticleSystem* particulas(Object& padre, const std::string& nombre) {
  Object* o = hijo(padre, nombre);
  return o->addComponent<rp::ParticleSystem>();
}

void plantillaFuego(Object& root) {
  root.setActive(false);
  root.setTag(kTagFuego);
  Fuego* f = root.addComponent<Fuego>();
  f->tamano = kFuegoTamano;
  f->esferaCol = root.addComponent<rp::SphereCollider>();
  f->esferaCol->setTrigger(true);

  // A warm glow over the patch, as wide as it, raised so that it does not sink into the floor.
  rp::ParticleSystem* c = particulas(root, "Circulo");
  c->object().setLocalPosition(Vec3(0.0f, 0.4f, 0.0f));
  c->shape = rp::EmitShape::Sphere;
  c->shapeRadius = 0.01f;
  c->startSpeed = 0.0f;
  c->lifetime = 1.0f;
  c->rateOverTime = 3.0f;
  c->maxParticles = 4;
  c->startColor = Vec4(1.0f, 0.35f, 0.05f, 0.30f);
  c->endColor = Vec4(0.9f, 0.15f, 0.02f, 0.0f);
  f->partCirculo = c;

  // Dark smoke that rises and spreads.
  rp::ParticleSystem* h = particulas(root, "Humo");
  h->object().setLocalPosition(Vec3(0.0f, 0.8f, 0.0f));
  h->shape = rp::EmitShape::Circle;
  h->startSpeed = 0.2f;
  h->lifetime = 2.0f;
  h->startSize = 0.6f;
  h->startSizeSpread = 0.3f;
  h->gravityModifier = -0.15f;
  h->startColor = Vec4(0.22f, 0.20f, 0.20f, 0.40f);
  h->endColor = Vec4(0.45f, 0.45f, 0.45f, 0.0f);
  h->endSizeFactor = 2.4f;
  f->partHumo = h;

  // Flames licking upward: yellow-orange at the root, deep red at the tips.
  rp::ParticleSystem* fl = particulas(root, "Llamas");
  fl->shape = rp::EmitShape::Cone;
  fl->coneAngle = 10.0f;
  fl->startSpeed = 1.6f;
  fl->startSpeedSpread = 0.4f;
  fl->lifetime = 0.7f;
  fl->startSize = 0.9f;
  fl->startSizeSpread = 0.35f;
  fl->startColor = Vec4(1.0f, 0.72f, 0.12f, 1.0f);
  fl->endColor = Vec4(0.85f, 0.08f, 0.02f, 0.0f);
  fl->endSizeFactor = 0.25f;
  f->partFuego = fl;

  // Embers glowing over the burning ground.
  rp::ParticleSystem* s = particulas(root, "Brasas");
  s->shape = rp::EmitShape::Circle;
  s->startSpeed = 0.1f;
  s->lifetime = 1.6f;
  s->startSize = 0.45f;
  s->startSizeSpread = 0.4f;
  s->startColor = Vec4(1.0f, 0.30f, 0.02f, 0.9f);
  s->endColor = Vec4(0.35f, 0.05f, 0.02f, 0.0f);
  f->partSuelo = s;
}

void plantillaRoca(Object& root, int k) {
  root.setActive(false);
  // Each kind leans a little its own way; the generator keeps this tilt and turns it about y.
  root.setLocalEulerAngles(Vec3(4.0f * static_cast<float>(k), 0.0f, 0.0f));
  malla(&root, "nivel/roca" + std::to_string(k), Vec4(1.0f), true);
  float s = kRocaPaso * static_cast<float>(k + 1);
  root.addComponent<rp::SphereCollider>(kRocaRadio * s, Vec3(0.0f, kRocaAltura * s, 0.0f));
  rp::NavObstacle* obs = root.addComponent<rp::NavObstacle>();
  obs->radius = kRocaObstaculo * static_cast<float>(k + 1);
}

void plantillaPowerUp(Object& root) {
  root.setTag(kTagPowerUp);
  malla(&root, "nivel/powerup");
  root.addComponent<rp::BoxCollider>(Vec3(kPowerUpLado))->setTrigger(true);
  root.addComponent<PowerUp>();
}

// A gem: a light dynamic body with gravity off, so that it hovers until something disturbs it. Its
// model and collider stand on its z axis, which the (-90, 0, 0) it is made with turns upright.

void plantillaGema(Object& root) {
  root.setLayer(kCapaObjetos);
  malla(&root, "nivel/gema");
  auto* rb = root.addComponent<rp::Rigidbody>(kGemaMasa);
  rb->setUseGravity(false);
  rb->setDrag(kGemaFreno);
  rb->setAngularDrag(kGemaFrenoGiro);
  root.addComponent<rp::BoxCollider>(kGemaCaja, kGemaCentro);
  root.addComponent<Gemas>()->rb = rb;
  // A few twinkles around it, so that a gem catches the eye from across the field.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
  scenes::emisor(*hijo(root, "Brillo"), {
      .lifetime = 0.5f, .startSize = 0.16f, .startSizeSpread = 0.5f, .startSpeed = 0.15f,
      .shape = rp::EmitShape::Sphere, .shapeRadius = 0.38f, .rateOverTime = 5.0f, .maxParticles = 6,
      .startColor = {1.0f, 1.0f, 1.0f, 1.0f}, .endColor = {0.6f, 0.95f, 1.0f, 0.0f}, .endSizeFactor = 0.1f,
      .additive = true});
#pragma GCC diagnostic pop
}

void plantillaEnemigo(Object& root) {
  root.setActive(false);
  Enemigo* en = root.addComponent<Enemigo>();
  rp::NavAgent* nav = root.addComponent<rp::NavAgent>();
  nav->speed = kEnemigoVelocidad;
  nav->stoppingDistance = kEnemigoParada;
  en->nav = nav;
  rp::Animator* anim = root.addComponent<rp::Animator>();
  en->anim = anim;
  Object* cuerpo = hijo(root, "Cuerpo");
  cuerpo->setLocalPosition(Vec3(0.0f, 0.62f, 0.0f));
  malla(cuerpo, "nivel/enemigo");
  Object* pieI = hijo(root, "PieIzquierdo");
  pieI->setLocalPosition(Vec3(-0.2f, 0.2f, 0.0f));
  malla(pieI, "box", Vec4(0.55f, 0.1f, 0.1f, 1.0f))->castShadow = false;
  pieI->setLocalScale(Vec3(0.2f, 0.4f, 0.26f));
  Object* pieD = hijo(root, "PieDerecho");
  pieD->setLocalPosition(Vec3(0.2f, 0.2f, 0.0f));
  malla(pieD, "box", Vec4(0.55f, 0.1f, 0.1f, 1.0f))->castShadow = false;
  pieD->setLocalScale(Vec3(0.2f, 0.4f, 0.26f));
  rp::WalkCycle* paso = root.addComponent<rp::WalkCycle>();
  paso->parameter = "caminar";
  paso->leftLeg = pieI;
  paso->rightLeg = pieD;
  paso->body = cuerpo;
  scenes::dressEnemy(root);
}

// ---------------------------------------------------------------- the level template

// A wall: a box whose local scale is its size, switched on by the generator once placed.
Object* muro(Object& padre, const std::string& nombre, bool baranda = false, int capa = kCapaMuro) {
  Object* o = hijo(padre, nombre);
  o->setActive(false);
  o->setLayer(capa);
  if (baranda)
    malla(o, "nivel/baranda", Vec4(1.0f), true);
  else
    malla(o, "box", kMuro, false);
  o->addComponent<rp::BoxCollider>();
  return o;
}

// The generator with its containers, walls and kill zone, as every stored level holds them.
}  // namespace

namespace scenes {

void buildStoredLevel(Object& root, const CreadorEscenario& ajustes, const SalvaPartida& salva) {
  // The generator comes first: it builds the level in its creation step, and everything after it
  // is created only then, where the build has put it.
  Object* gen = hijo(root, "CreadorEscenario");
  CreadorEscenario* g = gen->addComponent<CreadorEscenario>(ajustes);
  SalvaPartida* s = gen->addComponent<SalvaPartida>(salva);
  s->escenario = &root;
  g->salva = s;

  g->sueloPre = rp::Resources::load("Nivel/Suelo");
  g->aguaPre = rp::Resources::load("Nivel/Agua");
  g->agujeroPre = rp::Resources::load("Nivel/Agujero");
  g->fuegoPre = rp::Resources::load("Nivel/Fuego");
  g->powerUpPre = rp::Resources::load("Nivel/PowerUp");
  g->gemaPre = rp::Resources::load("Nivel/Gema");
  g->enemigoPre = rp::Resources::load("Nivel/Enemigo");
  for (int k = 0; k < kRocas; ++k) g->rocasPre.emplace_back(rp::Resources::load("Nivel/Roca" + std::to_string(k)));
  for (int k = 0; k < kObjetos; ++k) g->objetosPre.emplace_back(rp::Resources::load("Objetos/" + std::to_string(k)));
  g->rotObjetos.assign(kObjetos, Vec3(0.0f));

  Object* campo = hijo(root, "Campo");
  g->sueloPadre = hijo(*campo, "Suelos");
  g->objetosPadre = hijo(root, "Objetos");
  g->agujerosPadre = hijo(root, "Agujeros");
  g->rocasPadre = hijo(root, "Rocas");
  g->fuegoPadre = hijo(root, "Fuegos");
  g->powerPadre = hijo(root, "PowerUps");
  g->gemaPadre = hijo(root, "Gemas");
  g->enemigoPadre = hijo(root, "Enemigos");
  g->bordesPadre = hijo(root, "Bordes");
  Object* muros = hijo(root, "Muros");
  for (int i = 0; i < 4; ++i) g->bordes.emplace_back(muro(*muros, "Borde" + std::to_string(i), false, kCapaBorde));
  // Bank walls 0 and 3 are the bars either side of the bridge: railings make it read as a bridge.
  for (int i = 0; i < 6; ++i)
    g->bordesAgua.emplace_back(muro(*muros, "BordeAgua" + std::to_string(i), i == 0 || i == 3));

  Object* kill = hijo(root, "Eliminador");
  kill->addComponent<Eliminador>();
  kill->addComponent<rp::BoxCollider>();
  g->eliminar = kill;
}

void applyLevelLayers(rp::Engine& e) { capas(e); }

void registerLevelPieces() {
  mallas();
  rp::Resources::add("Nivel/Suelo", plantillaSuelo);
  rp::Resources::add("Nivel/Agua", plantillaAgua);
  rp::Resources::add("Nivel/Agujero", plantillaAgujero);
  rp::Resources::add("Nivel/Fuego", plantillaFuego);
  rp::Resources::add("Nivel/PowerUp", plantillaPowerUp);
  rp::Resources::add("Nivel/Gema", plantillaGema);
  rp::Resources::add("Nivel/Enemigo", plantillaEnemigo);
  for (int k = 0; k < kRocas; ++k)
    rp::Resources::add("Nivel/Roca" + std::to_string(k), [k](Object& root) { plantillaRoca(root, k); });
}

}  // namespace scenes
