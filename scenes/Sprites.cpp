// The game's sprites: HUD and menu icons, the level bar, gems, stars, chests, padlocks, the
// character portraits and slot borders, handed to the UI atlas at start-up.
#include "scenes/Sprites.h"

#include <optional>
#include <string>

#include "SCRIPTS/GameIds.h"
#include "platform/ui/SpriteArt.h"
#include "platform/ui/UiAtlas.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {

using namespace rp::art;
using rp::SpriteImage;

// Centres of the two note heads. sdNotes derives the stems from them, but the beam has fixed
// corners that fit the stem tops at (51, 28) and (99, 18), so moving a head means moving the beam
// too.
std::vector<vec2> noteHeads() { return {vec2(40.0f, 94.0f), vec2(88.0f, 84.0f)}; }

// Signed distance to a pair of beamed notes: negative inside, positive outside, with y growing
// downwards like the other shapes here. Both states of musicIcon draw from it.
float sdNotes(vec2 q) {
  auto heads = noteHeads();
  // Starts far outside everything, so the first unite takes over the real distance.
  float d = 1e9f;
  for (vec2 h : heads) {
    // Slightly flattened, tilted head.
    vec2 r = q - h;
    // Turns the point by about 20 degrees; 0.94 and 0.34 are close to that angle's cosine and
    // sine, so lengths are kept.
    vec2 t(r.x * 0.94f + r.y * 0.34f, -r.x * 0.34f + r.y * 0.94f);
    // Scaling y by 1.35 squashes the circle to a half-height of about 10.4 against a half-width of
    // 14. It also makes the distance grow up to 1.35 times too fast, and the factor 0.8 brings
    // that back near 1 so the edge stays even.
    d = unite(d, (glm::length(t * vec2(1.0f, 1.35f)) - 14.0f) * 0.8f);
    d = unite(d, sdSegment(q, h + vec2(11.0f, -2.0f), h + vec2(11.0f, -66.0f), 4.0f));
  }
  // The beam joining the stems.
  d = unite(d, sdConvex(q, {vec2(47.0f, 24.0f), vec2(103.0f, 12.0f), vec2(103.0f, 28.0f),
                            vec2(47.0f, 40.0f)}));
  return d;
}

SpriteImage musicIcon(bool on) {
  Paint p(on ? "music_on" : "music_off", 128, 128);
  if (on) {
    p.fill(sdNotes, kWhite);
  } else {
    auto slash = [](vec2 q) { return sdSegment(q, vec2(20.0f, 20.0f), vec2(108.0f, 108.0f), 6.0f); };
    // Cuts a channel of half-width 13 along the slash. The slash itself has half-width 6, which
    // leaves a clear gap of 7 on each side between it and the faded notes.
    p.fill([&](vec2 q) { return cut(sdNotes(q), sdSegment(q, vec2(20.0f), vec2(108.0f), 13.0f)); },
           vec4(1.0f, 1.0f, 1.0f, 0.55f));
    p.fill(slash, kWhite);
  }
  return p.done();
}

// The box spans x 16 to 44 and the cone starts at 38, so they overlap without a seam; both are 36
// high where the cone begins.
float sdSpeaker(vec2 q) {
  float box = sdRoundBox(q, vec2(30.0f, 64.0f), vec2(14.0f, 18.0f), 3.0f);
  float cone = sdConvex(q, {vec2(38.0f, 46.0f), vec2(68.0f, 22.0f), vec2(68.0f, 106.0f),
                            vec2(38.0f, 82.0f)});
  return unite(box, cone);
}

SpriteImage soundIcon(bool on) {
  Paint p(on ? "sound_on" : "sound_off", 128, 128);
  p.fill(sdSpeaker, kWhite);
  if (on) {
    // Two sound waves, each a ring 8 thick cut to a wedge of 0.85 radians either side of the
    // rightward direction. The outer one reaches x = 70 + 40 + 4 = 114, inside the 128 canvas.
    for (float r : {22.0f, 40.0f}) {
      p.fill(
          [r](vec2 q) {
            vec2 c(70.0f, 64.0f);
            return std::max(sdRing(q, c, r, 8.0f), sdSector(q, c, -0.85f, 0.85f));
          },
          kWhite);
    }
  } else {
    p.fill(
        [](vec2 q) {
          return unite(sdSegment(q, vec2(82.0f, 46.0f), vec2(114.0f, 82.0f), 5.0f),
                       sdSegment(q, vec2(82.0f, 82.0f), vec2(114.0f, 46.0f), 5.0f));
        },
        kWhite);
  }
  return p.done();
}

SpriteImage pauseIcon() {
  Paint p("pause", 128, 128);
  p.fill(
      [](vec2 q) {
        return unite(sdRoundBox(q, vec2(44.0f, 64.0f), vec2(13.0f, 42.0f), 5.0f),
                     sdRoundBox(q, vec2(84.0f, 64.0f), vec2(13.0f, 42.0f), 5.0f));
      },
      kWhite);
  return p.done();
}

