#pragma once
// One RGBA texture holds every UI sprite and the glyphs of both fonts, so a whole UI frame is a
// single draw call. Glyphs are signed distance fields: sharp at any size, outlines for free.
//
// Built lazily on the CPU; only the draw path uploads it. Headless code may ask for sprite sizes
// and text metrics without building the image.
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/SpriteArt.h"

namespace rp {

enum class FontStyle { Regular, Bold };

// Where a text sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct SpriteInfo {
  glm::vec2 uvMin{0.0f};  // top-left texel corner in the atlas
  glm::vec2 uvMax{0.0f};  // bottom-right
  glm::vec2 size{0.0f};   // pixels
  glm::vec4 border{0.0f}; // nine-slice border in pixels (left, bottom, right, top)
};

struct GlyphQuad {
  glm::vec2 min;  // corners relative to the text rect's bottom-left, y up, in the caller's units
  glm::vec2 max;
  glm::vec2 uvMin;  // uv of the quad's top-left
  glm::vec2 uvMax;  // uv of the bottom-right
};

struct TextStyle {
  float fontSize = 40.0f;
  FontStyle font = FontStyle::Regular;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;          // break lines at spaces to fit the width
  float lineSpacing = 1.0f;  // multiple of the font's line height
};

class UiAtlas {
 public:
  static UiAtlas& get();

  // Glyphs are baked at this pixel size; the distance field reaches kSdfPadding pixels out.
  static constexpr float kBakeSize = 48.0f;
  static constexpr int kSdfPadding = 6;

  // Starts painting the sprites (the built-ins and every maker handed over so far) and, with
  // `glyphs`, baking both fonts' glyphs on another thread, so that they are ready when first asked
  // for: a start-up that opens a window meanwhile does not wait for them. The atlas comes out the
  // same as without it.
  void prepare(bool glyphs);
  // A file to keep the painted sprites in for the next start of this build (see KeptFile.h).
  // Before the sprites are first needed; without it they are painted at every start.
  void useCache(std::string path);
  // A glyph's distance field as the baker made it.
  struct Baked {
    int w = 0, h = 0, xo = 0, yo = 0;
    std::vector<uint8_t> sdf;
  };

  // Adds or replaces a sprite (the game's own portraits, say). The image is rebuilt on next use.
  void addSprite(SpriteImage img);
  // A set of sprites painted the first time sprites are needed, as the built-ins are: how a game
  // hands over its own at start-up without painting them up front. Added sprites of the same name
  // win over a set's, an earlier set's over a later one's, and a set's over the built-ins.
  void addSpriteMaker(std::function<std::vector<SpriteImage>()> make);
  // A set whose names are known now but which is painted only when one of them is first needed:
  // when the image is built (`pixels`, `sprite`), or its source or the names are asked for. For
  // pictures made from a scene's data, so that nothing is painted where nothing is drawn. Painted
  // once and never kept in the cache file. It ranks last: it fills only the names that added
  // sprites, the other sets and the built-ins leave free when it paints.
  void addSpriteMaker(std::vector<std::string> names, std::function<std::vector<SpriteImage>()> make);
  // Does not paint a lazy set: its names count as there until it has painted.
  bool hasSprite(const std::string& name);
  // Size and nine-slice border of a sprite, without building the image (a lazy set that names it
  // paints). Null if unknown.
  const SpriteImage* spriteSource(const std::string& name);
  std::vector<std::string> spriteNames();

  // The packed image and where things are in it. Builds on first call after a change.
  const std::vector<uint8_t>& pixels();
  int width() const { return kSize; }
  int height() const { return height_; }  // as tall as what it holds
  const SpriteInfo* sprite(const std::string& name);
  // Bumped at every rebuild so the GPU copy knows to refresh.
  uint64_t version() const { return version_; }

  // Text. Positions are laid out in the caller's units (font size in the same units).
  bool fontLoaded(FontStyle f);
  float textWidth(const std::string& utf8, float fontSize, FontStyle f);
  float lineHeight(float fontSize, FontStyle f);
  // Quads for `utf8` in a rect of `rectSize`, aligned and wrapped per `style`. uv is valid only
  // after pixels() has built the image.
  std::vector<GlyphQuad> layout(const std::string& utf8, glm::vec2 rectSize, const TextStyle& style);
  // Signed distance value (0..1) at the glyph edge, and per pixel of bake size.
  static float sdfEdge() { return 128.0f / 255.0f; }
  static float sdfPerPixel() { return (128.0f / float(kSdfPadding)) / 255.0f; }

 private:
  static constexpr int kSize = 2048;
  struct Glyph {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box in bake pixels, y down from the baseline, with padding
    float advance = 0.0f;                 // bake pixels
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
  };
  struct Font;
  struct Prepared {
    std::vector<std::vector<SpriteImage>> made;  // one per maker, then the built-ins
    std::unique_ptr<std::map<uint32_t, Baked>[]> glyphs;  // per font style; null when not baked
  };

  UiAtlas();
  ~UiAtlas();
  void ensureSprites();
  // Paints the lazy sets still to paint that name `name`, or all of them when null.
  void paintLazy(const std::string* name);
  void takeMissing(std::vector<SpriteImage> made);
  Font* font(FontStyle f);
  const Glyph* glyph(Font& font, uint32_t cp);
  void build();

  std::vector<SpriteImage> sources_;
  std::vector<std::function<std::vector<SpriteImage>()>> makers_;
  struct LazySet {
    std::vector<std::string> names;
    std::function<std::vector<SpriteImage>()> make;  // empty once painted
  };
  std::vector<LazySet> lazy_;
  bool spritesMade_ = false;
  bool dirty_ = true;
  int height_ = kSize;
  uint64_t version_ = 0;
  std::vector<uint8_t> pixels_;
  std::map<std::string, SpriteInfo> placed_;
  std::unique_ptr<Font> fonts_[2];
  std::future<Prepared> preparing_;
  size_t preparedMakers_ = 0;
  std::unique_ptr<std::map<uint32_t, Baked>[]> baked_;  // glyphs baked ahead, taken by build()
  void takePrepared();
  void takeMade(std::vector<std::vector<SpriteImage>> made, size_t makers);
  std::string cache_;
};

// Decodes UTF-8; bad bytes become U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& s);

}  // namespace rp
