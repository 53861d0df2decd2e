/*
 * Gathers sprite images and glyph distance fields and packs them into one RGBA image on the CPU.
 * Sprites from added images, makers and lazy sets all end up in `sources_`, where the first holder
 * of a name keeps it unless `addSprite` replaces it. Whatever changes the sprites or loads a font
 * sets `dirty_`, and the next `pixels()` repacks the image and raises the version. Text measuring
 * needs only font metrics, but the uvs that `layout` returns come from the last build. `prepare`
 * can do the painting and baking on a worker thread, whose result is collected when sprites are
 * first needed.
 */
#include "platform/ui/UiAtlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/KeptFile.h"
#include "platform/core/Log.h"

// Kept private to this file so no other user of the library can clash with it.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace rp {

namespace {
// Index 0 is regular and 1 is bold, the same order as `fonts_` and the baked glyph maps.
const char* kFontPaths[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
// Empty pixels kept between packed items and along the image's edges.
constexpr int kGutter = 2;
constexpr uint32_t kReplacement = 0xFFFD;

bool baked(uint32_t cp) { return (cp >= 32 && cp <= 126) || (cp >= 160 && cp <= 255) || cp == kReplacement; }
}  // namespace

// The lead byte gives the number of continuation bytes, and each of those adds six bits. The bytes
// C3 A9 give 3, then 3 << 6 | 0x29 = 0xE9.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    auto c = uint8_t(s[i]);
    size_t extra;
    uint32_t cp;
    if (c < 0x80) {
      extra = 0;
      cp = c;
    } else if ((c >> 5) == 0x6) {
      extra = 1;
      cp = c & 0x1Fu;
    } else if ((c >> 4) == 0xE) {
      extra = 2;
      cp = c & 0x0Fu;
    } else if ((c >> 3) == 0x1E) {
      extra = 3;
      cp = c & 0x07u;
    } else {
      // A stray continuation byte or an impossible lead byte costs one replacement character, and
      // decoding goes on at the next byte.
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // A sequence cut off by the end of the string fails here, before the loop could read past the
    // end.
    bool ok = i + extra < n;
    for (size_t k = 1; ok && k <= extra; ++k) {
      auto cc = uint8_t(s[i + k]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    if (!ok) {
      out.push_back(kReplacement);
      // Only the lead byte is skipped, so a valid character right after a broken sequence
      // survives: C3 41 gives U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// `info` points into `data`, so the bytes must stay unchanged for as long as the font is used. A
// font that failed to load is kept with `loaded` false.
struct UiAtlas::Font {
  bool loaded = false;
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float scale = 0.0f;  // font units to bake pixels
  float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;  // bake pixels; descent is negative
  std::map<uint32_t, Glyph> glyphs;
};

UiAtlas& UiAtlas::get() {
  static UiAtlas atlas;
  return atlas;
}

UiAtlas::UiAtlas() = default;
UiAtlas::~UiAtlas() {
  // A worker may still be painting when the program ends; it must finish before the atlas goes
  // away.
  if (preparing_.valid()) preparing_.wait();
}

namespace {

// Reads a font file into `data` and sets up `info` over it; false when it cannot be used.
bool loadFont(const char* path, std::vector<unsigned char>& data, stbtt_fontinfo& info) {
  // `info` keeps pointers into `data`, so the caller must keep both together. A file that is
  // missing or empty leaves `data` empty, which becomes offset -1 and so false.
  std::ifstream in(path, std::ios::binary);
  if (in) data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
  return offset >= 0 && stbtt_InitFont(&info, data.data(), offset);
}

// A glyph's distance field at the bake size, as the atlas keeps it (free with stbtt_FreeSDF).
unsigned char* glyphField(const stbtt_fontinfo& info, float scale, uint32_t cp, int* w, int* h, int* xo, int* yo) {
  // The edge is stored as 128 and the value changes by 128 / 6, about 21.3, per pixel, so it
  // reaches 0 at the padding's outer rim. `sdfEdge()` and `sdfPerPixel()` state the same numbers
  // for drawing and must change with these.
  return stbtt_GetCodepointSDF(&info, scale, int(cp), UiAtlas::kSdfPadding, 128,
                               128.0f / float(UiAtlas::kSdfPadding), w, h, xo, yo);
}

// Both fonts' glyphs, baked from a copy of the font of their own.
std::unique_ptr<std::map<uint32_t, UiAtlas::Baked>[]> bakeGlyphs() {
  // Runs on the worker thread, so it loads the files itself and touches neither `fonts_` nor the
  // atlas. A font that cannot be loaded leaves its map empty.
  auto out = std::make_unique<std::map<uint32_t, UiAtlas::Baked>[]>(2);
  for (int f = 0; f < 2; ++f) {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    if (!loadFont(kFontPaths[f], data, info)) continue;
    // Must be the same scale that `font()` computes, since `build()` uses these fields in place of
    // ones baked from that font.
    float scale = stbtt_ScaleForPixelHeight(&info, UiAtlas::kBakeSize);
    // The range runs this far only to reach U+FFFD; `baked()` rejects nearly everything between.
    for (uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
      if (!baked(cp) || cp == 32 || stbtt_FindGlyphIndex(&info, int(cp)) == 0) continue;
      UiAtlas::Baked b;
      unsigned char* sdf = glyphField(info, scale, cp, &b.w, &b.h, &b.xo, &b.yo);
      if (!sdf) continue;
      b.sdf.assign(sdf, sdf + size_t(b.w) * size_t(b.h));
      stbtt_FreeSDF(sdf, nullptr);
      out[f][cp] = std::move(b);
    }
  }
  return out;
}

}  // namespace

namespace {

using Makers = std::vector<std::function<std::vector<SpriteImage>()>>;

// What each maker paints, then the built-ins: read from the kept file when it is this build's and
// holds as many sets, else painted (and kept).
std::vector<std::vector<SpriteImage>> paintAll(const Makers& makers, const std::string& cache) {
  std::vector<std::vector<SpriteImage>> made;
  // An empty key, from having no cache path or no program key, turns off both reading and writing
  // the file.
  std::string key = cache.empty() ? std::string() : programKey();
  // The number of sets is part of the key, so a file kept with two makers (" sets 3") is not used
  // once a third is added.
  if (!key.empty()) key += " sets " + std::to_string(makers.size() + 1);
  std::string body;
  if (!key.empty() && readKept(cache, key, body)) {
    // Reads the fields in exactly the order the writing loop below puts them; change both
    // together.
    KeptReader r(body);
    for (size_t set = 0; r.ok && set <= makers.size(); ++set) {
      made.emplace_back(r.get<uint32_t>());
      for (SpriteImage& img : made.back()) {
        img.name = r.text();
        img.width = r.get<int32_t>();
        img.height = r.get<int32_t>();
        img.border = r.get<glm::vec4>();
        r.bytes(img.rgba);
        // Pixels that do not match the stated size make the whole file count as unreadable.
        r.ok = r.ok && img.rgba.size() == size_t(img.width) * size_t(img.height) * 4;
      }
    }
    if (r.done()) return made;
    // Drops sets that were read before the failure, so that painting starts from an empty list.
    made.clear();
  }
  for (auto& make : makers) made.push_back(make());
  made.push_back(makeBuiltinSprites());
  if (key.empty()) return made;
  body.clear();
  for (const auto& set : made) {
    keep<uint32_t>(body, static_cast<uint32_t>(set.size()));
    for (const SpriteImage& img : set) {
      keepText(body, img.name);
      keep<int32_t>(body, img.width);
      keep<int32_t>(body, img.height);
      keep<glm::vec4>(body, img.border);
      keepBytes(body, img.rgba.data(), img.rgba.size());
    }
  }
  // Failing to write costs only a repaint at the next start; the painted sprites are returned
  // either way.
  if (!writeKept(cache, key, body)) log("ui: cannot keep the sprites in " + cache);
  return made;
}

}  // namespace

// Has to come before `prepare()`, which hands the worker a copy of the path.
void UiAtlas::useCache(std::string path) { cache_ = std::move(path); }

void UiAtlas::prepare(bool glyphs) {
  // Does nothing while a worker's result is waiting or once the sprites exist, so in the latter
  // case no glyphs are baked ahead either.
  if (preparing_.valid() || spritesMade_) return;
  // The makers are copied: the thread owns what it calls.
  preparing_ = std::async(std::launch::async, [makers = makers_, cache = cache_, glyphs] {
    Prepared p;
    p.made = paintAll(makers, cache);
    if (glyphs) p.glyphs = bakeGlyphs();
    return p;
  });
  // Remembers how many makers the worker knows. If a third is added after it started with two,
  // `takeMade` paints index 2 itself.
  preparedMakers_ = makers_.size();
}

void UiAtlas::takePrepared() {
  if (!preparing_.valid()) return;
  // Blocks until the worker is done. It also empties the future, so `preparing_.valid()` is false
  // from here on.
  Prepared p = preparing_.get();
  baked_ = std::move(p.glyphs);
  takeMade(std::move(p.made), preparedMakers_);
}

// Sprites added before first use win over made ones of the same name; makers handed over after
// the sets were made paint now.
void UiAtlas::takeMade(std::vector<std::vector<SpriteImage>> made, size_t makers) {
  // Set before the late makers run, so that one which asks the atlas for a sprite does not start
  // this again.
  spritesMade_ = true;
  for (size_t i = 0; i + 1 < made.size(); ++i) takeMissing(std::move(made[i]));
  for (size_t i = makers; i < makers_.size(); ++i) takeMissing(makers_[i]());
  // The built-ins come last because `takeMissing` leaves names already present alone; that is what
  // lets a game's set replace them.
  takeMissing(std::move(made.back()));
}

// Takes the worker's result if there is one, else paints here on the calling thread. After the
// first time it returns at once.
void UiAtlas::ensureSprites() {
  if (spritesMade_) return;
  if (preparing_.valid()) return takePrepared();
  takeMade(paintAll(makers_, cache_), makers_.size());
}

void UiAtlas::takeMissing(std::vector<SpriteImage> made) {
  // Also settles duplicates within one set: the first image of a name is kept.
  for (auto& b : made)
    if (std::none_of(sources_.begin(), sources_.end(), [&](const SpriteImage& s) { return s.name == b.name; }))
      sources_.push_back(std::move(b));
  dirty_ = true;
}

void UiAtlas::addSpriteMaker(std::function<std::vector<SpriteImage>()> make) {
  if (!make) return;
  // Too late for the common painting, so the set is painted now and fills only the names still
  // free.
  if (spritesMade_) takeMissing(make());
  makers_.push_back(std::move(make));
}

void UiAtlas::addSprite(SpriteImage img) {
  // The signs are tested first, so the sizes can be converted to `size_t` without a negative one
  // turning huge.
  if (img.width <= 0 || img.height <= 0 || img.rgba.size() != size_t(img.width) * size_t(img.height) * 4) {
    log("ui: sprite '" + img.name + "' has a bad size, not added");
    return;
  }
  if (img.width > kSize / 2 || img.height > kSize / 2) {
    log("ui: sprite '" + img.name + "' is too large for the atlas, not added");
    return;
  }
  auto it = std::find_if(sources_.begin(), sources_.end(), [&](const SpriteImage& s) { return s.name == img.name; });
  // Replaces in place, unlike `takeMissing`, so an added sprite wins even over one already
  // painted.
  if (it != sources_.end()) *it = std::move(img);
  else sources_.push_back(std::move(img));
  dirty_ = true;
}

void UiAtlas::addSpriteMaker(std::vector<std::string> names, std::function<std::vector<SpriteImage>()> make) {
  if (make) lazy_.push_back({std::move(names), std::move(make)});
}

void UiAtlas::paintLazy(const std::string* name) {
  // By index: a maker may hand over more.
  for (size_t i = 0; i < lazy_.size(); ++i) {
    // This reference is used only before the maker runs, since a maker that adds sets may move the
    // list's storage.
    const auto& names = lazy_[i].names;
    if (!lazy_[i].make || (name && std::find(names.begin(), names.end(), *name) == names.end())) continue;
    auto make = std::move(lazy_[i].make);
    // Cleared before the call, so a maker that asks for one of its own names does not run itself
    // again.
    lazy_[i].make = nullptr;
    // The ordinary sets and the built-ins must be in place first, or a lazy set could claim their
    // names.
    ensureSprites();
    takeMissing(make());
  }
}

// Looks through what exists and the unpainted lazy names first, and only then lets the ordinary
// sets be painted to find out.
bool UiAtlas::hasSprite(const std::string& name) {
  for (auto& s : sources_)
    if (s.name == name) return true;
  for (auto& set : lazy_)
    if (set.make && std::find(set.names.begin(), set.names.end(), name) != set.names.end()) return true;
  return spriteSource(name) != nullptr;
}

// The pointer leads into `sources_`, so it is good only until another sprite is added or painted.
const SpriteImage* UiAtlas::spriteSource(const std::string& name) {
  ensureSprites();
  paintLazy(&name);
  for (auto& s : sources_)
    if (s.name == name) return &s;
  return nullptr;
}

std::vector<std::string> UiAtlas::spriteNames() {
  ensureSprites();
  paintLazy(nullptr);
  std::vector<std::string> names;
  for (auto& s : sources_) names.push_back(s.name);
  return names;
}

UiAtlas::Font* UiAtlas::font(FontStyle f) {
  auto& slot = fonts_[f == FontStyle::Bold ? 1 : 0];
  // A filled slot means loading was already tried, so a missing font is read and logged once, not
  // at every call.
  if (slot) return slot->loaded ? slot.get() : nullptr;
  slot = std::make_unique<Font>();
  const char* path = kFontPaths[f == FontStyle::Bold ? 1 : 0];
  if (!loadFont(path, slot->data, slot->info)) {
    log(std::string("ui: cannot load font ") + path + "; text will not be drawn");
    return nullptr;
  }
  Font& font = *slot;
  font.scale = stbtt_ScaleForPixelHeight(&font.info, kBakeSize);
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&font.info, &a, &d, &g);
  font.ascent = float(a) * font.scale;
  font.descent = float(d) * font.scale;
  font.lineGap = float(g) * font.scale;
  // Collects advances and predicted boxes without baking a field, which keeps text measuring cheap
  // when no image is needed.
  for (uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
    if (!baked(cp)) continue;
    // The space is kept even without a glyph of its own, because line breaking and advances depend
    // on it.
    if (cp != 32 && stbtt_FindGlyphIndex(&font.info, int(cp)) == 0) continue;
    Glyph gl;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&font.info, int(cp), &adv, &lsb);
    gl.advance = float(adv) * font.scale;
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&font.info, int(cp), font.scale, font.scale, &x0, &y0, &x1, &y1);
    // Only glyphs with ink get the padding. An empty box stays at zero width, which later means no
    // quad and no room in the atlas.
    if (x0 != x1 && y0 != y1)
      gl = Glyph{x0 - kSdfPadding, y0 - kSdfPadding, x1 + kSdfPadding, y1 + kSdfPadding, gl.advance, {}, {}};
    font.glyphs[cp] = gl;
  }
  font.loaded = true;
  dirty_ = true;
  return slot.get();
}

bool UiAtlas::fontLoaded(FontStyle f) { return font(f) != nullptr; }

// Falls back to the replacement character, then to '?'. Null means the font has neither.
const UiAtlas::Glyph* UiAtlas::glyph(Font& f, uint32_t cp) {
  auto it = f.glyphs.find(cp);
  if (it == f.glyphs.end()) it = f.glyphs.find(kReplacement);
  if (it == f.glyphs.end()) it = f.glyphs.find('?');
  return it == f.glyphs.end() ? nullptr : &it->second;
}

float UiAtlas::lineHeight(float fontSize, FontStyle f) {
  Font* fo = font(f);
  if (!fo) return fontSize;
  // `descent` is negative, so subtracting it adds its depth: 38, -10 and no gap make 48 bake
  // pixels, or 24 at font size 24.
  return (fo->ascent - fo->descent + fo->lineGap) * (fontSize / kBakeSize);
}

// Width of the widest line, breaking only at newlines. It adds up bake pixels and scales once at
// the end; without a font it is 0.
float UiAtlas::textWidth(const std::string& utf8, float fontSize, FontStyle f) {
  Font* fo = font(f);
  if (!fo) return 0.0f;
  float widest = 0.0f, w = 0.0f;
  uint32_t prev = 0;
  for (uint32_t cp : decodeUtf8(utf8)) {
    if (cp == '\n') {
      widest = std::max(widest, w);
      w = 0.0f;
      // No kerning across a line break.
      prev = 0;
      continue;
    }
    const Glyph* g = glyph(*fo, cp);
    if (!g) continue;
    if (prev) w += float(stbtt_GetCodepointKernAdvance(&fo->info, int(prev), int(cp))) * fo->scale;
    w += g->advance;
    prev = cp;
  }
  return std::max(widest, w) * (fontSize / kBakeSize);
}

std::vector<GlyphQuad> UiAtlas::layout(const std::string& utf8, glm::vec2 rectSize, const TextStyle& style) {
  std::vector<GlyphQuad> quads;
  Font* fo = font(style.font);
  if (!fo || style.fontSize <= 0.0f) return quads;
  const float k = style.fontSize / kBakeSize;
  auto kern = [&](uint32_t a, uint32_t b) {
    return a ? float(stbtt_GetCodepointKernAdvance(&fo->info, int(a), int(b))) * fo->scale : 0.0f;
  };

  // Break into lines: hard breaks, then (if wrapping) at the last space that still fits.
  std::vector<std::vector<uint32_t>> lines(1);
  // Scaling the limit once saves scaling each advance: 200 units at font size 24 are 400 bake
  // pixels.
  const float maxWidth = rectSize.x / k;  // in bake pixels
  {
    float w = 0.0f;
    uint32_t prev = 0;
    size_t lastSpace = SIZE_MAX;
    for (uint32_t cp : decodeUtf8(utf8)) {
      if (cp == '\r') continue;
      if (cp == '\n') {
        lines.emplace_back();
        w = 0.0f;
        prev = 0;
        lastSpace = SIZE_MAX;
        continue;
      }
      const Glyph* g = glyph(*fo, cp);
      if (!g) continue;
      float add = kern(prev, cp) + g->advance;
      auto& line = lines.back();
      // A space does not start a new line; it may hang over the edge and is dropped if the next
      // character wraps. The test for an empty line lets a character wider than the rectangle
      // stand alone instead of wrapping forever.
      if (style.wrap && rectSize.x > 0.0f && w + add > maxWidth && cp != ' ' && !line.empty()) {
        std::vector<uint32_t> carry;
        // In "one two", overflowing at the last 'o' finds the space at index 3: "tw" is carried
        // down and the line is cut to "one". Without a space the word itself breaks here.
        if (lastSpace != SIZE_MAX) {
          carry.assign(line.begin() + long(lastSpace) + 1, line.end());
          line.resize(lastSpace);
        }
        lines.push_back(std::move(carry));
        w = 0.0f;
        prev = 0;
        // The carried characters now start a line, so their width is measured afresh, without
        // kerning against the dropped space.
        for (uint32_t c : lines.back()) {
          const Glyph* cg = glyph(*fo, c);
          w += kern(prev, c) + (cg ? cg->advance : 0.0f);
          prev = c;
        }
        lastSpace = SIZE_MAX;
        // `prev` has changed with the wrap, so the kerning in `add` must be worked out again.
        add = kern(prev, cp) + g->advance;
      }
      // Taken before the push, so it is the index of the space itself.
      if (cp == ' ') lastSpace = lines.back().size();
      lines.back().push_back(cp);
      w += add;
      prev = cp;
    }
  }

  const float lineH = (fo->ascent - fo->descent + fo->lineGap) * k * style.lineSpacing;
  const float ascent = fo->ascent * k, descent = fo->descent * k;
  // Line spacing applies only between baselines, so a single line is exactly ascent plus depth
  // tall.
  const float blockH = float(lines.size() - 1) * lineH + ascent - descent;
  // Relies on the order of `TextAnchor`: `MiddleRight` is 5, giving row 1 and column 2.
  int row = int(style.alignment) / 3;  // 0 upper, 1 middle, 2 lower
  int col = int(style.alignment) % 3;  // 0 left, 1 center, 2 right
  // Top edge of the text block with y up. In a rectangle 100 tall, a block of 40 starts at 100, 70
  // or 40.
  float top = row == 0 ? rectSize.y : row == 1 ? (rectSize.y + blockH) * 0.5f : blockH;
  float baseline = top - ascent;

  for (auto& line : lines) {
    float w = 0.0f;
    uint32_t prev = 0;
    for (uint32_t cp : line) {
      const Glyph* g = glyph(*fo, cp);
      w += kern(prev, cp) + (g ? g->advance : 0.0f);
      prev = cp;
    }
    w *= k;
    // A line wider than the rectangle gives a negative start, so centred text sticks out evenly on
    // both sides and right-aligned text on the left.
    float pen = col == 0 ? 0.0f : col == 1 ? (rectSize.x - w) * 0.5f : rectSize.x - w;
    prev = 0;
    for (uint32_t cp : line) {
      const Glyph* g = glyph(*fo, cp);
      if (!g) continue;
      pen += kern(prev, cp) * k;
      // Glyph boxes have y down from the baseline and quads have y up, so `y1` gives the quad's
      // bottom and `y0` its top.
      if (g->x1 > g->x0)
        quads.push_back({{pen + float(g->x0) * k, baseline - float(g->y1) * k},
                         {pen + float(g->x1) * k, baseline - float(g->y0) * k},
                         g->uvMin,
                         g->uvMax});
      pen += g->advance * k;
      prev = cp;
    }
    baseline -= lineH;
  }
  return quads;
}

// Everything that can set `dirty_` runs before the test, so that sprites, lazy sets and both fonts
// go into a single build.
const std::vector<uint8_t>& UiAtlas::pixels() {
  ensureSprites();
  paintLazy(nullptr);
  font(FontStyle::Regular);
  font(FontStyle::Bold);
  if (dirty_) build();
  return pixels_;
}

// The pointer is good until the next build, which clears `placed_`.
const SpriteInfo* UiAtlas::sprite(const std::string& name) {
  pixels();
  auto it = placed_.find(name);
  return it == placed_.end() ? nullptr : &it->second;
}

void UiAtlas::build() {
  dirty_ = false;
  ++version_;
  placed_.clear();

  struct Item {
    int w, h;
    const SpriteImage* sprite;
    Glyph* glyph;
    Font* font;
    uint32_t cp;
    int x = -1, y = -1;  // where it goes; -1 when it does not fit
  };
  // Items point into `sources_` and the fonts' glyph maps, so neither may change until this build
  // ends.
  std::vector<Item> items;
  for (auto& s : sources_) items.push_back({s.width, s.height, &s, nullptr, nullptr, 0});
  for (auto& f : fonts_)
    if (f && f->loaded)
      for (auto& [cp, g] : f->glyphs)
        if (g.x1 > g.x0) items.push_back({g.x1 - g.x0, g.y1 - g.y0, nullptr, &g, f.get(), cp});
  // Equal heights keep their order, so the same input packs the same way each time.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.h > b.h; });

  // Shelf packing: rows of items sorted tallest first. The image is only as tall as its rows, so
  // that less is cleared, filled and uploaded.
  {
    int x = kGutter, y = kGutter, rowH = 0;
    for (Item& it : items) {
      // Two sprites 1024 wide do not share a row: the second would start at 1028 and end past
      // 2048.
      if (x + it.w + kGutter > kSize) {
        x = kGutter;
        y += rowH + kGutter;
        rowH = 0;
      }
      if (y + it.h + kGutter > kSize) {
        log("ui: atlas full; some sprites or glyphs are missing");
        // Items are placed in order, so everything from here on keeps x = -1, and the copying loop
        // can stop at the first such item.
        break;
      }
      it.x = x;
      it.y = y;
      x += it.w + kGutter;
      rowH = std::max(rowH, it.h);
    }
    // Rounds up to a multiple of 64: a single row 100 tall needs 104 and gets 128.
    height_ = std::min(kSize, (y + rowH + kGutter + 63) / 64 * 64);
  }
  // Zero is fully transparent, so the gutters stay clear.
  pixels_.assign(size_t(kSize) * size_t(height_) * 4, 0);
  const float invX = 1.0f / float(kSize), invY = 1.0f / float(height_);
  for (Item& it : items) {
    if (it.x < 0) break;
    const int x = it.x, y = it.y;
    auto blit = [&](const uint8_t* src, int w, int h, int stride, bool alphaOnly) {
      for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
          uint8_t* d = &pixels_[(size_t(y + r) * size_t(kSize) + size_t(x + c)) * 4];
          if (alphaOnly) {
            // Glyphs are white with the distance in alpha, which lets them share one texture with
            // the coloured sprites.
            d[0] = d[1] = d[2] = 255;
            d[3] = src[r * stride + c];
          } else {
            std::copy_n(src + (r * stride + c) * 4, 4, d);
          }
        }
    };
    if (it.sprite) {
      blit(it.sprite->rgba.data(), it.w, it.h, it.w, false);
      // Half a texel in, so linear filtering never reaches the neighbours.
      SpriteInfo info;
      info.uvMin = {(float(x) + 0.5f) * invX, (float(y) + 0.5f) * invY};
      info.uvMax = {(float(x + it.w) - 0.5f) * invX, (float(y + it.h) - 0.5f) * invY};
      info.size = {float(it.w), float(it.h)};
      info.border = it.sprite->border;
      placed_[it.sprite->name] = info;
      continue;
    }
    int w = 0, h = 0, xo = 0, yo = 0;
    // The fields baked ahead stay in `baked_`, so later rebuilds use them too. Glyphs not found
    // there are baked here.
    const std::map<uint32_t, Baked>* ahead = baked_ ? &baked_[it.font == fonts_[1].get() ? 1 : 0] : nullptr;
    const Baked* b = nullptr;
    if (ahead)
      if (auto found = ahead->find(it.cp); found != ahead->end()) b = &found->second;
    unsigned char* sdf = nullptr;
    if (b) {
      w = b->w, h = b->h, xo = b->xo, yo = b->yo;
    } else {
      sdf = glyphField(it.font->info, it.font->scale, it.cp, &w, &h, &xo, &yo);
    }
    if (b || sdf) {
      // Rows in the source keep the baker's full width even when the copied width is cut to the
      // reserved space below.
      const int stride = w;
      // The box was predicted from the metrics; trust what the baker made.
      w = std::min(w, it.w);
      h = std::min(h, it.h);
      blit(b ? b->sdf.data() : sdf, w, h, stride, true);
      if (sdf) stbtt_FreeSDF(sdf, nullptr);
      // The box that was really copied replaces the predicted one, so quads laid out after the
      // build match the pixels.
      it.glyph->x0 = xo;
      it.glyph->y0 = yo;
      it.glyph->x1 = xo + w;
      it.glyph->y1 = yo + h;
    }
    // Unlike a sprite's, these uvs cover the whole box without an inset, since `layout` makes the
    // quad from the same full box.
    it.glyph->uvMin = {float(x) * invX, float(y) * invY};
    it.glyph->uvMax = {float(x + w) * invX, float(y + h) * invY};
  }
}

}  // namespace rp
