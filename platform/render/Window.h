#pragma once
// The SDL window and its OpenGL 3.3 core context. Input is not read here: every event goes to the
// registered callback, and only quit and resize are looked at.
#include <functional>
#include <string>

#include <glm/glm.hpp>

union SDL_Event;
struct SDL_Window;

namespace rp {

struct WindowConfig {
  std::string title = "Riverpush";
  int width = 540;   // window size in screen units (points); the drawable may be larger on high-DPI
  int height = 960;
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;  // offscreen: a window that is never shown, for screenshots under Xvfb
  int samples = 4;      // multisampling for smooth edges; falls back to none where refused
};

class Window {
 public:
  using EventCallback = std::function<void(const SDL_Event&)>;

  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False (with `error()` set) if SDL, the window, the context or the GL loader fail.
  bool open(const WindowConfig& config);
  void close();
  bool isOpen() const { return window_ != nullptr; }
  const std::string& error() const { return error_; }

  void setEventCallback(EventCallback cb) { callback_ = std::move(cb); }
  // Drains the SDL queue, handing each event to the callback. Returns false once quit was asked.
  bool pumpEvents();
  bool quitRequested() const { return quit_; }

  void swap();
  glm::ivec2 windowSize() const;    // screen units
  glm::ivec2 drawableSize() const;  // pixels of the GL framebuffer
  float pixelScale() const;         // drawable pixels per window unit
  int refreshRate() const;          // of the display the window is on; 60 if unknown
  bool resizedSinceLastPump() const { return resized_; }

  SDL_Window* sdlWindow() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  EventCallback callback_;
  std::string error_;
  bool quit_ = false;
  bool resized_ = false;
  bool ownsSdlVideo_ = false;
};

}  // namespace rp
