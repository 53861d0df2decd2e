// Scene data of the tool wheel: a face of eight sectors, each showing its tool, and the needle.
//
// The UI draws only upright rectangles, so the needle is drawn as a row of overlapping round dots
// along its angle; the Ruleta turns the needle object about its z axis and the dots follow. The
// tool pictures are drawn from the tools' own meshes, so the wheel always shows what it gives.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Jugador.h"
#include "SCRIPTS/Ruleta.h"
#include "platform/core/Engine.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiBatch.h"
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"

using rp::Engine;
using rp::Object;
using rp::Vec2;
using rp::Vec3;
using rp::Vec4;

namespace scenes {

namespace {

constexpr float kDiametro = 820.0f;  // canvas units
// Start speeds and slowing: a spin lasts 2.6 s to 4 s, two to four and a half turns.
const Vec2 kImpulso{540.0f, 820.0f};
constexpr float kDesaceleracion = 205.0f;

const char* const kCara = "wheel_face";
const char* const kEje = "wheel_hub";
const char* const kPunto = "wheel_dot";
std::string spriteHerramienta(int k) { return "wheel_tool_" + std::to_string(k); }

// Sector colours, one per tool.
const Vec4 kColores[8] = {
    {0.99f, 0.42f, 0.38f, 1.0f}, {1.00f, 0.72f, 0.30f, 1.0f}, {0.99f, 0.90f, 0.40f, 1.0f},
    {0.56f, 0.86f, 0.42f, 1.0f}, {0.35f, 0.82f, 0.78f, 1.0f}, {0.42f, 0.64f, 0.98f, 1.0f},
    {0.68f, 0.52f, 0.95f, 1.0f}, {0.98f, 0.56f, 0.80f, 1.0f},
};

// The needle angle (degrees, counter-clockwise on screen from straight up) of a screen direction.
float anguloPantalla(Vec2 d) {
  float a = std::atan2(-d.x, d.y) * rp::kRad2Deg;
  return a < 0.0f ? a + 360.0f : a;
}

// ---- painting: straight-alpha colour over a premultiplied image, soft one-pixel edges ----

class Lienzo {
 public:
  Lienzo(std::string name, int size) : n_(size), px_(static_cast<size_t>(size * size), Vec4(0.0f)) {
    img_.name = std::move(name);
  }
  int size() const { return n_; }
  // Paints where sd (signed distance in pixels, image space, y down) is below zero.
  void fill(const std::function<float(Vec2)>& sd, const std::function<Vec4(Vec2)>& colour) {
    for (int y = 0; y < n_; ++y)
      for (int x = 0; x < n_; ++x) {
        Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        float cov = std::clamp(0.5f - sd(p), 0.0f, 1.0f);
        if (cov <= 0.0f) continue;
        Vec4 c = colour(p);
        float a = c.a * cov;
        Vec4& d = px_[static_cast<size_t>(y * n_ + x)];
        d = Vec4(Vec3(c) * a, a) + d * (1.0f - a);
      }
  }
  void fill(const std::function<float(Vec2)>& sd, Vec4 c) {
    fill(sd, [c](Vec2) { return c; });
  }
  Vec4& at(int x, int y) { return px_[static_cast<size_t>(y * n_ + x)]; }
  rp::SpriteImage image() {
    img_.width = img_.height = n_;
    img_.rgba.resize(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i)
      for (int k = 0; k < 4; ++k)
        img_.rgba[i * 4 + static_cast<size_t>(k)] =
            static_cast<uint8_t>(std::lround(std::clamp(px_[i][k], 0.0f, 1.0f) * 255.0f));
    return img_;
  }

