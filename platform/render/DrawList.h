#pragma once
// What one frame draws, sorted into instanced batches. Builds without GL so that batching can be
// tested and measured headless; the Renderer turns each batch into one glDrawElementsInstanced.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

namespace rp {

enum class Material : uint8_t {
  Lit,    // sun + ambient + rim
  Unlit,  // flat colour (glows, markers)
  Water,  // translucent animated surface, drawn after the opaque pass
};

struct Instance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
};

// Draw order of the passes; blob shadows go between Opaque and Water.
enum class Pass : uint8_t { Opaque, Water, Transparent };

struct Batch {
  MeshId mesh = kNoMesh;
  Material material = Material::Lit;
  Pass pass = Pass::Opaque;  // Transparent: colour alpha below 1, blended far to near
  bool mirrored = false;     // negative-determinant model matrices need the other winding
  uint32_t first = 0;        // into instances()
  uint32_t count = 0;
  float sortDepth = 0.0f;    // farthest instance from the camera, for back-to-front blending
};

struct ParticleInstance {
  glm::vec4 positionSize{0.0f};  // xyz world position, w size (diameter)
  glm::vec4 color{1.0f};
};

struct ParticleBatch {
  bool additive = false;
  uint32_t first = 0;  // into particles()
  uint32_t count = 0;
};

class DrawList {
 public:
  explicit DrawList(MeshLibrary& library = meshes()) : library_(&library) {}

  void clear();

  // Floor height that blob shadows fall on, and the direction sunlight travels (for their offset).
  void setShadowGround(float groundY, glm::vec3 sunDirection);

  // Where the camera is and how many pixels one unit spans at unit distance: meshes with a far
  // version are drawn with it where they look small. 0 (the default) draws every mesh as it is.
  void setView(glm::vec3 cameraPos, float pixelsAtUnitDistance);

  // The mesh's shadow is cast by the mesh itself, also when its far version is drawn.
  void submit(MeshId mesh, const glm::mat4& model, const glm::vec4& color, Material material = Material::Lit,
              bool castShadow = false);
  // One particle system: drawn as one instanced batch of camera-facing quads.
  void addParticles(std::span<const ParticleInstance> particles, bool additive);

  // Sorts the submissions into batches; transparent batches go far to near from `cameraPos`.
  void finish(glm::vec3 cameraPos);

  const std::vector<Batch>& batches() const { return batches_; }
  const std::vector<Instance>& instances() const { return instances_; }
  const std::vector<Instance>& shadows() const { return shadows_; }  // on the unit plane mesh
  const std::vector<ParticleInstance>& particles() const { return particles_; }
  const std::vector<ParticleBatch>& particleBatches() const { return particleBatches_; }
  size_t submittedCount() const { return items_.size(); }

  // Draw calls the Renderer issues for this list: background, one per batch, one for all shadows,
  // one per particle system.
  size_t drawCallCount() const;

 private:
  struct Item {
    uint64_t key;
    uint32_t order;
    Instance inst;
  };
  void addShadow(MeshId mesh, const glm::mat4& model);

  MeshLibrary* library_;
  float groundY_ = 0.0f;
  glm::vec3 cameraPos_{0.0f};
  float pixelsAtUnit_ = 0.0f;
  glm::vec3 sunDir_{0.0f, -1.0f, 0.0f};
  std::vector<Item> items_;
  std::vector<Batch> batches_;
  std::vector<Instance> instances_;
  std::vector<Instance> shadows_;
  std::vector<ParticleInstance> particles_;
  std::vector<ParticleBatch> particleBatches_;
};

}  // namespace rp
