#include "platform/Platform.h"

#include "platform/core/Engine.h"

namespace rp {

void installSystems(Engine& e, bool windowed) {
  (void)e;
  (void)windowed;
}

}  // namespace rp
