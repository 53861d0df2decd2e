#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/ui/UiBatch.h"

namespace rp {

TextStyle Text::style() const {
  TextStyle s;
  s.fontSize = fontSize;
  s.font = bold ? FontStyle::Bold : FontStyle::Regular;
  s.alignment = alignment;
  s.wrap = wrap;
  s.lineSpacing = lineSpacing;
  return s;
}

void Text::draw(UiBatch& batch, const UiFrame& frame) {
  if (text_.empty() || fontSize <= 0.0f) return;
  UiAtlas& atlas = UiAtlas::get();
  atlas.pixels();  // glyph places are known once the atlas is built
  std::vector<GlyphQuad> quads = atlas.layout(text_, frame.rect.size, style());
  if (quads.empty()) return;
  const Vec2 base = frame.rect.min;
  const float edge = UiAtlas::sdfEdge();
  auto emit = [&](Vec2 offset, Vec4 c, float e) {
    for (const GlyphQuad& q : quads)
      batch.quad(frame.toScreen(base + q.min + offset), frame.toScreen(base + q.max + offset), q.uvMin, q.uvMax, c, e);
  };
  Vec4 tint(1.0f, 1.0f, 1.0f, drawColor().a);  // outline and shadow fade with the text
  if (shadow) emit(shadowOffset, shadowColor * tint, edge);
  if (outline && outlineWidth > 0.0f) {
    // Outline width in bake pixels, within the reach of the distance field.
    float px = std::min(outlineWidth * UiAtlas::kBakeSize / fontSize, float(UiAtlas::kSdfPadding - 1));
    emit(Vec2(0.0f), outlineColor * tint, edge - px * UiAtlas::sdfPerPixel());
  }
  emit(Vec2(0.0f), drawColor(), edge);
}

void Text::fields(Fields& f) {
  f("text", text_);
  f("fontSize", fontSize);
  f("bold", bold);
  f("alignment", alignment);
  graphicFields(f);
  f("outline", outline);
  f("shadow", shadow);
}

}  // namespace rp
