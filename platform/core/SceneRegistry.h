#pragma once
// The process-wide list of scenes by build index. The game registers its scenes once at start-up;
// every engine of the process loads from the same list.
#include <functional>
#include <string>

namespace rp {

class Engine;

using SceneBuilder = std::function<void(Engine&)>;

struct SceneEntry {
  std::string name;
  SceneBuilder build;
};

namespace SceneRegistry {
// Registering an index again replaces its scene.
void add(int index, std::string name, SceneBuilder build);
bool has(int index);
// The scene at `index`, or nullptr.
const SceneEntry* find(int index);
}  // namespace SceneRegistry

}  // namespace rp
