/*
 * Keeps the process-wide scene table and carries out an engine's scene changes. loadScene() only
 * notes an index, which runPendingSceneLoad() acts on later, while loadSceneNow() goes straight to
 * doSceneLoad(). That tears down the roots that do not survive a load, then runs the new scene's
 * builder between the systems' unloading and loaded calls.
 */
#include "platform/core/SceneRegistry.h"

#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rp {

namespace {
std::map<int, SceneEntry>& scenes() {
  static std::map<int, SceneEntry> r;
  return r;
}
}  // namespace

void SceneRegistry::add(int index, std::string name, SceneBuilder build) {
  scenes()[index] = SceneEntry{std::move(name), std::move(build)};
}

bool SceneRegistry::has(int index) { return scenes().count(index) > 0; }

// The pointer outlasts additions at other indices, as map nodes do not move; adding the same index
// overwrites the entry it points to.
const SceneEntry* SceneRegistry::find(int index) {
  auto it = scenes().find(index);
  return it == scenes().end() ? nullptr : &it->second;
}

// ---------------- scene loads ----------------

void Engine::registerScene(int index, std::string name, SceneBuilder build) {
  SceneRegistry::add(index, std::move(name), std::move(build));
}

bool Engine::sceneRegistered(int index) { return SceneRegistry::has(index); }

// A second request before the load runs replaces the first; a negative index means none is
// pending.
void Engine::loadScene(int index) { pendingScene_ = index; }

void Engine::loadSceneNow(int index) {
  pendingScene_ = -1;
  doSceneLoad(index);
}

void Engine::runPendingSceneLoad() {
  if (pendingScene_ < 0) return;
  int idx = pendingScene_;
  // Cleared before the load, so a loadScene() made by the new scene's builder is kept for the next
  // call.
  pendingScene_ = -1;
  doSceneLoad(idx);
}

void Engine::doSceneLoad(int index) {
  const SceneEntry* scene = SceneRegistry::find(index);
  // Checked before anything is torn down: an unknown index leaves the current scene as it was.
  if (!scene) {
    Log::write("no scene with build index " + std::to_string(index));
    return;
  }
  for (auto& s : systems_) s->sceneUnloading();
  // Gathered first, since deleting roots while walking them would change the list.
  std::vector<Object*> gone;
  for (Object* o : roots())
    if (!o->survivesSceneLoad()) gone.push_back(o);
  // Every root is deactivated, or has its routines stopped, before the first is deleted, so code
  // run by this pass still finds the other roots in place.
  for (Object* o : gone) {
    if (o->activeInHierarchy()) objectDeactivated(o);
    else stopRoutinesUnder(o);
  }
  for (Object* o : gone) deleteSubtree(o);
  routines_.compact();
  activeScene_ = index;
  // A copy: the builder may register scenes itself.
  SceneBuilder builder = scene->build;
  build(builder);
  for (auto& s : systems_) s->sceneLoaded();
}

}  // namespace rp
