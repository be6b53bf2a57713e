/*
 * Tracks whether the machine has a working network interface and tells observers when that
 * changes. The data sits in one mutex-guarded state outside the object, and both the machine's
 * reading and a hand-set status pass through change(), which stores the status and notifies. The
 * first use of shared() takes an initial reading.
 */
#include "kit/system/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <map>
#include <mutex>

#include "kit/core/RunLoop.h"

namespace kit {
namespace {
struct State {
  std::mutex mu;
  Reachability::Status status = Reachability::Status::ReachableViaWiFi;
  // Once set, refresh() leaves the status alone; nothing here clears it again.
  bool fixed = false;
  Reachability::Token next = 0;
  std::map<Reachability::Token, Reachability::Observer> observers;
};
// Never destroyed: objects that outlive it at exit (a session singleton made before the first
// question about the network) still unregister from it in their destructors.
State& state() {
  static State* s = new State;
  return *s;
}

Reachability::Status machineStatus() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return Reachability::Status::NotReachable;
  bool up = false;
  for (auto* a = list; a; a = a->ifa_next) {
    // One interface that is up, running and not loopback is enough. Its kind is not examined, so a
    // reading never gives ReachableViaWWAN.
    if (a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK))
      up = true;
  }
  ::freeifaddrs(list);
  return up ? Reachability::Status::ReachableViaWiFi : Reachability::Status::NotReachable;
}
}  // namespace

Reachability::Reachability() {
  refresh();
}

Reachability& Reachability::shared() {
  static Reachability r;
  return r;
}

Reachability::Status Reachability::status() const {
  std::lock_guard lock(state().mu);
  return state().status;
}

Reachability::Token Reachability::addObserver(Observer observer) {
  std::lock_guard lock(state().mu);
  auto t = ++state().next;
  state().observers.emplace(t, std::move(observer));
  return t;
}

void Reachability::removeObserver(Token token) {
  std::lock_guard lock(state().mu);
  state().observers.erase(token);
}

void Reachability::change(Status s) {
  std::map<Token, Observer> observers;
  {
    std::lock_guard lock(state().mu);
    if (state().status == s) return;
    state().status = s;
    // Observers are called from a copy after the lock is released, because one that calls status()
    // or removeObserver() would otherwise block on the mutex its own thread holds.
    observers = state().observers;
  }
  for (auto& [token, obs] : observers) {
    if (RunLoop::main().isMainThread()) {
      obs(s);
    } else {
      // Captured by value, since the loop's copies are gone by the time the main loop runs this.
      RunLoop::main().post([obs, s] { obs(s); });
    }
  }
}

void Reachability::setStatusForTests(Status s) {
  {
    std::lock_guard lock(state().mu);
    state().fixed = true;
  }
  change(s);
}

void Reachability::refresh() {
  {
    std::lock_guard lock(state().mu);
    if (state().fixed) return;
  }
  change(machineStatus());
}

void Reachability::resetForTests() {
  std::lock_guard lock(state().mu);
  state().observers.clear();
  // Stays fixed after a reset, so a later refresh() cannot bring in the machine's real network.
  // The status is set directly, and nobody is notified.
  state().fixed = true;
  state().status = Status::ReachableViaWiFi;
}

}  // namespace kit
