// The river: its surface height and the current the floating objects drift on.
#include "SCRIPTS/Agua.h"

#include "SCRIPTS/Info.h"
#include "platform/core/Random.h"

void Agua::onFirstFrame() {
  int d = Info::nivel % 10;
  const float c = 2.5f;
  switch (d) {
    case 2:
    case 3:
      corriente = rp::Vec3(0.0f, 0.0f, -c);
      break;
    case 6:
    case 7:
    case 8: {
      // These rivers flow either way; the sign is drawn afresh each time the level starts.
      float s = rp::Random::range(0, 2) == 1 ? 1.0f : -1.0f;
      corriente = d == 7 ? rp::Vec3(s * c, 0.0f, 0.0f) : rp::Vec3(0.0f, 0.0f, s * c);
      break;
    }
    default:  // 0, 1, 4, 5, 9
      corriente = rp::Vec3(c, 0.0f, 0.0f);
      break;
  }
  nivel = -0.6f;
}
