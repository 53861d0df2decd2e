#pragma once
// The low-level GL renderer: draws a DrawList with one instanced draw per batch. Uses only what
// OpenGL ES 3.0 also has, so that the same code runs on phones.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/CameraMath.h"
#include "platform/render/DrawList.h"
#include "platform/render/Mesh.h"

namespace rp {

struct SceneLighting {
  glm::vec3 sunDirection = glm::normalize(glm::vec3(0.35f, -1.0f, 0.45f));  // the way sunlight travels
  glm::vec3 sunColor{1.0f, 0.96f, 0.88f};
  float sunIntensity = 0.62f;
  glm::vec3 skyAmbient{0.50f, 0.54f, 0.64f};     // from above
  glm::vec3 groundAmbient{0.40f, 0.36f, 0.36f};  // bounced from below
  glm::vec3 rimColor{1.0f, 1.0f, 1.0f};
  float rimStrength = 0.22f;
};

struct FrameSettings {
  CameraView camera;
  SceneLighting light;
  glm::vec3 skyTop{0.47f, 0.76f, 0.98f};
  glm::vec3 skyBottom{0.83f, 0.93f, 1.0f};
  float time = 0.0f;                 // drives the water; any clock that moves smoothly
  glm::vec2 waterFlow{0.0f, 0.35f};  // surface pattern drift, units per second in xz
  int width = 0;                     // viewport in pixels
  int height = 0;
};

struct FrameStats {
  int drawCalls = 0;
  int batches = 0;
  int instances = 0;
  int shadows = 0;
  int particles = 0;
  int64_t triangles = 0;  // all drawn: meshes, blob shadows, particle quads and the background
};

class Renderer {
 public:
  Renderer() = default;
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs a current GL 3.3 core (or ES 3.0) context. False with error() set if a shader fails.
  bool init(MeshLibrary& library = meshes());
  void shutdown();
  bool ready() const { return ready_; }
  const std::string& error() const { return error_; }

  // Draws background, opaque batches, blob shadows, water, blended batches and particles into the
  // framebuffer bound now, over the viewport (0, 0, width, height). Leaves the GL state set for 2D
  // overlays: no depth test, no culling, alpha blending on.
  void render(const DrawList& list, const FrameSettings& frame);
  const FrameStats& stats() const { return stats_; }

  // RGBA8 pixels of the bound framebuffer, top row first.
  std::vector<uint8_t> readPixels(int width, int height) const;

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    uint32_t version = 0;
  };
  struct Program {
    unsigned id = 0;
    int viewProj = -1, toSun = -1, sunColor = -1, skyAmb = -1, groundAmb = -1, rimColor = -1, camPos = -1;
    int time = -1, flow = -1, camRight = -1, camUp = -1, skyTop = -1, skyBottom = -1, unlit = -1;
  };

  GpuMesh& gpuMesh(MeshId id);
  void bindInstances(unsigned vao, size_t byteOffset);
  void bindParticleInstances(unsigned vao, size_t byteOffset);
  bool buildProgram(Program& p, const char* vs, const char* fs, const char* name, bool meshInstances);
  void setFrameUniforms(const Program& p, const FrameSettings& f, const glm::mat4& viewProj);
  void drawBatch(const Batch& b, size_t instanceBase);

  MeshLibrary* library_ = nullptr;
  std::vector<GpuMesh> gpu_;
  Program lit_, water_, shadow_, particle_, sky_;
  unsigned instanceVbo_ = 0, particleVbo_ = 0, emptyVao_ = 0;
  size_t instanceCapacity_ = 0, particleCapacity_ = 0;
  MeshId planeMesh_ = kNoMesh, quadMesh_ = kNoMesh;
  FrameStats stats_;
  std::string error_;
  bool ready_ = false;
};

// Writes RGBA8 pixels (top row first) as a PNG. False with a message if the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error = nullptr);

}  // namespace rp
