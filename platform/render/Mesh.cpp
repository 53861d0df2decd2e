/*
 * Generates primitive meshes, merges transformed parts into compounds and stores the results in a
 * library keyed by name. Generators push vertices through vert and triangles through tri, which
 * picks the winding from the vertex normals, so normals have to point outward before triangles are
 * added. MeshLibrary::find builds a known shape on first request and stores it through add;
 * addCompound resolves its parts with find and merges them with appendMesh. An id is an index into
 * entries_, and replacing a mesh keeps its id.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rp {
namespace {

constexpr float kPi = 3.14159265358979f;

// Adds a triangle wound counter-clockwise around the outward direction `out` (right-handed).
// Winding by construction is easy to get wrong on curved shapes; fixing it here keeps every
// generator honest. Degenerate triangles (poles) are dropped.
void tri(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  const glm::vec3& pa = m.vertices[a].position;
  const glm::vec3& pb = m.vertices[b].position;
  const glm::vec3& pc = m.vertices[c].position;
  glm::vec3 n = glm::cross(pb - pa, pc - pa);
  // The cross product's length is twice the area, so this drops triangles smaller than about 5e-8
  // square units, which includes the collapsed ones at sphere poles.
  if (glm::dot(n, n) < 1e-14f) return;
  glm::vec3 out = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
  // The summed normals stand for the outward side; swapping two corners reverses the winding, so
  // callers may pass corners in either order.
  if (glm::dot(n, out) < 0.0f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// The normal may have any length except zero, since it is normalised here. Vertices start white so
// that appendMesh can tint them by multiplication.
uint32_t vert(MeshData& m, glm::vec3 p, glm::vec3 n) {
  m.vertices.push_back({p, glm::normalize(n), {255, 255, 255, 255}});
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

// u and v are half edges from the centre. Each face gets four vertices of its own, so neighbouring
// faces don't share normals and edges stay hard.
void quadFace(MeshData& m, glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec3 n) {
  uint32_t a = vert(m, centre - u - v, n);
  uint32_t b = vert(m, centre + u - v, n);
  uint32_t c = vert(m, centre + u + v, n);
  uint32_t d = vert(m, centre - u + v, n);
  tri(m, a, b, c);
  tri(m, a, c, d);
}

// Rows of rings joined into a band; row r has segments+1 vertices (the seam is duplicated).
void joinRows(MeshData& m, uint32_t first, int rows, int segments) {
  // Expects rows * (segments + 1) consecutive vertices starting at first. With 8 segments the
  // stride is 9, so the cell at row 1, segment 2 joins vertices 11, 12, 20 and 21.
  const uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r + 1 < rows; ++r) {
    for (int s = 0; s < segments; ++s) {
      uint32_t a = first + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
      uint32_t b = a + 1;
      uint32_t c = a + stride;
      uint32_t d = c + 1;
      tri(m, a, c, b);
      tri(m, b, c, d);
    }
  }
}

// One ring of a body of revolution: unit normals at polar angle theta, radius 0.5, raised by yOffset.
void sphereRing(MeshData& m, float theta, int segments, float yOffset) {
  // The inclusive bound adds the duplicate seam vertex that joinRows counts on. At theta 0 the
  // whole ring falls on one point, the top pole.
  for (int s = 0; s <= segments; ++s) {
    float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    vert(m, 0.5f * n + glm::vec3(0.0f, yOffset, 0.0f), n);
  }
}

// facing is 1 for a disc seen from above and -1 for one seen from below; it sets the normal, and
// tri derives the winding from that. The rim has its own vertices, so a cap doesn't smooth into
// the side of a cylinder or cone.
void capDisc(MeshData& m, float y, float radius, int segments, float facing) {
  glm::vec3 n(0.0f, facing, 0.0f);
  uint32_t centre = vert(m, {0.0f, y, 0.0f}, n);
  uint32_t first = static_cast<uint32_t>(m.vertices.size());
  for (int s = 0; s <= segments; ++s) {
    float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    vert(m, {radius * std::cos(phi), y, radius * std::sin(phi)}, n);
  }
  for (int s = 0; s < segments; ++s) tri(m, centre, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s) + 1);
}

glm::mat3 eulerMatrix(glm::vec3 deg) {
  // Game convention: z first, then x, then y (R = Ry * Rx * Rz).
  glm::quat q = glm::angleAxis(glm::radians(deg.y), glm::vec3(0, 1, 0)) *
                glm::angleAxis(glm::radians(deg.x), glm::vec3(1, 0, 0)) *
                glm::angleAxis(glm::radians(deg.z), glm::vec3(0, 0, 1));
  return glm::mat3_cast(q);
}

}  // namespace

void MeshData::computeBounds() {
  if (vertices.empty()) {
    // An empty mesh gets zero bounds rather than stale ones; DrawList then finds no footprint and
    // adds no shadow for it.
    boundsMin = boundsMax = glm::vec3(0.0f);
    return;
  }
  boundsMin = boundsMax = vertices[0].position;
  for (const MeshVertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

namespace mesh {

MeshData box() {
  MeshData m;
  const float h = 0.5f;
  quadFace(m, {h, 0, 0}, {0, 0, -h}, {0, h, 0}, {1, 0, 0});
  quadFace(m, {-h, 0, 0}, {0, 0, h}, {0, h, 0}, {-1, 0, 0});
  quadFace(m, {0, h, 0}, {h, 0, 0}, {0, 0, -h}, {0, 1, 0});
  quadFace(m, {0, -h, 0}, {h, 0, 0}, {0, 0, h}, {0, -1, 0});
  quadFace(m, {0, 0, h}, {h, 0, 0}, {0, h, 0}, {0, 0, 1});
  quadFace(m, {0, 0, -h}, {-h, 0, 0}, {0, h, 0}, {0, 0, -1});
  m.computeBounds();
  return m;
}

MeshData sphere(int segments, int rings) {
  // Three segments and two rings are the fewest that still enclose a volume.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  MeshData m;
  // Both poles are rows too, hence rings + 1 rows: sphere(8, 6) has 7 rows of 9 vertices, 63 in
  // all.
  for (int r = 0; r <= rings; ++r) sphereRing(m, kPi * static_cast<float>(r) / static_cast<float>(rings), segments, 0.0f);
  joinRows(m, 0, rings + 1, segments);
  m.computeBounds();
  return m;
}

MeshData capsule(int segments, int capRings) {
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 1);
  MeshData m;
  // Top hemisphere raised by 0.5, bottom lowered by 0.5; the band between the two equators is the body.
  for (int half = 0; half < 2; ++half) {
    float offset = half == 0 ? 0.5f : -0.5f;
    for (int r = 0; r <= capRings; ++r)
      sphereRing(m, 0.5f * kPi * static_cast<float>(r + half * capRings) / static_cast<float>(capRings), segments, offset);
  }
  // Both hemispheres emit an equator, so one call joins caps and body. With capRings 3 there are 8
  // rows; rows 3 and 4 are the equators at y 0.5 and -0.5, and the capsule spans y from -1 to 1.
  joinRows(m, 0, 2 * (capRings + 1), segments);
  m.computeBounds();
  return m;
}

MeshData cylinder(int segments) {
  segments = std::max(segments, 3);
  MeshData m;
  for (int row = 0; row < 2; ++row) {
    float y = row == 0 ? 0.5f : -0.5f;
    for (int s = 0; s <= segments; ++s) {
      float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      glm::vec3 n(std::cos(phi), 0.0f, std::sin(phi));
      vert(m, glm::vec3(0.5f * n.x, y, 0.5f * n.z), n);
    }
  }
  joinRows(m, 0, 2, segments);
  capDisc(m, 0.5f, 0.5f, segments, 1.0f);
  capDisc(m, -0.5f, 0.5f, segments, -1.0f);
  m.computeBounds();
  return m;
}

MeshData cone(int segments) {
  segments = std::max(segments, 3);
  MeshData m;
  // Side normals lean up by the slope: radius 0.5 over height 1.
  for (int s = 0; s < segments; ++s) {
    float phi0 = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    float phi1 = 2.0f * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
    float mid = 0.5f * (phi0 + phi1);
    // The side runs by (-0.5, 1) in radius and height, and (1, 0.5) is perpendicular to it, which
    // is where the 0.5 in the normal comes from.
    uint32_t a = vert(m, {0.5f * std::cos(phi0), -0.5f, 0.5f * std::sin(phi0)}, {std::cos(phi0), 0.5f, std::sin(phi0)});
    uint32_t b = vert(m, {0.5f * std::cos(phi1), -0.5f, 0.5f * std::sin(phi1)}, {std::cos(phi1), 0.5f, std::sin(phi1)});
    // The tip has no single normal, so each side gets its own tip vertex with the normal of its
    // middle angle.
    uint32_t c = vert(m, {0.0f, 0.5f, 0.0f}, {std::cos(mid), 0.5f, std::sin(mid)});
    tri(m, a, b, c);
  }
  capDisc(m, -0.5f, 0.5f, segments, -1.0f);
  m.computeBounds();
  return m;
}

MeshData plane() {
  MeshData m;
  quadFace(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0, -0.5f}, {0, 1, 0});
  m.computeBounds();
  return m;
}

MeshData quad() {
  MeshData m;
  quadFace(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 1});
  m.computeBounds();
  return m;
}

MeshData disc(int segments) {
  MeshData m;
  capDisc(m, 0.0f, 0.5f, std::max(segments, 3), 1.0f);
  m.computeBounds();
  return m;
}

// A flat sheet at y 0.5, level with the top of the box mesh. A row holds divisions + 1 vertices,
// which is the stride joinRows expects; 4 divisions give 25 vertices and 32 triangles.
MeshData grid(int divisions) {
  divisions = std::max(divisions, 1);
  MeshData m;
  for (int i = 0; i <= divisions; ++i) {
    for (int j = 0; j <= divisions; ++j) {
      float x = static_cast<float>(j) / static_cast<float>(divisions) - 0.5f;
      float z = static_cast<float>(i) / static_cast<float>(divisions) - 0.5f;
      vert(m, {x, 0.5f, z}, {0, 1, 0});
    }
  }
  joinRows(m, 0, divisions + 1, divisions);
  m.computeBounds();
  return m;
}

}  // namespace mesh

MeshPart part(std::string mesh, glm::vec3 position, glm::vec3 scale, glm::vec4 color, glm::vec3 eulerDegrees) {
  // Read from right to left: the part is scaled along its own axes, then rotated, then moved.
  // Another order would shear rotated parts or scale their offset.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), position) * glm::mat4(eulerMatrix(eulerDegrees)) *
                    glm::scale(glm::mat4(1.0f), scale);
  return MeshPart{std::move(mesh), local, color};
}

// src must not be the same object as dst, because vertices are pushed into dst while src is being
// walked.
void appendMesh(MeshData& dst, const MeshData& src, const glm::mat4& local, const glm::vec4& color) {
  // Taken before any vertex is added, so the source indices can be shifted past what dst already
  // holds.
  const uint32_t base = static_cast<uint32_t>(dst.vertices.size());
  glm::mat3 linear(local);
  // The inverse transpose keeps normals perpendicular to stretched surfaces: under a scale of (2,
  // 1, 1) the direction (1, 1, 0) becomes (0.5, 1, 0) before normalising.
  glm::mat3 normalMat = glm::transpose(glm::inverse(linear));
  const bool mirrored = glm::determinant(linear) < 0.0f;
  glm::vec4 tint = glm::clamp(color, 0.0f, 1.0f);
  for (const MeshVertex& v : src.vertices) {
    MeshVertex out;
    out.position = glm::vec3(local * glm::vec4(v.position, 1.0f));
    glm::vec3 n = normalMat * v.normal;
    float len = glm::length(n);
    out.normal = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    // Tint multiplies the source colour, so nested compounds accumulate tints. White at 0.5 gives
    // 127.5, rounded to 128; the clamped tint keeps the result within a byte.
    glm::vec4 c = glm::vec4(v.color) / 255.0f * tint;
    out.color = glm::u8vec4(glm::round(c * 255.0f));
    dst.vertices.push_back(out);
  }
  for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
    uint32_t a = base + src.indices[i], b = base + src.indices[i + 1], c = base + src.indices[i + 2];
    // A mirroring transform turns the winding inside out; turn it back.
    if (mirrored) std::swap(b, c);
    dst.indices.insert(dst.indices.end(), {a, b, c});
  }
  dst.computeBounds();
}

MeshLibrary::MeshLibrary() = default;

// Stored names are looked up first, so a mesh added as "box" takes the place of the generated one.
// Unknown names return kNoMesh and store nothing.
MeshId MeshLibrary::find(std::string_view name) {
  auto it = byName_.find(std::string(name));
  if (it != byName_.end()) return it->second;
  MeshData data;
  if (name == "box") data = mesh::box();
  else if (name == "sphere") data = mesh::sphere();
  else if (name == "capsule") data = mesh::capsule();
  else if (name == "cylinder") data = mesh::cylinder();
  else if (name == "cone") data = mesh::cone();
  else if (name == "plane") data = mesh::plane();
  else if (name == "quad") data = mesh::quad();
  else if (name == "disc") data = mesh::disc();
  else if (name == "grid") data = mesh::grid();
  else if (name == "sphere/low") data = mesh::sphere(8, 6);
  else if (name == "capsule/low") data = mesh::capsule(8, 3);
  else if (name == "cylinder/low") data = mesh::cylinder(8);
  else if (name == "cone/low") data = mesh::cone(8);
  else if (name == "disc/low") data = mesh::disc(8);
  else return kNoMesh;
  return add(std::string(name), std::move(data));
}

// Sees stored meshes only: "box" is absent until find has built it or add has stored it.
bool MeshLibrary::contains(std::string_view name) const { return byName_.count(std::string(name)) != 0; }

MeshId MeshLibrary::add(const std::string& name, MeshData data) {
  data.computeBounds();
  auto it = byName_.find(name);
  if (it != byName_.end()) {
    Entry& e = entries_[static_cast<size_t>(it->second)];
    e.data = std::move(data);
    // The id stays the same when data is replaced, so holders of the id get the new shape; the
    // raised version is what tells the two apart.
    ++e.version;
    return it->second;
  }
  MeshId id = static_cast<MeshId>(entries_.size());
  entries_.push_back(Entry{name, std::move(data), 1, {}});
  byName_.emplace(name, id);
  return id;
}

// Unknown parts are skipped and, if missing is given, reported there; the rest still merge, and
// the result is stored even when it is empty. A part may name an earlier compound.
MeshId MeshLibrary::addCompound(const std::string& name, const std::vector<MeshPart>& parts,
                                std::vector<std::string>* missing) {
  MeshData merged;
  for (const MeshPart& p : parts) {
    MeshId id = find(p.mesh);
    if (id == kNoMesh) {
      if (missing) missing->push_back(p.mesh);
      continue;
    }
    appendMesh(merged, data(id), p.local, p.color);
  }
  return add(name, std::move(merged));
}

// The diameter is the bounds' diagonal at the time of the call, about 1.73 for the unit box, so
// the mesh data must be in place first. DrawList compares it with belowPixels. Passing kNoMesh as
// far turns the swap off.
void MeshLibrary::setFarVersion(MeshId id, MeshId far, float belowPixels) {
  if (id < 0 || static_cast<size_t>(id) >= entries_.size()) return;
  Entry& e = entries_[static_cast<size_t>(id)];
  e.far.mesh = far;
  e.far.belowPixels = belowPixels;
  e.far.diameter = glm::length(e.data.boundsMax - e.data.boundsMin);
}

// The library is created on the first call and shared by every caller, including each DrawList
// built without an explicit one.
MeshLibrary& meshes() {
  static MeshLibrary library;
  return library;
}

}  // namespace rp
