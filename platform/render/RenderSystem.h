#pragma once
// Drawing as an engine step. Every frame (also headless) it advances the particle systems with
// scaled time; when drawing, it gathers the active mesh renderers, water and particles into a draw
// list, draws the 3D pass, then the registered overlays (the HUD), and swaps.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"

namespace rp {

class ParticleSystem;
class Window;

class RenderSystem : public EngineSystem {
 public:
  using Overlay = std::function<void(int drawableW, int drawableH)>;

  // Without a window (or with one that is not open) nothing is drawn, but particles still run and
  // draw lists can still be built. The window must outlive the engine (make it first): the GL
  // objects are deleted when this system goes, and that needs the window's context.
  explicit RenderSystem(Engine& engine, Window* window = nullptr);
  ~RenderSystem() override;

  // Sets up GL; false (error() says why) when the window has no usable context.
  bool init();
  bool hasGl() const { return renderer_ && renderer_->ready(); }
  const std::string& error() const { return error_; }

  // Overlays draw after the 3D pass, in the order added, into the bound framebuffer with depth test
  // and culling off and alpha blending on. Returns an id for removeOverlay.
  int addOverlay(Overlay fn);
  void removeOverlay(int id);

  void frame(float dt) override;
  void render() override;

  // Draws the current scene (and overlays) now and writes it to a PNG. False if there is no GL
  // context or the file cannot be written (the reason is logged).
  bool screenshot(const std::string& path);

  // The scene's draw list for the current state (GL-free; used by render, tests and benchmarks).
  // With pixelsAtUnitDistance > 0, far versions are drawn where meshes look small (DrawList::setView).
  void buildDrawList(DrawList& out, glm::vec3 cameraPos, float pixelsAtUnitDistance = 0.0f) const;
  // Camera, light, background and water settings gathered from the scene.
  FrameSettings frameSettings(int width, int height) const;

  const FrameStats& stats() const;  // of the last drawn frame
  const DrawList& lastDrawList() const { return list_; }
  Renderer* renderer() const { return renderer_.get(); }

 private:
  void drawFrame(int w, int h);
  bool belongs(const Component& c) const;

  Engine& engine_;
  Window* window_;
  std::unique_ptr<Renderer> renderer_;
  DrawList list_;
  std::vector<std::pair<int, Overlay>> overlays_;
  std::vector<ParticleSystem*> stepping_;  // the frame's copy of the particle systems, kept for its room
  int nextOverlay_ = 1;
  std::string error_;
  FrameStats emptyStats_;
};

}  // namespace rp
