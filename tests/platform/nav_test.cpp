// Navigation mesh: building from floor boxes and carving obstacles, paths, and the agent.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/SceneDump.h"
#include "platform/nav/NavComponents.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/Navigation.h"
#include "support/TestWorld.h"

namespace {

using rp::NavBox;
using rp::NavCylinder;
using rp::NavMeshBuilder;
using rp::NavPathStatus;

// A floor slab whose top is at y = top, spanning x0..x1 and z0..z1.
NavBox slab(float x0, float z0, float x1, float z1, float top = 0.0f, float thickness = 1.0f) {
  // NavBox wants a centre and full sizes, so the bounds are converted: slab(0, 0, 10, 10) has its
  // centre at (5, -0.5, 5) and size (10, 1, 10). The centre lies half a thickness below `top`,
  // which keeps the walkable face at `top` whatever the thickness.
  return NavBox{glm::vec3((x0 + x1) * 0.5f, top - thickness * 0.5f, (z0 + z1) * 0.5f),
                glm::vec3(x1 - x0, thickness, z1 - z0)};
}

// Horizontal distance from point p to the segment a-b.
float distanceToSegmentXZ(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // Projects p onto the line and clamps to the ends, so a point beyond an end is measured to that
  // end. A segment of zero length uses t = 0, which avoids dividing by zero and gives the distance
  // to a.
  const float t = len2 > 0.0f ? glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// Smallest horizontal distance from p to the path, measured to its segments and not only to its
// corners, since a long stretch can pass nearer than either end. A path with fewer than two points
// returns 1e9, which satisfies any lower bound, so callers check the path status as well.
float closestApproachXZ(const rp::NavPath& path, glm::vec2 p) {
  float best = 1e9f;
  for (std::size_t i = 1; i < path.points.size(); ++i) {
    const glm::vec3 a = path.points[i - 1], b = path.points[i];
    best = std::min(best, distanceToSegmentXZ(p, {a.x, a.z}, {b.x, b.z}));
  }
  return best;
}

// Reports the builder's reason when a build fails. The ASSERT macros need a function that returns
// void, so this one uses EXPECT and may return null; callers must assert on the mesh before using
// it.
std::unique_ptr<rp::NavMesh> build(const NavMeshBuilder& b) {
  std::string error;
  auto mesh = b.build(&error);
  EXPECT_TRUE(mesh) << error;
  return mesh;
}

TEST(NavMesh, OpenFloorGivesStraightPathAtFloorHeight) {
  NavMeshBuilder b;
  b.addBox(slab(0.0f, 0.0f, 10.0f, 10.0f));
  auto mesh = build(b);
  ASSERT_TRUE(mesh);

  const auto path = mesh->findPath({1.0f, 0.0f, 1.0f}, {9.0f, 0.0f, 8.0f});
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  // With nothing in the way a path is just its start and its end. Later tests use this count of 2
  // to tell a straight path from a bent one.
  ASSERT_EQ(path.points.size(), 2u);
  EXPECT_NEAR(path.points.back().x, 9.0f, 1e-4f);
  EXPECT_NEAR(path.points.back().z, 8.0f, 1e-4f);
  for (const auto& p : path.points) EXPECT_NEAR(p.y, 0.0f, 1e-4f);
  EXPECT_NEAR(path.length(), std::sqrt(8.0f * 8.0f + 7.0f * 7.0f), 1e-3f);

  // A point above the floor lands on it; one far from every floor has no nearest point.
  const auto onFloor = mesh->nearestPoint({5.0f, 1.5f, 5.0f});
  ASSERT_TRUE(onFloor);
  EXPECT_NEAR(onFloor->y, 0.0f, 1e-4f);
  EXPECT_NEAR(onFloor->x, 5.0f, 1e-4f);
  // The search reaches only so far from the point asked for: 1.5 above the floor is found, 20
  // beyond its edges is not. `findPath` gives None when its start can't be placed on the mesh.
  EXPECT_FALSE(mesh->nearestPoint({30.0f, 0.0f, 30.0f}));
  EXPECT_EQ(mesh->findPath({30.0f, 0.0f, 30.0f}, {5.0f, 0.0f, 5.0f}).status, NavPathStatus::None);
}

TEST(NavMesh, WalkableAreaKeepsAgentRadiusFromEdges) {
  NavMeshBuilder b;
  // Set before `build`, because the radius is used there to shrink the walkable area.
  b.settings().agentRadius = 0.4f;
  b.addBox(slab(0.0f, 0.0f, 10.0f, 10.0f));
  auto mesh = build(b);
  ASSERT_TRUE(mesh);
  // A point 0.6 inside an edge (where patrol targets lie) is on the mesh; one at the edge is
  // pulled in by the agent radius.
  const auto inside = mesh->nearestPoint({0.6f, 0.0f, 5.0f});
  ASSERT_TRUE(inside);
  // 0.6 is already further in than the 0.4 radius, so the point comes back unmoved.
  EXPECT_NEAR(inside->x, 0.6f, 1e-4f);
  const auto edge = mesh->nearestPoint({0.0f, 0.0f, 5.0f});
  ASSERT_TRUE(edge);
  // Looser than the other checks, since the shrunken edge need not lie at exactly 0.4.
  EXPECT_NEAR(edge->x, 0.4f, 0.1f);
}

TEST(NavMesh, PathGoesAroundCarvedHole) {
  NavMeshBuilder b;
  b.settings().agentRadius = 0.4f;
  b.addBox(slab(0.0f, 0.0f, 12.0f, 10.0f));
  // Both ends lie at z = 5, so the straight line between them runs through the centre of the hole
  // added below.
  const glm::vec3 from{1.0f, 0.0f, 5.0f}, to{11.0f, 0.0f, 5.0f};

  // Control build from the same builder. Building leaves the builder as it was, so the obstacle
  // can be added afterwards and the two meshes differ by that alone.
  auto open = build(b);
  ASSERT_TRUE(open);
  EXPECT_EQ(open->findPath(from, to).points.size(), 2u);

  // A hole in the middle of the slab, its cylinder standing through the floor top.
  b.addObstacle(NavCylinder{glm::vec3(6.0f, -0.5f, 5.0f), 2.0f, 3.0f});
  auto carved = build(b);
  ASSERT_TRUE(carved);
  const auto path = carved->findPath(from, to);
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  EXPECT_GT(path.points.size(), 2u);
  // Clear of the rim by the agent radius, give or take a cell.
  EXPECT_GE(closestApproachXZ(path, {6.0f, 5.0f}), 2.0f + 0.4f - b.settings().cellSize);
  // The straight line from x = 1 to x = 11 is 10 long, so a detour has to be longer.
  EXPECT_GT(path.length(), 10.0f);
  // The carved disc itself is not walkable: its centre snaps to the rim.
  const auto centre = carved->nearestPoint({6.0f, 0.0f, 5.0f}, {3.0f, 1.0f, 3.0f});
  // The walkable rim is about 2 + 0.4 = 2.4 from the centre, so the search was given a half-size
  // of 3 in x and z to reach it.
  ASSERT_TRUE(centre);
  EXPECT_GE(glm::distance(glm::vec2(centre->x, centre->z), glm::vec2(6.0f, 5.0f)), 2.0f);
}

TEST(NavMesh, ObstacleCarvesOnlySurfacesWithinItsHeight) {
  NavMeshBuilder b;
  b.addBox(slab(0.0f, 0.0f, 12.0f, 10.0f));
  // Floats one unit above the floor top: nothing to carve.
  b.addObstacle(NavCylinder{glm::vec3(6.0f, 1.5f, 5.0f), 2.0f, 1.0f});
  auto mesh = build(b);
  ASSERT_TRUE(mesh);
  // The cylinder spans its height about its centre, 1.5 - 0.5 to 1.5 + 0.5, so it covers y 1 to 2
  // and misses the top at 0. The path stays straight although it runs right below.
  EXPECT_EQ(mesh->findPath({1.0f, 0.0f, 5.0f}, {11.0f, 0.0f, 5.0f}).points.size(), 2u);
}

TEST(NavMesh, ObstacleAcrossTheWholeFloorCutsItInTwo) {
  NavMeshBuilder b;
  b.addBox(slab(0.0f, 0.0f, 20.0f, 6.0f));
  // Radius 4 about z = 3 covers z -1 to 7, more than the floor's 0 to 6, so no strip is left to
  // walk past on either side.
  b.addObstacle(NavCylinder{glm::vec3(10.0f, 0.0f, 3.0f), 4.0f, 2.0f});
  auto mesh = build(b);
  ASSERT_TRUE(mesh);
  const auto path = mesh->findPath({1.0f, 0.0f, 3.0f}, {19.0f, 0.0f, 3.0f});
  // An unreachable goal that is itself on the mesh gives Partial and not None, with points leading
  // as near to it as possible.
  EXPECT_EQ(path.status, NavPathStatus::Partial);
  ASSERT_FALSE(path.points.empty());
  // It stops on the near side, outside the carved disc.
  const glm::vec3 end = path.points.back();
  EXPECT_LT(end.x, 10.0f);
  EXPECT_GE(glm::distance(glm::vec2(end.x, end.z), glm::vec2(10.0f, 3.0f)), 4.0f);
}

// Two banks separated by a river, with or without a bridge across it.
struct RiverCase {
  // Used as the end of the test's name, so gtest needs it to be unique and free of spaces and
  // punctuation.
  const char* name;
  bool bridge;
  NavPathStatus expected;
};

class NavMeshRiver : public testing::TestWithParam<RiverCase> {};

TEST_P(NavMeshRiver, PathCrossesOnlyOnTheBridge) {
  const RiverCase& c = GetParam();
  // Banks x 0..8 and 11..20, river 8..11; bridge 2.5 wide along z at z 12..14.5.
  NavMeshBuilder b;
  b.addBox(slab(0.0f, 0.0f, 8.0f, 20.0f));
  b.addBox(slab(11.0f, 0.0f, 20.0f, 20.0f));
  // Covers x 9.5 - 1.5 to 9.5 + 1.5, exactly the river's 8 to 11, with its top at y = 0 like the
  // banks. It must touch both: a gap would leave the floors apart.
  if (c.bridge) b.addBox(NavBox{glm::vec3(9.5f, -0.25f, 13.25f), glm::vec3(3.0f, 0.5f, 2.5f)});
  auto mesh = build(b);
  ASSERT_TRUE(mesh);

  // Start and goal both lie at low z, about 10 short of the bridge, so the path has to make a
  // detour along the banks to use it.
  const auto path = mesh->findPath({2.0f, 0.0f, 2.0f}, {18.0f, 0.0f, 3.0f});
  EXPECT_EQ(path.status, c.expected);
  ASSERT_FALSE(path.points.empty());
  if (!c.bridge) {
    // Without the bridge the path stops on the near bank, and the crossing check below has nothing
    // to look at.
    EXPECT_LT(path.points.back().x, 8.0f);
    return;
  }
  EXPECT_NEAR(path.points.back().x, 18.0f, 1e-3f);
  // Every stretch over the river lies on the bridge.
  for (std::size_t i = 1; i < path.points.size(); ++i) {
    const glm::vec3 a = path.points[i - 1], p = path.points[i];
    // Samples along the stretch, because its corners may lie on the banks while the line between
    // them cuts across open water. The bounds are strict so that points on the banks' edges don't
    // count as river.
    for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
      const glm::vec3 q = a + (p - a) * t;
      if (q.x > 8.0f && q.x < 11.0f) {
        EXPECT_GE(q.z, 12.0f);
        EXPECT_LE(q.z, 14.5f);
      }
    }
  }
}

// Runs the test once for each layout; the last argument turns the case into a readable suffix such
// as `/WithBridge`.
INSTANTIATE_TEST_SUITE_P(Layouts, NavMeshRiver,
                         testing::Values(RiverCase{"WithBridge", true, NavPathStatus::Complete},
                                         RiverCase{"NoBridge", false, NavPathStatus::Partial}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavMesh, NoPathToUnconnectedIsland) {
  NavMeshBuilder b;
  b.addBox(slab(0.0f, 0.0f, 10.0f, 10.0f));
  b.addBox(slab(14.0f, 0.0f, 20.0f, 6.0f));  // the island
  auto mesh = build(b);
  ASSERT_TRUE(mesh);

  const glm::vec3 onIsland{17.0f, 0.0f, 3.0f};
  // Shows that the goal itself is walkable, so the Partial result below comes from the gap at x 10
  // to 14 and not from a bad goal.
  ASSERT_TRUE(mesh->nearestPoint(onIsland));
  const auto path = mesh->findPath({2.0f, 0.0f, 3.0f}, onIsland);
  EXPECT_EQ(path.status, NavPathStatus::Partial);
  EXPECT_FALSE(path.complete());
  ASSERT_FALSE(path.points.empty());
  // It ends on the near shore, as close as it gets.
  EXPECT_LT(path.points.back().x, 10.0f);
  // The floor ends at x = 10, less the agent radius, so the path should end between 9 and 10.
  EXPECT_GT(path.points.back().x, 9.0f);
  // Paths within the island itself are fine.
  EXPECT_EQ(mesh->findPath({15.0f, 0.0f, 1.0f}, onIsland).status, NavPathStatus::Complete);
}

TEST(NavMesh, SurfacesAtDifferentHeightsKeepTheirHeight) {
  NavMeshBuilder b;
  b.addBox(slab(0.0f, 0.0f, 10.0f, 10.0f, 0.0f));
  b.addBox(slab(0.0f, 14.0f, 10.0f, 16.0f, 0.5f));  // a raised strip beyond a gap
  auto mesh = build(b);
  ASSERT_TRUE(mesh);
  const auto low = mesh->nearestPoint({5.0f, 0.0f, 5.0f});
  // Asked at y = 0, yet the answer carries the strip's own height of 0.5: the height returned is
  // the surface's, not the query's.
  const auto high = mesh->nearestPoint({5.0f, 0.0f, 15.0f});
  ASSERT_TRUE(low && high);
  EXPECT_NEAR(low->y, 0.0f, 1e-4f);
  EXPECT_NEAR(high->y, 0.5f, 1e-4f);
}

TEST(NavMesh, MoveAlongSurfaceStopsAtTheEdge) {
  NavMeshBuilder b;
  b.addBox(slab(0.0f, 0.0f, 10.0f, 10.0f));
  auto mesh = build(b);
  ASSERT_TRUE(mesh);
  const auto inside = mesh->moveAlongSurface({5.0f, 0.0f, 5.0f}, {7.0f, 0.0f, 5.0f});
  ASSERT_TRUE(inside);
  EXPECT_NEAR(inside->x, 7.0f, 1e-4f);
  // Pushing off the floor slides along its eroded edge instead.
  const auto blocked = mesh->moveAlongSurface({5.0f, 0.0f, 5.0f}, {15.0f, 0.0f, 6.0f});
  ASSERT_TRUE(blocked);
  // The target at x = 15 is beyond the floor. The move still returns a point, held at the edge,
  // while a start that is off the mesh, as in the last check, returns nothing.
  EXPECT_LT(blocked->x, 10.0f);
  EXPECT_NEAR(blocked->y, 0.0f, 1e-4f);
  EXPECT_FALSE(mesh->moveAlongSurface({50.0f, 0.0f, 5.0f}, {7.0f, 0.0f, 5.0f}));
}

TEST(NavMesh, BadInputIsRefusedWithAReason) {
  struct Case {
    const char* name;
    NavMeshBuilder builder;
  };
  std::vector<Case> cases;
  // Each case is a whole builder, copied in, so one bad setting can't leak into the next. Apart
  // from its one fault each has otherwise usable input.
  cases.push_back({"no boxes", NavMeshBuilder()});
  {
    NavMeshBuilder b;
    b.addBox(NavBox{glm::vec3(0.0f), glm::vec3(NAN, 1.0f, 1.0f)});
    cases.push_back({"NaN size", b});
  }
  {
    NavMeshBuilder b;
    b.addBox(NavBox{glm::vec3(0.0f), glm::vec3(-4.0f, 1.0f, 4.0f)});
    cases.push_back({"negative size", b});
  }
  {
    NavMeshBuilder b;
    b.addBox(slab(0.0f, 0.0f, 0.5f, 0.5f));  // smaller than the agent
    cases.push_back({"all eroded", b});
  }
  {
    NavMeshBuilder b;
    b.addBox(slab(0.0f, 0.0f, 10.0f, 10.0f));
    // The floor is a valid one, so the refusal can only come from the obstacle.
    b.addObstacle(NavCylinder{glm::vec3(5.0f, 0.0f, 5.0f), INFINITY, 2.0f});
    cases.push_back({"infinite obstacle", b});
  }
  {
    NavMeshBuilder b;
    b.settings().cellSize = 0.0f;
    b.addBox(slab(0.0f, 0.0f, 10.0f, 10.0f));
    cases.push_back({"zero cell size", b});
  }
  {
    NavMeshBuilder b;
    b.addBox(slab(0.0f, 0.0f, 1000.0f, 1000.0f));
    cases.push_back({"too large", b});
  }
  for (const Case& c : cases) {
    std::string error;
    // A refused build returns null and fills in the error text, rather than giving a partly built
    // mesh.
    EXPECT_FALSE(c.builder.build(&error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(NavMesh, FieldWithMiddleRiverBridgeAndHoles) {
  // A 33 x 44 field cut by a river along z, its bridge, and holes carved on both banks.
  const float W = 33.0f, D = 44.0f, w = 3.0f, xr = 12.0f, t = 1.0f;
  NavMeshBuilder b;
  // Widths of the two banks on either side of the river, which is centred on xr: near = 12 - 1.5 =
  // 10.5, and far = 33 - 13.5 = 19.5. The boxes then cover x 0 to 10.5 and 13.5 to 33, and the
  // bridge fills the 3 between them.
  const float far = W - (xr + w * 0.5f), near = xr - w * 0.5f;
  b.addBox(NavBox{glm::vec3(xr + w * 0.5f + far * 0.5f, -t * 0.5f, D * 0.5f), glm::vec3(far, t, D)});
  b.addBox(NavBox{glm::vec3(near * 0.5f, -t * 0.5f, D * 0.5f), glm::vec3(near, t, D)});
  b.addBox(NavBox{glm::vec3(xr, -0.25f, 30.0f), glm::vec3(w, 0.5f, 3.0f)});
  const glm::vec2 holes[] = {{5.0f, 10.0f}, {20.0f, 12.0f}, {25.0f, 35.0f}, {6.0f, 38.0f}};
  // A hole is an (x, z) pair, so h.y goes into z. Centred at -0.5 with height 3, the cylinder
  // covers y -2 to 1 and so cuts the floor top at 0.
  for (const auto& h : holes) b.addObstacle(NavCylinder{glm::vec3(h.x, -0.5f, h.y), 2.0f, 3.0f});
  auto mesh = build(b);
  ASSERT_TRUE(mesh);
  const auto path = mesh->findPath({2.0f, 0.0f, 2.0f}, {30.0f, 0.0f, 5.0f});
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  for (const auto& h : holes) EXPECT_GE(closestApproachXZ(path, h), 2.0f);
  // It climbs to the bridge at z 28.5..31.5 and back.
  float maxZ = 0.0f;
  for (const auto& p : path.points) maxZ = std::max(maxZ, p.z);
  // Start and goal are at z 2 and 5, so only a detour over the bridge takes the path this far.
  EXPECT_GT(maxZ, 28.5f);
}

// ---------------- components ----------------

using rp::Engine;
using rp::NavAgent;
using rp::NavFloor;
using rp::Navigation;
using rp::NavObstacle;
using rp::Object;
using rp::Vec3;

// A floor piece as the level builds them: a unit block scaled to its size, pivot at its centre.
Object* floorPiece(Engine& e, Vec3 centre, Vec3 size, float yawDeg = 0.0f) {
  // The walkable box comes from the object's own position, scale and rotation, so no size is set
  // on NavFloor. For a top at y = 0 the centre must lie half the height below it, as in the calls
  // with centre y -0.5 and height 1. The engine owns the object; the pointer is only borrowed.
  Object* o = e.create("floor");
  o->setPosition(centre);
  o->setLocalScale(size);
  o->setEulerAngles(Vec3(0.0f, yawDeg, 0.0f));
  o->addComponent<NavFloor>();
  return o;
}

Object* hole(Engine& e, Vec3 at, float radius) {
  Object* o = e.create("hole");
  o->setPosition(at);
  auto* obs = o->addComponent<NavObstacle>();
  obs->radius = radius;
  // The callers place holes at y = -0.5, which makes the cylinder cover y -2 to 1, through a floor
  // top at 0.
  obs->height = 3.0f;
  return o;
}

NavAgent* agentAt(Engine& e, Vec3 at) {
  Object* o = e.create("agent");
  o->setPosition(at);
  auto* a = o->addComponent<NavAgent>();
  // Set here, not left to the defaults, because the distances and times in the tests are worked
  // out from these numbers: units a second, units a second squared, and degrees a second.
  a->speed = 3.5f;
  a->acceleration = 8.0f;
  a->angularSpeed = 360.0f;
  return a;
}

// Leaves height out, so an agent at y = 0 can be compared with a hole whose centre is at y = -0.5.
float distanceXZ(Vec3 a, Vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Runs frames until the agent has arrived (at most `seconds`), showing `each` every position.
template <class F>
void walk(TestWorld& w, NavAgent* agent, int seconds, F each) {
  // A second is 60 steps here. The limit keeps an agent that never arrives from looping forever,
  // so callers must check the final position themselves.
  for (int i = 0; i < seconds * 60 && agent->hasPath(); ++i) {
    w.step();
    each(agent->object().position());
  }
}

TEST(NavAgent, ReachesDestinationAtFloorHeightAndFacesItsMotion) {
  TestWorld w;
  NavAgent* agent = nullptr;
  w.build([&](Engine& e) {
    floorPiece(e, {10.0f, -0.5f, 10.0f}, {20.0f, 1.0f, 20.0f});
    agent = agentAt(e, {2.0f, 0.0f, 2.0f});
  });
  const Vec3 target{16.0f, 0.0f, 14.0f};
  // The path is planned within this call, so `hasPath` and `remainingDistance` can be read before
  // any frame has run.
  ASSERT_TRUE(agent->setDestination(target));
  EXPECT_TRUE(agent->hasPath());
  EXPECT_NEAR(agent->remainingDistance(), distanceXZ({2.0f, 0.0f, 2.0f}, target), 1e-3f);

  // Never faster than its speed: one second covers at most 3.5 units.
  w.step(60);
  Object& o = agent->object();
  EXPECT_LE(distanceXZ(o.position(), {2.0f, 0.0f, 2.0f}), 3.5f + 1e-3f);
  // Speeding up at 8 takes 3.5 / 8 = 0.44 s and covers about 0.77; the other 0.56 s at full speed
  // adds about 1.97. That makes roughly 2.7, between the two bounds.
  EXPECT_GT(distanceXZ(o.position(), {2.0f, 0.0f, 2.0f}), 2.0f);
  EXPECT_NEAR(glm::length(agent->velocity()), 3.5f, 1e-2f);
  const Vec3 heading = glm::normalize(target - Vec3(2.0f, 0.0f, 2.0f));
  // A dot product above 0.999 means within about 2.6 degrees. At 360 degrees a second the first
  // turn of some 49 degrees is long finished.
  EXPECT_GT(glm::dot(o.forward(), heading), 0.999f);

  // The route is about 18.4 long, or some 5.3 s at full speed, so seven seconds in all leave room
  // for speeding up and slowing down.
  w.step(6 * 60);
  EXPECT_LT(glm::distance(o.position(), target), 0.01f);  // 3D: it stands on the floor at y = 0
  EXPECT_FALSE(agent->hasPath());
  // Compared exactly: arriving clears the path and sets distance and velocity to zero, instead of
  // letting them fade towards it.
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
  EXPECT_EQ(glm::length(agent->velocity()), 0.0f);
}

TEST(NavAgent, TurnsNoFasterThanItsAngularSpeed) {
  TestWorld w;
  NavAgent* agent = nullptr;
  w.build([&](Engine& e) {
    floorPiece(e, {10.0f, -0.5f, 10.0f}, {20.0f, 1.0f, 20.0f});
    agent = agentAt(e, {10.0f, 0.0f, 10.0f});
    agent->angularSpeed = 90.0f;
  });
  // Facing +z, sent towards +x: a quarter turn at 90 degrees a second takes a second.
  ASSERT_TRUE(agent->setDestination({18.0f, 0.0f, 10.0f}));
  w.step(30);
  const float yaw = agent->object().eulerAngles().y;
  // Half a second at 90 degrees a second is 45 degrees; the tolerance of 1 is less than one
  // frame's turn of 1.5.
  EXPECT_NEAR(yaw, 45.0f, 1.0f);
  w.step(40);
  // 70 frames would allow 105 degrees, so this also shows that the turn stops at the heading
  // without overshooting.
  EXPECT_NEAR(agent->object().eulerAngles().y, 90.0f, 1e-2f);
}

TEST(NavAgent, WalksAroundCarvedHole) {
  TestWorld w;
  NavAgent* agent = nullptr;
  const Vec3 centre{10.0f, -0.5f, 5.0f};
  w.build([&](Engine& e) {
    floorPiece(e, {10.0f, -0.5f, 5.0f}, {20.0f, 1.0f, 10.0f});
    // Radius 2.5 about z = 5 leaves a strip on both sides of the 10 wide floor, and the straight
    // route runs through the hole's centre.
    hole(e, centre, 2.5f);
    agent = agentAt(e, {2.0f, 0.0f, 5.0f});
  });
  const Vec3 target{18.0f, 0.0f, 5.0f};
  ASSERT_TRUE(agent->setDestination(target));
  EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
  float closest = 1e9f;
  // Looks at where the agent really is after each frame, not at the planned path, so cutting a
  // corner while walking would show too.
  walk(w, agent, 10, [&](Vec3 p) { closest = std::min(closest, distanceXZ(p, centre)); });
  EXPECT_GE(closest, 2.5f);
  EXPECT_LT(glm::distance(agent->object().position(), target), 0.01f);
}

TEST(NavAgent, CrossesRiverOnTurnedBridge) {
  TestWorld w;
  NavAgent* agent = nullptr;
  w.build([&](Engine& e) {
    // River along z over x 8..11; the bridge is a floor piece turned a quarter about y so
    // that its length (its own z) spans the river.
    floorPiece(e, {4.0f, -0.5f, 10.0f}, {8.0f, 1.0f, 20.0f});
    floorPiece(e, {15.5f, -0.5f, 10.0f}, {9.0f, 1.0f, 20.0f});
    // The quarter turn swaps x and z: the box covers x 8 to 11 and z 13.75 to 16.25, the bounds
    // checked below. If the yaw were ignored it would cover only x 8.25 to 10.75 and reach neither
    // bank.
    floorPiece(e, {9.5f, -0.25f, 15.0f}, {2.5f, 0.5f, 3.0f}, 90.0f);
    agent = agentAt(e, {2.0f, 0.0f, 2.0f});
  });
  const Vec3 target{18.0f, 0.0f, 2.0f};
  ASSERT_TRUE(agent->setDestination(target));
  EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
  // The bounds are checked only while the agent is over the river, so without this flag the test
  // would pass even if it never crossed.
  bool onBridge = false;
  walk(w, agent, 20, [&](Vec3 p) {
    if (p.x > 8.0f && p.x < 11.0f) {
      onBridge = true;
      EXPECT_GE(p.z, 13.75f);
      EXPECT_LE(p.z, 16.25f);
    }
  });
  EXPECT_TRUE(onBridge);
  EXPECT_LT(glm::distance(agent->object().position(), target), 0.01f);
}

TEST(NavAgent, UnreachableIslandStopsItOnTheNearShore) {
  TestWorld w;
  NavAgent* agent = nullptr;
  w.build([&](Engine& e) {
    floorPiece(e, {5.0f, -0.5f, 5.0f}, {10.0f, 1.0f, 10.0f});
    floorPiece(e, {17.0f, -0.5f, 5.0f}, {6.0f, 1.0f, 10.0f});
    agent = agentAt(e, {2.0f, 0.0f, 5.0f});
  });
  // Nowhere near the mesh: refused.
  EXPECT_FALSE(agent->setDestination({50.0f, 0.0f, 50.0f}));
  EXPECT_FALSE(agent->hasPath());

  const Vec3 island{17.0f, 0.0f, 5.0f};
  // True although the island can't be reached: only a target with no mesh near it is refused.
  // `pathStatus` tells the two kinds of path apart.
  ASSERT_TRUE(agent->setDestination(island));
  EXPECT_EQ(agent->pathStatus(), NavPathStatus::Partial);
  w.step(10 * 60);
  const Vec3 p = agent->object().position();
  // Reaching the end of a partial path counts as arriving, so the agent drops it and doesn't keep
  // pushing at the shore.
  EXPECT_FALSE(agent->hasPath());
  EXPECT_LT(p.x, 10.0f);
  EXPECT_GT(p.x, 9.0f);
  EXPECT_GT(glm::distance(p, island), 0.2f);
}

TEST(NavAgent, StopsAtItsStoppingDistance) {
  TestWorld w;
  NavAgent* agent = nullptr;
  w.build([&](Engine& e) {
    floorPiece(e, {10.0f, -0.5f, 10.0f}, {20.0f, 1.0f, 20.0f});
    agent = agentAt(e, {2.0f, 0.0f, 10.0f});
    agent->stoppingDistance = 1.5f;
  });
  ASSERT_TRUE(agent->setDestination({12.0f, 0.0f, 10.0f}));
  w.step(8 * 60);
  EXPECT_FALSE(agent->hasPath());
  const float left = 12.0f - agent->object().position().x;
  EXPECT_LE(left, 1.5f);
  // The lower bound shows that it stops soon after coming within 1.5, at x between 10.5 and 10.7,
  // and doesn't roll on towards the target.
  EXPECT_GT(left, 1.3f);
}

TEST(NavAgent, StandsStillWhenTimeStandsStillOrDisabled) {
  TestWorld w;
  NavAgent* agent = nullptr;
  w.build([&](Engine& e) {
    floorPiece(e, {10.0f, -0.5f, 10.0f}, {20.0f, 1.0f, 20.0f});
    agent = agentAt(e, {2.0f, 0.0f, 10.0f});
  });
  ASSERT_TRUE(agent->setDestination({12.0f, 0.0f, 10.0f}));
  w.engine().setTimeScale(0.0f);
  w.step(30);
  // Frames still run at time scale 0 but no time passes in them, so the position must be exactly
  // unchanged and the path kept for later.
  EXPECT_EQ(agent->object().position().x, 2.0f);
  EXPECT_TRUE(agent->hasPath());

  w.engine().setTimeScale(1.0f);
  w.step(30);
  const float x = agent->object().position().x;
  EXPECT_GT(x, 2.0f);
  agent->setEnabled(false);  // drops its path
  EXPECT_FALSE(agent->hasPath());
  agent->setEnabled(true);
  w.step(30);
  // Enabling the agent again doesn't bring the old path back; it stands still until it is given a
  // new destination.
  EXPECT_EQ(agent->object().position().x, x);
}

TEST(Navigation, RebuildsOnlyWhenFloorsOrObstaclesChange) {
  TestWorld w;
  Object* floor = nullptr;
  Object* h = nullptr;
  w.build([&](Engine& e) {
    floor = floorPiece(e, {10.0f, -0.5f, 5.0f}, {20.0f, 1.0f, 10.0f});
    h = hole(e, {10.0f, -0.5f, 5.0f}, 2.0f);
  });
  Navigation& nav = Navigation::of(w.engine());
  EXPECT_EQ(&nav, w.engine().system<Navigation>());
  ASSERT_TRUE(nav.mesh());
  ASSERT_EQ(nav.builtObstacles().size(), 1u);
  EXPECT_EQ(nav.builtObstacles()[0].radius, 2.0f);
  // Taken after the first `mesh()` call has built, so the checks below count only later builds.
  const int builds = nav.buildCount();
  nav.mesh();
  w.step(5);
  nav.mesh();
  EXPECT_EQ(nav.buildCount(), builds);

  const Vec3 a{1.0f, 0.0f, 5.0f}, b{19.0f, 0.0f, 5.0f};
  EXPECT_GT(nav.findPath(a, b).points.size(), 2u);
  // Growing the hole reshapes the mesh, removing it opens the floor again.
  h->getComponent<NavObstacle>()->radius = 3.0f;
  // Nothing announces a changed field; asking for the mesh compares the current floors and
  // obstacles with those last built and rebuilds if they differ.
  nav.mesh();
  EXPECT_EQ(nav.buildCount(), builds + 1);
  EXPECT_EQ(nav.builtObstacles()[0].radius, 3.0f);
  h->setActive(false);
  // `findPath` picks up the change by itself, with no `mesh()` call in between.
  EXPECT_EQ(nav.findPath(a, b).points.size(), 2u);
  h->setActive(true);
  // The hole is active again here, so the straight path is due to `carve` alone.
  h->getComponent<NavObstacle>()->carve = false;
  EXPECT_EQ(nav.findPath(a, b).points.size(), 2u);

  // A destroyed floor leaves nothing walkable.
  w.engine().destroy(floor);
  // Lets a frame pass so that the destruction has taken effect before the mesh is asked for.
  w.step();
  EXPECT_EQ(nav.mesh(), nullptr);
  // With no mesh, queries answer None or nothing, so callers need no null check of their own
  // before asking.
  EXPECT_EQ(nav.findPath(a, b).status, NavPathStatus::None);
  EXPECT_FALSE(nav.nearestPoint(a));
}

TEST(Navigation, FlatPieceIsLeftOutAndBrokenOneLogged) {
  TestWorld w;
  Object* broken = nullptr;
  w.build([&](Engine& e) {
    floorPiece(e, {5.0f, -0.5f, 5.0f}, {10.0f, 1.0f, 10.0f});
    floorPiece(e, {20.0f, -0.5f, 5.0f}, {0.0f, 1.0f, 10.0f});
    broken = floorPiece(e, {30.0f, -0.5f, 5.0f}, {4.0f, 1.0f, 4.0f});
    // Kept inactive so that the first build succeeds without it; inactive floors are not gathered.
    broken->setActive(false);
  });
  Navigation& nav = Navigation::of(w.engine());
  ASSERT_TRUE(nav.mesh());
  // Only the first piece counts: the second has no width and is skipped without spoiling the
  // build.
  EXPECT_EQ(nav.builtBoxes().size(), 1u);
  broken->setLocalScale({NAN, 1.0f, 4.0f});
  broken->setActive(true);
  // A NaN size is not skipped like a zero one. It fails the whole build, so the good floor is lost
  // as well.
  EXPECT_EQ(nav.mesh(), nullptr);
  EXPECT_TRUE(w.logged("navmesh: a walkable box has an invalid centre or size"));
}

TEST(Navigation, FailedBuildIsLoggedOnce) {
  TestWorld w;
  w.build([&](Engine& e) { floorPiece(e, {0.0f, -0.5f, 0.0f}, {0.3f, 1.0f, 0.3f}); });  // narrower than an agent
  Navigation& nav = Navigation::of(w.engine());
  EXPECT_EQ(nav.mesh(), nullptr);
  // Asked twice on purpose: the unchanged input that failed must not be logged again on each call,
  // or a query every frame would flood the log.
  EXPECT_EQ(nav.mesh(), nullptr);
  EXPECT_EQ(w.countLogged("navmesh:"), 1);
}

TEST(Navigation, ComponentFieldsAreListedAndCloned) {
  TestWorld w;
  Object* copy = nullptr;
  w.build([&](Engine& e) {
    Object* t = e.createTemplate("enemy");
    auto* a = t->addComponent<NavAgent>();
    a->speed = 2.0f;
    a->stoppingDistance = 0.1f;
    auto* o = t->addComponent<NavObstacle>();
    o->radius = 3.0f;
    // Must come after the fields are set, since the copy takes the template's values as they are
    // at this moment.
    copy = e.instantiate(*t);
  });
  auto* agent = copy->getComponent<NavAgent>();
  ASSERT_TRUE(agent);
  EXPECT_EQ(agent->speed, 2.0f);
  EXPECT_EQ(agent->stoppingDistance, 0.1f);
  EXPECT_EQ(copy->getComponent<NavObstacle>()->radius, 3.0f);
  const std::string fields = rp::dumpFields(*agent);
  // The search minds case, so "speed" is not found inside "angularSpeed" and has to be listed as a
  // field of its own.
  for (const char* name : {"speed", "angularSpeed", "acceleration", "stoppingDistance"})
    EXPECT_NE(fields.find(name), std::string::npos) << name;
  const std::string obstacle = rp::dumpFields(*copy->getComponent<NavObstacle>());
  for (const char* name : {"radius", "height", "carve"}) EXPECT_NE(obstacle.find(name), std::string::npos) << name;
}

}  // namespace
