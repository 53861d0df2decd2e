#pragma once
// Meshes made in code: unit-sized primitives and compound meshes merged from them.
// Everything here is plain CPU data so that tests and tools can use it without GL.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace rp {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::u8vec4 color{255, 255, 255, 255};  // per-part tint, multiplied by the instance colour
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside (right-handed)
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};

  size_t triangleCount() const { return indices.size() / 3; }
  void computeBounds();
};

// Unit primitives, centred on the origin:
//   box       1 x 1 x 1
//   sphere    diameter 1
//   capsule   diameter 1, height 2 along y (like a capsule collider of radius 0.5)
//   cylinder  diameter 1, height 1 along y
//   cone      base diameter 1 at y = -0.5, apex at y = +0.5
//   plane     1 x 1 in xz, facing +y
//   quad      1 x 1 in xy, facing +z
//   disc      diameter 1 in xz, facing +y
//   grid      1 x 1 in xz at y = +0.5 (the top face of the unit box), finely divided for waves
// and "sphere/low", "capsule/low", "cylinder/low", "cone/low", "disc/low": the same, coarsely
// divided, for far versions of small things.
namespace mesh {
MeshData box();
MeshData sphere(int segments = 16, int rings = 12);
MeshData capsule(int segments = 16, int capRings = 6);
MeshData cylinder(int segments = 20);
MeshData cone(int segments = 20);
MeshData plane();
MeshData quad();
MeshData disc(int segments = 20);
MeshData grid(int divisions = 48);
}  // namespace mesh

// One part of a compound mesh: a primitive (or any registered mesh) placed by a local transform and tinted.
struct MeshPart {
  std::string mesh;
  glm::mat4 local{1.0f};
  glm::vec4 color{1.0f};
};

// Helper to write parts readably: part("box", {0, 0.5f, 0}, {1, 0.2f, 1}, colour, eulerDegrees).
MeshPart part(std::string mesh, glm::vec3 position, glm::vec3 scale, glm::vec4 color,
              glm::vec3 eulerDegrees = glm::vec3(0.0f));

// Appends `src` transformed by `local` (normals by its inverse transpose) and tinted by `color`.
void appendMesh(MeshData& dst, const MeshData& src, const glm::mat4& local, const glm::vec4& color);

using MeshId = int32_t;
inline constexpr MeshId kNoMesh = -1;

// Name -> mesh cache. Built-in primitive names are made on first use; compound and custom meshes are
// added by name. Ids stay valid for the life of the library; replacing a mesh bumps its version so
// that the GPU copy is refreshed.
class MeshLibrary {
 public:
  MeshLibrary();

  // Id of a mesh by name, making a built-in primitive on first use; kNoMesh if unknown.
  MeshId find(std::string_view name);
  bool contains(std::string_view name) const;

  MeshId add(const std::string& name, MeshData data);
  // Merges the parts into one mesh. Unknown part meshes are skipped (and reported through the return
  // of `missing`, when given).
  MeshId addCompound(const std::string& name, const std::vector<MeshPart>& parts,
                     std::vector<std::string>* missing = nullptr);

  const MeshData& data(MeshId id) const { return entries_[static_cast<size_t>(id)].data; }
  uint32_t version(MeshId id) const { return entries_[static_cast<size_t>(id)].version; }
  const std::string& name(MeshId id) const { return entries_[static_cast<size_t>(id)].name; }
  size_t size() const { return entries_.size(); }

  // A simpler mesh drawn instead of `id` wherever `id` would span fewer than `belowPixels` on
  // screen (its bounding diameter): a far object looks the same with far fewer triangles.
  void setFarVersion(MeshId id, MeshId far, float belowPixels);
  struct FarVersion {
    MeshId mesh = kNoMesh;
    float belowPixels = 0.0f;
    float diameter = 0.0f;  // of the near mesh's bounds
  };
  const FarVersion& farVersion(MeshId id) const { return entries_[static_cast<size_t>(id)].far; }

 private:
  struct Entry {
    std::string name;
    MeshData data;
    uint32_t version = 1;
    FarVersion far;
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::string, MeshId> byName_;
};

// The process-wide library shared by the renderer, the mesh components and the scene code.
MeshLibrary& meshes();

}  // namespace rp
