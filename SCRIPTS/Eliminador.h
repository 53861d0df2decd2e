#pragma once
// The kill zone under the field: whatever body lands on it is gone for good.
#include "platform/core/Object.h"

class Eliminador : public rp::Component {
  RP_COMPONENT(Eliminador)
 public:
  void onCollision(rp::Object& other) override;
};
