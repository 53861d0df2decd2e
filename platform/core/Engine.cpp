#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace rp {

namespace {
Engine* g_engine = nullptr;

struct SceneEntry {
  std::string name;
  Engine::SceneBuilder build;
};
std::map<int, SceneEntry>& sceneRegistry() {
  static std::map<int, SceneEntry> r;
  return r;
}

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
  void remap(RefBase& r) {
    auto it = map_.find(r.targetTracked());
    if (it != map_.end()) r.retarget(it->second);
  }
  const std::map<const Tracked*, Tracked*>& map_;
};

using Clock = std::chrono::steady_clock;
}  // namespace

void Routine::promise_type::unhandled_exception() {
  std::fputs("routine threw an exception\n", stderr);
  std::abort();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

bool RoutineHandle::running() const {
  auto s = s_.lock();
  return s && !s->done && !s->stopped;
}

void RoutineHandle::stop() {
  auto s = s_.lock();
  if (!s || s->done) return;
  s->stopped = true;
  if (!s->running) {
    s->handle.destroy();
    s->handle = nullptr;
    s->done = true;
  }
}

namespace detail {
void beginWait(RoutineState* s, WaitKind kind, float seconds) {
  Engine& e = Engine::get();
  s->wait = kind;
  if (kind == WaitKind::Seconds) s->wakeTime = e.time() + static_cast<double>(seconds);
  if (kind == WaitKind::NextFrame) s->waitFrame = e.frameCount();
}
}  // namespace detail

// ---------------- Engine ----------------

Engine::Engine(EngineConfig cfg) : cfg_(cfg) {
  g_engine = this;
  Random::seed(cfg.seed);
}

Engine::~Engine() {
  // Routines first: their frames may hold references into objects.
  for (auto& r : routines_)
    if (r->handle) {
      r->handle.destroy();
      r->handle = nullptr;
      r->done = true;
    }
  routines_.clear();
  for (Object* o : roots()) deleteSubtree(o);
  std::vector<Object*> troots;
  for (Object* t : templates_)
    if (!t->parent()) troots.push_back(t);
  for (Object* t : troots) deleteSubtree(t);
  systems_.clear();
  if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::get() {
  if (!g_engine) {
    std::fputs("no engine is running\n", stderr);
    std::abort();
  }
  return *g_engine;
}

Engine* Engine::tryGet() { return g_engine; }

void Engine::registerScene(int index, std::string name, SceneBuilder build) {
  sceneRegistry()[index] = SceneEntry{std::move(name), std::move(build)};
}

bool Engine::sceneRegistered(int index) { return sceneRegistry().count(index) > 0; }

void Engine::loadScene(int index) { pendingScene_ = index; }

void Engine::loadSceneNow(int index) {
  pendingScene_ = -1;
  doSceneLoad(index);
}

void Engine::doSceneLoad(int index) {
  auto it = sceneRegistry().find(index);
  if (it == sceneRegistry().end()) {
    Log::write("no scene with build index " + std::to_string(index));
    return;
  }
  for (auto& s : systems_) s->sceneUnloading();
  std::vector<Object*> gone;
  for (Object* o : roots())
    if (!o->survivesSceneLoad()) gone.push_back(o);
  for (Object* o : gone) {
    if (o->activeInHierarchy()) objectDeactivated(o);
    else stopRoutinesUnder(o);
  }
  for (Object* o : gone) deleteSubtree(o);
  compact();
  activeScene_ = index;
  build(it->second.build);
  for (auto& s : systems_) s->sceneLoaded();
}

Object* Engine::create(std::string name, Object* parent) {
  if (parent && parent->isTemplate()) {
    Object* o = new Object(*this, nextId_++, std::move(name));
    o->template_ = true;
    templates_.push_back(o);
    o->setParent(parent, false);
    return o;
  }
  Object* o = new Object(*this, nextId_++, std::move(name));
  objects_.push_back(o);
  if (parent) o->setParent(parent, false);
  o->refreshActiveInHierarchy();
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
  for (auto it = templateCache_.begin(); it != templateCache_.end();)
    it = it->second == t ? templateCache_.erase(it) : std::next(it);
  if (t->parent()) t->setParent(nullptr, false);
  deleteSubtree(t);
}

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
    o->attach(std::move(copy));
  }
  for (Object* ch : src.children_) cloneTree(*ch, o, map, made);
  return o;
}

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
  o->created_ = true;
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->created_) continue;
    c->created_ = true;
    c->onCreate();
    // First-frame steps follow creation order.
    if (c->enabled_ && o->activeInHierarchy_) componentEnabled(c);
    if (o->destroyPending_ && !o->activeInHierarchy_) break;
  }
}

