/*
 * Builds a walkable surface from boxes and cylinders with Recast and answers path and movement
 * queries on it with Detour. NavMeshBuilder collects shapes; build() checks them, voxelises the
 * boxes, cuts out the obstacles, erodes by the agent radius, traces polygons and packs them into a
 * single Detour tile. The resulting NavMesh owns that tile and one query object, and its lookups
 * first snap their starting point to a polygon through nearestPoly(). The const query methods
 * share that object's search nodes, so one NavMesh must not be queried from two threads at once.
 */
#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace rp {

namespace {

// A corridor longer than this is cut off, and findPath() then reports it as Partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxStraightPoints = 512;
constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxVisited = 32;
// One tile holds the whole field; keep its grid well inside Recast's and Detour's limits.
constexpr int kMaxGridCells = 2048;
constexpr unsigned short kWalkFlag = 1;

// Recast objects must go back through their own free functions. These deleters let build() return
// early at any step without leaking one.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool fail(std::string* error, const char* what) {
  if (error) *error = what;
  return false;
}

}  // namespace

float NavPath::length() const {
  float total = 0.0f;
  for (std::size_t i = 1; i < points.size(); ++i) total += glm::distance(points[i - 1], points[i]);
  return total;
}

NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {
  // A polygon passes the filter only with kWalkFlag set, which build() gives to walkable areas;
  // flags of 0 never match.
  filter_->setIncludeFlags(kWalkFlag);
  filter_->setExcludeFlags(0);
}

NavMesh::~NavMesh() {
  // The query goes first because it points at the mesh. Freeing the mesh also frees the tile data,
  // which was handed over with DT_TILE_FREE_DATA.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

int NavMesh::polygonCount() const {
  // The const pointer selects Detour's public getTile(), as the non-const overload is private.
  // Tile slots without a header are empty and are skipped.
  const dtNavMesh* mesh = mesh_;
  int count = 0;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

std::uint64_t NavMesh::nearestPoly(const glm::vec3& p, const glm::vec3& extents, glm::vec3* onMesh) const {
  if (!finite(p) || !finite(extents)) return 0;
  dtPolyRef ref = 0;
  float nearest[3] = {p.x, p.y, p.z};
  const float centre[3] = {p.x, p.y, p.z};
  const float half[3] = {std::fabs(extents.x), std::fabs(extents.y), std::fabs(extents.z)};
  // Detour reports success with a ref of 0 when no polygon lies in the search box. Callers
  // therefore test for 0 in both cases, and onMesh is written only on a real hit.
  if (dtStatusFailed(query_->findNearestPoly(centre, half, filter_.get(), &ref, nearest))) return 0;
  if (ref && onMesh) *onMesh = glm::vec3(nearest[0], nearest[1], nearest[2]);
  return ref;
}

std::optional<glm::vec3> NavMesh::nearestPoint(const glm::vec3& p, const glm::vec3& extents) const {
  glm::vec3 onMesh;
  if (!nearestPoly(p, extents, &onMesh)) return std::nullopt;
  return onMesh;
}

NavPath NavMesh::findPath(const glm::vec3& from, const glm::vec3& to, const glm::vec3& extents) const {
  NavPath path;
  glm::vec3 start, end;
  const dtPolyRef startRef = nearestPoly(from, extents, &start);
  const dtPolyRef endRef = nearestPoly(to, extents, &end);
  if (!startRef || !endRef) return path;

  dtPolyRef polys[kMaxPathPolys];
  int polyCount = 0;
  const dtStatus status =
      query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(), polys, &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0) return path;

  // The last polygon is compared as well, because a corridor truncated at kMaxPathPolys need not
  // carry the partial flag.
  const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[polyCount - 1] != endRef;
  if (partial) {
    // Head for the point of the last reachable polygon nearest to the wanted end.
    float closest[3];
    if (dtStatusFailed(query_->closestPointOnPoly(polys[polyCount - 1], &end.x, closest, nullptr))) return path;
    end = glm::vec3(closest[0], closest[1], closest[2]);
  }

  float points[kMaxStraightPoints * 3];
  int pointCount = 0;
  // Pulls the polygon corridor tight into the corner points an agent walks between; a straight run
  // gives just its start and end.
  if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, polys, polyCount, points, nullptr, nullptr,
                                              &pointCount, kMaxStraightPoints)) ||
      pointCount == 0)
    return path;

  path.points.reserve(static_cast<std::size_t>(pointCount));
  for (int i = 0; i < pointCount; ++i)
    path.points.emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return path;
}

