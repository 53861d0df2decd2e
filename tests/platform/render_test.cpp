/*
 * Tests the render layer, from mesh building through camera projection, instanced batching,
 * particle emission and animation curves up to the scene components. The plain tests check numbers
 * on the CPU: meshes come from MeshLibrary, go into a DrawList, and the batches are read after
 * finish(). The component tests use RenderWorld, which steps an engine and rebuilds a draw list
 * from the scene on each query, so a change to an object shows up in the next query. The last test
 * opens a real window, saves a frame and counts pixels in it; it skips itself unless an
 * environment variable is set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/render/Anim.h"
#include "platform/render/Animator.h"
#include "platform/render/CameraMath.h"
#include "platform/render/DrawList.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Particles.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "support/TestWorld.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cstdlib>
#include <filesystem>

using namespace rp;

namespace {

constexpr float kPi = 3.14159265f;

// Signed volume by the divergence theorem: positive only if every triangle winds outward.
float signedVolume(const MeshData& m) {
  // Adds up signed tetrahedra between the origin and each triangle. For a closed mesh the choice
  // of origin cancels out; for an open one the sum depends on it, so the tests use this on closed
  // shapes. Summing in double keeps the many small terms from losing digits.
  double v = 0.0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    glm::vec3 a = m.vertices[m.indices[i]].position;
    glm::vec3 b = m.vertices[m.indices[i + 1]].position;
    glm::vec3 c = m.vertices[m.indices[i + 2]].position;
    v += static_cast<double>(glm::dot(a, glm::cross(b, c))) / 6.0;
  }
  return static_cast<float>(v);
}

// Sum of the triangles' area vectors: zero for a closed surface.
glm::vec3 areaSum(const MeshData& m) {
  glm::vec3 s(0.0f);
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    glm::vec3 a = m.vertices[m.indices[i]].position;
    glm::vec3 b = m.vertices[m.indices[i + 1]].position;
    glm::vec3 c = m.vertices[m.indices[i + 2]].position;
    // Half the cross product of two edges is the triangle's area times its normal. A flat unit
    // plane facing up therefore sums to (0, 1, 0), which lets the same helper check which way open
    // shapes face.
    s += 0.5f * glm::cross(b - a, c - a);
  }
  return s;
}

// The ASSERT macros return from this helper, not from the test that called it, so a caller goes on
// after a failure here. They also require the function to return void.
void expectWellFormed(const MeshData& m, const std::string& name) {
  SCOPED_TRACE(name);
  ASSERT_FALSE(m.vertices.empty());
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  // Must come before the triangle loop, which uses the indices to read vertices without checking
  // them.
  for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
  for (const MeshVertex& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  // Each triangle faces the same way as its vertex normals.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const MeshVertex& a = m.vertices[m.indices[i]];
    const MeshVertex& b = m.vertices[m.indices[i + 1]];
    const MeshVertex& c = m.vertices[m.indices[i + 2]];
    glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    // The cross product follows the winding order and the normals are stored data, so a positive
    // dot product means the two agree. The strict comparison also rejects triangles without area,
    // whose cross product is zero.
    ASSERT_GT(glm::dot(n, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
  }
}

// One row of the primitive table. The size is the extent of the bounding box, and the volume is
// read just for closed shapes.
struct PrimitiveCase {
  const char* name;
  MeshData (*make)();
  bool closed;
  float volume;  // of the ideal shape; facets make the mesh a little smaller
  glm::vec3 size;
};

// These wrappers take no parameters, so every shape fits the one function pointer type in
// PrimitiveCase, including the grid, which is built with an argument.
MeshData makeBox() { return mesh::box(); }
MeshData makeSphere() { return mesh::sphere(); }
MeshData makeCapsule() { return mesh::capsule(); }
MeshData makeCylinder() { return mesh::cylinder(); }
MeshData makeCone() { return mesh::cone(); }
MeshData makePlane() { return mesh::plane(); }
MeshData makeQuad() { return mesh::quad(); }
MeshData makeDisc() { return mesh::disc(); }
MeshData makeGrid() { return mesh::grid(8); }

}  // namespace

TEST(Mesh, PrimitivesAreClosedOutwardAndUnitSized) {
  // Ideal volumes for radius 0.5: the cylinder of height 1 has pi/4 = 0.785, the sphere pi/6 =
  // 0.524, and the cone a third of the cylinder, pi/12 = 0.262. The capsule is a cylinder of
  // height 1 plus two half spheres, 1.309 in total, and so 2 high.
  const PrimitiveCase cases[] = {
      {"box", makeBox, true, 1.0f, {1, 1, 1}},
      {"sphere", makeSphere, true, kPi / 6.0f, {1, 1, 1}},
      {"capsule", makeCapsule, true, kPi / 4.0f + kPi / 6.0f, {1, 2, 1}},
      {"cylinder", makeCylinder, true, kPi / 4.0f, {1, 1, 1}},
      {"cone", makeCone, true, kPi / 12.0f, {1, 1, 1}},
      {"plane", makePlane, false, 0.0f, {1, 0, 1}},
      {"quad", makeQuad, false, 0.0f, {1, 1, 0}},
      {"disc", makeDisc, false, 0.0f, {1, 0, 1}},
      {"grid", makeGrid, false, 0.0f, {1, 0, 1}},
  };
  for (const PrimitiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    MeshData m = c.make();
    expectWellFormed(m, c.name);
    glm::vec3 size = m.boundsMax - m.boundsMin;
    EXPECT_NEAR(size.x, c.size.x, 1e-4f);
    EXPECT_NEAR(size.y, c.size.y, 1e-4f);
    EXPECT_NEAR(size.z, c.size.z, 1e-4f);
    if (c.closed) {
      glm::vec3 s = areaSum(m);
      // A hole or a single flipped triangle leaves a remainder here, even where the volume would
      // still fall within its margin.
      EXPECT_LT(glm::length(s), 1e-4f);
      float v = signedVolume(m);
      // Facets may cost up to 5 percent of the volume. A mesh wound inward gives a negative volume
      // and fails here.
      EXPECT_GT(v, c.volume * 0.95f);
      EXPECT_LE(v, c.volume * 1.0001f);
      // Centred on the origin.
      EXPECT_LT(glm::length(m.boundsMin + m.boundsMax), 1e-4f);
    }
  }
  // Open shapes face up (or +z for the quad).
  EXPECT_GT(areaSum(mesh::plane()).y, 0.99f);
  // Each of these shapes has area 1, so a component above 0.99 means that practically the whole
  // surface faces that way.
  EXPECT_GT(areaSum(mesh::quad()).z, 0.99f);
  EXPECT_NEAR(mesh::grid(8).boundsMin.y, 0.5f, 1e-6f);  // the unit box's top face
}

TEST(Mesh, CompoundMergesPartsWithTransformsAndColours) {
  MeshLibrary lib;
  MeshData box = mesh::box();
  MeshData sphere = mesh::sphere();
  std::vector<std::string> missing;
  MeshId id = lib.addCompound("figure",
                              {part("box", {0, 0.5f, 0}, {2, 1, 1}, {1, 0, 0, 1}),
                               part("sphere", {0, 1.5f, 0}, {1, 1, 1}, {0, 0, 1, 1}),
                               // A mirrored part must still wind outward.
                               part("box", {3, 0.5f, 0}, {-1, 1, 1}, {0, 1, 0, 1}),
                               part("no-such-mesh", {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1})},
                              &missing);
  // An unknown part doesn't fail the compound: it is left out, its name goes into the missing
  // list, and the other three parts still make a mesh.
  ASSERT_NE(id, kNoMesh);
  const MeshData& m = lib.data(id);
  EXPECT_EQ(m.vertices.size(), 2 * box.vertices.size() + sphere.vertices.size());
  EXPECT_EQ(m.indices.size(), 2 * box.indices.size() + sphere.indices.size());
  EXPECT_EQ(missing, std::vector<std::string>{"no-such-mesh"});
  expectWellFormed(m, "figure");
  // The stretched box adds 2 and the mirrored one 1. Had the mirrored part kept its index order,
  // its winding would be reversed and it would add -1 instead.
  EXPECT_NEAR(signedVolume(m), 2.0f + signedVolume(sphere) + 1.0f, 1e-3f);
  // The first box is 2 wide around x = 0, so it starts at -1. The mirrored one is 1 wide around x
  // = 3 and ends at 3.5, and the sphere's top is at 1.5 + 0.5 = 2.
  EXPECT_NEAR(m.boundsMin.x, -1.0f, 1e-5f);
  EXPECT_NEAR(m.boundsMax.x, 3.5f, 1e-5f);
  EXPECT_NEAR(m.boundsMax.y, 2.0f, 1e-5f);
  // Part colours are baked into the vertices, in part order.
  EXPECT_EQ(m.vertices.front().color, glm::u8vec4(255, 0, 0, 255));
  // The sphere's vertices start right after those of the first box. The missing part adds none, so
  // the last vertex belongs to the green box.
  EXPECT_EQ(m.vertices[box.vertices.size()].color, glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(m.vertices.back().color, glm::u8vec4(0, 255, 0, 255));
  // Euler parts turn z, then x, then y: a box stretched along z and turned 90 about y lies along x.
  MeshId turned = lib.addCompound("turned", {part("box", {0, 0, 0}, {1, 1, 4}, {1, 1, 1, 1}, {0, 90, 0})});
  // The box is 4 long along z, reaching 2 from its centre. If the turn came before the stretch,
  // the length would stay along z and both checks would fail.
  EXPECT_NEAR(lib.data(turned).boundsMax.x, 2.0f, 1e-4f);
  EXPECT_NEAR(lib.data(turned).boundsMax.z, 0.5f, 1e-4f);
}

TEST(Mesh, LibraryCachesByNameAndVersionsReplacements) {
  MeshLibrary lib;
  MeshId a = lib.find("sphere");
  ASSERT_NE(a, kNoMesh);
  EXPECT_EQ(lib.find("sphere"), a);
  // A failed lookup returns kNoMesh and leaves no entry behind, as the contains() check after it
  // shows.
  EXPECT_EQ(lib.find("unknown"), kNoMesh);
  EXPECT_FALSE(lib.contains("unknown"));
  uint32_t v = lib.version(a);
  // Adding under a name in use keeps the id, so ids held elsewhere stay valid. The raised version
  // number is how a holder of the id can tell that the data behind it has changed.
  EXPECT_EQ(lib.add("sphere", mesh::box()), a);
  EXPECT_EQ(lib.version(a), v + 1);
  EXPECT_EQ(lib.data(a).vertices.size(), mesh::box().vertices.size());
}

// ---------------- camera ----------------

TEST(Camera, PictureIsNotMirrored) {
  const int W = 400, H = 800;
  struct Case {
    const char* what;
    glm::vec3 euler;
    glm::vec3 point;
    bool right;  // lands right of centre
  };
  // Tilted down like the game camera, looking along +z from behind the field.
  const Case cases[] = {
      {"+x looking along +z", {50, 0, 0}, {3, 0, 10}, true},
      {"-x looking along +z", {50, 0, 0}, {-3, 0, 10}, false},
      {"-z looking along +x", {50, 90, 0}, {10, 0, -3}, true},
      {"+z looking along -z", {50, 180, 0}, {0, 0, -10}, false},
      {"-x looking along -z", {50, 180, 0}, {-3, 0, -10}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CameraView cam;
    cam.position = {0, 10, 0};
    // The yaw decides which world axis is on the right: +x at 0 degrees, -z at 90 and -x at 180.
    // The pitch of 50 tilts the view down and doesn't change the side.
    cam.rotation = quatFromEuler(c.euler);
    ScreenPoint p = worldToScreen(cam, c.point, W, H);
    ASSERT_TRUE(p.visible);
    // In this table the point with x = 0 lies straight ahead of the camera, so it has no side to
    // compare and its visibility is what counts.
    if (c.point.x == 0.0f) continue;
    EXPECT_EQ(p.pixel.x > W / 2.0f, c.right) << p.pixel.x;
  }
  // y up: a raised point is higher on screen; a farther floor point is higher too.
  CameraView cam;
  cam.position = {0, 10, 0};
  cam.rotation = quatFromEuler({50, 0, 0});
  // From a height of 10 and tilted 50 degrees down, the view axis meets the floor at z = 10 /
  // tan(50) = 8.39. So z = 8 lands just below the centre and z = 12 above it. Pixel y grows
  // downward, hence the "less than" checks.
  ScreenPoint base = worldToScreen(cam, {0, 0, 8}, W, H);
  ScreenPoint raised = worldToScreen(cam, {0, 2, 8}, W, H);
  ScreenPoint farther = worldToScreen(cam, {0, 0, 12}, W, H);
  EXPECT_LT(raised.pixel.y, base.pixel.y);
  EXPECT_LT(farther.pixel.y, base.pixel.y);
  // The point the camera looks at is the centre of the picture; behind it is not visible.
  ScreenPoint centre = worldToScreen(cam, cam.position + cam.rotation * glm::vec3(0, 0, 5), W, H);
  EXPECT_NEAR(centre.pixel.x, W / 2.0f, 1e-3f);
  EXPECT_NEAR(centre.pixel.y, H / 2.0f, 1e-3f);
  // Depth is in world units: a point 5 units along the view axis reads 5.
  EXPECT_NEAR(centre.depth, 5.0f, 1e-4f);
  EXPECT_FALSE(worldToScreen(cam, cam.position - cam.rotation * glm::vec3(0, 0, 5), W, H).visible);
}

// ---------------- batching ----------------

TEST(DrawList, BatchesByMeshAndMaterial) {
  MeshLibrary lib;
  MeshId box = lib.find("box"), sphere = lib.find("sphere"), cyl = lib.find("cylinder");
  DrawList dl(lib);
  // Spreads the boxes over a floor of 40 columns and 38 rows. They differ in position alone, which
  // is instance data and must not split the batch.
  for (int i = 0; i < 1500; ++i)
    dl.submit(box, glm::translate(glm::mat4(1.0f), glm::vec3(i % 40, 0.5f, i / 40)), glm::vec4(1.0f), Material::Lit, true);
  // Batches, instances and shadows are read after finish(). Its argument is the point from which
  // the sort depth of blended draws is measured.
  dl.finish(glm::vec3(0.0f));
  ASSERT_EQ(dl.batches().size(), 1u);
  EXPECT_EQ(dl.batches()[0].count, 1500u);
  EXPECT_EQ(dl.shadows().size(), 1500u);
  EXPECT_EQ(dl.drawCallCount(), 3u);  // background, boxes, shadows

  // The same list is used again, so clear() must also drop the shadows of the first round;
  // otherwise the draw call count at the end would be one higher.
  dl.clear();
  const MeshId three[] = {box, sphere, cyl};
  // The meshes alternate from one submit to the next, so batches made from neighbouring submits
  // would number 1500. Getting 3 of 500 shows that instances are grouped regardless of submit
  // order.
  for (int i = 0; i < 1500; ++i) dl.submit(three[i % 3], glm::mat4(1.0f), glm::vec4(1.0f));
  dl.finish(glm::vec3(0.0f));
  ASSERT_EQ(dl.batches().size(), 3u);
  std::set<MeshId> seen;
  size_t total = 0;
  for (const Batch& b : dl.batches()) {
    seen.insert(b.mesh);
    total += b.count;
    // Every instance of a batch sits in its contiguous range.
    EXPECT_EQ(b.count, 500u);
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(total, dl.instances().size());
  EXPECT_EQ(dl.drawCallCount(), 4u);  // no shadow casters: no shadow draw
}

// Submits in a deliberately mixed order, so the order of the batches must come from finish(). A
// draw counts as blended because its alpha is below 1, whatever its material.
TEST(DrawList, PassesOrderOpaqueWaterThenBlendedFarToNear) {
  MeshLibrary lib;
  MeshId box = lib.find("box"), grid = lib.find("grid");
  DrawList dl(lib);
  auto at = [](float z) { return glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, z)); };
  dl.submit(box, at(2), {1, 1, 1, 0.5f});  // blended, near
  dl.submit(grid, at(0), {0, 0, 1, 1}, Material::Water);
  dl.submit(box, at(1), {1, 1, 1, 1}, Material::Unlit);
  dl.submit(box, at(9), {1, 1, 1, 0.5f}, Material::Unlit);  // blended, far
  // A scale of -1 on one axis gives the matrix a negative determinant, which reverses the winding
  // on screen. The mirrored box therefore can't share a batch with the plain lit box.
  dl.submit(box, glm::scale(at(3), glm::vec3(-1, 1, 1)), {1, 1, 1, 1});  // mirrored
  dl.submit(box, at(4), {1, 1, 1, 1});
  dl.submit(kNoMesh, at(5), {1, 1, 1, 1});  // ignored
  dl.finish(glm::vec3(0.0f));
  const auto& b = dl.batches();
  // Seven submits give six batches, because the one with kNoMesh is dropped and not counted
  // either.
  ASSERT_EQ(b.size(), 6u);
  EXPECT_EQ(dl.submittedCount(), 6u);
  int opaque = 0;
  for (size_t i = 0; i < 3; ++i) {
    // The order among the three opaque batches isn't tested, just that they come before the water.
    EXPECT_EQ(b[i].pass, Pass::Opaque);
    ++opaque;
  }
  EXPECT_EQ(opaque, 3);  // lit, lit mirrored, unlit: different state, different batches
  EXPECT_EQ(b[3].pass, Pass::Water);
  EXPECT_EQ(b[4].pass, Pass::Transparent);
  EXPECT_EQ(b[5].pass, Pass::Transparent);
  // Blending needs the far surface drawn first: the box at z = 9 comes before the one at z = 2.
  // The material check below confirms which box it is, since the far one is Unlit and the near one
  // is not.
  EXPECT_GT(b[4].sortDepth, b[5].sortDepth);
  EXPECT_EQ(b[4].material, Material::Unlit);
}

TEST(DrawList, ShadowsFollowCastersAndFadeWithHeight) {
  MeshLibrary lib;
  MeshId box = lib.find("box");
  DrawList dl(lib);
  // Puts the ground at height 0 with light falling straight down, so a blob lies directly under
  // its caster and x and z can be compared with the box's own.
  dl.setShadowGround(0.0f, glm::vec3(0, -1, 0));
  auto at = [](glm::vec3 p, glm::vec3 s) { return glm::scale(glm::translate(glm::mat4(1.0f), p), s); };
  dl.submit(box, at({2, 0.5f, 3}, {2, 1, 1}), glm::vec4(1.0f), Material::Lit, true);    // resting
  dl.submit(box, at({0, 2.5f, 0}, {1, 1, 1}), glm::vec4(1.0f), Material::Lit, true);    // in the air
  dl.submit(box, at({0, 20.0f, 0}, {1, 1, 1}), glm::vec4(1.0f), Material::Lit, true);   // too high
  dl.submit(box, at({5, -1.0f, 0}, {1, 1, 1}), glm::vec4(1.0f), Material::Lit, true);   // sunk in water
  dl.submit(box, at({9, 0.5f, 0}, {1, 1, 1}), glm::vec4(1.0f), Material::Lit, false);   // no shadow
  dl.finish(glm::vec3(0.0f));
  const auto& s = dl.shadows();
  // Five boxes give three blobs: the one at height 20 is too high and the last doesn't cast. Blobs
  // keep the submit order, so s[2] belongs to the sunk box.
  ASSERT_EQ(s.size(), 3u);
  // Under the resting box, on the floor, wider than it, with the box's proportions.
  EXPECT_NEAR(s[0].model[3].x, 2.0f, 1e-4f);
  EXPECT_NEAR(s[0].model[3].z, 3.0f, 1e-4f);
  // The tolerance lets the blob lie slightly off the floor plane.
  EXPECT_NEAR(s[0].model[3].y, 0.0f, 0.05f);
  EXPECT_GT(s[0].model[0].x, 2.0f);
  EXPECT_GT(s[0].model[0].x, s[0].model[2].z);
  // The fourth colour component is the blob's opacity. The box in the air has its bottom 2 above
  // the floor and so casts a fainter blob than the resting one, but still a visible one.
  EXPECT_LT(s[1].color.w, s[0].color.w);
  EXPECT_GT(s[1].color.w, 0.0f);
  // Below the floor, the blob goes down with the body.
  EXPECT_LT(s[2].model[3].y, -1.0f);
}

TEST(DrawList, FarVersionsWhereMeshesLookSmallAndShadowsOfTheNearMesh) {
  MeshLibrary lib;
  MeshId near = lib.addCompound("thing", {part("box", {0, 0, 0}, {1, 1, 1}, glm::vec4(1.0f)),
                                          part("box", {0, 0.6f, 0}, {0.2f, 0.2f, 0.2f}, glm::vec4(1.0f))});
  MeshId far = lib.find("box");
  // Below 20 pixels on screen the box replaces the compound. The diameter is sqrt(1 + 1.44 + 1) =
  // 1.855.
  lib.setFarVersion(near, far, 20.0f);  // bounds 1 x 1.2 x 1: diameter 1.855
  DrawList dl(lib);
  dl.setShadowGround(0.0f, glm::vec3(0, -1, 0));
  auto at = [](float z, float s) { return glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.5f, z)), glm::vec3(s)); };
  // 100 pixels at unit distance: the thing spans 185.5 * scale / z pixels at distance z.
  dl.setView(glm::vec3(0.0f, 0.5f, 0.0f), 100.0f);
  // Traced against the limit of 20 pixels: z = 8 gives 23.2 and stays near, z = 9.5 gives 19.5 and
  // switches to far. At z = 40 the size is 4.6, but a scale of 5 brings it back to 23.2 and to the
  // near mesh.
  struct Case {
    float z, scale;
    MeshId drawn;
  } cases[] = {{5.0f, 1.0f, near}, {8.0f, 1.0f, near}, {9.5f, 1.0f, far}, {40.0f, 1.0f, far}, {40.0f, 5.0f, near}};
  for (const Case& c : cases) {
    dl.clear();
    dl.submit(near, at(c.z, c.scale), glm::vec4(1.0f), Material::Lit, true);
    dl.finish(glm::vec3(0.0f));
    ASSERT_EQ(dl.batches().size(), 1u);
    EXPECT_EQ(dl.batches()[0].mesh, c.drawn) << "at " << c.z << " scale " << c.scale;
    // The blob keeps the near mesh's footprint (its bounds, not the far box's).
    ASSERT_EQ(dl.shadows().size(), 1u);
    // Multiplied out, the blob is 1.35 times the scaled width plus a fixed 0.1 margin: 1.45 at
    // scale 1 and 6.85 at scale 5.
    EXPECT_NEAR(dl.shadows()[0].model[0].x, (1.0f * 1.35f + 0.1f / c.scale) * c.scale, 1e-3f);
  }
  // Without a view every mesh is drawn as it is.
  dl.clear();
  // A pixel factor of 0 turns the choice off. With the factor of 100 used above, this object would
  // span about 0.46 pixels at z = 400 and be swapped.
  dl.setView(glm::vec3(0.0f), 0.0f);
  dl.submit(near, at(400.0f, 1.0f), glm::vec4(1.0f));
  dl.finish(glm::vec3(0.0f));
  EXPECT_EQ(dl.batches()[0].mesh, near);
}

TEST(DrawList, ParticleSystemsInARowWithOneBlendingDrawTogether) {
  DrawList dl;
  std::vector<ParticleInstance> three(3), two(2);
  three[0].color = glm::vec4(0.5f);
  dl.addParticles(three, false);
  dl.addParticles(two, false);
  dl.addParticles(two, true);
  // Has the same blending as the first two systems but comes after an additive one. Merging it
  // with them would change the draw order, so it starts a batch of its own at 3 + 2 + 2 = 7.
  dl.addParticles(three, false);
  const auto& b = dl.particleBatches();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].count, 5u);
  EXPECT_FALSE(b[0].additive);
  EXPECT_EQ(b[1].first, 5u);
  EXPECT_TRUE(b[1].additive);
  EXPECT_EQ(b[2].first, 7u);
  EXPECT_EQ(dl.particles().size(), 10u);
  EXPECT_EQ(dl.particles()[0].color, glm::vec4(0.5f));  // order kept
}

// ---------------- particles ----------------

TEST(Particles, RateOverTimeEmitsRateTimesTime) {
  struct Case {
    float rate;
    float seconds;
    float dt;
    size_t expected;
  };
  // At 10 per second and 60 steps per second a step is worth 0.167 particles, so the fraction has
  // to carry over between steps or nothing would ever be emitted. The last row is the opposite
  // case: three steps of 0.4 s with 4 particles each.
  const Case cases[] = {{10, 1.0f, 1 / 60.0f, 10}, {10, 2.5f, 1 / 60.0f, 25}, {30, 0.5f, 1 / 30.0f, 15},
                        {7, 3.0f, 0.02f, 21},      {10, 1.2f, 0.4f, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << "/s for " << c.seconds << " s");
    ParticleSettings s;
    s.rateOverTime = c.rate;
    s.duration = 1.0f;
    s.loop = true;
    // Long enough that nothing dies during the test, so the living count equals the number
    // emitted. The cap of 1000 isn't reached either.
    s.lifetime = 100.0f;
    s.maxParticles = 1000;
    ParticleEmitter e(7);
    e.play();
    // Rounds because the float division can come out just below a whole number, and cutting it off
    // would lose a step.
    int steps = static_cast<int>(std::lround(c.seconds / c.dt));
    for (int i = 0; i < steps; ++i) e.simulate(s, c.dt, glm::vec3(0.0f));
    EXPECT_EQ(e.count(), c.expected);
    EXPECT_EQ(e.emittedTotal(), c.expected);
  }
}

TEST(Particles, CapLifetimeBurstsAndOneShot) {
  ParticleSettings s;
  s.rateOverTime = 100.0f;
  // Without a cap, 100 per second living 0.5 s would settle at about 50 particles, so 12 is a real
  // limit here.
  s.maxParticles = 12;
  s.lifetime = 0.5f;
  s.loop = true;
  ParticleEmitter e(3);
  e.play();
  for (int i = 0; i < 120; ++i) {
    e.simulate(s, 1 / 60.0f, glm::vec3(0.0f));
    ASSERT_LE(e.count(), 12u);
    // A particle must be gone in the same step in which its age reaches the lifetime, since this
    // is checked after every step.
    for (const Particle& p : e.particles()) ASSERT_LT(p.age, s.lifetime);
  }
  // After 2 s the first particles are long dead, so a full count shows that freed places are
  // filled again.
  EXPECT_EQ(e.count(), 12u);

  // One-shot: a burst at the start and one halfway, no rate; dies out after duration + lifetime.
  ParticleSettings b;
  b.rateOverTime = 0.0f;
  b.bursts = {{0.0f, 20}, {0.5f, 5}};
  b.duration = 1.0f;
  b.loop = false;
  b.lifetime = 0.75f;
  b.maxParticles = 100;
  ParticleEmitter o(5);
  o.play();
  // Time is now 0.1 s: the burst at 0 has fired, the one at 0.5 has not.
  o.simulate(b, 0.1f, glm::vec3(0.0f));
  EXPECT_EQ(o.count(), 20u);
  // Reaches 0.6 s, past the second burst: 20 + 5 = 25.
  for (int i = 0; i < 5; ++i) o.simulate(b, 0.1f, glm::vec3(0.0f));
  EXPECT_EQ(o.emittedTotal(), 25u);
  // Reaches 1.1 s. The duration is over, so emission has ended, but the five particles born around
  // 0.5 live until about 1.25 and keep the emitter alive.
  for (int i = 0; i < 5; ++i) o.simulate(b, 0.1f, glm::vec3(0.0f));
  EXPECT_FALSE(o.isEmitting());
  EXPECT_TRUE(o.isAlive());
  // Reaches 1.5 s, when the last particles have died too.
  for (int i = 0; i < 4; ++i) o.simulate(b, 0.1f, glm::vec3(0.0f));
  EXPECT_FALSE(o.isAlive());
  EXPECT_EQ(o.emittedTotal(), 25u);

  // Looping: bursts fire once per cycle (three cycles begin in 2.9 s).
  b.loop = true;
  ParticleEmitter l(5);
  l.play();
  for (int i = 0; i < 29; ++i) l.simulate(b, 0.1f, glm::vec3(0.0f));
  // Each cycle emits 20 + 5. The third one begins at 2 s and its second burst falls at 2.5 s, so
  // it is complete: 3 * 25 = 75.
  EXPECT_EQ(l.emittedTotal(), 75u);
}

TEST(Particles, BrokenSettingsStayBounded) {
  ParticleSettings s;
  // At 1/60 s this asks for about 1.7e28 particles in one step, more than an integer counter can
  // hold, so the limit has to come from the emitter and not from the settings.
  s.rateOverTime = 1e30f;
  s.maxParticles = 2000000000;
  s.lifetime = std::nanf("");
  s.duration = std::nanf("");
  ParticleEmitter e(1);
  e.play();
  for (int i = 0; i < 3; ++i) e.simulate(s, 1 / 60.0f, glm::vec3(0.0f));
  EXPECT_LE(e.count(), 100000u);
  // NaN makes ordinary comparisons false and spreads through sums. A bad time step must not stick
  // in the emitter's clock, so a normal step follows it.
  e.simulate(s, std::nanf(""), glm::vec3(0.0f));
  e.simulate(s, 1 / 60.0f, glm::vec3(0.0f));
  // NaN lifetime reads as the shortest one: nothing lingers.
  for (const Particle& p : e.particles()) EXPECT_LT(p.age, 0.01f);
}

TEST(Particles, ShapeGravityAndOverLifeCurves) {
  ParticleSettings s;
  s.rateOverTime = 0.0f;
  s.bursts = {{0.0f, 200}};
  s.maxParticles = 200;
  s.shapeRadius = 2.0f;
  s.startSpeed = 3.0f;
  s.lifetime = 2.0f;
  s.startSize = 0.4f;
  s.endSizeFactor = 0.5f;
  s.startColor = {1, 0, 0, 1};
  s.endColor = {0, 0, 1, 0};
  const glm::vec3 origin(10, 1, 5);
  for (EmitShape shape : {EmitShape::Sphere, EmitShape::Hemisphere, EmitShape::Circle, EmitShape::Cone}) {
    SCOPED_TRACE(static_cast<int>(shape));
    s.shape = shape;
    ParticleEmitter e(11);
    e.play();
    // A tiny step fires the burst at time 0 but hardly moves the particles, so positions and
    // velocities are still those of their birth.
    e.simulate(s, 1e-6f, origin);
    ASSERT_EQ(e.count(), 200u);
    for (const Particle& p : e.particles()) {
      glm::vec3 d = p.position - origin;
      EXPECT_LE(glm::length(d), 2.0f + 1e-3f);
      EXPECT_NEAR(glm::length(p.velocity), 3.0f, 1e-3f);
      if (shape == EmitShape::Circle) {
        EXPECT_NEAR(d.y, 0.0f, 1e-4f);
        EXPECT_NEAR(p.velocity.y, 0.0f, 1e-4f);
      }
      if (shape == EmitShape::Hemisphere || shape == EmitShape::Cone) {
        EXPECT_GE(p.velocity.y, 0.0f);
      }
      if (shape == EmitShape::Cone) {
        // The settings give no cone angle, so this relies on a default half angle of 25 degrees:
        // the vertical speed is at least 3 * cos(25) = 2.72.
        EXPECT_GT(p.velocity.y, 3.0f * std::cos(glm::radians(25.0f)) - 1e-3f);
      }
    }
  }
  // Gravity: after 1 s at modifier 1 every particle has lost 9.81 of vertical speed.
  s.shape = EmitShape::Sphere;
  s.gravityModifier = 1.0f;
  ParticleEmitter g(2);
  g.play();
  g.simulate(s, 1e-6f, origin);
  std::vector<float> vy;
  for (const Particle& p : g.particles()) vy.push_back(p.velocity.y);
  // 50 steps of 0.02 s make 1 s, half of the 2 s lifetime. That serves both the gravity check and
  // the curve checks below.
  for (int i = 0; i < 50; ++i) g.simulate(s, 0.02f, origin);
  ASSERT_EQ(g.count(), vy.size());  // swap-removal only happens on death; none died yet
  for (size_t i = 0; i < vy.size(); ++i) EXPECT_NEAR(g.particles()[i].velocity.y, vy[i] - 9.81f, 1e-3f);
  // Halfway through life: colour and size halfway along their curves.
  std::vector<ParticleInstance> inst;
  g.appendInstances(s, inst);
  ASSERT_EQ(inst.size(), g.count());
  // Halfway from (1, 0, 0, 1) to (0, 0, 1, 0) is (0.5, 0, 0.5, 0.5).
  EXPECT_NEAR(inst[0].color.x, 0.5f, 0.01f);
  EXPECT_NEAR(inst[0].color.z, 0.5f, 0.01f);
  EXPECT_NEAR(inst[0].color.w, 0.5f, 0.01f);
  // The size factor runs from 1 to 0.5 and is 0.75 at half life, so the size is 0.3. It is stored
  // in the w component next to the position.
  EXPECT_NEAR(inst[0].positionSize.w, 0.4f * 0.75f, 0.01f);
  // Same seed, same particles.
  ParticleEmitter a(99), b(99);
  a.play();
  b.play();
  a.simulate(s, 0.01f, origin);
  b.simulate(s, 0.01f, origin);
  // Compares exactly: equal seeds must give the same sequence. If the two emitters drew from one
  // shared generator, the second would get other numbers.
  for (size_t i = 0; i < a.count(); ++i) EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
}

// ---------------- procedural curves ----------------

TEST(Anim, Curves) {
  // The second argument scales the motion. At 0 the pose must be exactly neutral whatever the
  // phase, hence the exact comparisons.
  anim::WalkPose still = anim::walkCycle(0.3f, 0.0f);
  EXPECT_EQ(still.leftLeg, 0.0f);
  EXPECT_EQ(still.bob, 0.0f);
  anim::WalkPose quarter = anim::walkCycle(0.25f, 1.0f, 35.0f, 30.0f, 0.1f);
  EXPECT_NEAR(quarter.leftLeg, 35.0f, 1e-3f);
  EXPECT_NEAR(quarter.rightLeg, -35.0f, 1e-3f);
  EXPECT_NEAR(quarter.leftArm, -30.0f, 1e-3f);  // arms against the legs
  EXPECT_NEAR(quarter.bob, 0.1f, 1e-4f);
  // Half the amount gives half the swing: 17.5 of the default 35 degrees.
  EXPECT_NEAR(anim::walkCycle(0.25f, 0.5f).leftLeg, 17.5f, 1e-3f);
  // The step is 2.4 * 0.5 / 1.2 = 1, one whole cycle.
  EXPECT_NEAR(anim::walkPhaseStep(2.4f, 0.5f, 1.2f), 1.0f, 1e-6f);

  EXPECT_EQ(anim::lidOpen(-1.0f, 0.6f, -110.0f), 0.0f);
  EXPECT_EQ(anim::lidOpen(0.6f, 0.6f, -110.0f), -110.0f);
  float peak = 0.0f;
  // The opening angle is negative, so the widest opening is the minimum. It must go past -110 but
  // by less than 20 degrees, while the curve still ends exactly at -110.
  for (float t = 0.0f; t < 0.6f; t += 0.01f) peak = std::min(peak, anim::lidOpen(t, 0.6f, -110.0f));
  EXPECT_LT(peak, -110.0f);  // overshoots
  EXPECT_GT(peak, -130.0f);

  for (float t = 0.0f; t < 3.0f; t += 0.05f) {
    EXPECT_GE(anim::bounce(t, 0.5f, 1.0f), 0.0f);
    EXPECT_LE(anim::bounce(t, 0.5f, 1.0f), 1.0f + 1e-6f);
    EXPECT_GE(anim::pulse(t, 0.4f, 0.25f), 1.0f - 1e-6f);
  }
  // The bounce peaks at half its period of 0.5, while the bob in the next line peaks at a quarter
  // of its period of 1.
  EXPECT_NEAR(anim::bounce(0.25f, 0.5f, 1.0f), 1.0f, 1e-5f);
  EXPECT_NEAR(anim::bob(0.25f, 1.0f, 0.2f), 0.2f, 1e-5f);
  // A period of 0 must give rest, not a division by zero.
  EXPECT_EQ(anim::bob(1.0f, 0.0f, 0.2f), 0.0f);
}

// ---------------- components ----------------

namespace {
// A test world with a RenderSystem in its engine. It uses the engine's own system if there is one
// and adds one otherwise. The engine owns the system and the pointer here just refers to it.
struct RenderWorld : TestWorld {
  RenderWorld() : TestWorld(1.0 / 60.0, 1, true) {
    system = engine().system<RenderSystem>();
    if (!system) system = engine().addSystem(std::make_unique<RenderSystem>(engine()));
  }
  // Rebuilds the list from the current scene on each call. The returned reference is to the one
  // shared list, so a later call replaces what an earlier one gave.
  const DrawList& list() {
    list_.clear();
    system->buildDrawList(list_, glm::vec3(0.0f));
    return list_;
  }
  // Adds up over batches because one mesh can be spread over several, for example by material or
  // mirroring.
  size_t instancesOf(const std::string& mesh) {
    MeshId id = meshes().find(mesh);
    size_t n = 0;
    for (const Batch& b : list().batches())
      if (b.mesh == id) n += b.count;
    return n;
  }
  RenderSystem* system = nullptr;
  DrawList list_;
};
}  // namespace

TEST(RenderComponents, MeshRenderersOfActiveObjectsAreSubmitted) {
  RenderWorld w;
  Object *a = nullptr, *b = nullptr, *c = nullptr, *water = nullptr;
  SkinnedMeshRenderer* skin = nullptr;
  w.build([&](Engine& e) {
    a = e.create("a");
    a->addComponent<MeshRenderer>("box", Vec4(1, 0, 0, 1));
    a->setPosition({1, 2, 3});
    b = e.create("b");
    b->addComponent<MeshRenderer>("box");
    c = e.create("c");
    c->addComponent<MeshRenderer>("sphere")->visible = false;
    water = e.create("water");
    water->addComponent<MeshRenderer>("box");
    water->addComponent<WaterSurface>();
    Object* player = e.create("player");
    skin = player->addComponent<SkinnedMeshRenderer>("capsule");
    Object* tmpl = e.createTemplate("crate");
    tmpl->addComponent<MeshRenderer>("box");
  });
  w.step();
  EXPECT_EQ(w.instancesOf("box"), 2u);  // a and b; the water box and the template are not drawn as boxes
  EXPECT_EQ(w.instancesOf("sphere"), 0u);
  // The water object is drawn as a grid in place of the box its renderer names.
  EXPECT_EQ(w.instancesOf("grid"), 1u);
  EXPECT_EQ(w.instancesOf("capsule"), 1u);
  // Model matrix is the object's world transform; colour is the renderer's.
  bool found = false;
  for (const Instance& i : w.list().instances())
    if (glm::vec3(i.model[3]) == glm::vec3(1, 2, 3)) {
      found = true;
      EXPECT_EQ(i.color, glm::vec4(1, 0, 0, 1));
    }
  EXPECT_TRUE(found);

  // From here on the scene is changed without a step in between: the next list must already leave
  // out inactive objects and use the new mesh.
  b->setActive(false);
  skin->setMesh("sphere");
  EXPECT_EQ(w.instancesOf("box"), 1u);
  EXPECT_EQ(w.instancesOf("capsule"), 0u);
  EXPECT_EQ(w.instancesOf("sphere"), 1u);
  // Turns off the component while its object stays active; either one is enough to stop the
  // drawing.
  a->getComponent<MeshRenderer>()->setEnabled(false);
  EXPECT_EQ(w.instancesOf("box"), 0u);
  // Clones draw too, and stop drawing once destroyed.
  Object* copy = w.engine().instantiate(*a);
  // The source's renderer was disabled above, so the clone's is switched on explicitly before it
  // is counted.
  copy->getComponent<MeshRenderer>()->setEnabled(true);
  EXPECT_EQ(w.instancesOf("box"), 1u);
  w.engine().destroy(copy);
  w.step();
  EXPECT_EQ(w.instancesOf("box"), 0u);
}

TEST(RenderComponents, CameraLightAndBackgroundComeFromTheScene) {
  RenderWorld w;
  w.build([&](Engine& e) {
    Object* cam = e.create("Main Camera");
    cam->setPosition({5, 14, -6});
    cam->setEulerAngles({55, 0, 0});
    Camera* c = cam->addComponent<Camera>();
    c->fieldOfView = 45.0f;
    c->clearColor = {0.2f, 0.4f, 0.6f, 1.0f};
    c->gradient = 0.5f;
    Object* sun = e.create("Sun");
    Light* l = sun->addComponent<Light>();
    // The small z part keeps the direction from being exactly parallel to the y axis, where a look
    // rotation has no defined sideways direction. Normalised, y is still -1 to within 1e-5.
    l->setDirection({0, -1, 0.001f});  // straight down
    l->intensity = 0.9f;
  });
  w.step();
  FrameSettings f = w.system->frameSettings(300, 600);
  EXPECT_EQ(f.camera.position, glm::vec3(5, 14, -6));
  EXPECT_EQ(f.camera.fovY, 45.0f);
  // Compares the view directions and not the quaternions, because q and -q stand for the same
  // rotation.
  EXPECT_LT(glm::length(f.camera.rotation * glm::vec3(0, 0, 1) - quatFromEuler({55, 0, 0}) * glm::vec3(0, 0, 1)), 1e-5f);
  // A gradient of 0.5 moves the clear colour halfway to white: 0.2 + 0.5 * (1 - 0.2) = 0.6.
  EXPECT_NEAR(f.skyBottom.x, 0.6f, 1e-5f);
  EXPECT_NEAR(f.light.sunDirection.y, -1.0f, 1e-5f);
  EXPECT_EQ(f.light.sunIntensity, 0.9f);
}

TEST(RenderComponents, ParticleSystemsRunOnScaledTime) {
  RenderWorld w;
  ParticleSystem* ps = nullptr;
  ParticleSystem* shot = nullptr;
  Object* fx = nullptr;
  w.build([&](Engine& e) {
    fx = e.create("fire");
    fx->setPosition({3, 0, 4});
    ps = fx->addComponent<ParticleSystem>();
    ps->rateOverTime = 30.0f;
    ps->lifetime = 10.0f;
    ps->maxParticles = 500;
    Object* splash = e.create("splash");
    shot = splash->addComponent<ParticleSystem>();
    shot->loop = false;
    shot->rateOverTime = 0.0f;
    shot->bursts = {{0.0f, 8}};
    shot->duration = 0.5f;
    shot->lifetime = 0.5f;
  });
  w.runFor(1.0);
  // 30 per second for 1 s, and with a lifetime of 10 s none has died.
  EXPECT_EQ(ps->particleCount(), 30u);
  for (const Particle& p : ps->emitter().particles())
    EXPECT_LE(glm::length(p.position - glm::vec3(3, 0, 4)), ps->shapeRadius + ps->startSpeed * 1.0f + 1e-3f);
  // The single burst lives 0.5 s and emission ends at 0.5 s, so after 1 s nothing is left. This
  // also keeps the splash out of the batch count below.
  EXPECT_FALSE(shot->isAlive());
  // Frozen at time scale 0.
  w.engine().setTimeScale(0.0f);
  w.step(30);
  EXPECT_EQ(ps->particleCount(), 30u);
  w.engine().setTimeScale(1.0f);
  // Drawn as one batch per system.
  EXPECT_EQ(w.list().particleBatches().size(), 1u);
  EXPECT_EQ(w.list().particles().size(), 30u);
  // Deactivating clears it; activating plays it again from the start.
  fx->setActive(false);
  // Cleared at once, without waiting for a step.
  EXPECT_EQ(ps->particleCount(), 0u);
  EXPECT_FALSE(ps->isAlive());
  w.step(10);
  EXPECT_EQ(ps->particleCount(), 0u);
  fx->setActive(true);
  EXPECT_TRUE(ps->isPlaying());
  shot->play();
  w.runFor(0.5);
  // Half a second at 30 per second gives 15. A count of 45 would mean that the particles from
  // before the pause had come back.
  EXPECT_EQ(ps->particleCount(), 15u);
  // Stopping ends the emission but leaves living particles to finish, so the system is no longer
  // playing and yet still alive with its 15.
  ps->stop();
  w.runFor(0.5);
  EXPECT_EQ(ps->particleCount(), 15u);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isAlive());
}

TEST(RenderComponents, AnimatorDrivesWalkLidAndBounce) {
  RenderWorld w;
  Animator* anim = nullptr;
  Object *leg = nullptr, *arm = nullptr, *lidObj = nullptr, *badge = nullptr;
  LidOpen* lid = nullptr;
  w.build([&](Engine& e) {
    Object* hero = e.create("hero");
    anim = hero->addComponent<Animator>();
    leg = e.create("legL", hero);
    arm = e.create("armR", hero);
    WalkCycle* walk = hero->addComponent<WalkCycle>();
    walk->leftLeg = leg;
    walk->rightArm = arm;
    Object* chest = e.create("chest", hero);
    lidObj = e.create("lid", chest);
    // The lid's component sits on the chest while the Animator is on the parent, so it has to take
    // its parameters from an object above its own.
    lid = chest->addComponent<LidOpen>();
    lid->lid = lidObj;
    badge = e.create("badge", hero);
    // A resting scale other than 1 shows that the bounce works relative to it and returns to it.
    badge->setLocalScale({2, 2, 2});
    Bounce* pop = badge->addComponent<Bounce>();
    pop->parameter = "salir";
    pop->once = true;
    pop->period = 0.5f;
  });
  EXPECT_EQ(anim->getInteger("missing"), 0);
  anim->setInteger("id", 3);
  EXPECT_EQ(anim->getInteger("id"), 3);
  w.step(10);
  EXPECT_LT(angleBetween(leg->localRotation(), identityQuat()), 1e-3f);

  anim->setBool("walk", true);
  float maxSwing = 0.0f;
  for (int i = 0; i < 60; ++i) {
    w.step();
    // The angle between rotations has no sign, so forward and backward swings both count towards
    // the maximum.
    maxSwing = std::max(maxSwing, angleBetween(leg->localRotation(), identityQuat()));
    // The right arm swings with the left leg, by the ratio of their swings.
    EXPECT_NEAR(angleBetween(leg->localRotation(), identityQuat()), angleBetween(arm->localRotation(), identityQuat()) * 35.0f / 30.0f, 0.5f);
  }
  EXPECT_GT(maxSwing, 25.0f);
  anim->setBool("walk", false);
  // Half a second is enough for the leg to return to rest after the walk ends.
  w.step(30);
  EXPECT_LT(angleBetween(leg->localRotation(), identityQuat()), 1e-3f);

  // Speed 0 holds every motion.
  anim->setBool("open", true);
  anim->speed = 0.0f;
  w.step(10);
  // The parameter is already set, yet the lid hasn't moved at all.
  EXPECT_EQ(lid->angle(), 0.0f);
  anim->speed = 1.0f;
  w.runFor(1.0);
  EXPECT_TRUE(lid->fullyOpen());
  EXPECT_NEAR(angleBetween(lidObj->localRotation(), identityQuat()), 110.0f, 1e-2f);
  anim->setBool("open", false);
  w.runFor(1.0);
  EXPECT_EQ(lid->angle(), 0.0f);

  anim->setBool("salir", true);
  // A quarter second is the middle of the 0.5 s period, where the badge is near its largest.
  w.runFor(0.25);
  EXPECT_GT(badge->localScale().x, 2.2f);
  // Now 0.75 s have passed, beyond the one period. With "once" set, the bounce has switched its
  // own parameter off and put back the exact scale.
  w.runFor(0.5);
  EXPECT_FALSE(anim->getBool("salir"));
  EXPECT_EQ(badge->localScale(), glm::vec3(2, 2, 2));
}

// ---------------- GL, under a display ----------------

// Needs a display: tests/render_gl.sh runs this under xvfb-run with RIVERPUSH_GL_TESTS=1.
TEST(RenderGl, ScreenshotShowsTheSceneUpright) {
  if (!std::getenv("RIVERPUSH_GL_TESTS")) GTEST_SKIP() << "set RIVERPUSH_GL_TESTS=1 under a display";
  // Declared before the engine so that it is destroyed after it: the render system inside the
  // engine holds a pointer to this window.
  Window win;
  WindowConfig wc;
  wc.hidden = true;
  wc.width = 160;
  wc.height = 240;
  ASSERT_TRUE(win.open(wc)) << win.error();
  EngineConfig ec;
  ec.headless = false;
  Engine e(ec);
  RenderSystem* rs = e.addSystem(std::make_unique<RenderSystem>(e, &win));
  ASSERT_TRUE(rs->init()) << rs->error();
  int overlayCalls = 0;
  glm::ivec2 overlaySize(0);
  rs->addOverlay([&](int w, int h) {
    ++overlayCalls;
    overlaySize = {w, h};
  });
  e.build([](Engine& en) {
    Object* cam = en.create("cam");
    cam->setPosition({0, 8, -6});
    cam->setEulerAngles({45, 0, 0});
    Camera* c = cam->addComponent<Camera>();
    // Pure blue without a gradient gives the sky one exact colour that the pixel checks can
    // compare with.
    c->clearColor = {0.0f, 0.0f, 1.0f, 1.0f};
    c->gradient = 0.0f;
    Object* floor = en.create("floor");
    // The floor's top lies at y = 0 and it covers z from -1 to 5, so the objects centred at 0.5
    // stand on it and the water, from z = 5 to 9, lies beyond its far edge.
    floor->setPosition({0, -0.5f, 2});
    floor->setLocalScale({6, 1, 6});
    floor->addComponent<MeshRenderer>("box", Vec4(0.2f, 0.2f, 0.2f, 1), false);
    // Lit by a sun straight overhead and no ambient: only an outward top face comes out bright.
    Object* sun = en.create("sun");
    sun->setEulerAngles({90, 0, 0});
    Light* l = sun->addComponent<Light>();
    l->intensity = 1.0f;
    l->ambient = l->groundAmbient = Vec3(0.0f);
    // Mirrored by its scale: still drawn outside-in correctly, with outward normals.
    Object* mirrored = en.create("mirrored");
    mirrored->setPosition({0, 0.5f, 2});
    mirrored->setLocalScale({-1, 1, 1});
    mirrored->addComponent<MeshRenderer>("box", Vec4(1, 1, 1, 1), false);
    Object* red = en.create("red");
    red->setPosition({1.5f, 0.5f, 2});
    // Unlit, so the pure colour reaches the picture unchanged and pixels can be matched exactly.
    // The sphere is unlit for the same reason.
    red->addComponent<MeshRenderer>("box", Vec4(1, 0, 0, 1))->unlit = true;
    Object* green = en.create("green");
    green->setPosition({-1.5f, 0.5f, 2});
    green->addComponent<MeshRenderer>("sphere", Vec4(0, 1, 0, 1))->unlit = true;
    Object* water = en.create("water");
    water->setPosition({0, -1.0f, 7});
    water->setLocalScale({8, 1, 4});
    water->addComponent<WaterSurface>();
  });
  e.run(3);
  EXPECT_EQ(overlayCalls, 3);
  EXPECT_EQ(overlaySize, win.drawableSize());
  // background, floor, mirrored box, red box, green sphere, shadows, water
  EXPECT_EQ(rs->stats().drawCalls, 7);
  // The two box batches with lighting stay apart because one is mirrored. With the red box, the
  // sphere and the water that makes 5; the background and shadow draws bring the calls to 7.
  EXPECT_EQ(rs->stats().batches, 5);

  std::filesystem::path png = std::filesystem::temp_directory_path() / "riverpush_render_gl_test.png";
  ASSERT_TRUE(rs->screenshot(png.string()));
  int w = 0, h = 0, n = 0;
  // Asks for four channels whatever the file holds, which is why the pixel lookup below can use a
  // fixed stride of 4.
  unsigned char* px = stbi_load(png.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(glm::ivec2(w, h), win.drawableSize());
  auto at = [&](int x, int y) { return glm::ivec4(px[(y * w + x) * 4], px[(y * w + x) * 4 + 1], px[(y * w + x) * 4 + 2], px[(y * w + x) * 4 + 3]); };
  // Sky at the top row: the file is not upside down.
  EXPECT_EQ(at(w / 2, 0), glm::ivec4(0, 0, 255, 255));
  double redX = 0, greenX = 0;
  int redN = 0, greenN = 0, waterN = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      glm::ivec4 c = at(x, y);
      // Sums x and counts the matches, so that the average gives each object's horizontal
      // position.
      if (c == glm::ivec4(255, 0, 0, 255)) redX += x, ++redN;
      if (c == glm::ivec4(0, 255, 0, 255)) greenX += x, ++greenN;
      // Water is shaded and has no single colour, so a range is used: mostly blue with some green
      // and little red. The exact sky colour is left out.
      if (c.z > 150 && c.y > 80 && c.x < 150 && c != glm::ivec4(0, 0, 255, 255)) ++waterN;
    }
  // Projects the centre of the mirrored box's top face with the same camera as the frame, so no
  // pixel position is written by hand.
  ScreenPoint top = worldToScreen(rs->frameSettings(w, h).camera, {0, 1, 2}, w, h);
  int brightest = 0;
  // The pixel lookup doesn't check bounds. This point lands just above the centre of the picture,
  // so the 7 by 7 window around it stays inside.
  for (int y = int(top.pixel.y) - 3; y <= int(top.pixel.y) + 3; ++y)
    for (int x = int(top.pixel.x) - 3; x <= int(top.pixel.x) + 3; ++x) {
      glm::ivec4 c = at(x, y);
      // Takes the weakest channel of each pixel, so a strong red, green or blue alone doesn't
      // count as bright; just near-white does.
      brightest = std::max(brightest, std::min({c.x, c.y, c.z}));
    }
  EXPECT_GT(brightest, 200);
  // The checks since loading are EXPECTs, which don't return early, so the buffer and the file are
  // always released. The ASSERTs follow after that.
  stbi_image_free(px);
  std::filesystem::remove(png);
  // Must come before the averages below, which divide by these counts.
  ASSERT_GT(redN, 20);
  ASSERT_GT(greenN, 20);
  // Not mirrored: the box at +x is right of centre, the sphere at -x left of it.
  EXPECT_GT(redX / redN, w / 2.0);
  EXPECT_LT(greenX / greenN, w / 2.0);
  EXPECT_GT(waterN, 50);
}