SpriteImage playIcon() {
  Paint p("play", 128, 128);
  // Subtracting a constant from a distance moves the edge outwards, here by about 4. The corners
  // passed to sdConvex throughout these sprites run clockwise on screen; keep that order when
  // editing them.
  p.fill([](vec2 q) { return sdConvex(q, {vec2(38.0f, 24.0f), vec2(104.0f, 64.0f), vec2(38.0f, 104.0f)}) - 4.0f; },
         kWhite);
  return p.done();
}

SpriteImage nextIcon() {
  Paint p("next", 128, 128);
  p.fill(
      [](vec2 q) {
        // The shaft runs on to x 78, well past the back of the head at 66, so its rounded end is
        // hidden inside the head.
        float shaft = sdSegment(q, vec2(22.0f, 64.0f), vec2(78.0f, 64.0f), 9.0f);
        float head = sdConvex(q, {vec2(66.0f, 26.0f), vec2(108.0f, 64.0f), vec2(66.0f, 102.0f)}) - 3.0f;
        return unite(shaft, head);
      },
      kWhite);
  return p.done();
}

SpriteImage retryIcon() {
  Paint p("retry", 128, 128);
  vec2 c(64.0f, 66.0f);
  p.fill(
      [c](vec2 q) {
        // Open ring from the top round to the upper right, with the arrow head at the opening.
        float ring = std::max(sdRing(q, c, 36.0f, 14.0f), -sdSector(q, c, -1.75f, -0.55f));
        // The angle must stay equal to the sector's lower bound, -1.75, so that the head sits on
        // the cut end of the ring, at about (57.6, 30.6). With y pointing down, -1.75 lies just
        // left of the top, and the head points right into the opening.
        vec2 tip = c + 36.0f * vec2(std::cos(-1.75f), std::sin(-1.75f));
        float head = sdConvex(q, {tip + vec2(-2.0f, -22.0f), tip + vec2(26.0f, 2.0f), tip + vec2(-2.0f, 24.0f)});
        return unite(ring, head);
      },
      kWhite);
  return p.done();
}

SpriteImage homeIcon() {
  Paint p("home", 128, 128);
  p.fill(
      [](vec2 q) {
        float roof = sdConvex(q, {vec2(64.0f, 16.0f), vec2(116.0f, 62.0f), vec2(12.0f, 62.0f)}) - 2.0f;
        float body = sdRoundBox(q, vec2(64.0f, 82.0f), vec2(34.0f, 28.0f), 4.0f);
        // The door reaches y 112 while the body ends at 110; the overshoot makes the cut open
        // through the bottom edge instead of leaving a thin sill.
        float door = sdRoundBox(q, vec2(64.0f, 96.0f), vec2(10.0f, 16.0f), 3.0f);
        return cut(unite(roof, body), door);
      },
      kWhite);
  return p.done();
}

// The dark body is painted first and a white rim 4 thick goes over its edge. The hole in that rim
// has exactly the shape barFill paints, so the two must be changed together.
SpriteImage barBackground() {
  Paint p("bar_bg", 128, 48);
  p.fill([](vec2 q) { return sdRoundBox(q, vec2(64.0f, 24.0f), vec2(62.0f, 22.0f), 22.0f); },
         vec4(0.08f, 0.1f, 0.16f, 0.75f));
  p.fill(
      [](vec2 q) {
        return cut(sdRoundBox(q, vec2(64.0f, 24.0f), vec2(62.0f, 22.0f), 22.0f),
                   sdRoundBox(q, vec2(64.0f, 24.0f), vec2(58.0f, 18.0f), 18.0f));
      },
      vec4(1.0f, 1.0f, 1.0f, 0.85f));
  // The shape starts 2 units in and its corner radius is 22, so the curves end at 24 on every
  // side. barFill passes the same values and should stay in step.
  return p.done(vec4(24.0f, 24.0f, 24.0f, 24.0f));
}

SpriteImage barFill() {
  Paint p("bar_fill", 128, 48);
  p.fillGradient([](vec2 q) { return sdRoundBox(q, vec2(64.0f, 24.0f), vec2(58.0f, 18.0f), 18.0f); },
                 vec4(1.0f), vec4(0.78f, 0.78f, 0.78f, 1.0f));
  return p.done(vec4(24.0f, 24.0f, 24.0f, 24.0f));
}

SpriteImage goalMarker() {
  // A pin standing above the bar: head on top, post down to the bar.
  Paint p("goal_marker", 48, 128);
  // The post starts at y 30, inside the head, and is painted first so that the head covers its
  // upper end.
  p.fill([](vec2 q) { return sdSegment(q, vec2(24.0f, 30.0f), vec2(24.0f, 120.0f), 4.0f); }, kWhite);
  p.fill([](vec2 q) { return sdConvex(q, {vec2(4.0f, 8.0f), vec2(44.0f, 8.0f), vec2(24.0f, 44.0f)}) - 2.0f; },
         vec4(1.0f, 0.82f, 0.2f, 1.0f));
  p.fill([](vec2 q) { return sdConvex(q, {vec2(10.0f, 12.0f), vec2(38.0f, 12.0f), vec2(24.0f, 36.0f)}); },
         vec4(1.0f, 0.93f, 0.55f, 1.0f));
  return p.done();
}