std::optional<glm::vec3> NavMesh::moveAlongSurface(const glm::vec3& from, const glm::vec3& to,
                                                   const glm::vec3& extents) const {
  glm::vec3 start;
  const dtPolyRef startRef = nearestPoly(from, extents, &start);
  if (!startRef || !finite(to)) return std::nullopt;

  float result[3];
  dtPolyRef visited[kMaxVisited];
  int visitedCount = 0;
  if (dtStatusFailed(query_->moveAlongSurface(startRef, &start.x, &to.x, filter_.get(), result, visited,
                                              &visitedCount, kMaxVisited)) ||
      visitedCount == 0)
    return std::nullopt;

  // The slide keeps the start's height; put the result onto the surface of the polygon it ends on.
  const dtPolyRef last = visited[visitedCount - 1];
  float height = result[1];
  // getPolyHeight() fails when the point lies off the polygon, for instance at an edge after
  // rounding. The closest point on that polygon then supplies the height, and if that fails too,
  // the slide's own height stays.
  if (dtStatusFailed(query_->getPolyHeight(last, result, &height))) {
    float closest[3];
    if (dtStatusSucceed(query_->closestPointOnPoly(last, result, closest, nullptr))) height = closest[1];
  }
  return glm::vec3(result[0], height, result[2]);
}

NavMeshBuilder& NavMeshBuilder::addBox(const NavBox& box) {
  boxes_.push_back(box);
  return *this;
}

NavMeshBuilder& NavMeshBuilder::addObstacle(const NavCylinder& obstacle) {
  obstacles_.push_back(obstacle);
  return *this;
}

void NavMeshBuilder::clear() {
  boxes_.clear();
  obstacles_.clear();
}

