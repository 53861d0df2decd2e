#pragma once
// Components of the navigation layer: walkable floor pieces, carving obstacles and the agent.
#include <vector>

#include "platform/core/Object.h"
#include "platform/nav/NavMesh.h"

namespace rp {

// Marks its object as walkable floor: the box `centre` +- `size`/2 in the object's own frame
// (a unit block scaled to its size by default), whose top is the walking surface.
class NavFloor final : public Component {
  RP_COMPONENT(NavFloor)

 public:
  Vec3 centre{0.0f};
  Vec3 size{1.0f};

  // World axis-aligned box around it.
  NavBox worldBox() const;

  void onEnable() override;
  void fields(Fields& f) override;
};

// A vertical cylinder that keeps agents' paths away: with `carve` set it cuts a hole, as wide as
// `radius` plus the agent radius, in every floor surface within its height.
class NavObstacle final : public Component {
  RP_COMPONENT(NavObstacle)

 public:
  float radius = 0.5f;
  float height = 2.0f;
  Vec3 centre{0.0f};  // in the object's own frame
  bool carve = true;

  // World cylinder: the radius scales with the larger horizontal scale, the height with y.
  NavCylinder worldCylinder() const;

  void onEnable() override;
  void fields(Fields& f) override;
};

// Walks its object over the navigation mesh towards a destination, every frame, accelerating up
// to `speed`, braking to stop at the end, and turning to face where it goes.
class NavAgent final : public Component {
  RP_COMPONENT(NavAgent)

 public:
  float speed = 3.5f;           // world units per second
  float angularSpeed = 120.0f;  // degrees per second
  float acceleration = 8.0f;    // world units per second squared
  float stoppingDistance = 0.0f;

  // Plans a path to the mesh point nearest to `target`. False (and the old path kept) when the
  // target or the agent is not near the mesh. An unreachable target is accepted: the agent heads
  // for the reachable point nearest to it (pathStatus() is Partial).
  bool setDestination(Vec3 target);
  void resetPath();

  bool hasPath() const { return hasPath_; }
  // Path length still to walk; 0 without a path.
  float remainingDistance() const { return hasPath_ ? remaining_ : 0.0f; }
  Vec3 destination() const { return destination_; }
  // Where the path planned by the last accepted destination ends: the destination itself, or the
  // reachable point nearest to it.
  Vec3 pathEnd() const { return pathEnd_; }
  Vec3 velocity() const { return velocity_; }
  NavPathStatus pathStatus() const { return status_; }

  void onDisable() override;
  void onFrame() override;
  void fields(Fields& f) override;

 private:
  void turnTowards(Vec3 direction, float dt);

  bool hasPath_ = false;
  NavPathStatus status_ = NavPathStatus::None;
  Vec3 destination_{0.0f};
  Vec3 pathEnd_{0.0f};
  Vec3 velocity_{0.0f};
  float remaining_ = 0.0f;
};

}  // namespace rp
