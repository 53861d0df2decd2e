/*
 * Looks up each named sprite's source pixels and its atlas entry, and compares the pixels with
 * those of the names before it.
 */
#include "support/SpriteChecks.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/math/Math.h"
#include "platform/ui/UiAtlas.h"

void expectPaintedAndDistinct(const std::vector<std::string>& names) {
  rp::UiAtlas& atlas = rp::UiAtlas::get();
  std::set<std::vector<uint8_t>> images;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const rp::SpriteImage* s = atlas.spriteSource(name);
    ASSERT_NE(s, nullptr);
    size_t covered = 0;
    // Alpha is every fourth byte, starting at index 3. A 32x32 sprite has 1024 pixels, and 1024 /
    // 20 gives 51, so at least 52 must have alpha above 128.
    for (size_t i = 3; i < s->rgba.size(); i += 4) covered += s->rgba[i] > 128;
    EXPECT_GT(covered, s->rgba.size() / 4 / 20) << "at least 5% of the sprite is painted";
    // The insert fails when equal pixels are already in the set, so listing a name twice fails
    // too.
    EXPECT_TRUE(images.insert(s->rgba).second) << "looks like another sprite";
    ASSERT_NE(atlas.sprite(name), nullptr);
    EXPECT_EQ(atlas.sprite(name)->size, rp::Vec2(float(s->width), float(s->height)));
  }
}
