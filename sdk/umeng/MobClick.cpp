/*
 * Turns analytics calls into entries of the shared call log and keeps two flags, started and
 * log-enabled, that tests read back. The flags sit in one process-wide state behind its mutex.
 * Entries are made before that mutex is taken, so the log is not called while it is held.
 */
#include "umeng/MobClick.h"

#include <mutex>

#include "common/SDKCallLog.h"
#include "kit/core/Singleton.h"

namespace {

struct MobClickState {
  std::mutex mu;
  bool started = false;
  bool logEnabled = true;
};

MobClickState& state() {
  return *kit::Singleton<MobClickState>::get();
}

void rec(const char* op, std::vector<std::string> args = {}) {
  SDKCallLog::shared().record("MobClick", op, std::move(args));
}

}  // namespace

void MobClick::startWithAppkey(const std::string& appKey, int reportPolicy,
                               const std::optional<std::string>& channelId) {
  // An absent channel is logged as "(null)", which keeps it apart from an empty one.
  rec("startWithAppkey", {appKey, sdkarg::of(reportPolicy), channelId.value_or("(null)")});
  std::lock_guard lock(state().mu);
  state().started = true;
}

void MobClick::setLogEnabled(bool enabled) {
  rec("setLogEnabled", {sdkarg::of(enabled)});
  std::lock_guard lock(state().mu);
  state().logEnabled = enabled;
}

void MobClick::event(const std::string& eventId) {
  rec("event", {eventId});
}

void MobClick::event(const std::string& eventId, const std::map<std::string, std::string>& attributes) {
  std::vector<std::string> args{eventId};
  // std::map iterates in key order, so the entry does not depend on how the map was filled: "buy"
  // with b=2 and a=1 gives "buy", "a=1", "b=2".
  for (const auto& [k, v] : attributes) args.push_back(k + "=" + v);
  rec("event", std::move(args));
}

void MobClick::beginLogPageView(const std::string& pageName) {
  rec("beginLogPageView", {pageName});
}

void MobClick::endLogPageView(const std::string& pageName) {
  rec("endLogPageView", {pageName});
}

bool MobClick::isStartedForTests() {
  std::lock_guard lock(state().mu);
  return state().started;
}

bool MobClick::isLogEnabledForTests() {
  std::lock_guard lock(state().mu);
  return state().logEnabled;
}