SpriteImage gem() {
  Paint p("gem", 128, 128);
  // The base colour stays visible as a darker rim and right side, because the facets painted next
  // lie inside this outline.
  std::vector<vec2> outline{vec2(36.0f, 24.0f), vec2(92.0f, 24.0f), vec2(116.0f, 50.0f), vec2(64.0f, 112.0f),
                            vec2(12.0f, 50.0f)};
  p.fill([&](vec2 q) { return sdConvex(q, outline); }, vec4(0.1f, 0.55f, 0.85f, 1.0f));
  // Facets: a bright crown and a lit left side.
  p.fill([](vec2 q) { return sdConvex(q, {vec2(36.0f, 24.0f), vec2(92.0f, 24.0f), vec2(104.0f, 44.0f), vec2(24.0f, 44.0f)}); },
         vec4(0.6f, 0.92f, 1.0f, 1.0f));
  p.fill([](vec2 q) { return sdConvex(q, {vec2(24.0f, 50.0f), vec2(52.0f, 50.0f), vec2(64.0f, 104.0f)}); },
         vec4(0.3f, 0.78f, 1.0f, 1.0f));
  p.fill([](vec2 q) { return sdConvex(q, {vec2(46.0f, 30.0f), vec2(60.0f, 30.0f), vec2(54.0f, 38.0f)}); },
         vec4(1.0f, 1.0f, 1.0f, 0.9f));
  return p.done();
}

// Splits the star because sdConvex takes convex outlines and a star is not one. Returns five tips
// followed by the pentagon that fills the middle.
std::vector<std::vector<vec2>> starPieces(vec2 c, float outer, float inner) {
  // A five-pointed star as its inner pentagon plus five tip triangles, all convex.
  std::vector<vec2> pentagon;
  std::vector<std::vector<vec2>> pieces;
  for (int i = 0; i < 5; ++i) {
    // The first tip points straight up, since -90 degrees is upwards when y grows downwards; the
    // others follow clockwise in steps of 72 degrees.
    float a = -kPi * 0.5f + float(i) * 2.0f * kPi / 5.0f;
    float b0 = a - kPi / 5.0f, b1 = a + kPi / 5.0f;
    vec2 tip = c + outer * vec2(std::cos(a), std::sin(a));
    vec2 l = c + inner * vec2(std::cos(b0), std::sin(b0));
    vec2 r = c + inner * vec2(std::cos(b1), std::sin(b1));
    pieces.push_back({l, tip, r});
    // One notch per tip is enough, as neighbouring tips share one: tip 0 at -90 degrees has its
    // right notch at -54, which is also the left notch of tip 1 at -18. Pushing both would give
    // every pentagon corner twice.
    pentagon.push_back(r);
  }
  pieces.push_back(pentagon);
  return pieces;
}

float sdStar(vec2 q, vec2 c, float outer, float inner) {
  float d = 1e9f;
  for (auto& piece : starPieces(c, outer, inner)) d = unite(d, sdConvex(q, piece));
  return d;
}

SpriteImage star() {
  Paint p("star", 128, 128);
  // The star reaches 58 above its centre but only about 47 below it, so the centre sits at y 68
  // instead of 64 to look balanced. The grown, darker star forms the outline of the one painted
  // next.
  p.fill([](vec2 q) { return sdStar(q, vec2(64.0f, 68.0f), 58.0f, 24.0f) - 2.0f; }, vec4(0.85f, 0.55f, 0.05f, 1.0f));
  p.fill([](vec2 q) { return sdStar(q, vec2(64.0f, 68.0f), 48.0f, 19.0f); }, vec4(1.0f, 0.84f, 0.2f, 1.0f));
  return p.done();
}

SpriteImage badge() {
  // Medal: ribbons below a gold disc with a star.
  Paint p("badge", 128, 128);
  vec4 ribbon(0.85f, 0.2f, 0.25f, 1.0f);
  // Ribbons go first so that the disc, which reaches down to y 100, covers their upper ends.
  p.fill([](vec2 q) { return sdConvex(q, {vec2(34.0f, 70.0f), vec2(58.0f, 78.0f), vec2(44.0f, 124.0f), vec2(22.0f, 112.0f)}); }, ribbon);
  p.fill([](vec2 q) { return sdConvex(q, {vec2(70.0f, 78.0f), vec2(94.0f, 70.0f), vec2(106.0f, 112.0f), vec2(84.0f, 124.0f)}); }, ribbon);
  p.fill([](vec2 q) { return sdCircle(q, vec2(64.0f, 54.0f), 46.0f); }, vec4(0.8f, 0.5f, 0.05f, 1.0f));
  p.fill([](vec2 q) { return sdCircle(q, vec2(64.0f, 54.0f), 38.0f); }, vec4(1.0f, 0.82f, 0.22f, 1.0f));
  p.fill([](vec2 q) { return sdStar(q, vec2(64.0f, 56.0f), 28.0f, 11.5f); }, vec4(1.0f, 0.95f, 0.7f, 1.0f));
  return p.done();
}

SpriteImage tick() {
  Paint p("tick", 128, 128);
  auto mark = [](vec2 q) {
    return unite(sdSegment(q, vec2(24.0f, 66.0f), vec2(52.0f, 94.0f), 10.0f),
                 sdSegment(q, vec2(52.0f, 94.0f), vec2(106.0f, 32.0f), 10.0f));
  };
  // The same mark grown by 5 and painted underneath gives the dark outline.
  p.fill([&](vec2 q) { return mark(q) - 5.0f; }, vec4(0.05f, 0.35f, 0.1f, 1.0f));
  p.fill(mark, vec4(0.25f, 0.85f, 0.3f, 1.0f));
  return p.done();
}

