#pragma once

#include <memory>
#include <string>
#include <vector>

// Stand-in for the crash-reporting SDK (classes "Fabric" and "Crashlytics"): records its calls,
// reports nothing anywhere.
class Crashlytics {
 public:
  static std::shared_ptr<Crashlytics> sharedInstance();
  static std::shared_ptr<Crashlytics> startWithAPIKey(const std::string& apiKey);
  void setUserIdentifier(const std::string& identifier);
  // The name the reports carry for the signed-in user.
  void setUserName(const std::string& name);
};

class Fabric {
 public:
  // Starts the given kits.
  static void with(const std::vector<std::shared_ptr<Crashlytics>>& kits);
};
