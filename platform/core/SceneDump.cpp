/*
 * Turns the running scene, or a single component, into JSON text. dumpScene() walks the engine's
 * objects, and objectJson() hands each component a fresh JsonFields, whose overloads store
 * whatever the component's fields() passes them by name. The ordered JSON type keeps keys in the
 * order they were added, and float values go through jsonFloat() to print short.
 */
#include "platform/core/SceneDump.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace rp {
namespace {
using json = nlohmann::ordered_json;

// Reads `n` floats in a row from `v`. Callers pass the address of a vector's x, so its members
// must lie in order with no gap.
json vec(const float* v, int n) {
  json a = json::array();
  for (int i = 0; i < n; ++i) a.push_back(jsonFloat(v[i]));
  return a;
}

json floats(const std::vector<float>& v) {
  json a = json::array();
  for (float x : v) a.push_back(jsonFloat(x));
  return a;
}

// A component is written as the id of its object, so references to two components of one object
// look alike. An empty reference or a destroyed target gives null.
json refJson(const RefBase& r) {
  Tracked* t = r.targetTracked();
  if (!t) return nullptr;
  if (auto* o = dynamic_cast<Object*>(t)) return json{{"ref", o->id()}};
  if (auto* c = dynamic_cast<Component*>(t)) return json{{"ref", c->object().id()}};
  return nullptr;
}

// Receives fields by non-const reference but only reads them. `out` starts as an object, so a
// component without fields gives {} and not null; a name passed twice keeps the later value.
class JsonFields final : public Fields {
 public:
  json out = json::object();
  void field(const char* n, bool& v) override { out[n] = v; }
  void field(const char* n, int& v) override { out[n] = v; }
  void field(const char* n, float& v) override { out[n] = jsonFloat(v); }
  void field(const char* n, double& v) override { out[n] = v; }
  void field(const char* n, std::string& v) override { out[n] = v; }
  void field(const char* n, Vec2& v) override { out[n] = vec(&v.x, 2); }
  void field(const char* n, Vec3& v) override { out[n] = vec(&v.x, 3); }
  void field(const char* n, Vec4& v) override { out[n] = vec(&v.x, 4); }
  void field(const char* n, std::vector<int>& v) override { out[n] = v; }
  void field(const char* n, std::vector<float>& v) override { out[n] = floats(v); }
  void field(const char* n, std::vector<std::string>& v) override { out[n] = v; }
  void ref(const char* n, RefBase& r) override { out[n] = refJson(r); }
  void refList(const char* n, std::vector<RefBase*>& refs) override {
    json a = json::array();
    for (RefBase* r : refs) a.push_back(refJson(*r));
    out[n] = a;
  }
};

json objectJson(Object& o) {
  Vec3 p = o.position(), r = o.eulerAngles(), s = o.lossyScale();
  json comps = json::array();
  for (auto& c : o.components()) {
    JsonFields f;
    c->fields(f);
    comps.push_back({{"type", c->typeName()}, {"enabled", c->enabled()}, {"fields", f.out}});
  }
  return {{"id", o.id()},       {"name", o.name()},      {"path", o.path()},
          {"tag", o.tag()},     {"layer", o.layer()},    {"active", o.activeSelf()},
          {"position", vec(&p.x, 3)}, {"rotation", vec(&r.x, 3)}, {"scale", vec(&s.x, 3)},
          {"components", comps}};
}
}  // namespace

double jsonFloat(float v) {
  // -0.0f compares equal to 0.0f, so this replaces it with positive zero.
  if (v == 0.0f) v = 0.0f;
  char buf[32];
  // Writes the shortest digits that read back as the same float, with no terminating zero, hence
  // the string cut at r.ptr. 0.1f becomes "0.1", which strtod reads as the double 0.1.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

std::string dumpScene(Engine& e, int indent) {
  json objs = json::array();
  // Objects about to be destroyed are left out, yet a reference elsewhere may still show the id of
  // one.
  for (Object* o : e.objects())
    if (!o->destroyPending()) objs.push_back(objectJson(*o));
  // The time is narrowed to float first, so a summed 0.30000000000000004 prints as 0.3.
  json doc = {{"scene", e.activeScene()}, {"frame", e.frameCount()}, {"time", jsonFloat(static_cast<float>(e.time()))}, {"objects", objs}};
  return doc.dump(indent);
}

// `error` is written through only on failure, and must not be null when `target` is a file.
bool writeSceneDump(Engine& e, const std::string& target, std::string* error) {
  std::string doc = dumpScene(e);
  if (target == "-") {
    std::cout << doc << "\n";
    return true;
  }
  std::ofstream f(target);
  f << doc << "\n";
  if (!f) {
    *error = "cannot write the scene dump to '" + target + "'";
    return false;
  }
  return true;
}

std::string dumpFields(Component& c) {
  JsonFields f;
  c.fields(f);
  return f.out.dump();
}

}  // namespace rp
