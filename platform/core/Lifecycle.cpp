/*
 * Takes objects from allocation to deletion. While buildMode_ is on, new objects collect in
 * builtObjects_ and their creation hooks wait until the outermost build ends; otherwise the hooks
 * run before the call returns. A batch runs all its onCreate hooks before its onEnable hooks, and
 * enabling a component queues it in pendingFirst_ for runPendingFirstFrames. destroy only marks
 * and queues a live object, and flushDestroys later runs the disable hooks and frees the memory.
 * Templates live in templates_ and run no hooks.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <unordered_set>

// The object life cycle: creation, cloning, activation, first-frame steps and deferred destroys.

namespace rp {

namespace {

// Points references into a cloned hierarchy at the copies.
class RemapFields final : public Fields {
 public:
  explicit RemapFields(const std::map<const Tracked*, Tracked*>& m) : map_(m) {}
  void field(const char*, bool&) override {}
  void field(const char*, int&) override {}
  void field(const char*, float&) override {}
  void field(const char*, double&) override {}
  void field(const char*, std::string&) override {}
  void field(const char*, Vec2&) override {}
  void field(const char*, Vec3&) override {}
  void field(const char*, Vec4&) override {}
  void field(const char*, std::vector<int>&) override {}
  void field(const char*, std::vector<float>&) override {}
  void field(const char*, std::vector<std::string>&) override {}
  void ref(const char*, RefBase& r) override { remap(r); }
  void refList(const char*, std::vector<RefBase*>& refs) override {
    for (RefBase* r : refs) remap(*r);
  }

 private:
  // The map holds only the copied objects and components, so a reference that points outside the
  // cloned tree, or at nothing, finds no entry and keeps its target.
  void remap(RefBase& r) {
    auto it = map_.find(r.targetTracked());
    if (it != map_.end()) r.retarget(it->second);
  }
  const std::map<const Tracked*, Tracked*>& map_;
};

}  // namespace

Object* Engine::create(std::string name, Object* parent) {
  if (parent && parent->isTemplate()) {
    Object* o = new Object(*this, nextId_++, std::move(name));
    // Set before setParent, which then takes its template branch: flags are refreshed but no
    // activation hooks run.
    o->template_ = true;
    templates_.push_back(o);
    o->setParent(parent, false);
    return o;
  }
  Object* o = new Object(*this, nextId_++, std::move(name));
  objects_.push_back(o);
  if (parent) o->setParent(parent, false);
  o->refreshActiveInHierarchy();
  // In build mode created_ stays false, which is how runCreation later knows the object still
  // needs its creation steps.
  if (buildMode_)
    builtObjects_.push_back(o);
  else
    o->created_ = true;  // nothing to create yet: components added later are created as they come
  return o;
}

Object* Engine::createTemplate(std::string name) {
  Object* o = new Object(*this, nextId_++, std::move(name));
  o->template_ = true;
  templates_.push_back(o);
  return o;
}

Object* Engine::cachedTemplate(const std::string& name) const {
  auto it = templateCache_.find(name);
  return it == templateCache_.end() ? nullptr : it->second;
}

void Engine::discardTemplate(Object* t) {
  if (!t || !t->isTemplate()) return;
  // The cache holds plain pointers and several names may lead to the same template, so the whole
  // map is searched before the object is freed.
  for (auto it = templateCache_.begin(); it != templateCache_.end();)
    it = it->second == t ? templateCache_.erase(it) : std::next(it);
  if (t->parent()) t->setParent(nullptr, false);
  deleteSubtree(t);
}

// Copies depth first, so `made` lists parents before their children. template_, persistent_ and
// destroyPending_ are not copied: a clone of a template is a live object.
Object* Engine::cloneTree(const Object& src, Object* parent, std::map<const Tracked*, Tracked*>& map,
                          std::vector<Object*>& made) {
  Object* o = new Object(*this, nextId_++, src.name_);
  o->tag_ = src.tag_;
  o->layer_ = src.layer_;
  o->active_ = src.active_;
  o->localPos_ = src.localPos_;
  o->localRot_ = src.localRot_;
  o->localScale_ = src.localScale_;
  objects_.push_back(o);
  made.push_back(o);
  map[&src] = o;
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  }
  for (auto& c : src.components_) {
    auto copy = c->clone();
    map[c.get()] = copy.get();
    // attach registers the copy for stepping but runs no hook, because the new object's created_
    // is still false. Hooks must wait until instantiate has remapped the references.
    o->attach(std::move(copy));
  }
  for (Object* ch : src.children_) cloneTree(*ch, o, map, made);
  return o;
}

// References can be remapped only once the whole tree exists, as a component may point at an
// object copied after it. The active flags are then settled from the root down, and only after
// that may creation hooks run.
Object* Engine::instantiate(const Object& tmpl, Object* parent) {
  std::map<const Tracked*, Tracked*> map;
  std::vector<Object*> made;
  Object* root = cloneTree(tmpl, nullptr, map, made);
  if (parent) {
    root->parent_ = parent;
    parent->children_.push_back(root);
  }
  RemapFields remap(map);
  for (Object* o : made)
    for (auto& c : o->components_) c->fields(remap);
  root->refreshActiveInHierarchy();
  if (buildMode_) {
    builtObjects_.insert(builtObjects_.end(), made.begin(), made.end());
  } else {
    runCreation(made);
  }
  return root;
}

Object* Engine::instantiate(const Object& tmpl, Vec3 position, Quat rotation, Object* parent) {
  // Placed before its creation steps run, as they may read where they are.
  bool wasBuild = buildMode_;
  // Build mode makes the inner instantiate park its copies in builtObjects_ instead of running
  // their hooks. The list is swapped out first, so `made` receives just these copies and not those
  // of an enclosing build.
  buildMode_ = true;
  std::vector<Object*> saved;
  saved.swap(builtObjects_);
  Object* root = instantiate(tmpl, parent);
  root->setPosition(position);
  root->setRotation(rotation);
  std::vector<Object*> made;
  made.swap(builtObjects_);
  builtObjects_.swap(saved);
  buildMode_ = wasBuild;
  if (buildMode_)
    builtObjects_.insert(builtObjects_.end(), made.begin(), made.end());
  else
    runCreation(made);
  return root;
}

// Builds may nest. If the outer one has made [A] and an inner one makes [B], the inner call leaves
// [A, B] in builtObjects_, and hooks for both run when the outer one ends.
void Engine::build(const SceneBuilder& b) {
  bool was = buildMode_;
  buildMode_ = true;
  std::vector<Object*> saved;
  saved.swap(builtObjects_);
  b(*this);
  std::vector<Object*> made;
  made.swap(builtObjects_);
  builtObjects_.swap(saved);
  buildMode_ = was;
  if (buildMode_)
    builtObjects_.insert(builtObjects_.end(), made.begin(), made.end());
  else
    runCreation(made);
}

void Engine::createObject(Object* o) {
  // Set before the hooks, so that outside build mode a component added by an onCreate hook is
  // created as it is attached; the loop then skips it.
  o->created_ = true;
  // Goes by index and reads the size anew each time, because a hook may add components and
  // reallocate the vector.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->created_) continue;
    c->created_ = true;
    c->onCreate();
    // First-frame steps follow creation order.
    if (c->enabled_ && o->activeInHierarchy_) componentEnabled(c);
    // A pending destroy alone does not cut creation short; the object must also have become
    // inactive.
    if (o->destroyPending_ && !o->activeInHierarchy_) break;
  }
}

void Engine::enableObject(Object* o) {
  for (size_t i = 0; i < o->components_.size(); ++i) {
    // Checked on each pass, since the previous onEnable may have deactivated the object.
    if (!o->activeInHierarchy_) return;
    Component* c = o->components_[i].get();
    if (!c->created_ || !c->enabled_) continue;
    componentEnabled(c);
    c->onEnable();
  }
}

// For [A, B] the order is A.onCreate, B.onCreate, A.onEnable, B.onEnable, so an enable hook can
// rely on what the other objects set up. Inactive objects are passed over here and get their
// creation steps from objectActivated.
void Engine::runCreation(const std::vector<Object*>& order) {
  std::vector<Object*> fresh;
  fresh.reserve(order.size());
  for (Object* o : order) {
    if (o->template_ || !o->activeInHierarchy_) continue;
    // An object already created by an earlier hook of this batch, for example one that activated
    // it, is not pending and is left out of both passes.
    bool pending = !o->created_;
    for (auto& c : o->components_) pending = pending || !c->created_;
    if (!pending) continue;
    createObject(o);
    fresh.push_back(o);
  }
  for (Object* o : fresh)
    if (o->activeInHierarchy_) enableObject(o);
}

// Parents come before children, and an inactive object cuts off its whole branch. The result is a
// snapshot, so hooks may change the hierarchy while callers walk it.
void Engine::collectActiveSubtree(Object* o, std::vector<Object*>& out) {
  if (!o->activeInHierarchy_) return;
  out.push_back(o);
  for (Object* c : o->children_) collectActiveSubtree(c, out);
}

void Engine::componentAttached(Component* c) {
  // Only the classes that override a step are stepped.
  if (c->overrides(kHookPhysicsStep)) physicsStepped_.push_back(c);
  if (c->overrides(kHookFrame)) frameStepped_.push_back(c);
  Object* o = c->object_;
  // The component stays uncreated here; runCreation or objectActivated picks it up later through
  // its created_ flag.
  if (buildMode_ || !o->created_ || !o->activeInHierarchy_) return;
  c->created_ = true;
  c->onCreate();
  // Tested again because onCreate may have disabled the component or deactivated its object.
  if (c->enabled_ && o->activeInHierarchy_) {
    componentEnabled(c);
    c->onEnable();
  }
}

void Engine::objectActivated(Object* o) {
  // During a build, an uncreated object waits for the batch; one created earlier still gets its
  // hooks at once.
  if (buildMode_ && !o->created_) return;
  std::vector<Object*> list;
  collectActiveSubtree(o, list);
  // Creation steps of the whole subtree (parents first), then the enable steps.
  for (Object* x : list) {
    if (!x->activeInHierarchy_) continue;
    bool pending = !x->created_;
    for (auto& c : x->components_) pending = pending || !c->created_;
    if (pending) createObject(x);
  }
  for (Object* x : list)
    if (x->activeInHierarchy_) enableObject(x);
}

// Must run before the active flags are refreshed: collectActiveSubtree reads them and would return
// nothing for a subtree already marked inactive.
void Engine::objectDeactivated(Object* o) {
  std::vector<Object*> list;
  collectActiveSubtree(o, list);
  for (Object* x : list)
    for (size_t i = 0; i < x->components_.size(); ++i) {
      Component* c = x->components_[i].get();
      if (c->created_ && c->enabled_) c->onDisable();
    }
  stopRoutinesUnder(o);
}

void Engine::componentEnabled(Component* c) {
  // One flag prevents a second queue entry, the other a second onFirstFrame after the component is
  // disabled and enabled again.
  if (c->firstFrameDone_ || c->firstFramePending_) return;
  c->firstFramePending_ = true;
  pendingFirst_.push_back(c);
}

void Engine::runPendingFirstFrames() {
  if (pendingFirst_.empty()) return;
  // The size is read anew, so a component enabled by a hook runs in this same call. With [A, B],
  // if A's hook enables C, the list becomes [null, B, C] and C follows B.
  for (size_t i = 0; i < pendingFirst_.size(); ++i) {
    Component* c = pendingFirst_[i];
    if (!c) continue;
    c->firstFramePending_ = false;
    pendingFirst_[i] = nullptr;
    // A component that is disabled by now is dropped with firstFrameDone_ still false, so enabling
    // it later queues it again.
    if (c->firstFrameDone_ || !c->created_ || c->object_->destroyPending_ || !c->isActiveAndEnabled()) continue;
    c->firstFrameDone_ = true;
    c->onFirstFrame();
  }
  pendingFirst_.erase(std::remove(pendingFirst_.begin(), pendingFirst_.end(), nullptr), pendingFirst_.end());
}

// The whole subtree is marked at once, but only its top is queued. A second call on anything
// marked does nothing.
void Engine::destroy(Object* o) {
  if (!o || o->template_ || o->destroyPending_) return;
  std::vector<Object*> stack{o};
  while (!stack.empty()) {
    Object* x = stack.back();
    stack.pop_back();
    x->destroyPending_ = true;
    for (Object* c : x->children_) stack.push_back(c);
  }
  destroyQueue_.push_back(o);
}

void Engine::flushDestroys() {
  // Disable hooks may destroy more objects; these land in the emptied queue and are handled by
  // another round.
  while (!destroyQueue_.empty()) {
    std::vector<Object*> batch;
    batch.swap(destroyQueue_);
    // A queued object may sit under another queued one; take only the outermost.
    std::unordered_set<Object*> queued(batch.begin(), batch.end());
    std::vector<Object*> tops;
    // destroy(B) followed by destroy(A), with B under A, queues both. Only A is kept, and deleting
    // its subtree frees B once.
    for (Object* o : batch) {
      bool inner = false;
      for (Object* p = o->parent_; p; p = p->parent_)
        if (queued.count(p)) inner = true;
      if (!inner) tops.push_back(o);
    }
    // All disable hooks run before the first delete, so a hook can still reach other objects of
    // the batch.
    for (Object* o : tops) {
      if (o->activeInHierarchy_) objectDeactivated(o);
      else stopRoutinesUnder(o);
    }
    for (Object* o : tops) deleteSubtree(o);
    routines_.compact();
  }
}

void Engine::deleteSubtree(Object* o) {
  std::vector<Object*> all;
  std::vector<Object*> stack{o};
  // Each object is listed before its descendants. For A with children B and C, and D under B, the
  // list is A, C, B, D, and the reverse walk below deletes D, B, C, A.
  while (!stack.empty()) {
    Object* x = stack.back();
    stack.pop_back();
    all.push_back(x);
    for (Object* c : x->children_) stack.push_back(c);
  }
  // Systems are told while the links and components of the subtree are still whole.
  if (!o->template_)
    for (Object* x : all)
      for (auto& s : systems_) s->objectDestroying(*x);
  if (o->parent_) {
    auto& sib = o->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
    o->parent_ = nullptr;
  }
  std::unordered_set<const void*> dead;
  for (Object* x : all) {
    dead.insert(x);
    for (auto& c : x->components_) dead.insert(c.get());
  }
  auto isDead = [&](const void* p) { return dead.count(p) > 0; };
  std::erase_if(objects_, isDead);
  std::erase_if(templates_, isDead);
  std::erase_if(physicsStepped_, isDead);
  std::erase_if(frameStepped_, isDead);
  if (!moved_.empty()) std::erase_if(moved_, isDead);
  // Slots are nulled, not erased, because runPendingFirstFrames may be walking this list by index
  // when a delete happens.
  for (auto& c : pendingFirst_)
    if (c && isDead(c)) c = nullptr;
  // Children before parents; the components go with their object.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    Object* x = *it;
    x->children_.clear();
    x->components_.clear();
    delete x;
  }
}

// "A/B" gives head "A" and looks up "B" below it. If several roots are named "A", the search goes
// on until one has the rest of the path.
Object* Engine::find(const std::string& nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  std::string head = nameOrPath.substr(0, slash);
  for (Object* o : objects_) {
    if (o->parent_ || o->name_ != head || o->destroyPending_) continue;
    if (slash == std::string::npos) return o;
    if (Object* r = o->find(nameOrPath.substr(slash + 1))) return r;
  }
  return nullptr;
}

Object* Engine::findById(int id) const {
  for (Object* o : objects_)
    if (o->id_ == id) return o;
  return nullptr;
}

// Unlike find, this includes roots marked for destruction until they are flushed.
std::vector<Object*> Engine::roots() const {
  std::vector<Object*> r;
  for (Object* o : objects_)
    if (!o->parent_) r.push_back(o);
  return r;
}

}  // namespace rp