 private:
  int n_;
  std::vector<Vec4> px_;
  rp::SpriteImage img_;
};

float circulo(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }
float segmento(Vec2 p, Vec2 a, Vec2 b, float r) {
  Vec2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

rp::SpriteImage pintarCara() {
  Lienzo l(kCara, 512);
  const Vec2 c(256.0f);
  const float borde = 250.0f, dentro = 230.0f;
  l.fill([&](Vec2 p) { return circulo(p, c, borde); }, Vec4(0.18f, 0.13f, 0.24f, 1.0f));
  // Sector k spans needle angles 45k to 45(k + 1); a little lighter towards the rim.
  l.fill([&](Vec2 p) { return circulo(p, c, dentro); },
         [&](Vec2 p) {
           Vec2 d = p - c;
           float a = anguloPantalla(Vec2(d.x, -d.y));
           int k = std::min(kHerramientas - 1, static_cast<int>(a / 45.0f));
           float t = glm::length(d) / dentro;
           return glm::mix(kColores[k] * Vec4(0.86f, 0.86f, 0.86f, 1.0f), kColores[k], t);
         });
  for (int k = 0; k < kHerramientas; ++k) {
    float a = 45.0f * static_cast<float>(k) * rp::kDeg2Rad;
    Vec2 dir(-std::sin(a), -std::cos(a));  // image space: y down
    l.fill([&](Vec2 p) { return segmento(p, c, c + dir * dentro, 2.5f); }, Vec4(1.0f, 1.0f, 1.0f, 0.95f));
    l.fill([&](Vec2 p) { return circulo(p, c + dir * (dentro + 10.0f), 6.0f); }, Vec4(1.0f, 0.93f, 0.62f, 1.0f));
  }
  return l.image();
}

rp::SpriteImage pintarEje() {
  Lienzo l(kEje, 128);
  const Vec2 c(64.0f);
  l.fill([&](Vec2 p) { return circulo(p, c, 62.0f); }, Vec4(0.18f, 0.13f, 0.24f, 1.0f));
  l.fill([&](Vec2 p) { return circulo(p, c, 52.0f); }, Vec4(1.0f, 0.80f, 0.28f, 1.0f));
  l.fill([&](Vec2 p) { return circulo(p, c - Vec2(12.0f), 16.0f); }, Vec4(1.0f, 1.0f, 1.0f, 0.45f));
  return l.image();
}

rp::SpriteImage pintarPunto() {
  Lienzo l(kPunto, 64);
  l.fill([&](Vec2 p) { return circulo(p, Vec2(32.0f), 31.0f); }, Vec4(1.0f));
  return l.image();
}

// ---- tool pictures: the tool's meshes, flat-shaded from above and to one side ----

struct Triangulo {
  Vec3 v[3];
  Vec4 color;
};

void reunirTriangulos(const Object& o, const rp::Mat4& aRaiz, std::vector<Triangulo>& out) {
  const rp::Mat4 m = aRaiz * o.localToWorld();
  for (auto& c : o.components()) {
    auto* mr = dynamic_cast<rp::MeshRenderer*>(c.get());
    if (!mr || !mr->visible || mr->color.a <= 0.0f) continue;
    rp::MeshId id = rp::meshes().find(mr->mesh);
    if (id == rp::kNoMesh) continue;
    const rp::MeshData& data = rp::meshes().data(id);
    for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
      Triangulo t;
      Vec4 vc(0.0f);
      for (int k = 0; k < 3; ++k) {
        const rp::MeshVertex& v = data.vertices[data.indices[i + static_cast<size_t>(k)]];
        t.v[k] = Vec3(m * Vec4(v.position, 1.0f));
        vc += Vec4(v.color) / 255.0f;
      }
      t.color = (vc / 3.0f) * mr->color;
      out.push_back(t);
    }
  }
  for (Object* ch : o.children())
    if (ch->activeSelf()) reunirTriangulos(*ch, aRaiz, out);
}

// The template's meshes in its own space.
std::vector<Triangulo> triangulosDe(const Object& plantilla) {
  std::vector<Triangulo> tris;
  reunirTriangulos(plantilla, glm::inverse(plantilla.localToWorld()), tris);
  return tris;
}

// Draws a tool's triangles into a square picture; false when there are none.
bool pintarHerramienta(std::vector<Triangulo> tris, Lienzo& l) {
  if (tris.empty()) return false;

  // A three-quarter view: turned 35 degrees about y, tipped 30 degrees toward the viewer.
  const rp::Quat vista = rp::quatFromEuler(Vec3(30.0f, 35.0f, 0.0f));
  const rp::Quat aVista = glm::inverse(vista);
  Vec3 lo(1e9f), hi(-1e9f);
  for (auto& t : tris)
    for (auto& v : t.v) {
      v = aVista * v;
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
  const int ss = 2;  // supersampling
  const int n = l.size() * ss;
  const float margen = 0.1f * static_cast<float>(n);
  const float ext = std::max({hi.x - lo.x, hi.y - lo.y, 1e-4f});
  const float escala = (static_cast<float>(n) - 2.0f * margen) / ext;
  const Vec2 medio((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
  auto proyectar = [&](Vec3 v) {
    // Image space, y down; depth grows toward the viewer (+z of the view).
    return Vec3((v.x - medio.x) * escala + static_cast<float>(n) * 0.5f,
                (medio.y - v.y) * escala + static_cast<float>(n) * 0.5f, v.z);
  };

  std::vector<float> prof(static_cast<size_t>(n * n), -1e9f);
  std::vector<Vec4> col(static_cast<size_t>(n * n), Vec4(0.0f));
  const Vec3 luz = glm::normalize(Vec3(-0.35f, 0.75f, 0.55f));
  for (auto& t : tris) {
    Vec3 nrm = glm::cross(t.v[1] - t.v[0], t.v[2] - t.v[0]);
    float len = glm::length(nrm);
    if (len < 1e-9f) continue;
    nrm /= len;
    if (nrm.z < 0.0f) nrm = -nrm;  // either winding shows its lit side
    float sombra = 0.45f + 0.55f * std::max(0.0f, glm::dot(nrm, luz));
    Vec4 c(Vec3(t.color) * sombra, 1.0f);
    Vec3 a = proyectar(t.v[0]), b = proyectar(t.v[1]), d = proyectar(t.v[2]);
    float area = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
    if (std::fabs(area) < 1e-9f) continue;
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, d.x}))));
    int x1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, d.x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, d.y}))));
    int y1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, d.y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        float w0 = ((b.x - px) * (d.y - py) - (b.y - py) * (d.x - px)) / area;
        float w1 = ((d.x - px) * (a.y - py) - (d.y - py) * (a.x - px)) / area;
        float w2 = 1.0f - w0 - w1;
        if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
        float z = w0 * a.z + w1 * b.z + w2 * d.z;
        size_t i = static_cast<size_t>(y * n + x);
        if (z <= prof[i]) continue;
        prof[i] = z;
        col[i] = c;
      }
  }

  // Down to the picture's size, then a dark rim so the tool stands out on any sector colour.
  const int m = l.size();
  for (int y = 0; y < m; ++y)
    for (int x = 0; x < m; ++x) {
      Vec4 s(0.0f);
      for (int j = 0; j < ss; ++j)
        for (int i = 0; i < ss; ++i) {
          const Vec4& c = col[static_cast<size_t>((y * ss + j) * n + x * ss + i)];
          s += Vec4(Vec3(c) * c.a, c.a);
        }
      l.at(x, y) = s / static_cast<float>(ss * ss);
    }
  std::vector<float> alfa(static_cast<size_t>(m * m));
  for (int i = 0; i < m * m; ++i) alfa[static_cast<size_t>(i)] = l.at(i % m, i / m).a;
  const Vec4 rim(0.18f, 0.13f, 0.24f, 1.0f);
  for (int y = 0; y < m; ++y)
    for (int x = 0; x < m; ++x) {
      float cerca = 0.0f;
      for (int j = -3; j <= 3; ++j)
        for (int i = -3; i <= 3; ++i) {
          int u = x + i, v = y + j;
          if (u < 0 || v < 0 || u >= m || v >= m || i * i + j * j > 9) continue;
          cerca = std::max(cerca, alfa[static_cast<size_t>(v * m + u)]);
        }
      Vec4& d = l.at(x, y);
      d = d + rim * (cerca * (1.0f - d.a));
    }
  return true;
}