SpriteImage chest() {
  Paint p("chest", 128, 128);
  vec4 woodDark(0.36f, 0.2f, 0.08f, 1.0f), wood(0.62f, 0.36f, 0.14f, 1.0f), gold(0.98f, 0.78f, 0.2f, 1.0f);
  // Each wooden part is painted twice, dark and then lighter with a 6 unit inset, which leaves a
  // dark edge around it.
  p.fill([](vec2 q) { return sdRoundBox(q, vec2(64.0f, 80.0f), vec2(54.0f, 32.0f), 6.0f); }, woodDark);
  p.fill([](vec2 q) { return sdRoundBox(q, vec2(64.0f, 80.0f), vec2(48.0f, 26.0f), 4.0f); }, wood);
  // Lid: a rounded top half.
  p.fill([](vec2 q) { return std::max(sdRoundBox(q, vec2(64.0f, 44.0f), vec2(54.0f, 28.0f), 26.0f), q.y - 48.0f); }, woodDark);
  p.fill([](vec2 q) { return std::max(sdRoundBox(q, vec2(64.0f, 46.0f), vec2(48.0f, 24.0f), 22.0f), q.y - 44.0f); }, wood);
  // Covers y 44 to 52, hiding the joint at y 48 where the lid's cut edge meets the body.
  p.fill([](vec2 q) { return sdRoundBox(q, vec2(64.0f, 48.0f), vec2(56.0f, 4.0f), 2.0f); }, gold);
  p.fill([](vec2 q) { return sdRoundBox(q, vec2(64.0f, 70.0f), vec2(8.0f, 56.0f), 2.0f); }, gold);
  p.fill([](vec2 q) { return sdRoundBox(q, vec2(64.0f, 58.0f), vec2(12.0f, 14.0f), 3.0f); }, gold);
  p.fill([](vec2 q) { return unite(sdCircle(q, vec2(64.0f, 55.0f), 4.0f), sdSegment(q, vec2(64.0f, 55.0f), vec2(64.0f, 64.0f), 2.0f)); },
         woodDark);
  return p.done();
}

SpriteImage portrait() {
  Paint p("portrait", 128, 128);
  p.fill([](vec2 q) { return sdCircle(q, vec2(64.0f), 62.0f); }, vec4(0.55f, 0.58f, 0.64f, 1.0f));
  p.fill(
      [](vec2 q) {
        float head = sdCircle(q, vec2(64.0f, 50.0f), 22.0f);
        float shoulders = sdRoundBox(q, vec2(64.0f, 110.0f), vec2(40.0f, 32.0f), 30.0f);
        // The shoulders extend to y 142, beyond the canvas, so they are limited to the same circle
        // as the grey backdrop.
        return std::max(unite(head, shoulders), sdCircle(q, vec2(64.0f), 62.0f));
      },
      vec4(0.86f, 0.88f, 0.92f, 1.0f));
  return p.done();
}

SpriteImage padlock() {
  Paint p("padlock", 128, 128);
  // Keeps the ring only above y 60. Its lower arc would otherwise lie at y 71 to 81 and show
  // through the keyhole, which is a real hole starting at y 75.
  p.fill([](vec2 q) { return std::max(sdRing(q, vec2(64.0f, 52.0f), 24.0f, 10.0f), q.y - 60.0f); }, vec4(0.8f, 0.8f, 0.84f, 1.0f));
  // The legs continue the ring: x 40 and 88 are 64 minus and plus its radius of 24, and their
  // half-width 5 is half its thickness. The body, painted last, hides their ends.
  p.fill([](vec2 q) { return sdSegment(q, vec2(40.0f, 52.0f), vec2(40.0f, 66.0f), 5.0f); }, vec4(0.8f, 0.8f, 0.84f, 1.0f));
  p.fill([](vec2 q) { return sdSegment(q, vec2(88.0f, 52.0f), vec2(88.0f, 66.0f), 5.0f); }, vec4(0.8f, 0.8f, 0.84f, 1.0f));
  p.fill(
      [](vec2 q) {
        float body = sdRoundBox(q, vec2(64.0f, 88.0f), vec2(38.0f, 30.0f), 8.0f);
        float hole = unite(sdCircle(q, vec2(64.0f, 82.0f), 7.0f),
                           sdConvex(q, {vec2(60.0f, 84.0f), vec2(68.0f, 84.0f), vec2(71.0f, 104.0f), vec2(57.0f, 104.0f)}));
        return cut(body, hole);
      },
      vec4(0.98f, 0.78f, 0.2f, 1.0f));
  return p.done();
}

// ---- menus: character portraits, their locked silhouettes, slot borders, the completion crown

