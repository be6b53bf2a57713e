/*
 * Keeps a mutex-guarded list of calls and passes each new one to an optional observer; readers get
 * copies, so later records do not disturb them.
 */
#include "common/SDKCallLog.h"

#include "kit/core/Singleton.h"

SDKCallLog& SDKCallLog::shared() {
  return *kit::Singleton<SDKCallLog>::get();
}

void SDKCallLog::record(std::string sdk, std::string operation, std::vector<std::string> arguments) {
  std::function<void(const SDKCall&)> observer;
  SDKCall call;
  {
    std::lock_guard lock(mu_);
    calls_.push_back(SDKCall{std::move(sdk), std::move(operation), std::move(arguments)});
    observer = observer_;
    // Call and observer are copied under the lock and used after it is released: the observer may
    // then read the log without deadlocking on the non-recursive mutex, and a growing vector
    // cannot invalidate its argument.
    if (observer) call = calls_.back();
  }
  if (observer) observer(call);
}

void SDKCallLog::setObserverForTests(std::function<void(const SDKCall&)> observer) {
  std::lock_guard lock(mu_);
  observer_ = std::move(observer);
}

std::vector<SDKCall> SDKCallLog::calls() const {
  std::lock_guard lock(mu_);
  return calls_;
}

std::vector<SDKCall> SDKCallLog::callsOf(const std::string& sdk) const {
  std::lock_guard lock(mu_);
  std::vector<SDKCall> out;
  for (const auto& c : calls_) {
    if (c.sdk == sdk) out.push_back(c);
  }
  return out;
}

std::vector<std::string> SDKCallLog::names() const {
  std::lock_guard lock(mu_);
  std::vector<std::string> out;
  out.reserve(calls_.size());
  for (const auto& c : calls_) out.push_back(c.name());
  return out;
}

// The observer stays set.
void SDKCallLog::clear() {
  std::lock_guard lock(mu_);
  calls_.clear();
}