// A numbered badge for a sector whose tool has nothing to draw.
void pintarNumero(int k, Lienzo& l) {
  const float c = static_cast<float>(l.size()) * 0.5f;
  l.fill([&](Vec2 p) { return circulo(p, Vec2(c), c * 0.8f); }, Vec4(1.0f, 1.0f, 1.0f, 0.85f));
  // Pips: k + 1 of them round the middle.
  for (int i = 0; i <= k; ++i) {
    float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(k + 1);
    Vec2 q = Vec2(c) + (k == 0 ? Vec2(0.0f) : Vec2(std::sin(a), -std::cos(a)) * c * 0.45f);
    l.fill([&](Vec2 p) { return circulo(p, q, c * 0.12f); }, Vec4(0.18f, 0.13f, 0.24f, 1.0f));
  }
}

// The tool pictures, painted when first drawn: headless runs never paint them. They show the
// tools of the first level built, as the atlas keeps them for the whole run; later wheels hand
// over nothing.
void entregarHerramientas(const std::vector<rp::Ref<Object>>& herramientas) {
  static bool entregadas = false;
  if (entregadas) return;
  entregadas = true;
  std::vector<std::string> nombres;
  std::vector<std::vector<Triangulo>> tris;
  for (int k = 0; k < kHerramientas; ++k) {
    nombres.push_back(spriteHerramienta(k));
    const Object* t = static_cast<size_t>(k) < herramientas.size() ? herramientas[static_cast<size_t>(k)].get() : nullptr;
    tris.push_back(t ? triangulosDe(*t) : std::vector<Triangulo>());
  }
  rp::UiAtlas::get().addSpriteMaker(std::move(nombres), [tris = std::move(tris)] {
    std::vector<rp::SpriteImage> out;
    for (int k = 0; k < kHerramientas; ++k) {
      Lienzo l(spriteHerramienta(k), 160);
      if (!pintarHerramienta(tris[static_cast<size_t>(k)], l)) pintarNumero(k, l);
      out.push_back(l.image());
    }
    return out;
  });
}