float interseca(float a, float b) { return std::max(a, b); }
using Sd = std::function<float(vec2)>;
// Approximate distance to an ellipse: exact in sign and zero on the outline, but too short along
// the longer axis. With radii 4 and 5.5, a point 11 above the centre gives (2 - 1) * 4 = 4, not
// 5.5. Both radii must be above zero.
float elipse(vec2 p, vec2 c, vec2 r) { return (glm::length((p - c) / r) - 1.0f) * std::min(r.x, r.y); }

// Paints a portrait's shapes; a locked portrait paints the same shapes in one flat tone.
struct Pincel {
  // Borrowed, not owned: the Paint must outlive the Pincel, as it does where both are locals of
  // one function.
  Paint& p;
  std::optional<vec4> silueta = std::nullopt;
  // The flat tone replaces red, green and blue only; the alpha of the requested colour is kept, so
  // a translucent shape stays translucent in the silhouette.
  void fill(const Sd& sd, vec4 c) { p.fill(sd, silueta ? vec4(glm::vec3(*silueta), c.a) : c); }
};

// Used by cabeza alone. Hair, hats, eyes and mouths have their own coordinates, so changing this
// moves the face disc away from them.
const vec2 kCara{64.0f, 62.0f};

// Everything inside the round frame.
Sd dentro(Sd sd) {
  // The shape is captured by value because the returned function outlives the parameter. The
  // radius 58 matches the backdrop disc in retratoImg and bloqueadoImg.
  return [sd](vec2 q) { return interseca(sd(q), sdCircle(q, vec2(64.0f), 58.0f)); };
}

// y is the height of the eyes and sep is half the distance between them, so the defaults put them
// at x 51 and 77.
void ojos(Pincel& l, float y = 62.0f, float sep = 13.0f) {
  l.fill([=](vec2 q) { return unite(elipse(q, vec2(64.0f - sep, y), vec2(4.0f, 5.5f)), elipse(q, vec2(64.0f + sep, y), vec2(4.0f, 5.5f))); },
         kNegro);
}
void boca(Pincel& l, float y = 78.0f) {
  // A smile is the lower part of a small ring. With y = 78 the ring is centred at y 70 with radius
  // 9 and only the part below y 72 is kept, so its lowest point lies near 79.
  l.fill([=](vec2 q) { return interseca(sdRing(q, vec2(64.0f, y - 8.0f), 9.0f, 3.5f), -(q.y - (y - 6.0f))); },
         rgb(0.6f, 0.2f, 0.2f));
}
void hombros(Pincel& l, vec4 ropa) {
  // The box runs on to y 154, past the canvas, and dentro trims it to the round frame.
  l.fill(dentro([](vec2 q) { return sdRoundBox(q, vec2(64.0f, 124.0f), vec2(44.0f, 30.0f), 26.0f); }), ropa);
}
void cabeza(Pincel& l, vec4 piel = kPiel) {
  l.fill([](vec2 q) { return sdCircle(q, kCara, 30.0f); }, piel);
}

