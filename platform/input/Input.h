#pragma once
// Touches, mouse-as-finger and keyboard, read once per frame.
//
// Screen coordinates: drawable pixels, origin at the bottom-left corner, x to the right, y UP.
// The UI uses the same frame, so a touch position can be handed to the UI raycast as it is.
//
// Events are queued by handleEvent() (or the test hooks) and applied by beginFrame(), so a frame
// sees one consistent set of touches whatever moment the window pumped its events.

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_scancode.h>

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace rp {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* touchPhaseName(TouchPhase phase);

struct Touch {
  int fingerId = 0;  // small number, lowest free one when the finger went down
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};       // screen pixels, y up
  glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
};

class Input {
 public:
  // Drawable size in pixels and window size in points (they differ on high-density screens).
  // Window points of 0 mean "same as the drawable".
  static void setScreenSize(int drawableW, int drawableH, int windowW = 0, int windowH = 0);
  static glm::ivec2 screenSize();

  // Feed every SDL event here. Mouse events that SDL made from touches are dropped, and so are
  // touch events made from the mouse: each finger acts once.
  static void handleEvent(const SDL_Event& event);

  // Engine frame step 1: ends last frame's ended touches, advances phases, applies queued events.
  static void beginFrame();

  // Touches of this frame, in the order their fingers went down.
  static int touchCount();
  static const Touch& getTouch(int index);  // index out of range returns an ended dummy
  static const std::vector<Touch>& touches();

  // Keyboard by physical key position (so WASD sits where it should on any layout).
  static bool key(SDL_Scancode code);      // held
  static bool keyDown(SDL_Scancode code);  // went down this frame
  static bool keyUp(SDL_Scancode code);    // went up this frame

  // Forget everything: touches, keys, queued events. Screen size is kept.
  static void reset();

  // Test hooks: queue the same thing an SDL event would, in screen pixels (y up).
  static void testTouchDown(int64_t sdlFinger, glm::vec2 position);
  static void testTouchMove(int64_t sdlFinger, glm::vec2 position);
  static void testTouchUp(int64_t sdlFinger, glm::vec2 position);
  static void testTouchCancel(int64_t sdlFinger);
  static void testKey(SDL_Scancode code, bool down);

 private:
  enum class Kind : uint8_t { Down, Move, Up, Cancel };
  struct Pending {
    Kind kind;
    int64_t source;  // SDL finger id, or kMouseSource for the mouse
    glm::vec2 position;
  };
  struct Live {
    int64_t source;
    Touch touch;
    glm::vec2 frameStart{0.0f};
    bool endQueued = false;  // lifted in the frame it began: shown as Began, ends next frame
    bool cancelQueued = false;
  };
  static constexpr int64_t kMouseSource = INT64_MIN;

  static void queue(Kind kind, int64_t source, glm::vec2 position);
  static void queueKey(SDL_Scancode code, bool down);
  static void refreshSizeFrom(uint32_t windowId);
  static int freeFingerId();
  static Live* find(int64_t source);
  static void rebuildView();

  static inline glm::ivec2 drawable_{1080, 1920};
  static inline glm::ivec2 window_{1080, 1920};
  static inline std::vector<Pending> pending_;
  static inline std::vector<std::pair<SDL_Scancode, bool>> pendingKeys_;
  static inline std::vector<Live> live_;
  static inline std::vector<Touch> view_;
  static inline std::array<uint8_t, SDL_NUM_SCANCODES> held_{};
  static inline std::array<uint8_t, SDL_NUM_SCANCODES> down_{};
  static inline std::array<uint8_t, SDL_NUM_SCANCODES> up_{};
  static inline bool mouseHeld_ = false;
};

}  // namespace rp
