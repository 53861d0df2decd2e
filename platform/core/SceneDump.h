#pragma once
// JSON picture of the running scene: every object with its transform and its components' fields.
#include <string>

namespace rp {
class Engine;
class Component;
// Shape: {"scene", "frame", "time", "objects": [{"id", "name", "path", "tag", "layer", "active",
// "position", "rotation", "scale", "components": [{"type", "enabled", "fields"}]}]}
std::string dumpScene(Engine& e, int indent = 1);
// Writes dumpScene(e) and a newline to the file `target`, or to stdout for "-". False, with the reason
// in `error`, when the file cannot be written.
bool writeSceneDump(Engine& e, const std::string& target, std::string* error);
// The double whose shortest decimal is the shortest one that reads back as `v` (so a JSON writer
// prints 0.1 for 0.1f, not 0.10000000149011612). No "-0".
double jsonFloat(float v);
// The fields a component shows, as a JSON object text.
std::string dumpFields(Component& c);
}  // namespace rp
