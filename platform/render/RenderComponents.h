#pragma once
// Components that put things on screen: meshes, water, the camera and the sun.
// Each kind keeps a list of its live instances so that the render system need not walk the scene.
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Mesh.h"

namespace rp {

// Live instances of a component kind, in creation order.
template <class T>
class Registry {
 public:
  static std::vector<T*>& all() {
    static std::vector<T*> list;
    return list;
  }
  static void add(T* c) { all().push_back(c); }
  static void remove(T* c) {
    auto& v = all();
    for (size_t i = v.size(); i-- > 0;)
      if (v[i] == c) {
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }
  // The first instance that is created, active and enabled, and not about to be destroyed.
  static T* firstLive() {
    for (T* c : all())
      if (c->created() && c->isActiveAndEnabled() && !c->object().destroyPending()) return c;
    return nullptr;
  }
};

// Draws a mesh from the mesh library at the object's world transform.
class MeshRenderer : public Component {
  RP_COMPONENT(MeshRenderer)
 public:
  std::string mesh = "box";
  Vec4 color{1.0f};       // alpha below 1 draws blended
  bool castShadow = true; // a soft blob on the ground under it
  bool visible = true;
  bool unlit = false;     // flat colour, for glows and markers

  MeshRenderer() { Registry<MeshRenderer>::add(this); }
  explicit MeshRenderer(std::string meshName, Vec4 c = Vec4(1.0f), bool shadow = true)
      : mesh(std::move(meshName)), color(c), castShadow(shadow) {
    Registry<MeshRenderer>::add(this);
  }
  MeshRenderer(const MeshRenderer& o)
      : Component(o), mesh(o.mesh), color(o.color), castShadow(o.castShadow), visible(o.visible), unlit(o.unlit) {
    Registry<MeshRenderer>::add(this);
  }
  ~MeshRenderer() override { Registry<MeshRenderer>::remove(this); }

  void fields(Fields& f) override;
  // The library id of `mesh`, looked up again only when the name changes; kNoMesh if unknown.
  MeshId meshId();

 private:
  std::string resolvedName_;
  MeshId resolved_ = kNoMesh;
};

// A mesh renderer whose mesh is swapped at run time (the player's character model).
class SkinnedMeshRenderer : public MeshRenderer {
  RP_COMPONENT(SkinnedMeshRenderer)
 public:
  SkinnedMeshRenderer() = default;
  explicit SkinnedMeshRenderer(std::string meshName, Vec4 c = Vec4(1.0f)) : MeshRenderer(std::move(meshName), c) {}
  void setMesh(const std::string& name) { mesh = name; }
  const std::string& currentMesh() const { return mesh; }
};

// Marks the object's box (unit box scaled by the object) as water: its top face is drawn with the
// animated translucent water material. A MeshRenderer on the same object is not drawn.
class WaterSurface : public Component {
  RP_COMPONENT(WaterSurface)
 public:
  Vec4 color{0.16f, 0.56f, 0.93f, 1.0f};
  Vec2 flow{0.0f, 0.35f};  // drift of the surface pattern, world units per second in xz

  WaterSurface() { Registry<WaterSurface>::add(this); }
  WaterSurface(const WaterSurface& o) : Component(o), color(o.color), flow(o.flow) { Registry<WaterSurface>::add(this); }
  ~WaterSurface() override { Registry<WaterSurface>::remove(this); }
  void fields(Fields& f) override;
};

// The scene camera at its object's transform, looking along the object's +z. The first active
// enabled camera is the main one.
class Camera : public Component {
  RP_COMPONENT(Camera)
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Vec4 clearColor{0.47f, 0.76f, 0.98f, 1.0f};  // background at the top of the screen
  float gradient = 0.55f;  // how far the background brightens toward the bottom (0 = flat colour)

  Camera() { Registry<Camera>::add(this); }
  Camera(const Camera& o)
      : Component(o), fieldOfView(o.fieldOfView), nearClip(o.nearClip), farClip(o.farClip),
        clearColor(o.clearColor), gradient(o.gradient) {
    Registry<Camera>::add(this);
  }
  ~Camera() override { Registry<Camera>::remove(this); }
  void fields(Fields& f) override;

  static Camera* main();
};

// The sun: light travels along the object's +z. The first active enabled light is used; without
// one the scene gets a pleasant default.
class Light : public Component {
  RP_COMPONENT(Light)
 public:
  Vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 0.62f;
  Vec3 ambient{0.50f, 0.54f, 0.64f};        // sky light from above
  Vec3 groundAmbient{0.40f, 0.36f, 0.36f};  // bounce light from below

  Light() { Registry<Light>::add(this); }
  Light(const Light& o)
      : Component(o), color(o.color), intensity(o.intensity), ambient(o.ambient), groundAmbient(o.groundAmbient) {
    Registry<Light>::add(this);
  }
  ~Light() override { Registry<Light>::remove(this); }
  void fields(Fields& f) override;

  Vec3 direction() const { return object().forward(); }
  // Turns the object so that the light travels along `dir`.
  void setDirection(Vec3 dir) { object().setRotation(lookRotation(dir)); }
  static Light* main();
};

}  // namespace rp