// One function per character, in the order of the character meshes.
void pintar(Pincel& l, int i) {
  // Later fills cover earlier ones, so each case paints from back to front and the order of its
  // calls matters. For a silhouette all the colours become one, leaving just the combined outline
  // visible.
  switch (i) {
    case 0:  // red shirt, blue cap
      hombros(l, rgb(0.90f, 0.22f, 0.20f));
      cabeza(l);
      // The cap's circle has radius 32 against the face's 30, so it stands slightly proud of the
      // head. It is cut at y 50, and the brim painted next covers y 46 to 54 on the right.
      l.fill([](vec2 q) { return interseca(sdCircle(q, vec2(64.0f, 56.0f), 32.0f), q.y - 50.0f); }, rgb(0.20f, 0.40f, 0.90f));
      l.fill([](vec2 q) { return sdRoundBox(q, vec2(80.0f, 50.0f), vec2(22.0f, 4.0f), 3.0f); }, rgb(0.16f, 0.32f, 0.75f));
      ojos(l);
      boca(l);
      break;
    case 1:  // yellow dress, brown pigtails
      hombros(l, rgb(1.0f, 0.82f, 0.18f));
      // The pigtails come before the head, which overlaps their inner edges from x 34.
      l.fill([](vec2 q) { return unite(elipse(q, vec2(30.0f, 66.0f), vec2(11.0f, 16.0f)), elipse(q, vec2(98.0f, 66.0f), vec2(11.0f, 16.0f))); },
             rgb(0.45f, 0.25f, 0.12f));
      cabeza(l);
      l.fill([](vec2 q) { return interseca(sdCircle(q, vec2(64.0f, 60.0f), 32.0f), q.y - 52.0f); }, rgb(0.45f, 0.25f, 0.12f));
      ojos(l, 64.0f);
      boca(l, 80.0f);
      break;
    case 2:  // the robot
      hombros(l, rgb(0.62f, 0.66f, 0.72f));
      l.fill([](vec2 q) { return sdRoundBox(q, vec2(64.0f, 112.0f), vec2(16.0f, 8.0f), 2.0f); }, rgb(0.25f, 0.85f, 0.95f));
      // The antenna ends at y 36 with its rounded tip, just where the head box begins.
      l.fill([](vec2 q) { return sdSegment(q, vec2(64.0f, 16.0f), vec2(64.0f, 34.0f), 2.0f); }, kNegro);
      l.fill([](vec2 q) { return sdCircle(q, vec2(64.0f, 16.0f), 6.0f); }, rgb(1.0f, 0.3f, 0.2f));
      l.fill([](vec2 q) { return sdRoundBox(q, vec2(64.0f, 64.0f), vec2(30.0f, 28.0f), 5.0f); }, rgb(0.74f, 0.78f, 0.84f));
      l.fill([](vec2 q) { return unite(sdRoundBox(q, vec2(51.0f, 60.0f), vec2(7.0f, 5.0f), 1.0f), sdRoundBox(q, vec2(77.0f, 60.0f), vec2(7.0f, 5.0f), 1.0f)); },
             rgb(1.0f, 0.3f, 0.2f));
      l.fill([](vec2 q) { return sdRoundBox(q, vec2(64.0f, 80.0f), vec2(14.0f, 2.5f), 1.0f); }, kNegro);
      break;
    case 3:  // the frog
      hombros(l, rgb(0.35f, 0.78f, 0.30f));
      l.fill([](vec2 q) { return elipse(q, vec2(64.0f, 122.0f), vec2(26.0f, 20.0f)); }, rgb(0.85f, 0.95f, 0.60f));
      // The head and the eye bumps share one green, so they merge into a single shape; the white
      // and the pupils then go on top of the bumps.
      l.fill([](vec2 q) { return elipse(q, vec2(64.0f, 68.0f), vec2(38.0f, 26.0f)); }, rgb(0.35f, 0.78f, 0.30f));
      l.fill([](vec2 q) { return unite(sdCircle(q, vec2(46.0f, 44.0f), 13.0f), sdCircle(q, vec2(82.0f, 44.0f), 13.0f)); },
             rgb(0.35f, 0.78f, 0.30f));
      l.fill([](vec2 q) { return unite(sdCircle(q, vec2(46.0f, 43.0f), 9.0f), sdCircle(q, vec2(82.0f, 43.0f), 9.0f)); }, kBlanco);
      l.fill([](vec2 q) { return unite(sdCircle(q, vec2(47.0f, 44.0f), 4.5f), sdCircle(q, vec2(81.0f, 44.0f), 4.5f)); }, kNegro);
      l.fill([](vec2 q) { return interseca(sdRing(q, vec2(64.0f, 64.0f), 20.0f, 3.0f), -(q.y - 74.0f)); }, rgb(0.15f, 0.35f, 0.12f));
      break;
    case 4:  // the pirate: striped shirt, black hat, eye patch
      hombros(l, kBlanco);
      // The stripes are 120 wide, far wider than the shirt, so they need dentro: at y 106 the
      // frame leaves a half-width of only 40.
      l.fill(dentro([](vec2 q) { return unite(sdRoundBox(q, vec2(64.0f, 106.0f), vec2(60.0f, 4.0f), 0.0f), sdRoundBox(q, vec2(64.0f, 120.0f), vec2(60.0f, 4.0f), 0.0f)); }),
             rgb(0.15f, 0.25f, 0.60f));
      cabeza(l);
      l.fill([](vec2 q) { return sdRoundBox(q, vec2(64.0f, 40.0f), vec2(44.0f, 5.0f), 4.0f); }, kNegro);
      l.fill([](vec2 q) { return interseca(elipse(q, vec2(64.0f, 40.0f), vec2(28.0f, 22.0f)), q.y - 40.0f); }, kNegro);
      // The patch takes the place of the left eye at x 51, so the right one is painted by hand at
      // x 77 instead of calling ojos.
      l.fill([](vec2 q) { return elipse(q, vec2(51.0f, 62.0f), vec2(9.0f, 8.0f)); }, kNegro);
      l.fill([](vec2 q) { return sdSegment(q, vec2(38.0f, 50.0f), vec2(90.0f, 70.0f), 1.5f); }, kNegro);
      l.fill([](vec2 q) { return elipse(q, vec2(77.0f, 62.0f), vec2(4.0f, 5.5f)); }, kNegro);
      boca(l);
      break;
    case 5:  // the cook: white with a tall hat and a red apron
      hombros(l, kBlanco);
      l.fill(dentro([](vec2 q) { return sdRoundBox(q, vec2(64.0f, 118.0f), vec2(18.0f, 18.0f), 2.0f); }), rgb(0.90f, 0.30f, 0.30f));
      cabeza(l);
      l.fill([](vec2 q) { return sdRoundBox(q, vec2(64.0f, 34.0f), vec2(22.0f, 12.0f), 2.0f); }, rgb(0.93f, 0.93f, 0.95f));
      // The middle puff reaches y 0, above the backdrop's top at y 6; it is not passed through
      // dentro, so the hat stands out of the frame.
      l.fill([](vec2 q) { return unite(sdCircle(q, vec2(48.0f, 20.0f), 13.0f), unite(sdCircle(q, vec2(64.0f, 14.0f), 14.0f), sdCircle(q, vec2(80.0f, 20.0f), 13.0f))); },
             kBlanco);
      ojos(l, 64.0f);
      boca(l, 80.0f);
      break;
    case 6:  // the bear
      hombros(l, rgb(0.55f, 0.35f, 0.20f));
      l.fill([](vec2 q) { return unite(sdCircle(q, vec2(38.0f, 38.0f), 12.0f), sdCircle(q, vec2(90.0f, 38.0f), 12.0f)); },
             rgb(0.45f, 0.28f, 0.16f));
      cabeza(l, rgb(0.55f, 0.35f, 0.20f));
      l.fill([](vec2 q) { return elipse(q, vec2(64.0f, 76.0f), vec2(15.0f, 11.0f)); }, rgb(0.90f, 0.75f, 0.55f));
      l.fill([](vec2 q) { return elipse(q, vec2(64.0f, 71.0f), vec2(5.5f, 4.0f)); }, kNegro);
      // The eyes are raised to y 58 so that they end at 63.5, just above the muzzle, which starts
      // at y 65.
      ojos(l, 58.0f, 12.0f);
      break;
    // Also catches any index outside 0 to 6, so a character without its own case is drawn as the
    // penguin.
    default:  // 7, the penguin
      hombros(l, rgb(0.12f, 0.13f, 0.18f));
      l.fill([](vec2 q) { return elipse(q, vec2(64.0f, 124.0f), vec2(26.0f, 28.0f)); }, kBlanco);
      cabeza(l, rgb(0.12f, 0.13f, 0.18f));
      l.fill([](vec2 q) { return unite(sdCircle(q, vec2(53.0f, 64.0f), 12.0f), sdCircle(q, vec2(75.0f, 64.0f), 12.0f)); }, kBlanco);
      // A spacing of 10 puts the eyes at x 54 and 74, inside the white patches centred on 53 and
      // 75.
      ojos(l, 62.0f, 10.0f);
      l.fill([](vec2 q) { return elipse(q, vec2(64.0f, 76.0f), vec2(8.0f, 5.0f)); }, rgb(1.0f, 0.60f, 0.10f));
      break;
  }
}

