#pragma once

#include <optional>
#include <string>

// Stand-in for the customer-service SDK's user record: who talks to the provider's help desk.
struct KFUser {
  // The host name of the application's account at the provider.
  std::string hostName;
  // The provider's application key.
  std::string appKey;
  std::string email;
  std::string appName;
  std::optional<std::string> deviceToken;

  // Fills the record as the SDK's initialiser does.
  void initWithHostName(std::string host, std::string appId, std::string mail, std::string name,
                        std::optional<std::string> token) {
    hostName = std::move(host);
    appKey = std::move(appId);
    email = std::move(mail);
    appName = std::move(name);
    deviceToken = std::move(token);
  }
};
