// The kill zone below the field: whatever falls onto it is gone.
#include "SCRIPTS/Eliminador.h"

#include "platform/core/Engine.h"

void Eliminador::onCollision(rp::Object& other) { rp::Engine::get().destroy(&other); }