// Backdrop colours, in the same order as the cases of pintar.
const vec4 kFondos[8] = {rgb(0.72f, 0.86f, 1.0f),  rgb(1.0f, 0.90f, 0.78f), rgb(0.80f, 0.92f, 0.95f),
                         rgb(0.85f, 0.96f, 0.80f), rgb(0.98f, 0.84f, 0.80f), rgb(1.0f, 0.95f, 0.82f),
                         rgb(0.94f, 0.86f, 0.76f), rgb(0.80f, 0.88f, 1.0f)};

SpriteImage retratoImg(int i) {
  Paint p(retrato(i), 128, 128);
  Pincel l{p, std::nullopt};
  // The mask keeps the index within the eight colours: 8 would wrap to 0.
  l.fill([](vec2 q) { return sdCircle(q, vec2(64.0f), 58.0f); }, kFondos[i & 7]);
  pintar(l, i);
  return p.done();
}

// The same shapes in one dark tone, with a padlock over the face.
SpriteImage bloqueadoImg(int i) {
  Paint p(retratoBloqueado(i), 128, 128);
  Pincel l{p, std::nullopt};
  l.fill([](vec2 q) { return sdCircle(q, vec2(64.0f), 58.0f); }, rgb(0.55f, 0.58f, 0.64f));
  // Set only after the backdrop and reset before the padlock, so those two keep their own colours
  // while everything pintar paints turns dark.
  l.silueta = rgb(0.22f, 0.24f, 0.30f);
  pintar(l, i);
  l.silueta.reset();
  const vec4 metal = rgb(0.80f, 0.80f, 0.84f), oro = rgb(0.98f, 0.78f, 0.2f);
  l.fill([](vec2 q) { return interseca(sdRing(q, vec2(64.0f, 66.0f), 15.0f, 7.0f), q.y - 72.0f); }, metal);
  // The legs meet the shackle at x 49 and 79, which is 64 minus and plus its radius of 15, and
  // disappear behind the body, whose top is at y 72.
  l.fill([](vec2 q) { return unite(sdSegment(q, vec2(49.0f, 66.0f), vec2(49.0f, 76.0f), 3.5f), sdSegment(q, vec2(79.0f, 66.0f), vec2(79.0f, 76.0f), 3.5f)); },
         metal);
  l.fill([](vec2 q) { return sdRoundBox(q, vec2(64.0f, 90.0f), vec2(24.0f, 18.0f), 5.0f); }, rgb(0.60f, 0.42f, 0.06f));
  l.fill([](vec2 q) { return sdRoundBox(q, vec2(64.0f, 89.0f), vec2(21.0f, 15.0f), 4.0f); }, oro);
  // This keyhole is painted dark, unlike the one in padlock, since a cut would do nothing here:
  // the fills below it would still show.
  l.fill([](vec2 q) { return unite(sdCircle(q, vec2(64.0f, 86.0f), 4.5f), sdSegment(q, vec2(64.0f, 86.0f), vec2(64.0f, 97.0f), 2.2f)); },
         rgb(0.36f, 0.24f, 0.04f));
  return p.done();
}

