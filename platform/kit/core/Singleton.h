#pragma once

#include <memory>
#include <mutex>

namespace kit {

// Registers a function that drops a process-wide instance; tests call resetSingletonsForTests()
// between cases so that every case starts from fresh singletons.
void registerSingletonReset(void (*reset)());
void resetSingletonsForTests();

// A once-only, resettable, thread-safe singleton slot:
//   static std::shared_ptr<Foo> sharedInstance() { return kit::Singleton<Foo>::get(); }
// The factory runs once; it may call the object's init... operation.
template <class T>
class Singleton {
 public:
  template <class F>
  static std::shared_ptr<T> get(F factory) {
    std::lock_guard lock(mu());
    if (!slot()) {
      slot() = factory();
      registerSingletonReset(&Singleton::reset);
    }
    return slot();
  }
  static std::shared_ptr<T> get() {
    return get([] { return std::make_shared<T>(); });
  }
  // Made in two phases, as the application's objects are: constructed, then initialised by its
  // init... operation (`kit::Singleton<Foo>::get(&Foo::init)`).
  template <class Base>
  static std::shared_ptr<T> get(void (Base::*init)()) {
    return get([init] {
      auto object = std::make_shared<T>();
      ((*object).*init)();
      return object;
    });
  }
  static bool exists() {
    std::lock_guard lock(mu());
    return slot() != nullptr;
  }
  static void reset() {
    std::shared_ptr<T> old;
    {
      std::lock_guard lock(mu());
      old.swap(slot());
    }
  }

 private:
  static std::shared_ptr<T>& slot() {
    static std::shared_ptr<T> s;
    return s;
  }
  static std::recursive_mutex& mu() {
    static std::recursive_mutex m;
    return m;
  }
};

}  // namespace kit
