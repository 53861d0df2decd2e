// Portraits follow the character meshes' colours so a slot reads as the model it unlocks.
#include "scenes/MenuSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/UiAtlas.h"

namespace scenes {

namespace {

using glm::vec2;
using glm::vec4;
using Sd = std::function<float(vec2)>;

// The drawings use absolute pixel coordinates with 64 as the centre, so changing this size alone
// would crop or pad them, not scale them.
constexpr int kSize = 128;

// Signed distances in pixels, negative inside; image space, y down.
float circulo(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }
// Only approximate away from the outline unless both radii are equal, because the scaled length is
// multiplied by the smaller one. With radii 38 and 26, one pixel outward along x adds about 0.68,
// so the soft edge is wider there. Neither radius may be zero.
float elipse(vec2 p, vec2 c, vec2 r) {
  float k = std::min(r.x, r.y);
  return (glm::length((p - c) / r) - 1.0f) * k;
}
// `half` is the full half size with the rounding included, so r should not exceed either side of
// it. With half (22, 4) and r 3, a point 22 right of the centre gives q = (3, -1) and a distance
// of 3 + 0 - 3 = 0, right on the edge.
float caja(vec2 p, vec2 c, vec2 half, float r) {
  vec2 q = glm::abs(p - c) - half + vec2(r);
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
// A line with round ends: h is the nearest point along a to b, clamped so the ends stop there. The
// points must differ, since their squared distance is the divisor.
float segmento(vec2 p, vec2 a, vec2 b, float r) {
  vec2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}
// The stroke straddles r: radius 9 and thickness 3.5 cover 7.25 to 10.75.
float anillo(vec2 p, vec2 c, float r, float grosor) { return std::abs(glm::length(p - c) - r) - grosor * 0.5f; }
float unir(float a, float b) { return std::min(a, b); }
// Cuts b out of a by flipping b's sign, while cortar keeps only the overlap. Callers also pass
// cortar a plain line: `q.y - 50` is negative above row 50, so it keeps the upper part.
float quitar(float a, float b) { return std::max(a, -b); }
float cortar(float a, float b) { return std::max(a, b); }

vec4 rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

// Paints with a one-pixel soft edge into premultiplied RGBA. `silueta` paints every shape in one
// flat colour, which is how a locked character is shown.
class Lienzo {
 public:
  explicit Lienzo(std::string nombre, int w = kSize, int h = kSize) : w_(w), h_(h), px_(size_t(w * h), vec4(0.0f)) {
    img_.name = std::move(nombre);
  }
  // Affects only the fills made while it is set, so one canvas can mix flat and coloured shapes.
  std::optional<vec4> silueta;
  // Later fills cover earlier ones, so the call order is the layer order. The distance function
  // runs once for every pixel of the canvas, however small the shape.
  void fill(const Sd& sd, vec4 c) {
    if (silueta) c = vec4(vec3(*silueta), c.a * silueta->a);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        // Samples at the pixel centre. A distance of -0.5 or less gives full coverage, 0 gives
        // half and 0.5 or more gives none, hence the one-pixel edge.
        float cov = std::clamp(0.5f - sd(vec2(float(x) + 0.5f, float(y) + 0.5f)), 0.0f, 1.0f);
        if (cov <= 0.0f) continue;
        float a = c.a * cov;
        vec4& d = px_[size_t(y * w_ + x)];
        // Source-over blending with premultiplied colour. Half-covered white on opaque black has a
        // = 0.5 and gives 0.5 + 0 * 0.5 = 0.5 per channel, and alpha 0.5 + 1 * 0.5 = 1.
        d = vec4(vec3(c) * a, a) + d * (1.0f - a);
      }
  }
  rp::SpriteImage done() {
    img_.width = w_;
    img_.height = h_;
    img_.rgba.resize(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i)
      for (int k = 0; k < 4; ++k)
        img_.rgba[i * 4 + size_t(k)] = uint8_t(std::lround(std::clamp(px_[i][k], 0.0f, 1.0f) * 255.0f));
    // Moves the image out, name included, so call this once, as the last step on a canvas.
    return std::move(img_);
  }

 private:
  using vec3 = glm::vec3;
  int w_, h_;
  std::vector<vec4> px_;
  rp::SpriteImage img_;
};

const vec4 kPiel = rgb(1.0f, 0.80f, 0.64f);
const vec4 kNegro = rgb(0.06f, 0.06f, 0.07f);
const vec4 kBlanco = rgb(1.0f, 1.0f, 1.0f);
const vec2 kCara{64.0f, 62.0f};

// Everything inside the round frame.
Sd dentro(Sd sd) {
  // Captures the shape by value, since the returned function outlives the argument. The circle
  // matches the portrait background, so clipped shapes end exactly at its rim.
  return [sd](vec2 q) { return cortar(sd(q), circulo(q, vec2(64.0f), 58.0f)); };
}

void ojos(Lienzo& l, float y = 62.0f, float sep = 13.0f) {
  l.fill([=](vec2 q) { return unir(elipse(q, vec2(64.0f - sep, y), vec2(4.0f, 5.5f)), elipse(q, vec2(64.0f + sep, y), vec2(4.0f, 5.5f))); },
         kNegro);
}
void boca(Lienzo& l, float y = 78.0f) {
  // Keeps only the lower arc of a ring, which makes a smile. For y = 78 the ring is centred on row
  // 70, the part below row 72 stays, and the lowest point of its midline is at 79.
  l.fill([=](vec2 q) { return cortar(anillo(q, vec2(64.0f, y - 8.0f), 9.0f, 3.5f), -(q.y - (y - 6.0f))); },
         rgb(0.6f, 0.2f, 0.2f));
}
// The box runs from row 94 down to 154, past the image, so the frame clip shapes its lower edge.
void hombros(Lienzo& l, vec4 ropa) {
  l.fill(dentro([](vec2 q) { return caja(q, vec2(64.0f, 124.0f), vec2(44.0f, 30.0f), 26.0f); }), ropa);
}
void cabeza(Lienzo& l, vec4 piel = kPiel) {
  l.fill([](vec2 q) { return circulo(q, kCara, 30.0f); }, piel);
}

// One function per character, in the order of the character meshes.
void pintar(Lienzo& l, int i) {
  switch (i) {
    case 0:  // red shirt, blue cap
      hombros(l, rgb(0.90f, 0.22f, 0.20f));
      cabeza(l);
      // A circle slightly larger than the head, cut at row 50, makes the dome. The peak below is
      // centred at x 80 rather than 64, so it points right.
      l.fill([](vec2 q) { return cortar(circulo(q, vec2(64.0f, 56.0f), 32.0f), q.y - 50.0f); }, rgb(0.20f, 0.40f, 0.90f));
      l.fill([](vec2 q) { return caja(q, vec2(80.0f, 50.0f), vec2(22.0f, 4.0f), 3.0f); }, rgb(0.16f, 0.32f, 0.75f));
      ojos(l);
      boca(l);
      break;
    case 1:  // yellow dress, brown pigtails
      hombros(l, rgb(1.0f, 0.82f, 0.18f));
      // Painted before the head so that the head covers their inner edges: the left one reaches x
      // 41 and the face starts at 34.
      l.fill([](vec2 q) { return unir(elipse(q, vec2(30.0f, 66.0f), vec2(11.0f, 16.0f)), elipse(q, vec2(98.0f, 66.0f), vec2(11.0f, 16.0f))); },
             rgb(0.45f, 0.25f, 0.12f));
      cabeza(l);
      l.fill([](vec2 q) { return cortar(circulo(q, vec2(64.0f, 60.0f), 32.0f), q.y - 52.0f); }, rgb(0.45f, 0.25f, 0.12f));
      ojos(l, 64.0f);
      boca(l, 80.0f);
      break;
    case 2:  // the robot
      hombros(l, rgb(0.62f, 0.66f, 0.72f));
      l.fill([](vec2 q) { return caja(q, vec2(64.0f, 112.0f), vec2(16.0f, 8.0f), 2.0f); }, rgb(0.25f, 0.85f, 0.95f));
      // The antenna ends at row 34 plus its radius of 2, which is where the top of the square head
      // begins (64 - 28 = 36).
      l.fill([](vec2 q) { return segmento(q, vec2(64.0f, 16.0f), vec2(64.0f, 34.0f), 2.0f); }, kNegro);
      l.fill([](vec2 q) { return circulo(q, vec2(64.0f, 16.0f), 6.0f); }, rgb(1.0f, 0.3f, 0.2f));
      l.fill([](vec2 q) { return caja(q, vec2(64.0f, 64.0f), vec2(30.0f, 28.0f), 5.0f); }, rgb(0.74f, 0.78f, 0.84f));
      l.fill([](vec2 q) { return unir(caja(q, vec2(51.0f, 60.0f), vec2(7.0f, 5.0f), 1.0f), caja(q, vec2(77.0f, 60.0f), vec2(7.0f, 5.0f), 1.0f)); },
             rgb(1.0f, 0.3f, 0.2f));
      l.fill([](vec2 q) { return caja(q, vec2(64.0f, 80.0f), vec2(14.0f, 2.5f), 1.0f); }, kNegro);
      break;
    case 3:  // the frog
      hombros(l, rgb(0.35f, 0.78f, 0.30f));
      l.fill([](vec2 q) { return elipse(q, vec2(64.0f, 122.0f), vec2(26.0f, 20.0f)); }, rgb(0.85f, 0.95f, 0.60f));
      // The frog has its own wide head instead of cabeza. The eye bumps, whites and pupils must
      // follow in that order, each smaller than the one beneath.
      l.fill([](vec2 q) { return elipse(q, vec2(64.0f, 68.0f), vec2(38.0f, 26.0f)); }, rgb(0.35f, 0.78f, 0.30f));
      l.fill([](vec2 q) { return unir(circulo(q, vec2(46.0f, 44.0f), 13.0f), circulo(q, vec2(82.0f, 44.0f), 13.0f)); },
             rgb(0.35f, 0.78f, 0.30f));
      l.fill([](vec2 q) { return unir(circulo(q, vec2(46.0f, 43.0f), 9.0f), circulo(q, vec2(82.0f, 43.0f), 9.0f)); }, kBlanco);
      l.fill([](vec2 q) { return unir(circulo(q, vec2(47.0f, 44.0f), 4.5f), circulo(q, vec2(81.0f, 44.0f), 4.5f)); }, kNegro);
      l.fill([](vec2 q) { return cortar(anillo(q, vec2(64.0f, 64.0f), 20.0f, 3.0f), -(q.y - 74.0f)); }, rgb(0.15f, 0.35f, 0.12f));
      break;
    case 4:  // the pirate: striped shirt, black hat, eye patch
      hombros(l, kBlanco);
      // The stripes are wider than the frame, so without the clip their ends would show in the
      // transparent corners.
      l.fill(dentro([](vec2 q) { return unir(caja(q, vec2(64.0f, 106.0f), vec2(60.0f, 4.0f), 0.0f), caja(q, vec2(64.0f, 120.0f), vec2(60.0f, 4.0f), 0.0f)); }),
             rgb(0.15f, 0.25f, 0.60f));
      cabeza(l);
      l.fill([](vec2 q) { return caja(q, vec2(64.0f, 40.0f), vec2(44.0f, 5.0f), 4.0f); }, kNegro);
      l.fill([](vec2 q) { return cortar(elipse(q, vec2(64.0f, 40.0f), vec2(28.0f, 22.0f)), q.y - 40.0f); }, kNegro);
      // The patch sits where ojos would put the left eye (64 - 13 = 51), so the right eye is
      // painted by hand at 77 with the same radii.
      l.fill([](vec2 q) { return elipse(q, vec2(51.0f, 62.0f), vec2(9.0f, 8.0f)); }, kNegro);
      l.fill([](vec2 q) { return segmento(q, vec2(38.0f, 50.0f), vec2(90.0f, 70.0f), 1.5f); }, kNegro);
      l.fill([](vec2 q) { return elipse(q, vec2(77.0f, 62.0f), vec2(4.0f, 5.5f)); }, kNegro);
      boca(l);
      break;
    case 5:  // the cook: white with a tall hat and a red apron
      hombros(l, kBlanco);
      l.fill(dentro([](vec2 q) { return caja(q, vec2(64.0f, 118.0f), vec2(18.0f, 18.0f), 2.0f); }), rgb(0.90f, 0.30f, 0.30f));
      cabeza(l);
      l.fill([](vec2 q) { return caja(q, vec2(64.0f, 34.0f), vec2(22.0f, 12.0f), 2.0f); }, rgb(0.93f, 0.93f, 0.95f));
      // Not clipped to the frame: the middle puff reaches row 0, while the frame starts at row 6,
      // so the hat sticks out of the circle.
      l.fill([](vec2 q) { return unir(circulo(q, vec2(48.0f, 20.0f), 13.0f), unir(circulo(q, vec2(64.0f, 14.0f), 14.0f), circulo(q, vec2(80.0f, 20.0f), 13.0f))); },
             kBlanco);
      ojos(l, 64.0f);
      boca(l, 80.0f);
      break;
    case 6:  // the bear
      hombros(l, rgb(0.55f, 0.35f, 0.20f));
      l.fill([](vec2 q) { return unir(circulo(q, vec2(38.0f, 38.0f), 12.0f), circulo(q, vec2(90.0f, 38.0f), 12.0f)); },
             rgb(0.45f, 0.28f, 0.16f));
      cabeza(l, rgb(0.55f, 0.35f, 0.20f));
      l.fill([](vec2 q) { return elipse(q, vec2(64.0f, 76.0f), vec2(15.0f, 11.0f)); }, rgb(0.90f, 0.75f, 0.55f));
      l.fill([](vec2 q) { return elipse(q, vec2(64.0f, 71.0f), vec2(5.5f, 4.0f)); }, kNegro);
      ojos(l, 58.0f, 12.0f);
      break;
    // Also catches any index outside 0 to 6, so no portrait is left without a figure.
    default:  // 7, the penguin
      hombros(l, rgb(0.12f, 0.13f, 0.18f));
      l.fill([](vec2 q) { return elipse(q, vec2(64.0f, 124.0f), vec2(26.0f, 28.0f)); }, kBlanco);
      cabeza(l, rgb(0.12f, 0.13f, 0.18f));
      l.fill([](vec2 q) { return unir(circulo(q, vec2(53.0f, 64.0f), 12.0f), circulo(q, vec2(75.0f, 64.0f), 12.0f)); }, kBlanco);
      ojos(l, 62.0f, 10.0f);
      l.fill([](vec2 q) { return elipse(q, vec2(64.0f, 76.0f), vec2(8.0f, 5.0f)); }, rgb(1.0f, 0.60f, 0.10f));
      break;
  }
}

// Indexed like the cases in pintar, so reordering the characters means reordering these too. The
// mask at the use site keeps the index between 0 and 7.
const vec4 kFondos[8] = {rgb(0.72f, 0.86f, 1.0f),  rgb(1.0f, 0.90f, 0.78f), rgb(0.80f, 0.92f, 0.95f),
                         rgb(0.85f, 0.96f, 0.80f), rgb(0.98f, 0.84f, 0.80f), rgb(1.0f, 0.95f, 0.82f),
                         rgb(0.94f, 0.86f, 0.76f), rgb(0.80f, 0.88f, 1.0f)};

rp::SpriteImage retratoImg(int i) {
  Lienzo l(retrato(i));
  l.fill([](vec2 q) { return circulo(q, vec2(64.0f), 58.0f); }, kFondos[i & 7]);
  pintar(l, i);
  return l.done();
}

// The same shapes in one dark tone, with a padlock over the face.
rp::SpriteImage bloqueadoImg(int i) {
  Lienzo l(retratoBloqueado(i));
  l.fill([](vec2 q) { return circulo(q, vec2(64.0f), 58.0f); }, rgb(0.55f, 0.58f, 0.64f));
  // Set after the background, which keeps its lighter grey, and cleared before the padlock, which
  // would otherwise come out in the same dark tone.
  l.silueta = rgb(0.22f, 0.24f, 0.30f);
  pintar(l, i);
  l.silueta.reset();
  const vec4 metal = rgb(0.80f, 0.80f, 0.84f), oro = rgb(0.98f, 0.78f, 0.2f);
  l.fill([](vec2 q) { return cortar(anillo(q, vec2(64.0f, 66.0f), 15.0f, 7.0f), q.y - 72.0f); }, metal);
  // Straight legs that carry on the shackle's arc: x 49 and 79 are 64 minus and plus its radius of
  // 15, and 3.5 is half its thickness.
  l.fill([](vec2 q) { return unir(segmento(q, vec2(49.0f, 66.0f), vec2(49.0f, 76.0f), 3.5f), segmento(q, vec2(79.0f, 66.0f), vec2(79.0f, 76.0f), 3.5f)); },
         metal);
  // The dark body is larger and one pixel lower than the gold one painted over it, leaving a rim
  // of 3 pixels at the sides, 2 on top and 4 below.
  l.fill([](vec2 q) { return caja(q, vec2(64.0f, 90.0f), vec2(24.0f, 18.0f), 5.0f); }, rgb(0.60f, 0.42f, 0.06f));
  l.fill([](vec2 q) { return caja(q, vec2(64.0f, 89.0f), vec2(21.0f, 15.0f), 4.0f); }, oro);
  l.fill([](vec2 q) { return unir(circulo(q, vec2(64.0f, 86.0f), 4.5f), segmento(q, vec2(64.0f, 86.0f), vec2(64.0f, 97.0f), 2.2f)); },
         rgb(0.36f, 0.24f, 0.04f));
  return l.done();
}

rp::SpriteImage bordeImg(const char* nombre, vec4 color, float grosor, bool brillo) {
  Lienzo l(nombre);
  // The glow goes first so the border covers most of it. With thickness 12 the border spans 47 to
  // 59 from the centre, leaving the glow visible from 59 to 63.
  if (brillo)
    l.fill([](vec2 q) { return cortar(caja(q, vec2(64.0f), vec2(63.0f), 22.0f), -caja(q, vec2(64.0f), vec2(52.0f), 14.0f)); },
           vec4(1.0f, 0.95f, 0.55f, 0.55f));
  // Thickness grows inwards from a fixed outer edge: 7 puts the inner edge at 52 from the centre.
  // The middle stays transparent.
  l.fill([=](vec2 q) { return quitar(caja(q, vec2(64.0f), vec2(59.0f), 20.0f), caja(q, vec2(64.0f), vec2(59.0f - grosor), 14.0f)); },
         color);
  return l.done();
}

rp::SpriteImage coronaImg() {
  Lienzo l(kCorona);
  const vec4 oscuro = rgb(0.78f, 0.48f, 0.04f), oro = rgb(1.0f, 0.82f, 0.22f);
  // `g` shrinks each part inwards, so a single outline serves for both the dark rim and the gold
  // fill.
  auto forma = [](vec2 q, float g) {
    // Band plus three points, each tipped with a ball.
    float banda = caja(q, vec2(64.0f, 94.0f), vec2(46.0f - g, 12.0f - g), 4.0f);
    // A huge distance is the neutral start for a union, as the first point always replaces it.
    float puntas = 1e9f;
    const float xs[3] = {26.0f, 64.0f, 102.0f};
    // The points lean outwards, because the foot keeps only 0.6 of the tip's offset: a tip at x 26
    // has its foot at 64 - 38 * 0.6 = 41.2.
    for (float x : xs) puntas = unir(puntas, segmento(q, vec2(x, 36.0f), vec2(64.0f + (x - 64.0f) * 0.6f, 86.0f), 9.0f - g));
    float cuerpo = cortar(caja(q, vec2(64.0f, 72.0f), vec2(42.0f - g, 20.0f - g), 2.0f), -1e9f);
    return unir(banda, unir(puntas, cuerpo));
  };
  // Subtracting 3 grows the shape by about 3 pixels. With the gold shrunk by 1.5, a dark rim of
  // roughly 4.5 is left around it.
  l.fill([&](vec2 q) { return forma(q, 0.0f) - 3.0f; }, oscuro);
  l.fill([&](vec2 q) { return forma(q, 1.5f); }, oro);
  l.fill([](vec2 q) { return unir(circulo(q, vec2(26.0f, 30.0f), 9.0f), unir(circulo(q, vec2(64.0f, 26.0f), 10.0f), circulo(q, vec2(102.0f, 30.0f), 9.0f))); },
         oscuro);
  l.fill([](vec2 q) { return unir(circulo(q, vec2(26.0f, 30.0f), 6.5f), unir(circulo(q, vec2(64.0f, 26.0f), 7.5f), circulo(q, vec2(102.0f, 30.0f), 6.5f))); },
         oro);
  l.fill([](vec2 q) { return circulo(q, vec2(64.0f, 94.0f), 7.0f); }, rgb(0.85f, 0.15f, 0.25f));
  l.fill([](vec2 q) { return unir(circulo(q, vec2(38.0f, 94.0f), 5.0f), circulo(q, vec2(90.0f, 94.0f), 5.0f)); }, rgb(0.2f, 0.55f, 0.95f));
  return l.done();
}

}  // namespace

// These names are the atlas keys given to the images here, so anything showing a portrait should
// build its key with these functions.
std::string retrato(int personaje) { return "retrato/" + std::to_string(personaje); }
std::string retratoBloqueado(int personaje) { return "retrato/bloqueado/" + std::to_string(personaje); }

void registerMenuSprites() {
  rp::UiAtlas& atlas = rp::UiAtlas::get();
  // The crown stands for the whole set, making repeated calls cheap. It is added last, so finding
  // it means the others were added before it; keep it last when adding sprites.
  if (atlas.hasSprite(kCorona)) return;
  for (int i = 0; i < 8; ++i) {
    atlas.addSprite(retratoImg(i));
    atlas.addSprite(bloqueadoImg(i));
  }
  atlas.addSprite(bordeImg(kBordeNormal, rgb(0.92f, 0.93f, 0.96f), 7.0f, false));
  atlas.addSprite(bordeImg(kBordeSel, rgb(1.0f, 0.78f, 0.15f), 12.0f, true));
  atlas.addSprite(coronaImg());
}

}  // namespace scenes