// Square slot border with an open middle. grosor is how far the frame reaches inwards from a
// half-size of 59: 7 leaves an opening of half-size 52, 12 leaves 47. It must stay well under 59.
SpriteImage bordeImg(const char* nombre, vec4 color, float grosor, bool brillo) {
  Paint p(nombre, 128, 128);
  Pincel l{p, std::nullopt};
  // The glow lies under the frame and spans half-sizes 52 to 63, so with the frame over it only
  // the outer 4 units remain visible.
  if (brillo)
    l.fill([](vec2 q) { return interseca(sdRoundBox(q, vec2(64.0f), vec2(63.0f), 22.0f), -sdRoundBox(q, vec2(64.0f), vec2(52.0f), 14.0f)); },
           vec4(1.0f, 0.95f, 0.55f, 0.55f));
  l.fill([=](vec2 q) { return cut(sdRoundBox(q, vec2(64.0f), vec2(59.0f), 20.0f), sdRoundBox(q, vec2(64.0f), vec2(59.0f - grosor), 14.0f)); },
         color);
  return p.done();
}

SpriteImage coronaImg() {
  Paint p(kCorona, 128, 128);
  Pincel l{p, std::nullopt};
  const vec4 oscuro = rgb(0.78f, 0.48f, 0.04f), oro = rgb(1.0f, 0.82f, 0.22f);
  // g shrinks every part from the inside of the shape, so one function serves both for the outline
  // and for the gold.
  auto forma = [](vec2 q, float g) {
    // Band plus three points, each tipped with a ball.
    float banda = sdRoundBox(q, vec2(64.0f, 94.0f), vec2(46.0f - g, 12.0f - g), 4.0f);
    float puntas = 1e9f;
    const float xs[3] = {26.0f, 64.0f, 102.0f};
    // The foot of each point is pulled towards the centre to 60 percent of its offset: the left
    // one goes from x 26 at the top to 64 - 38 * 0.6 = 41.2 at the bottom.
    for (float x : xs) puntas = unite(puntas, sdSegment(q, vec2(x, 36.0f), vec2(64.0f + (x - 64.0f) * 0.6f, 86.0f), 9.0f - g));
    float cuerpo = sdRoundBox(q, vec2(64.0f, 72.0f), vec2(42.0f - g, 20.0f - g), 2.0f);
    return unite(banda, unite(puntas, cuerpo));
  };
  // Grown by 3 here and shrunk by 1.5 in the next fill, which leaves a dark rim about 4.5 wide.
  l.fill([&](vec2 q) { return forma(q, 0.0f) - 3.0f; }, oscuro);
  l.fill([&](vec2 q) { return forma(q, 1.5f); }, oro);
  l.fill([](vec2 q) { return unite(sdCircle(q, vec2(26.0f, 30.0f), 9.0f), unite(sdCircle(q, vec2(64.0f, 26.0f), 10.0f), sdCircle(q, vec2(102.0f, 30.0f), 9.0f))); },
         oscuro);
  l.fill([](vec2 q) { return unite(sdCircle(q, vec2(26.0f, 30.0f), 6.5f), unite(sdCircle(q, vec2(64.0f, 26.0f), 7.5f), sdCircle(q, vec2(102.0f, 30.0f), 6.5f))); },
         oro);
  l.fill([](vec2 q) { return sdCircle(q, vec2(64.0f, 94.0f), 7.0f); }, rgb(0.85f, 0.15f, 0.25f));
  l.fill([](vec2 q) { return unite(sdCircle(q, vec2(38.0f, 94.0f), 5.0f), sdCircle(q, vec2(90.0f, 94.0f), 5.0f)); }, rgb(0.2f, 0.55f, 0.95f));
  return p.done();
}

std::vector<SpriteImage> makeGameSprites() {
  std::vector<SpriteImage> out;
  out.push_back(musicIcon(true));
  out.push_back(musicIcon(false));
  out.push_back(soundIcon(true));
  out.push_back(soundIcon(false));
  out.push_back(pauseIcon());
  out.push_back(playIcon());
  out.push_back(retryIcon());
  out.push_back(nextIcon());
  out.push_back(homeIcon());
  out.push_back(barBackground());
  out.push_back(barFill());
  out.push_back(goalMarker());
  out.push_back(gem());
  out.push_back(star());
  out.push_back(badge());
  out.push_back(tick());
  out.push_back(chest());
  out.push_back(portrait());
  out.push_back(padlock());
  // Two sprites per character, open and locked. pintar has eight drawings, so raising kPersonajes
  // above 8 needs a new case and a new backdrop colour as well.
  for (int i = 0; i < kPersonajes; ++i) {
    out.push_back(retratoImg(i));
    out.push_back(bloqueadoImg(i));
  }
  out.push_back(bordeImg(kBordeNormal, rgb(0.92f, 0.93f, 0.96f), 7.0f, false));
  out.push_back(bordeImg(kBordeSel, rgb(1.0f, 0.78f, 0.15f), 12.0f, true));
  out.push_back(coronaImg());
  return out;
}

}  // namespace

// Builds the sprite's name, such as "retrato/3". retratoImg registers its image under this same
// result, so code that needs a portrait should call this instead of spelling the name out.
std::string retrato(int personaje) { return "retrato/" + std::to_string(personaje); }
std::string retratoBloqueado(int personaje) { return "retrato/bloqueado/" + std::to_string(personaje); }

// Passes the function itself, not a finished list, which leaves the call to the atlas.
void registerSprites() { rp::UiAtlas::get().addSpriteMaker(makeGameSprites); }

}  // namespace scenes