// Returns null and fills error at the first step that fails. It is const and works on locals, so
// the same builder can be given more shapes and built again.
std::unique_ptr<NavMesh> NavMeshBuilder::build(std::string* error) const {
  const NavSettings& s = settings_;
  auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
  if (!positive(s.cellSize) || !positive(s.cellHeight) || !positive(s.agentHeight) ||
      !std::isfinite(s.agentRadius) || s.agentRadius < 0.0f || !std::isfinite(s.agentMaxClimb) ||
      s.agentMaxClimb < 0.0f || !std::isfinite(s.regionMinSize) || !std::isfinite(s.edgeMaxLength) ||
      !std::isfinite(s.edgeMaxError)) {
    fail(error, "navmesh: invalid settings");
    return nullptr;
  }
  if (boxes_.empty()) {
    fail(error, "navmesh: no walkable boxes");
    return nullptr;
  }

  glm::vec3 lo(std::numeric_limits<float>::max());
  glm::vec3 hi(std::numeric_limits<float>::lowest());
  for (const NavBox& box : boxes_) {
    if (!finite(box.centre) || !finite(box.size) || box.size.x <= 0.0f || box.size.y <= 0.0f ||
        box.size.z <= 0.0f) {
      fail(error, "navmesh: a walkable box has an invalid centre or size");
      return nullptr;
    }
    lo = glm::min(lo, box.centre - box.size * 0.5f);
    hi = glm::max(hi, box.centre + box.size * 0.5f);
  }
  for (const NavCylinder& c : obstacles_) {
    if (!finite(c.centre) || !std::isfinite(c.radius) || !std::isfinite(c.height) || c.radius < 0.0f ||
        c.height < 0.0f) {
      fail(error, "navmesh: an obstacle has an invalid centre or size");
      return nullptr;
    }
  }

  const float cs = s.cellSize;
  const float ch = s.cellHeight;
  // Grid aligned to whole cells with one spare cell around, so a box edge on a cell
  // boundary always falls the same way and heights like y = 0 land on a voxel boundary.
  float bmin[3] = {std::floor(lo.x / cs) * cs - cs, std::floor(lo.y / ch) * ch - ch,
                   std::floor(lo.z / cs) * cs - cs};
  // With cells of 0.5 and boxes from x = 0 to 10, bmin is -0.5 and width is ceil(10.5 / 0.5) + 1 =
  // 22: cells 1 to 20 hold the floor, 0 and 21 are spare.
  const int width = static_cast<int>(std::ceil((hi.x - bmin[0]) / cs)) + 1;
  const int depth = static_cast<int>(std::ceil((hi.z - bmin[2]) / cs)) + 1;
  const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
  // Leaves room for the agent's height above the highest top. The value stays a float so that the
  // limit is checked before spans narrow heights to 16 bits.
  const float topVoxels = std::ceil((hi.y - bmin[1]) / ch) + static_cast<float>(walkableHeight) + 1.0f;
  if (width > kMaxGridCells || depth > kMaxGridCells || topVoxels >= static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
    fail(error, "navmesh: the walkable boxes span too large an area for the cell size");
    return nullptr;
  }
  float bmax[3] = {bmin[0] + static_cast<float>(width) * cs, bmin[1] + topVoxels * ch,
                   bmin[2] + static_cast<float>(depth) * cs};

  rcContext ctx(false);
  // Climb rounds down while radius and height round up, so rounding errs towards a less able
  // agent. With cells 0.3 wide and 0.2 high, a climb of 0.5 becomes 2 voxels and a radius of 0.5
  // becomes 2 cells.
  const int walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / ch));
  const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, width, depth, bmin, bmax, cs, ch)) {
    fail(error, "navmesh: out of memory for the heightfield");
    return nullptr;
  }

  // Boxes go straight in as spans: a cell belongs to a box when its centre lies on the box.
  for (const NavBox& box : boxes_) {
    const glm::vec3 b0 = box.centre - box.size * 0.5f;
    const glm::vec3 b1 = box.centre + box.size * 0.5f;
    // The 0.5 shifts from cell edges to cell centres. For a box from 0 to 10 with cs = 0.5 and
    // bmin = -0.5, x0 = ceil(1 - 0.5) = 1 and x1 = floor(21 - 0.5) = 20. A box that covers no cell
    // centre gets x1 < x0 and adds nothing.
    const int x0 = std::max(0, static_cast<int>(std::ceil((b0.x - bmin[0]) / cs - 0.5f)));
    const int x1 = std::min(width - 1, static_cast<int>(std::floor((b1.x - bmin[0]) / cs - 0.5f)));
    const int z0 = std::max(0, static_cast<int>(std::ceil((b0.z - bmin[2]) / cs - 0.5f)));
    const int z1 = std::min(depth - 1, static_cast<int>(std::floor((b1.z - bmin[2]) / cs - 0.5f)));
    const int smin = std::max(0, static_cast<int>(std::floor((b0.y - bmin[1]) / ch)));
    // The top goes to the nearest voxel because agents stand on it, and max() gives a thin slab at
    // least one voxel. From y = -0.1 to 0 with ch = 0.2 and bmin[1] = -0.4, smin is 1 and smax is
    // 2, which is y = 0 again.
    const int smax = std::max(smin + 1, static_cast<int>(std::lround((b1.y - bmin[1]) / ch)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x)
        if (!rcAddSpan(&ctx, *solid, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                       RC_WALKABLE_AREA, walkableClimb)) {
          fail(error, "navmesh: out of memory for spans");
          return nullptr;
        }
  }
  // A box under another box is covered; only surfaces with head room stay walkable.
  rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf)) {
    fail(error, "navmesh: could not build the compact heightfield");
    return nullptr;
  }
  // The compact field holds its own span data, so the voxel field can go early and lower the
  // memory peak.
  solid.reset();

  // Obstacles are marked before erosion, so the agent radius keeps agents off their rim too.
  for (const NavCylinder& c : obstacles_) {
    // Recast wants the foot of the cylinder, while NavCylinder's centre is its middle: centre y =
    // 1 with height 2 starts at 0.
    const float base[3] = {c.centre.x, c.centre.y - c.height * 0.5f, c.centre.z};
    rcMarkCylinderArea(&ctx, base, c.radius, c.height, RC_NULL_AREA, *chf);
  }
  if (walkableRadius > 0 && !rcErodeWalkableArea(&ctx, walkableRadius, *chf)) {
    fail(error, "navmesh: could not erode the walkable area");
    return nullptr;
  }

  // Monotone partitioning: the other partitions cost several milliseconds more on a field
  // with holes (watershed floods, layers triangulate regions around the holes). Its long thin
  // polygons do not matter, as agents walk the straightened corridor.
  const int minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  const int mergeRegionArea = 20 * 20;
  if (!rcBuildRegionsMonotone(&ctx, *chf, 0, minRegionArea, mergeRegionArea)) {
    fail(error, "navmesh: could not build regions");
    return nullptr;
  }

  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  // edgeMaxLength is turned from world units into cells: 10 with cells of 0.5 gives 20. The flag
  // limits the splitting of long edges to those along walls.
  if (!contours || !rcBuildContours(&ctx, *chf, s.edgeMaxError, static_cast<int>(s.edgeMaxLength / cs), *contours,
                                    RC_CONTOUR_TESS_WALL_EDGES)) {
    fail(error, "navmesh: could not build contours");
    return nullptr;
  }
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> poly(rcAllocPolyMesh());
  // Six vertices per polygon is the most Detour accepts.
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, 6, *poly)) {
    fail(error, "navmesh: could not build polygons");
    return nullptr;
  }
  if (poly->npolys == 0) {
    fail(error, "navmesh: no walkable area is left");
    return nullptr;
  }
  // Detour indexes vertices with 16 bits and would refuse this count itself; checking here gives a
  // more precise message.
  if (poly->nverts >= 0xffff) {
    fail(error, "navmesh: too many vertices for one tile");
    return nullptr;
  }
  // Recast leaves the flags at zero. Without this step the filter would pass no polygon and every
  // query would find nothing.
  for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params;
  // Zeroing leaves the detail mesh, off-mesh links and tile position empty, which Detour reads as
  // absent or zero.
  std::memset(&params, 0, sizeof(params));
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  // No detail mesh: every surface is a flat box top, so Detour's own triangulation of the
  // polygons is exact and saves a costly pass.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.cs = cs;
  params.ch = ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  // On success data is a dtAlloc block that belongs to this function until init() accepts it,
  // hence the dtFree calls on the two failure paths below.
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    fail(error, "navmesh: could not create the Detour data");
    return nullptr;
  }

  std::unique_ptr<NavMesh> result(new NavMesh());
  result->settings_ = s;
  result->bmin_ = glm::vec3(bmin[0], bmin[1], bmin[2]);
  result->bmax_ = glm::vec3(bmax[0], bmax[1], bmax[2]);
  result->mesh_ = dtAllocNavMesh();
  if (!result->mesh_) {
    dtFree(data);
    fail(error, "navmesh: out of memory");
    return nullptr;
  }
  // The mesh owns the data only once its tile is in.
  if (dtStatusFailed(result->mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    fail(error, "navmesh: could not initialise the Detour mesh");
    return nullptr;
  }
  result->query_ = dtAllocNavMeshQuery();
  // On failure result goes out of scope, and its destructor frees the mesh together with the tile
  // data.
  if (!result->query_ || dtStatusFailed(result->query_->init(result->mesh_, kMaxQueryNodes))) {
    fail(error, "navmesh: could not initialise the path query");
    return nullptr;
  }
  return result;
}

}  // namespace rp
