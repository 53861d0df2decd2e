#pragma once
// The scene's navigation mesh. Floor pieces (NavFloor) and carving obstacles (NavObstacle) report
// themselves here; the mesh is rebuilt from them whenever what they cover has changed, so a
// generated level needs no explicit bake.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/nav/NavMesh.h"

namespace rp {

class NavFloor;
class NavObstacle;

class Navigation final : public EngineSystem {
 public:
  // The engine's navigation system; installed on first use if the engine has none.
  static Navigation& of(Engine& e);

  const NavSettings& settings() const { return settings_; }
  void setSettings(const NavSettings& s) { settings_ = s; }

  // The mesh of the active floors and carving obstacles, rebuilt first if they have changed.
  // Null when nothing is walkable (or the build failed; the reason is logged once).
  const NavMesh* mesh();
  // Conveniences over mesh(): no path / no point without one.
  NavPath findPath(Vec3 from, Vec3 to);
  std::optional<Vec3> nearestPoint(Vec3 p, Vec3 extents = NavMesh::kDefaultExtents);

  // What the current mesh was built from, and how many builds ran (inspection and tests).
  const std::vector<NavBox>& builtBoxes() const { return builtBoxes_; }
  const std::vector<NavCylinder>& builtObstacles() const { return builtObstacles_; }
  int buildCount() const { return buildCount_; }

  // Kept by the components themselves.
  void addFloor(NavFloor* f);
  void addObstacle(NavObstacle* o);

  void sceneUnloading() override;

 private:
  void gather(std::vector<NavBox>& boxes, std::vector<NavCylinder>& obstacles);

  NavSettings settings_;
  std::vector<Ref<NavFloor>> floors_;
  std::vector<Ref<NavObstacle>> obstacles_;
  std::unique_ptr<NavMesh> mesh_;
  bool built_ = false;  // builtBoxes_/builtObstacles_/builtSettings_ describe the last attempt
  NavSettings builtSettings_;
  std::vector<NavBox> builtBoxes_;
  std::vector<NavCylinder> builtObstacles_;
  std::vector<NavBox> scratchBoxes_;
  std::vector<NavCylinder> scratchObstacles_;
  int buildCount_ = 0;
};

}  // namespace rp