void Engine::enableObject(Object* o) {
  for (size_t i = 0; i < o->components_.size(); ++i) {
    if (!o->activeInHierarchy_) return;
    Component* c = o->components_[i].get();
    if (!c->created_ || !c->enabled_) continue;
    componentEnabled(c);
    c->onEnable();
  }
}

void Engine::runCreation(const std::vector<Object*>& order) {
  std::vector<Object*> fresh;
  fresh.reserve(order.size());
  for (Object* o : order) {
    if (o->template_ || !o->activeInHierarchy_) continue;
    bool pending = !o->created_;
    for (auto& c : o->components_) pending = pending || !c->created_;
    if (!pending) continue;
    createObject(o);
    fresh.push_back(o);
  }
  for (Object* o : fresh)
    if (o->activeInHierarchy_) enableObject(o);
}

void Engine::collectActiveSubtree(Object* o, std::vector<Object*>& out) {
  if (!o->activeInHierarchy_) return;
  out.push_back(o);
  for (Object* c : o->children_) collectActiveSubtree(c, out);
}

void Engine::componentAttached(Component* c) {
  components_.push_back(c);
  Object* o = c->object_;
  if (buildMode_ || !o->created_ || !o->activeInHierarchy_) return;
  c->created_ = true;
  c->onCreate();
  if (c->enabled_ && o->activeInHierarchy_) {
    componentEnabled(c);
    c->onEnable();
  }
}

void Engine::objectActivated(Object* o) {
  if (buildMode_ && !o->created_) return;
  std::vector<Object*> list;
  collectActiveSubtree(o, list);
  // Creation steps of the whole subtree (parents first), then the enable steps.
  std::vector<Object*> created;
  for (Object* x : list) {
    if (!x->activeInHierarchy_) continue;
    bool pending = !x->created_;
    for (auto& c : x->components_) pending = pending || !c->created_;
    if (pending) createObject(x);
  }
  for (Object* x : list)
    if (x->activeInHierarchy_) enableObject(x);
}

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
  if (c->firstFrameDone_ || c->firstFramePending_) return;
  c->firstFramePending_ = true;
  pendingFirst_.push_back(c);
}

void Engine::runPendingFirstFrames() {
  if (pendingFirst_.empty()) return;
  for (size_t i = 0; i < pendingFirst_.size(); ++i) {
    Component* c = pendingFirst_[i];
    if (!c) continue;
    c->firstFramePending_ = false;
    pendingFirst_[i] = nullptr;
    if (c->firstFrameDone_ || !c->created_ || c->object_->destroyPending_ || !c->isActiveAndEnabled()) continue;
    c->firstFrameDone_ = true;
    c->onFirstFrame();
  }
  pendingFirst_.erase(std::remove(pendingFirst_.begin(), pendingFirst_.end(), nullptr), pendingFirst_.end());
}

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
  while (!destroyQueue_.empty()) {
    std::vector<Object*> batch;
    batch.swap(destroyQueue_);
    // A queued object may sit under another queued one; take only the outermost.
    std::unordered_set<Object*> queued(batch.begin(), batch.end());
    std::vector<Object*> tops;
    for (Object* o : batch) {
      bool inner = false;
      for (Object* p = o->parent_; p; p = p->parent_)
        if (queued.count(p)) inner = true;
      if (!inner) tops.push_back(o);
    }
    for (Object* o : tops) {
      if (o->activeInHierarchy_) objectDeactivated(o);
      else stopRoutinesUnder(o);
    }
    for (Object* o : tops) deleteSubtree(o);
    compact();
  }
}

void Engine::deleteSubtree(Object* o) {
  std::vector<Object*> all;
  std::vector<Object*> stack{o};
  while (!stack.empty()) {
    Object* x = stack.back();
    stack.pop_back();
    all.push_back(x);
    for (Object* c : x->children_) stack.push_back(c);
  }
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
  std::erase_if(components_, isDead);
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

void Engine::compact() {
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& r) { return r->done; });
}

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

std::vector<Object*> Engine::roots() const {
  std::vector<Object*> r;
  for (Object* o : objects_)
    if (!o->parent_) r.push_back(o);
  return r;
}

// ---------------- routines ----------------

RoutineHandle Engine::start(Component* owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return {};
  if (!owner || !owner->object_->activeInHierarchy_ || owner->object_->template_) {
    // Like a routine started on a switched-off object: it never runs.
    h.destroy();
    return {};
  }
  auto s = std::make_shared<RoutineState>();
  s->handle = h;
  s->owner = owner;
  s->serial = nextRoutineSerial_++;
  h.promise().state = s.get();
  routines_.push_back(s);
  resumeRoutine(s.get());
  return RoutineHandle(s);
}

void Engine::resumeRoutine(RoutineState* s) {
  s->wait = WaitKind::None;
  s->running = true;
  s->handle.resume();
  s->running = false;
  if (s->handle.done() || s->stopped) {
    s->handle.destroy();
    s->handle = nullptr;
    s->done = true;
  }
}

