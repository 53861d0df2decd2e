/*
 * Runs the particle systems each frame and, when a GL context is ready, draws the scene and
 * presents it. Drawing first gathers camera, light and water settings, then builds a draw list
 * from the component registries, renders it and calls the overlays. The registries are shared by
 * the whole process, so belongs filters what they hold down to this engine's live objects.
 * Stepping particles and building draw lists need no GL.
 */
#include "platform/render/RenderSystem.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Window.h"

namespace rp {
namespace {
// Without a camera in the scene: above the origin, looking down the field.
CameraView defaultCamera() {
  CameraView v;
  v.position = Vec3(0.0f, 12.0f, -10.0f);
  v.rotation = quatFromEuler(Vec3(50.0f, 0.0f, 0.0f));
  return v;
}
}  // namespace

RenderSystem::RenderSystem(Engine& engine, Window* window) : engine_(engine), window_(window) {}

RenderSystem::~RenderSystem() = default;

bool RenderSystem::init() {
  error_.clear();
  if (!window_ || !window_->isOpen()) {
    error_ = "no open window to draw into";
    return false;
  }
  renderer_ = std::make_unique<Renderer>();
  if (!renderer_->init(meshes())) {
    error_ = renderer_->error();
    // Dropping the renderer makes hasGl false, so render and screenshot return early after a
    // failed init.
    renderer_.reset();
    return false;
  }
  // A drawable larger than the context can hold would be drawn cut off or not at all.
  GLint viewport[2] = {0, 0};
  GLint buffer = 0;
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &buffer);
  glm::ivec2 size = window_->drawableSize();
  // The tighter of the two limits counts on each axis. A limit left at zero means the query gave
  // nothing, and the size check is then skipped.
  int maxW = std::min(viewport[0], buffer), maxH = std::min(viewport[1], buffer);
  if (maxW > 0 && maxH > 0 && (size.x > maxW || size.y > maxH)) {
    error_ = "a picture of " + std::to_string(size.x) + "x" + std::to_string(size.y) +
             " pixels is larger than this GL context holds (" + std::to_string(maxW) + "x" + std::to_string(maxH) + ")";
    renderer_.reset();
    return false;
  }
  return true;
}

// Ids count up from 1 and are not reused, so an old id cannot remove a newer overlay.
int RenderSystem::addOverlay(Overlay fn) {
  int id = nextOverlay_++;
  overlays_.emplace_back(id, std::move(fn));
  return id;
}

void RenderSystem::removeOverlay(int id) {
  // remove_if keeps the remaining overlays in order, which is their drawing order; an unknown id
  // changes nothing.
  overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [id](const auto& o) { return o.first == id; }),
                  overlays_.end());
}

bool RenderSystem::belongs(const Component& c) const {
  return c.created() && c.isActiveAndEnabled() && &c.object().engine() == &engine_ && !c.object().destroyPending();
}

void RenderSystem::frame(float dt) {
  // Copy: a system's step could add or remove effects (pooled effects coming back).
  stepping_ = Registry<ParticleSystem>::all();
  for (ParticleSystem* p : stepping_)
    if (belongs(*p)) p->simulate(dt);
}

// Water goes first because the objects it claims are then left out of the mesh pass. The view and
// shadow ground are set before the submits, and finish comes after the last of them.
void RenderSystem::buildDrawList(DrawList& out, glm::vec3 cameraPos, float pixelsAtUnitDistance) const {
  out.clear();
  out.setView(cameraPos, pixelsAtUnitDistance);
  Vec3 sun = SceneLighting{}.sunDirection;
  if (Light* l = Light::main(); l && belongs(*l)) sun = l->direction();
  out.setShadowGround(0.0f, sun);

  std::vector<const Object*> water;
  // Looked up once per process; this holds because ids stay valid for the life of the shared
  // library.
  static MeshId gridMesh = meshes().find("grid");
  for (WaterSurface* w : Registry<WaterSurface>::all()) {
    if (!belongs(*w)) continue;
    water.push_back(&w->object());
    out.submit(gridMesh, w->object().localToWorld(), w->color, Material::Water, false);
  }

  for (MeshRenderer* r : Registry<MeshRenderer>::all()) {
    if (!r->visible || !belongs(*r)) continue;
    const Object* o = &r->object();
    if (!water.empty() && std::find(water.begin(), water.end(), o) != water.end()) continue;
    MeshId id = r->meshId();
    if (id == kNoMesh) continue;
    out.submit(id, o->localToWorld(), r->color, r->unlit ? Material::Unlit : Material::Lit, r->castShadow);
  }

  // One buffer serves all the systems; clearing it keeps its capacity, and each system is added
  // separately because blending is chosen per system.
  std::vector<ParticleInstance> scratch;
  for (ParticleSystem* p : Registry<ParticleSystem>::all()) {
    if (p->particleCount() == 0 || !belongs(*p)) continue;
    scratch.clear();
    p->emitter().appendInstances(*p, scratch);
    out.addParticles(scratch, p->additive);
  }
  out.finish(cameraPos);
}

