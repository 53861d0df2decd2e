/*
 * Opens an SDL window with an OpenGL context, loads the GL entry points and passes SDL events on.
 * open() must succeed before GL is used, and failures inside it go through close(), which can undo
 * a partly finished start. pumpEvents() is meant for once per frame, as it resets the resize flag
 * and then drains the queue.
 */
#include "platform/render/Window.h"

#include <GL/glew.h>
#include <SDL.h>

namespace rp {

Window::~Window() { close(); }

bool Window::open(const WindowConfig& config) {
  close();
  error_.clear();
  quit_ = false;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = std::string("SDL video: ") + SDL_GetError();
      return false;
    }
    // Remembered so that close() shuts the video subsystem down only if this object started it.
    ownsSdlVideo_ = true;
  }
  // SDL reads these attributes when the window and context are created, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // With multisampling first, then without: some displays offer no multisampled visual.
  for (int samples : {config.samples, 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
    // The pixel format is fixed when a window is created, so each attempt needs a new window, not
    // just a new context.
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.width, config.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (context_) break;
    error_ = std::string(window_ ? "GL 3.3 core context: " : "SDL window: ") + SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    // With config.samples at 0 the first attempt is already the plain one, and repeating it would
    // gain nothing.
    if (samples == 0) break;
  }
  if (!context_) {
    close();
    return false;
  }
  error_.clear();
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  // Has to be set before glewInit(), which reads it when deciding which entry points to load.
  glewExperimental = GL_TRUE;
  GLenum glewErr = glewInit();
  // GLEW on a core context may report GLEW_ERROR_NO_GLX_DISPLAY under EGL-only setups; the entry
  // points still load, so only a missing core function is fatal.
  if (glewErr != GLEW_OK && !glGenVertexArrays) {
    error_ = std::string("GLEW: ") + reinterpret_cast<const char*>(glewGetErrorString(glewErr));
    close();
    return false;
  }
  // glewInit() can leave a GL error behind on a core context; draining it keeps it out of later
  // error checks.
  while (glGetError() != GL_NO_ERROR) {
  }
  if (config.vsync) {
    // Adaptive first; plain vsync where that is refused.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  return true;
}

// Releases in reverse order of creation: context, window, subsystem. Can be called repeatedly, and
// leaves error_ and quit_ untouched.
void Window::close() {
  if (context_) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (ownsSdlVideo_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsSdlVideo_ = false;
  }
}

bool Window::pumpEvents() {
  resized_ = false;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_QUIT) quit_ = true;
    if (ev.type == SDL_WINDOWEVENT &&
        (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED))
      resized_ = true;
    // Runs after the flags are updated, so a callback already sees the new quit and resize state.
    if (callback_) callback_(ev);
  }
  return !quit_;
}

void Window::swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

glm::ivec2 Window::windowSize() const {
  glm::ivec2 s(0);
  if (window_) SDL_GetWindowSize(window_, &s.x, &s.y);
  return s;
}

glm::ivec2 Window::drawableSize() const {
  glm::ivec2 s(0);
  if (window_) SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
  return s;
}

// A 540-unit-wide window with a 1080-pixel drawable gives 2. Without a window the width is 0 and
// the result is 1.
float Window::pixelScale() const {
  glm::ivec2 w = windowSize();
  glm::ivec2 d = drawableSize();
  return w.x > 0 ? static_cast<float>(d.x) / static_cast<float>(w.x) : 1.0f;
}

int Window::refreshRate() const {
  if (!window_) return 60;
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

}  // namespace rp
