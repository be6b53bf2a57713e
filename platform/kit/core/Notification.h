#pragma once

#include <any>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace kit {

struct Notification {
  std::string name;
  // Who posted it (an observer may listen to one sender only).
  const void* sender = nullptr;
  // The object as the poster passes it.
  std::any object;
  std::shared_ptr<const nlohmann::json> userInfoPtr;

  // The user info; a null value when none was given.
  const nlohmann::json& userInfo() const;
  // The object as T, or nullptr when it is absent or of another type.
  template <class T>
  const T* objectAs() const {
    return std::any_cast<T>(&object);
  }
};

// Observers by name, delivered synchronously, in registration order, on the posting thread.
class NotificationCenter {
 public:
  using Handler = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  // An empty name observes every name; a null sender observes every sender.
  void addObserver(const void* observer, const std::string& name, Handler handler, const void* sender = nullptr);
  // Removes every registration of the observer (also safe from inside a delivery).
  void removeObserver(const void* observer);
  void removeObserver(const void* observer, const std::string& name, const void* sender = nullptr);

  void post(const std::string& name, std::any object = {}, const void* sender = nullptr);
  void post(const std::string& name, std::any object, const nlohmann::json& userInfo, const void* sender = nullptr);
  void post(const Notification& notification);

  size_t observerCountForTests(const std::string& name) const;
  void resetForTests();

 private:
  NotificationCenter();
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace kit