void Engine::stopRoutinesOf(Component* c) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto s = routines_[i];
    if (!s->done && s->owner == c) RoutineHandle(s).stop();
  }
}

void Engine::stopRoutinesUnder(Object* o) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto s = routines_[i];
    if (s->done) continue;
    Object* ro = s->owner->object_;
    if (ro == o || ro->isDescendantOf(o)) RoutineHandle(s).stop();
  }
}

void Engine::routineStep(WaitKind kind) {
  // Only routines that were waiting when the step began; newer ones wait for the next round.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState* s = routines_[i].get();
    if (s->done || s->stopped || s->running) continue;
    bool ready = false;
    if (kind == WaitKind::EndOfFrame) {
      ready = s->wait == WaitKind::EndOfFrame;
    } else {
      if (s->wait == WaitKind::Seconds) ready = time_ + 1e-6 >= s->wakeTime;
      else if (s->wait == WaitKind::NextFrame) ready = frameCount_ > s->waitFrame;
    }
    if (!ready) continue;
    // Keep the state alive even if the vector grows while it runs.
    std::shared_ptr<RoutineState> keep = routines_[i];
    resumeRoutine(keep.get());
  }
  compact();
}

// ---------------- the frame ----------------

bool Engine::held() const {
  for (auto& s : systems_)
    if (s->holdsGame()) return true;
  return false;
}

void Engine::heldFrame() {
  const double raw = std::clamp(cfg_.fixedFrames ? cfg_.frameDuration : measuredDt_, 0.0, 1.0 / 3.0);
  unscaledDeltaTime_ = static_cast<float>(raw);
  deltaTime_ = 0.0f;
  unscaledTime_ += raw;
  for (auto& s : systems_) s->input();
  if (pendingScene_ >= 0) {
    int idx = pendingScene_;
    pendingScene_ = -1;
    doSceneLoad(idx);
  }
  for (auto& s : systems_) s->heldFrame(unscaledDeltaTime_);
  if (!cfg_.headless)
    for (auto& s : systems_) s->render();
}

void Engine::frame() {
  if (held()) {
    heldFrame();
    return;
  }
  Clock::time_point t0, t1;
  auto mark = [&](int step) {
    if (!profiling_) return;
    t1 = Clock::now();
    profile_.steps[step] += std::chrono::duration<double>(t1 - t0).count();
    t0 = t1;
  };
  if (profiling_) t0 = Clock::now();

  double raw = cfg_.fixedFrames ? cfg_.frameDuration : measuredDt_;
  raw = std::clamp(raw, 0.0, 1.0 / 3.0);
  unscaledDeltaTime_ = static_cast<float>(raw);
  deltaTime_ = static_cast<float>(raw * timeScale_);
  double scaled = raw * static_cast<double>(timeScale_);
  time_ += scaled;
  unscaledTime_ += raw;
  ++frameCount_;

  // 1. input
  for (auto& s : systems_) s->input();
  mark(0);
  // 2. scene load asked for last frame
  if (pendingScene_ >= 0) {
    int idx = pendingScene_;
    pendingScene_ = -1;
    doSceneLoad(idx);
  }
  mark(1);
  // 3. first-frame steps
  runPendingFirstFrames();
  mark(2);
  // 4. fixed physics steps
  if (timeScale_ > 0.0f) {
    accumulator_ += scaled;
    int steps = 0;
    while (accumulator_ + 1e-7 >= 0.02 && steps < 17) {
      accumulator_ -= 0.02;
      ++steps;
      inPhysics_ = true;
      runPendingFirstFrames();
      size_t n = components_.size();
      for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->firstFrameDone_ && c->enabled_ && c->object_->activeInHierarchy_ && !c->object_->destroyPending_)
          c->onPhysicsStep();
      }
      for (auto& s : systems_) s->physicsStep(0.02f);
      inPhysics_ = false;
    }
    if (steps == 17) accumulator_ = 0.0;
  }
  mark(3);
  // 5. every-frame steps
  runPendingFirstFrames();
  {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c->firstFrameDone_ && c->enabled_ && c->object_->activeInHierarchy_ && !c->object_->destroyPending_)
        c->onFrame();
    }
  }
  for (auto& s : systems_) s->frame(deltaTime_);
  mark(4);
  // 6. timed routines
  routineStep(WaitKind::Seconds);
  mark(5);
  // 7. drawing
  if (!cfg_.headless)
    for (auto& s : systems_) s->render();
  mark(6);
  // 8. end of frame
  routineStep(WaitKind::EndOfFrame);
  flushDestroys();
  for (auto& s : systems_) s->endOfFrame();
  mark(7);
  if (profiling_) ++profile_.frames;
}

void Engine::run(int frames) {
  for (int i = 0; i < frames && !quit_; ++i) frame();
}

}  // namespace rp
