/*
 * Keeps a list of observer registrations and delivers each notification to the matching ones on
 * the caller's thread. Posting copies the matching entries under the lock and calls handlers after
 * releasing it, so a handler may itself add, remove or post. Removal clears an entry's alive flag,
 * which a delivery already under way checks before each call.
 */
#include "kit/core/Notification.h"

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

namespace kit {

const nlohmann::json& Notification::userInfo() const {
  static const nlohmann::json kNull;
  return userInfoPtr ? *userInfoPtr : kNull;
}

struct NotificationCenter::Impl {
  struct Entry {
    const void* observer;
    std::string name;
    const void* sender;
    Handler handler;
    // Atomic because post() reads it without holding the lock.
    std::atomic<bool> alive{true};
  };
  mutable std::mutex mu;
  std::vector<std::shared_ptr<Entry>> entries;
};

NotificationCenter::NotificationCenter() : impl_(std::make_shared<Impl>()) {}

NotificationCenter& NotificationCenter::defaultCenter() {
  // Never deleted, so the center can still be used while static objects are destroyed at exit.
  static auto* center = new NotificationCenter();
  return *center;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name, Handler handler,
                                     const void* sender) {
  auto e = std::make_shared<Impl::Entry>();
  e->observer = observer;
  e->name = name;
  e->sender = sender;
  e->handler = std::move(handler);
  std::lock_guard lock(impl_->mu);
  impl_->entries.push_back(std::move(e));
}

void NotificationCenter::removeObserver(const void* observer) {
  // Declared before the lock and so destroyed after it is released: freeing a handler can run
  // destructors of what it captured, and one that calls back into the center would otherwise
  // deadlock.
  std::vector<std::shared_ptr<Impl::Entry>> removed;
  std::lock_guard lock(impl_->mu);
  std::erase_if(impl_->entries, [&](const auto& e) {
    if (e->observer != observer) return false;
    e->alive = false;
    removed.push_back(e);
    return true;
  });
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name, const void* sender) {
  std::vector<std::shared_ptr<Impl::Entry>> removed;
  std::lock_guard lock(impl_->mu);
  std::erase_if(impl_->entries, [&](const auto& e) {
    // An empty name or a null sender matches any registration of the observer; a given sender
    // matches only registrations made for that sender.
    if (e->observer != observer || (!name.empty() && e->name != name) || (sender && e->sender != sender)) return false;
    e->alive = false;
    removed.push_back(e);
    return true;
  });
}

void NotificationCenter::post(const std::string& name, std::any object, const void* sender) {
  post(Notification{name, sender, std::move(object), nullptr});
}

void NotificationCenter::post(const std::string& name, std::any object, const nlohmann::json& userInfo,
                              const void* sender) {
  post(Notification{name, sender, std::move(object), std::make_shared<const nlohmann::json>(userInfo)});
}

void NotificationCenter::post(const Notification& n) {
  std::vector<std::shared_ptr<Impl::Entry>> matching;
  {
    std::lock_guard lock(impl_->mu);
    for (const auto& e : impl_->entries) {
      if ((e->name.empty() || e->name == n.name) && (!e->sender || e->sender == n.sender)) matching.push_back(e);
    }
  }
  // The recipients are fixed by now: an observer added by one of these handlers does not get this
  // notification.
  for (const auto& e : matching) {
    if (e->alive) e->handler(n);
  }
}

size_t NotificationCenter::observerCountForTests(const std::string& name) const {
  std::lock_guard lock(impl_->mu);
  size_t n = 0;
  // Counts exact names only, so observers of every name are left out unless the name asked for is
  // empty.
  for (const auto& e : impl_->entries) n += (e->name == name);
  return n;
}

void NotificationCenter::resetForTests() {
  std::vector<std::shared_ptr<Impl::Entry>> old;
  std::lock_guard lock(impl_->mu);
  for (auto& e : impl_->entries) e->alive = false;
  old.swap(impl_->entries);
}

}  // namespace kit
