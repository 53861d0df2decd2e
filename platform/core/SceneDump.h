#pragma once
// JSON picture of the running scene: every object with its transform and its components' fields.
#include <string>

namespace rp {
class Engine;
class Component;
// Shape: {"scene", "frame", "time", "objects": [{"id", "name", "path", "tag", "layer", "active",
// "position", "rotation", "scale", "components": [{"type", "enabled", "fields"}]}]}
std::string dumpScene(Engine& e, int indent = 1);
// The fields a component shows, as a JSON object text.
std::string dumpFields(Component& c);
}  // namespace rp
