/*
 * Passes each named value of a component to a virtual hook picked by the value's type. Values
 * travel by non-const reference, so a visitor can read them or write them in place. Enums and
 * typed reference lists are first reduced to ints and base pointers, which leaves a visitor only
 * the plain virtual hooks to implement.
 */
#pragma once
// A component lists its fields through a Fields visitor. The same listing serves the scene dump
// (read only) and cloning (references into the cloned hierarchy are pointed at the copies).
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace rp {

class Fields {
 public:
  virtual ~Fields() = default;

  virtual void field(const char* name, bool& v) = 0;
  virtual void field(const char* name, int& v) = 0;
  virtual void field(const char* name, float& v) = 0;
  virtual void field(const char* name, double& v) = 0;
  virtual void field(const char* name, std::string& v) = 0;
  virtual void field(const char* name, Vec2& v) = 0;
  virtual void field(const char* name, Vec3& v) = 0;
  virtual void field(const char* name, Vec4& v) = 0;
  virtual void field(const char* name, std::vector<int>& v) = 0;
  virtual void field(const char* name, std::vector<float>& v) = 0;
  virtual void field(const char* name, std::vector<std::string>& v) = 0;
  // Takes the base type because a virtual function cannot be a template; one hook thus serves
  // every Ref<T>.
  virtual void ref(const char* name, RefBase& r) = 0;
  virtual void refList(const char* name, std::vector<RefBase*>& refs) = 0;

  void operator()(const char* n, bool& v) { field(n, v); }
  void operator()(const char* n, int& v) { field(n, v); }
  void operator()(const char* n, float& v) { field(n, v); }
  void operator()(const char* n, double& v) { field(n, v); }
  void operator()(const char* n, std::string& v) { field(n, v); }
  void operator()(const char* n, Vec2& v) { field(n, v); }
  void operator()(const char* n, Vec3& v) { field(n, v); }
  void operator()(const char* n, Vec4& v) { field(n, v); }
  void operator()(const char* n, std::vector<int>& v) { field(n, v); }
  void operator()(const char* n, std::vector<float>& v) { field(n, v); }
  void operator()(const char* n, std::vector<std::string>& v) { field(n, v); }
  template <class T>
  void operator()(const char* n, Ref<T>& r) {
    ref(n, r);
  }
  template <class T>
  void operator()(const char* n, std::vector<Ref<T>>& list) {
    // Holds pointers to the list's own elements, so a visitor can repoint each one but cannot
    // change the list's length. They are good only during the call.
    std::vector<RefBase*> refs;
    refs.reserve(list.size());
    for (auto& r : list) refs.push_back(&r);
    refList(n, refs);
  }
  template <class E>
    requires std::is_enum_v<E>
  void operator()(const char* n, E& e) {
    // An int& cannot bind to an enum, so a copy is visited and then stored back; without that, a
    // visitor's write would be lost.
    int v = static_cast<int>(e);
    field(n, v);
    e = static_cast<E>(v);
  }
};

}  // namespace rp
