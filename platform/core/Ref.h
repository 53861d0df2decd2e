#pragma once
// Handles that read empty once their target is destroyed: no dangling pointers across scene loads.
#include <memory>

namespace rp {

struct LifeToken {
  bool alive = true;
};

// Base of everything a Ref can point at (objects and components).
class Tracked {
 public:
  Tracked() : life_(std::make_shared<LifeToken>()) {}
  // A copy is a new thing with its own life.
  Tracked(const Tracked&) : life_(std::make_shared<LifeToken>()) {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() { life_->alive = false; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 private:
  std::shared_ptr<LifeToken> life_;
};

class RefBase {
 public:
  virtual ~RefBase() = default;
  virtual Tracked* targetTracked() const = 0;
  // Points this reference at `t` if it has the right type; returns whether it did.
  virtual bool retarget(Tracked* t) = 0;
};

template <class T>
class Ref final : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { reset(p); }
  Ref(const Ref&) = default;
  Ref& operator=(const Ref&) = default;
  Ref(Ref&&) noexcept = default;
  Ref& operator=(Ref&&) noexcept = default;
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) {
    reset(o.get());
  }

  void reset(T* p = nullptr) {
    ptr_ = p;
    life_ = p ? static_cast<const Tracked*>(p)->lifeToken() : nullptr;
  }
  T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

  Tracked* targetTracked() const override { return get(); }
  bool retarget(Tracked* t) override {
    T* p = dynamic_cast<T*>(t);
    if (!p && t) return false;
    reset(p);
    return true;
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace rp
