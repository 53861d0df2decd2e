#pragma once
// Collects the UI's quads for one frame, all sampling the one atlas, and draws them in one call.
// The CPU side (quad list) works headless; flush() needs a current GL 3.3 context with GLEW set up.
#include <cstdint>
#include <vector>

#include <optional>

#include "platform/ui/RectTransform.h"

namespace rp {

struct UiVertex {
  float x, y;  // screen pixels, y up
  float u, v;
  uint32_t rgba;  // straight alpha, R in the low byte
  float edge;     // < 0: sprite texel; otherwise the distance-field threshold of a glyph
};

class UiBatch {
 public:
  UiBatch() = default;
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  void clear() { verts_.clear(); }
  // Quads from now on are cut to this screen rectangle (null: no cut).
  void setClip(const UiRect* clip);
  // An axis-aligned quad; uvMin belongs to the top-left corner, uvMax to the bottom-right.
  void quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, float edge = -1.0f);
  const std::vector<UiVertex>& vertices() const { return verts_; }
  size_t quadCount() const { return verts_.size() / 6; }

  // Uploads the atlas if it changed and draws everything, then clears. Returns the draw calls made.
  int flush(int screenW, int screenH);
  // Forgets GL objects (the context went away) without deleting them.
  void dropGl();

 private:
  bool initGl();
  std::vector<UiVertex> verts_;
  std::optional<UiRect> clip_;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, texture_ = 0;
  int uScreen_ = -1, uTex_ = -1;
  uint64_t uploadedVersion_ = 0;
  size_t vboCapacity_ = 0;
  bool failed_ = false;
};

uint32_t packColor(glm::vec4 c);

}  // namespace rp
