/*
 * Draws a sprite into a frame's rectangle as one quad, or as up to nine when sliced. The sprite is
 * looked up by name on each draw, with "white" as the fallback. Layout is worked out in local
 * units, and corners become screen pixels only as quads are emitted.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <set>

#include "platform/core/Log.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiBatch.h"

namespace rp {

namespace {
const SpriteInfo* lookUp(const std::string& name) {
  UiAtlas& atlas = UiAtlas::get();
  if (name.empty()) return atlas.sprite("white");
  if (const SpriteInfo* s = atlas.sprite(name)) return s;
  static std::set<std::string> reported;
  // insert() reports true only the first time, so a missing name is logged once and not on every
  // draw.
  if (reported.insert(name).second) log("ui: no sprite named '" + name + "'; drawing a plain rectangle");
  return atlas.sprite("white");
}
}  // namespace

void Image::draw(UiBatch& batch, const UiFrame& frame) {
  const SpriteInfo* s = lookUp(sprite_);
  if (!s) return;
  Vec4 c = drawColor();
  UiRect r = frame.rect;

  if (type == Type::Sliced && s->border != Vec4(0.0f)) {
    float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    // Border in local units (left, bottom, right, top), shrunk when the rectangle is too small.
    Vec4 b = s->border / ppu;
    // Borders of 40 + 40 in a rectangle 60 wide give sx = 0.75: each shrinks to 30 and the middle
    // column, now empty, is skipped below.
    float sx = b.x + b.z > r.size.x && b.x + b.z > 0.0f ? r.size.x / (b.x + b.z) : 1.0f;
    float sy = b.y + b.w > r.size.y && b.y + b.w > 0.0f ? r.size.y / (b.y + b.w) : 1.0f;
    b *= Vec4(sx, sy, sx, sy);
    // Dividing by size - 1 treats the UV range as running between the centres of the edge texels,
    // so a border of 40 ends 39.5 steps in.
    Vec2 texel = (s->uvMax - s->uvMin) / glm::max(s->size - Vec2(1.0f), Vec2(1.0f));
    float xs[4] = {r.min.x, r.min.x + b.x, r.max().x - b.z, r.max().x};
    float ys[4] = {r.min.y, r.min.y + b.y, r.max().y - b.w, r.max().y};  // bottom to top
    float us[4] = {s->uvMin.x, s->uvMin.x + (s->border.x - 0.5f) * texel.x, s->uvMax.x - (s->border.z - 0.5f) * texel.x,
                   s->uvMax.x};
    // V runs against y: the bottom row of quads starts at uvMax.y.
    float vs[4] = {s->uvMax.y, s->uvMax.y - (s->border.y - 0.5f) * texel.y, s->uvMin.y + (s->border.w - 0.5f) * texel.y,
                   s->uvMin.y};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
        batch.quad(frame.toScreen({xs[i], ys[j]}), frame.toScreen({xs[i + 1], ys[j + 1]}), {us[i], vs[j + 1]},
                   {us[i + 1], vs[j]}, c);
      }
    return;
  }

  if (preserveAspect && s->size.x > 0.0f && s->size.y > 0.0f && r.size.x > 0.0f && r.size.y > 0.0f) {
    float aspect = s->size.x / s->size.y;
    // A square sprite in a 200x100 rectangle is limited by height and becomes 100x100, centred.
    Vec2 fit = r.size.x / r.size.y > aspect ? Vec2(r.size.y * aspect, r.size.y) : Vec2(r.size.x, r.size.x / aspect);
    r = {r.center() - fit * 0.5f, fit};
  }
  batch.quad(frame.toScreen(r.min), frame.toScreen(r.max()), s->uvMin, s->uvMax, c);
}

void Image::fields(Fields& f) {
  f("sprite", sprite_);
  graphicFields(f);
  f("type", type);
  f("preserveAspect", preserveAspect);
}

}  // namespace rp
