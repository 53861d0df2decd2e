/*
 * Describes floors and obstacles in world space for the navigation layer and walks agents over its
 * mesh. Floors and obstacles register with the engine's Navigation when enabled, and worldBox()
 * and worldCylinder() convert their local shapes. An agent takes a goal from setDestination();
 * onFrame() then plans again, steers towards the next corner, moves along the surface and turns
 * the object. hasPath_ gates that work: an accepted destination sets it, and arrival, resetPath()
 * or disabling clears it.
 */
#include "platform/nav/NavComponents.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/nav/Navigation.h"

namespace rp {

namespace {
// Closer than this to the end of its path, an agent with no stopping distance has arrived.
constexpr float kArrived = 1e-3f;
}  // namespace

// ---------------- NavFloor ----------------

NavBox NavFloor::worldBox() const {
  const Mat4 m = object().localToWorld();
  const Vec3 half = size * 0.5f;
  Vec3 lo(INFINITY), hi(-INFINITY);
  // Bits 0, 1 and 2 of i pick the sign on x, y and z, so i = 5 is (+x, -y, +z). Taking all eight
  // corners makes the result enclose a rotated floor.
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner =
        centre + Vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
    const Vec3 w = Vec3(m * Vec4(corner, 1.0f));
    // min/max would drop a NaN; keep it so the build refuses the piece with its reason.
    if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z)) return NavBox{w, Vec3(NAN)};
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return NavBox{(lo + hi) * 0.5f, hi - lo};
}

void NavFloor::onEnable() { Navigation::of(object().engine()).addFloor(this); }

void NavFloor::fields(Fields& f) {
  f("centre", centre);
  f("size", size);
}

// ---------------- NavObstacle ----------------

NavCylinder NavObstacle::worldCylinder() const {
  const Vec3 s = object().lossyScale();
  return NavCylinder{object().transformPoint(centre), radius * std::max(std::fabs(s.x), std::fabs(s.z)),
                     height * std::fabs(s.y)};
}

void NavObstacle::onEnable() { Navigation::of(object().engine()).addObstacle(this); }

void NavObstacle::fields(Fields& f) {
  f("radius", radius);
  f("height", height);
  f("centre", centre);
  f("carve", carve);
}

// ---------------- NavAgent ----------------

bool NavAgent::setDestination(Vec3 target) {
  const NavMesh* mesh = Navigation::of(object().engine()).mesh();
  if (!mesh) return false;
  const std::optional<Vec3> onMesh = mesh->nearestPoint(target);
  if (!onMesh) return false;
  const NavPath path = mesh->findPath(object().position(), *onMesh);
  if (path.status == NavPathStatus::None) return false;
  // State is written only after every check has passed. velocity_ is left alone, so a walking
  // agent given a new goal does not stop first.
  destination_ = *onMesh;
  pathEnd_ = path.points.empty() ? *onMesh : path.points.back();
  hasPath_ = true;
  status_ = path.status;
  remaining_ = path.length();
  return true;
}

void NavAgent::resetPath() {
  hasPath_ = false;
  velocity_ = Vec3(0.0f);
  remaining_ = 0.0f;
}

void NavAgent::onDisable() { resetPath(); }

void NavAgent::onFrame() {
  if (!hasPath_) return;
  const float dt = object().engine().deltaTime();
  // A frame without elapsed time keeps path and velocity; going on would divide by dt further
  // down.
  if (dt <= 0.0f) return;
  const NavMesh* mesh = Navigation::of(object().engine()).mesh();
  if (!mesh) {
    velocity_ = Vec3(0.0f);
    return;
  }

  // Planning again from where the object stands each frame follows a rebuilt mesh and any push
  // the object got; on these small meshes a search costs microseconds.
  const NavPath path = mesh->findPath(object().position(), destination_);
  if (path.status == NavPathStatus::None) {
    velocity_ = Vec3(0.0f);
    return;
  }
  status_ = path.status;
  remaining_ = path.length();
  const float stopAt = std::max(stoppingDistance, kArrived);
  if (remaining_ <= stopAt) {
    hasPath_ = false;
    velocity_ = Vec3(0.0f);
    return;
  }

  const std::vector<Vec3>& pts = path.points;
  const Vec3 start = pts.front();
  // remaining_ is above zero here, so the path has at least two points and pts[1] exists. Corners
  // lying on the start are skipped, as they give no direction.
  std::size_t next = 1;
  while (next + 1 < pts.size() && distance(pts[next], start) < 1e-4f) ++next;
  const Vec3 corner = pts[next];
  const float toCorner = distance(corner, start);
  if (toCorner < 1e-6f) return;
  const Vec3 dir = (corner - start) / toCorner;

  // Brake so as to come to rest at the stopping distance.
  const float accel = std::max(acceleration, 0.0f);
  // This follows v * v = 2 * a * d: with acceleration 8 and 0.25 left to walk, the speed is capped
  // at sqrt(2 * 8 * 0.25) = 2.
  const float desiredSpeed =
      std::min(std::max(speed, 0.0f), std::sqrt(2.0f * accel * std::max(remaining_ - stoppingDistance, 0.0f)));
  Vec3 dv = dir * desiredSpeed - velocity_;
  const float dvLength = magnitude(dv);
  // The limit applies to the change of the whole vector, so changing direction at a corner takes
  // time too.
  const float maxDv = accel * dt;
  if (dvLength > maxDv) dv *= maxDv / dvLength;
  velocity_ += dv;

  Vec3 target = start + velocity_ * dt;
  const bool lastCorner = next + 1 == pts.size();
  // Without this a long frame would step past the end, and the next one would have to turn back.
  if (lastCorner && magnitude(velocity_) * dt >= toCorner) target = corner;
  const std::optional<Vec3> moved = mesh->moveAlongSurface(start, target);
  if (!moved) {
    velocity_ = Vec3(0.0f);
    return;
  }
  object().setPosition(*moved);
  // What the surface let through: sliding along an edge loses the blocked part.
  velocity_ = (*moved - start) / dt;
  remaining_ = std::max(remaining_ - distance(*moved, start), 0.0f);
  turnTowards(velocity_, dt);
  if (lastCorner && remaining_ <= stopAt) {
    hasPath_ = false;
    velocity_ = Vec3(0.0f);
  }
}

void NavAgent::turnTowards(Vec3 direction, float dt) {
  const Vec3 flat(direction.x, 0.0f, direction.z);
  if (sqrMagnitude(flat) < 1e-8f) return;
  const Quat goal = lookRotation(flat);
  const Quat now = object().rotation();
  const float angle = angleBetween(now, goal);
  const float maxTurn = std::max(angularSpeed, 0.0f) * dt;
  // With angularSpeed 120 and dt 0.05, a turn of 90 degrees advances by 6, a factor of 6 / 90. The
  // division is reached only when angle exceeds maxTurn, so angle is above zero.
  object().setRotation(angle <= maxTurn ? goal : slerpClamped(now, goal, maxTurn / angle));
}

void NavAgent::fields(Fields& f) {
  f("speed", speed);
  f("angularSpeed", angularSpeed);
  f("acceleration", acceleration);
  f("stoppingDistance", stoppingDistance);
}

}  // namespace rp