// The needle: dots from the hub to the tip, tapering, drawn at the needle object's z angle.
class WheelNeedle final : public rp::Graphic {
  RP_COMPONENT(WheelNeedle)
 public:
  float length = 330.0f;  // canvas units, hub to tip
  float baseRadius = 34.0f;
  float tipRadius = 9.0f;
  Vec4 outline{0.18f, 0.13f, 0.24f, 1.0f};

  WheelNeedle() { raycastTarget = false; }

  void draw(rp::UiBatch& batch, const rp::UiFrame& frame) override {
    const rp::SpriteInfo* dot = rp::UiAtlas::get().sprite(kPunto);
    if (!dot) return;
    // Where the needle's own up axis points, in the wheel's plane.
    const Vec3 up = object().localRotation() * rp::vec::up;
    Vec2 dir(up.x, up.y);
    float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : Vec2(0.0f, 1.0f);
    const Vec2 centre = frame.rect.center();
    auto pass = [&](float grow, Vec4 c) {
      for (float s = 0.0f; s <= length;) {
        float r = baseRadius + (tipRadius - baseRadius) * (s / length);
        Vec2 p = centre + dir * s;
        batch.quad(frame.toScreen(p - Vec2(r + grow)), frame.toScreen(p + Vec2(r + grow)), dot->uvMin, dot->uvMax, c);
        s += std::max(2.0f, r * 0.35f);
      }
    };
    pass(5.0f, outline * drawColor().a);
    pass(0.0f, drawColor());
  }

  void fields(rp::Fields& f) override {
    graphicFields(f);
    f("length", length);
    f("baseRadius", baseRadius);
    f("tipRadius", tipRadius);
    f("outline", outline);
  }
};

// Where the middle of sector k lies from the centre, at distance r (canvas units, y up).
Vec2 centroSector(int k, float r) {
  float a = (45.0f * static_cast<float>(k) + 22.5f) * rp::kDeg2Rad;
  return Vec2(-std::sin(a), std::cos(a)) * r;
}

// The tools the player's scene data holds, in wheel order.
std::vector<rp::Ref<Object>> herramientasDeEscena(Engine& e) {
  for (Object* o : e.objects())
    if (Jugador* j = o->getComponent<Jugador>()) return j->herramientas;
  return {};
}

}  // namespace

void registerWheelSprites() {
  rp::UiAtlas::get().addSpriteMaker([] { return std::vector<rp::SpriteImage>{pintarCara(), pintarEje(), pintarPunto()}; });
}

void buildWheel(Engine& e, Object* hudCanvas) {
  using namespace ui;
  entregarHerramientas(herramientasDeEscena(e));

  Object* rueda = nodo(e, "Ruleta", hudCanvas, Vec2(0.5f), Vec2(0.5f), Vec2(0.0f, 60.0f), Vec2(kDiametro));
  auto* ruleta = rueda->addComponent<Ruleta>();
  ruleta->primerImpulso = kImpulso;
  ruleta->desaceleracion = kDesaceleracion;

  imagen(lleno(e, "Cara", rueda), kCara, Vec4(1.0f))->raycastTarget = false;
  // Sector k shows tool k.
  for (int k = 0; k < kHerramientas; ++k) {
    Object* s = nodo(e, "Herramienta" + std::to_string(k), rueda, Vec2(0.5f), Vec2(0.5f),
                     centroSector(k, kDiametro * 0.30f), Vec2(kDiametro * 0.21f));
    imagen(s, spriteHerramienta(k), Vec4(1.0f))->raycastTarget = false;
  }

  Object* aguja = lleno(e, "Manecilla", rueda);
  auto* needle = aguja->addComponent<WheelNeedle>();
  needle->color = Vec4(0.92f, 0.18f, 0.16f, 1.0f);
  needle->length = kDiametro * 0.40f;
  ruleta->manecilla = aguja;

  Object* eje = nodo(e, "Eje", rueda, Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(kDiametro * 0.14f));
  imagen(eje, kEje, Vec4(1.0f))->raycastTarget = false;
}

}  // namespace scenes
