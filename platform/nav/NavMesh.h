#pragma once

// Navigation mesh over Recast/Detour: built from walkable boxes (the floor pieces) with
// cylinder obstacles carved out of it (the floor holes). One tile covers a whole field.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace rp {

// A walkable axis-aligned box: its top face is the surface an agent walks on.
struct NavBox {
  glm::vec3 centre{0.0f};
  glm::vec3 size{1.0f};
  bool operator==(const NavBox&) const = default;
};

// A vertical cylinder that carves a hole in the surface it crosses. `centre` is its middle;
// it carves every surface between centre.y - height/2 and centre.y + height/2.
struct NavCylinder {
  glm::vec3 centre{0.0f};
  float radius = 0.5f;
  float height = 2.0f;
  bool operator==(const NavCylinder&) const = default;
};

struct NavSettings {
  float cellSize = 0.2f;     // horizontal voxel size; sets the build cost
  float cellHeight = 0.05f;  // vertical voxel size; small keeps surfaces within a few cm of true height
  float agentRadius = 0.4f;  // walkable area is eroded by this much from edges and holes
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.3f;
  float regionMinSize = 2.0f;   // in cells, side length of the smallest island kept
  float edgeMaxLength = 12.0f;  // world units
  float edgeMaxError = 1.3f;    // cells
  bool operator==(const NavSettings&) const = default;
};

enum class NavPathStatus {
  None,     // start or end is not near the mesh
  Partial,  // the end cannot be reached; the path ends at the reachable point nearest to it
  Complete,
};

struct NavPath {
  NavPathStatus status = NavPathStatus::None;
  std::vector<glm::vec3> points;  // corners from start to end, both included

  bool complete() const { return status == NavPathStatus::Complete; }
  float length() const;
};

class NavMesh {
 public:
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;
  ~NavMesh();

  // Search box half extents used to put points onto the mesh.
  static constexpr glm::vec3 kDefaultExtents{1.0f, 2.0f, 1.0f};

  // Straight path (corner points) between the mesh points nearest to `from` and `to`.
  NavPath findPath(const glm::vec3& from, const glm::vec3& to, const glm::vec3& extents = kDefaultExtents) const;

  // Mesh point nearest to `p` within `extents`, or nothing if the mesh does not come that close.
  std::optional<glm::vec3> nearestPoint(const glm::vec3& p, const glm::vec3& extents = kDefaultExtents) const;

  // Slides from `from` (a mesh point) towards `to` along the surface, stopping at its edges;
  // the result lies on the mesh at its surface height. Nothing if `from` is not near the mesh.
  std::optional<glm::vec3> moveAlongSurface(const glm::vec3& from, const glm::vec3& to,
                                            const glm::vec3& extents = kDefaultExtents) const;

  int polygonCount() const;
  const NavSettings& settings() const { return settings_; }
  glm::vec3 boundsMin() const { return bmin_; }
  glm::vec3 boundsMax() const { return bmax_; }

 private:
  friend class NavMeshBuilder;
  NavMesh();

  std::uint64_t nearestPoly(const glm::vec3& p, const glm::vec3& extents, glm::vec3* onMesh) const;

  NavSettings settings_;
  glm::vec3 bmin_{0.0f};
  glm::vec3 bmax_{0.0f};
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
};

class NavMeshBuilder {
 public:
  NavMeshBuilder() = default;
  explicit NavMeshBuilder(const NavSettings& settings) : settings_(settings) {}

  NavMeshBuilder& addBox(const NavBox& box);
  NavMeshBuilder& addObstacle(const NavCylinder& obstacle);
  void clear();

  NavSettings& settings() { return settings_; }
  const std::vector<NavBox>& boxes() const { return boxes_; }
  const std::vector<NavCylinder>& obstacles() const { return obstacles_; }

  // Builds the mesh; nothing on failure, with the reason in `error` (no boxes, bad sizes,
  // a field too large for one tile, an empty result).
  std::unique_ptr<NavMesh> build(std::string* error = nullptr) const;

 private:
  NavSettings settings_;
  std::vector<NavBox> boxes_;
  std::vector<NavCylinder> obstacles_;
};

}  // namespace rp
