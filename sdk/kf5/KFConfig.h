#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "kf5/KFUser.h"
#include "kit/core/Error.h"

// Stand-in for the customer-service SDK's shared configuration. Records its calls (class
// "KFConfig"); a start and a custom-field query answer at once, as a test scripted them. Never
// reaches a network.
class KFConfig {
 public:
  // What a successful start hands back: the SDK's two results (the user as registered, and the
  // provider's answer), given here as texts.
  using Success = std::function<void(const std::string& result, const std::string& user)>;
  using Failure = std::function<void(const std::optional<kit::Error>& error)>;
  // The custom ticket fields: a dictionary whose "ticket_fields" lists the field dictionaries
  // ("name", "enduser_title").
  using FieldsSuccess = std::function<void(const nlohmann::json& answer)>;

  static std::shared_ptr<KFConfig> shareConfig();

  // Registers the user with the provider, then calls one of the blocks.
  void initializeWithUser(const KFUser& user, Success success, Failure failure);
  // Asks for the custom ticket fields the provider defines, then calls one of the blocks.
  void getCustomFiledsWithSuccess(FieldsSuccess success, Failure failure);

  // The user of the last successful start (none before).
  const std::optional<KFUser>& user() const { return user_; }

  // The next starts fail with the error (none: they succeed again).
  void setStartFailureForTests(std::optional<kit::Error> error) { failure_ = std::move(error); }
  // The answer of the next field queries (none: they fail). By default the provider defines no
  // field ({"ticket_fields": []}).
  void setCustomFieldsForTests(std::optional<nlohmann::json> answer);

 private:
  std::optional<KFUser> user_;
  std::optional<kit::Error> failure_;
  std::shared_ptr<const nlohmann::json> fields_;
  bool fieldsScripted_ = false;
};
