// The wallet's pay-password and security-question requests of the user service.
#include <nlohmann/json.hpp>

#include "lq/data/Model.h"
#include "service/VZAnswer.h"
#include "service/users/VZUserService.h"
#include "wallet/security/VZSecurityIssueItem.h"

using json = nlohmann::json;

namespace {

// One finance request: the path, the caller's dictionary copied into the form, the secure base.
void sendFinance(VZUserService& service, const char* path, const json* parameters, VZUserService::Success success,
                 VZUserService::Failure failure) {
  // The send call below takes neither path nor parameters, so both must be placed on the service
  // object before it.
  service.query()["requestMethod"] = path;
  // A null pointer or a JSON value that is not an object adds no fields. Keys are copied
  // unchecked, and one that is already in the dictionary is overwritten.
  if (parameters && parameters->is_object()) {
    for (const auto& [key, value] : parameters->items()) service.queryDictionary()[key] = value;
  }
  // Callers may pass empty callbacks; the wrappers test them first, because calling an empty
  // std::function throws.
  service.payToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& sent, const json& response) {
        if (success) success(sent, response);
      },
      [failure = std::move(failure)](const std::optional<kit::Error>& error, const json& response) {
        if (failure) failure(error, response);
      });
}

}  // namespace

// The only request here with a typed result: readingContent adapts the caller's list callback to
// the raw one that sendFinance takes, with VZSecurityIssueItem as the element type.
void VZUserService::getFinanceIssueListSuccess(IssuesSuccess success, Failure failure) {
  sendFinance(*this, "api/finance/issue/list", nullptr,
              readingContent(std::move(success), &lq::modelsOfClass<VZSecurityIssueItem>), std::move(failure));
}

// Sends no parameters of its own and hands the response to the caller as raw JSON.
void VZUserService::getFinanceUserIssueSuccess(Success success, Failure failure) {
  sendFinance(*this, "api/finance/user/issue", nullptr, std::move(success), std::move(failure));
}

// The parameters are copied before sendFinance returns, so the caller's object need not outlive
// the call. The same holds for the requests below.
void VZUserService::setFinanceUserIssueSetWith(const json& parameters, Success success, Failure failure) {
  sendFinance(*this, "api/finance/password/issue/set", &parameters, std::move(success), std::move(failure));
}

// Differs from the request above only by the missing "/set" at the end of the path, so the two are
// easily confused.
void VZUserService::verifyFinancePasswordIssueWith(const json& parameters, Success success, Failure failure) {
  sendFinance(*this, "api/finance/password/issue", &parameters, std::move(success), std::move(failure));
}

void VZUserService::getFinancePasswordVcodeWith(const json& parameters, Success success, Failure failure) {
  sendFinance(*this, "api/finance/password/vcode", &parameters, std::move(success), std::move(failure));
}

// Setting, editing and resetting the password are separate paths; which fields each needs is left
// to the caller, as nothing is validated here.
void VZUserService::setFinancePasswordWith(const json& parameters, Success success, Failure failure) {
  sendFinance(*this, "api/finance/password/set", &parameters, std::move(success), std::move(failure));
}

void VZUserService::modifiFinancePasswordWith(const json& parameters, Success success, Failure failure) {
  sendFinance(*this, "api/finance/password/edit", &parameters, std::move(success), std::move(failure));
}

void VZUserService::findFinancePasswordWith(const json& parameters, Success success, Failure failure) {
  sendFinance(*this, "api/finance/password/reset", &parameters, std::move(success), std::move(failure));
}
