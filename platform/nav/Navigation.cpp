#include "platform/nav/Navigation.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/nav/NavComponents.h"

namespace rp {

Navigation& Navigation::of(Engine& e) {
  if (Navigation* n = e.system<Navigation>()) return *n;
  return *e.addSystem(std::make_unique<Navigation>());
}

void Navigation::addFloor(NavFloor* f) {
  for (const Ref<NavFloor>& r : floors_)
    if (r.get() == f) return;
  floors_.emplace_back(f);
}

void Navigation::addObstacle(NavObstacle* o) {
  for (const Ref<NavObstacle>& r : obstacles_)
    if (r.get() == o) return;
  obstacles_.emplace_back(o);
}

void Navigation::gather(std::vector<NavBox>& boxes, std::vector<NavCylinder>& obstacles) {
  std::erase_if(floors_, [](const Ref<NavFloor>& r) { return !r; });
  std::erase_if(obstacles_, [](const Ref<NavObstacle>& r) { return !r; });
  boxes.clear();
  obstacles.clear();
  for (const Ref<NavFloor>& f : floors_) {
    if (!f->isActiveAndEnabled()) continue;
    // A piece scaled flat has no surface: leave it out rather than fail the whole level.
    // (A NaN size goes on, for the builder to refuse with its reason.)
    const NavBox box = f->worldBox();
    const bool flat = box.size.x <= 0.0f || box.size.y <= 0.0f || box.size.z <= 0.0f;
    if (!flat) boxes.push_back(box);
  }
  for (const Ref<NavObstacle>& o : obstacles_)
    if (o->carve && o->isActiveAndEnabled()) obstacles.push_back(o->worldCylinder());
}

const NavMesh* Navigation::mesh() {
  // Gathering is cheap (a few floors and holes); comparing it with the last build catches every
  // change, also one made by moving or resizing a piece after it was enabled.
  gather(scratchBoxes_, scratchObstacles_);
  if (built_ && scratchBoxes_ == builtBoxes_ && scratchObstacles_ == builtObstacles_ &&
      settings_ == builtSettings_)
    return mesh_.get();

  builtBoxes_.swap(scratchBoxes_);
  builtObstacles_.swap(scratchObstacles_);
  builtSettings_ = settings_;
  built_ = true;
  mesh_.reset();
  if (builtBoxes_.empty()) return nullptr;

  NavMeshBuilder builder(settings_);
  for (const NavBox& b : builtBoxes_) builder.addBox(b);
  for (const NavCylinder& c : builtObstacles_) builder.addObstacle(c);
  std::string error;
  mesh_ = builder.build(&error);
  ++buildCount_;
  if (!mesh_) log(error);
  return mesh_.get();
}

NavPath Navigation::findPath(Vec3 from, Vec3 to) {
  const NavMesh* m = mesh();
  return m ? m->findPath(from, to) : NavPath{};
}

std::optional<Vec3> Navigation::nearestPoint(Vec3 p, Vec3 extents) {
  const NavMesh* m = mesh();
  return m ? m->nearestPoint(p, extents) : std::nullopt;
}

void Navigation::sceneUnloading() {
  mesh_.reset();
  built_ = false;
  builtBoxes_.clear();
  builtObstacles_.clear();
}

}  // namespace rp
