#pragma once

#include <functional>

namespace kit {

// Network reachability. In the application it follows the machine's network interfaces; tests
// set it by hand. Observers are called on the main loop when the status changes.
class Reachability {
 public:
  enum class Status { NotReachable = 0, ReachableViaWWAN = 1, ReachableViaWiFi = 2 };
  using Observer = std::function<void(Status)>;
  using Token = unsigned long;

  static Reachability& shared();
  Status status() const;
  bool isReachable() const { return status() != Status::NotReachable; }

  Token addObserver(Observer observer);
  void removeObserver(Token token);

  // Fixes the status (tests); observers hear the change.
  void setStatusForTests(Status status);
  // Reads the machine's interfaces again (the application calls it when it becomes active).
  void refresh();
  void resetForTests();

 private:
  Reachability();
  void change(Status s);
};

}  // namespace kit
