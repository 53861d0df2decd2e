/*
 * Collects one frame's meshes, blob shadows and particles and turns the meshes into instanced
 * batches. submit packs the draw state into a 64-bit key; finish sorts by that key and makes each
 * run of equal keys one batch over a contiguous range of instances. Shadows and far versions are
 * worked out during submit, so setShadowGround and setView must come before it. clear empties the
 * lists but keeps the ground, sun and view. Shadows and particles bypass the sort.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace rp {
namespace {

// Sort key: pass, then material, then winding, then mesh. Equal keys form one batch.
uint64_t makeKey(Pass pass, Material material, bool mirrored, MeshId mesh) {
  // Pass sits from bit 48, material from bit 40, the winding flag at bit 32 and the mesh id in the
  // low 32 bits. Water pass (1), Water material (2), unmirrored, mesh 5 gives 0x0001020000000005.
  // The key readers below must use the same shifts.
  return (static_cast<uint64_t>(pass) << 48) | (static_cast<uint64_t>(material) << 40) |
         (static_cast<uint64_t>(mirrored ? 1 : 0) << 32) | static_cast<uint64_t>(static_cast<uint32_t>(mesh));
}

Pass keyPass(uint64_t key) { return static_cast<Pass>((key >> 48) & 0xffu); }
Material keyMaterial(uint64_t key) { return static_cast<Material>((key >> 40) & 0xffu); }
bool keyMirrored(uint64_t key) { return ((key >> 32) & 1u) != 0; }
MeshId keyMesh(uint64_t key) { return static_cast<MeshId>(static_cast<uint32_t>(key & 0xffffffffu)); }

// Blob shadow look: footprint a bit wider than the body, fading as the body rises off the ground.
constexpr float kShadowSpread = 1.35f;
constexpr float kShadowStrength = 0.5f;
constexpr float kShadowFadeHeight = 4.0f;
constexpr float kShadowLean = 0.35f;  // how far the blob slides with the sun, per unit of height

}  // namespace

void DrawList::clear() {
  items_.clear();
  batches_.clear();
  instances_.clear();
  shadows_.clear();
  particles_.clear();
  particleBatches_.clear();
}

void DrawList::setShadowGround(float groundY, glm::vec3 sunDirection) {
  groundY_ = groundY;
  float len = glm::length(sunDirection);
  // A near-zero direction becomes straight down, which avoids dividing by zero and gives shadows
  // no lean.
  sunDir_ = len > 1e-6f ? sunDirection / len : glm::vec3(0.0f, -1.0f, 0.0f);
}

void DrawList::setView(glm::vec3 cameraPos, float pixelsAtUnitDistance) {
  cameraPos_ = cameraPos;
  pixelsAtUnit_ = pixelsAtUnitDistance;
}

void DrawList::submit(MeshId mesh, const glm::mat4& model, const glm::vec4& color, Material material,
                      bool castShadow) {
  if (mesh == kNoMesh || mesh < 0 || static_cast<size_t>(mesh) >= library_->size()) return;
  if (castShadow && material != Material::Water) addShadow(mesh, model);
  MeshId shown = mesh;
  const MeshLibrary::FarVersion& far = library_->farVersion(mesh);
  if (far.mesh != kNoMesh && pixelsAtUnit_ > 0.0f) {
    // The longest axis of the model matrix counts, so a mesh stretched one way is not swapped too
    // early.
    float scale = std::max(glm::length(glm::vec3(model[0])), std::max(glm::length(glm::vec3(model[1])),
                                                                       glm::length(glm::vec3(model[2]))));
    float dist = glm::length(glm::vec3(model[3]) - cameraPos_);
    // Projected size against the threshold, multiplied out so that a distance of zero needs no
    // special case. With diameter 1, scale 2, 800 pixels at unit distance and a limit of 40, the
    // far mesh is used beyond 40 units.
    if (far.diameter * scale * pixelsAtUnit_ < far.belowPixels * dist) shown = far.mesh;
  }
  Pass pass = Pass::Opaque;
  // The material is tested before alpha, so water with a translucent colour still lands in the
  // Water pass.
  if (material == Material::Water) pass = Pass::Water;
  else if (color.w < 0.999f) pass = Pass::Transparent;
  bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
  items_.push_back(Item{makeKey(pass, material, mirrored, shown), static_cast<uint32_t>(items_.size()),
                        Instance{model, color}});
}

void DrawList::addShadow(MeshId mesh, const glm::mat4& model) {
  const MeshData& data = library_->data(mesh);
  glm::vec3 localCentre = 0.5f * (data.boundsMin + data.boundsMax);
  glm::vec3 localHalf = 0.5f * (data.boundsMax - data.boundsMin);
  glm::mat3 linear(model);
  glm::mat3 absLinear;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) absLinear[c][r] = std::fabs(linear[c][r]);
  glm::vec3 centre = glm::vec3(model * glm::vec4(localCentre, 1.0f));
  // Absolute matrix entries times the half extents give the world-aligned box around the rotated
  // one: a unit box turned 45 degrees about y gets half.x of about 0.707.
  glm::vec3 half = absLinear * localHalf;
  if (half.x <= 0.0f && half.z <= 0.0f) return;

  float bottom = centre.y - half.y;
  float height = std::max(bottom - groundY_, 0.0f);
  // Fades linearly with height: 2 units up gives 0.5 * 0.5 = 0.25. From about 3.92 units the
  // strength is 0.01 or less and no blob is stored.
  float strength = kShadowStrength * std::clamp(1.0f - height / kShadowFadeHeight, 0.0f, 1.0f);
  if (strength <= 0.01f) return;
  // Below the ground (sinking in water, dropping into a hole) the blob follows the body down.
  float y = std::min(bottom, groundY_) + 0.015f;
  glm::vec2 lean(0.0f);
  // The division by the sun's downward part would throw the blob far away for a sun near the
  // horizon, so such a sun gives no lean.
  if (sunDir_.y < -0.1f) {
    lean = glm::vec2(sunDir_.x, sunDir_.z) / -sunDir_.y * (centre.y - y) * kShadowLean;
  }
  // The constant 0.1 keeps some width when the body is flat along one of the two axes.
  glm::vec2 size = glm::vec2(half.x, half.z) * 2.0f * kShadowSpread + glm::vec2(0.1f);
  glm::mat4 m(1.0f);
  m[0] = glm::vec4(size.x, 0.0f, 0.0f, 0.0f);
  m[1] = glm::vec4(0.0f, 1.0f, 0.0f, 0.0f);
  m[2] = glm::vec4(0.0f, 0.0f, size.y, 0.0f);
  m[3] = glm::vec4(centre.x + lean.x, y, centre.z + lean.y, 1.0f);
  shadows_.push_back(Instance{m, glm::vec4(0.0f, 0.0f, 0.0f, strength)});
}

void DrawList::addParticles(std::span<const ParticleInstance> particles, bool additive) {
  if (particles.empty()) return;
  // Systems one after another with the same blending draw as one: the order of the quads stays.
  if (!particleBatches_.empty() && particleBatches_.back().additive == additive) {
    // The last batch ends where particles_ ends, so appending here keeps its range contiguous and
    // only count has to grow.
    particles_.insert(particles_.end(), particles.begin(), particles.end());
    particleBatches_.back().count += static_cast<uint32_t>(particles.size());
    return;
  }
  ParticleBatch b;
  b.additive = additive;
  b.first = static_cast<uint32_t>(particles_.size());
  b.count = static_cast<uint32_t>(particles.size());
  particles_.insert(particles_.end(), particles.begin(), particles.end());
  particleBatches_.push_back(b);
}

void DrawList::finish(glm::vec3 cameraPos) {
  // Only the results are reset; items_ stays, so finish can run again for another camera position.
  batches_.clear();
  instances_.clear();
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    // std::sort is not stable, so the submission order breaks ties and keeps instances within a
    // batch in a repeatable order.
    return a.key != b.key ? a.key < b.key : a.order < b.order;
  });
  instances_.reserve(items_.size());
  for (size_t i = 0; i < items_.size();) {
    size_t j = i;
    Batch b;
    b.mesh = keyMesh(items_[i].key);
    b.material = keyMaterial(items_[i].key);
    b.pass = keyPass(items_[i].key);
    b.mirrored = keyMirrored(items_[i].key);
    b.first = static_cast<uint32_t>(instances_.size());
    float far = 0.0f;
    while (j < items_.size() && items_[j].key == items_[i].key) {
      instances_.push_back(items_[j].inst);
      far = std::max(far, glm::length(glm::vec3(items_[j].inst.model[3]) - cameraPos));
      ++j;
    }
    b.count = static_cast<uint32_t>(j - i);
    b.sortDepth = far;
    batches_.push_back(b);
    i = j;
  }
  // Blended batches far to near; the opaque and water passes keep the key order.
  auto firstTransparent = std::find_if(batches_.begin(), batches_.end(),
                                       [](const Batch& b) { return b.pass == Pass::Transparent; });
  // Transparent is the highest pass in the key, so its batches form the tail of the sorted list.
  // Whole batches move, each keeping its own first and count; instances inside a batch stay in
  // submission order.
  std::stable_sort(firstTransparent, batches_.end(),
                   [](const Batch& a, const Batch& b) { return a.sortDepth > b.sortDepth; });
}

size_t DrawList::drawCallCount() const {
  return 1 + batches_.size() + (shadows_.empty() ? 0 : 1) + particleBatches_.size();
}

}  // namespace rp