// Starts from defaults and overwrites them where this engine has a live camera or light, so an
// empty scene still gives usable settings.
FrameSettings RenderSystem::frameSettings(int width, int height) const {
  FrameSettings f;
  f.width = width;
  f.height = height;
  f.time = static_cast<float>(engine_.time());
  f.camera = defaultCamera();
  if (Camera* c = Camera::main(); c && belongs(*c)) {
    f.camera.position = c->object().position();
    f.camera.rotation = c->object().rotation();
    f.camera.fovY = c->fieldOfView;
    f.camera.nearZ = c->nearClip;
    f.camera.farZ = c->farClip;
    f.skyTop = Vec3(c->clearColor);
    // Mixes toward white: a gradient of 0.55 takes a top channel of 0.47 to 0.47 + 0.53 * 0.55,
    // about 0.76, at the bottom.
    f.skyBottom = glm::mix(f.skyTop, Vec3(1.0f), std::clamp(c->gradient, 0.0f, 1.0f));
  }
  if (Light* l = Light::main(); l && belongs(*l)) {
    f.light.sunDirection = l->direction();
    f.light.sunColor = l->color;
    f.light.sunIntensity = l->intensity;
    f.light.skyAmbient = l->ambient;
    f.light.groundAmbient = l->groundAmbient;
  }
  for (WaterSurface* w : Registry<WaterSurface>::all()) {
    if (!belongs(*w)) continue;
    // A frame holds a single flow, so the first live water surface sets it for all the water;
    // colours stay per surface.
    f.waterFlow = w->flow;
    break;
  }
  return f;
}

const FrameStats& RenderSystem::stats() const { return renderer_ ? renderer_->stats() : emptyStats_; }

void RenderSystem::drawFrame(int w, int h) {
  FrameSettings fs = frameSettings(w, h);
  // Half the field of view in radians. The clamp keeps the tangent above zero and finite; at 60
  // degrees and 1080 pixels high, one unit at distance 1 spans 540 / tan(30), about 935 pixels.
  float fov = std::clamp(fs.camera.fovY, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f;
  buildDrawList(list_, fs.camera.position, static_cast<float>(h) * 0.5f / std::tan(fov));
  renderer_->render(list_, fs);
  for (auto& [id, fn] : overlays_) fn(w, h);
}

void RenderSystem::render() {
  if (!hasGl()) return;
  glm::ivec2 size = window_->drawableSize();
  // A window without drawable area skips both the drawing and the swap.
  if (size.x <= 0 || size.y <= 0) return;
  drawFrame(size.x, size.y);
  window_->swap();
}

bool RenderSystem::screenshot(const std::string& path) {
  if (!hasGl()) {
    log("screenshot: " + (error_.empty() ? std::string("no GL context") : error_));
    return false;
  }
  glm::ivec2 size = window_->drawableSize();
  // Draws afresh and reads the pixels back without a swap, so the picture shows the current state
  // and includes the overlays.
  drawFrame(size.x, size.y);
  std::string err;
  if (!writePng(path, size.x, size.y, renderer_->readPixels(size.x, size.y), &err)) {
    log("screenshot: " + err);
    return false;
  }
  return true;
}

}  // namespace rp
