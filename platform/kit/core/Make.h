#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace kit {

// Root of the platform's reference-counted objects (views, screens, services ...).
// Objects are created by make<T>() and then initialised by their virtual init... operation.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // A shared pointer to this object as T; only valid once it is owned by a shared_ptr.
  template <class T = Object>
  std::shared_ptr<T> self() {
    return std::dynamic_pointer_cast<T>(shared_from_this());
  }
  template <class T = Object>
  std::shared_ptr<const T> self() const {
    return std::dynamic_pointer_cast<const T>(shared_from_this());
  }
  template <class T = Object>
  std::weak_ptr<T> weakSelf() {
    return self<T>();
  }
};

// Two-phase creation, first phase: construct with defaults, owned by a shared_ptr.
template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace kit
