/*
 * Lists the fields that graphics share, for subclasses to add to their own.
 */
#include "platform/ui/Graphic.h"

namespace rp {

void Graphic::graphicFields(Fields& f) {
  f("color", color);
  f("raycastTarget", raycastTarget);
}

}  // namespace rp
