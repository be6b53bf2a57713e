#pragma once

#include <memory>
#include <utility>

namespace kit {

// Wraps a callback so that it runs only while its receiver is alive. The receiver is held
// strongly for the length of the call; a callback whose receiver is gone is dropped.
template <class T, class F>
auto guard(std::weak_ptr<T> receiver, F f) {
  return [receiver = std::move(receiver), f = std::move(f)](auto&&... args) mutable {
    if (auto alive = receiver.lock()) {
      f(std::forward<decltype(args)>(args)...);
    }
  };
}

template <class T, class F>
auto guard(const std::shared_ptr<T>& receiver, F f) {
  return guard(std::weak_ptr<T>(receiver), std::move(f));
}

}  // namespace kit
