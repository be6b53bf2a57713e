// The goods list's request of the user service.
#include <nlohmann/json.hpp>

#include "service/VZAnswer.h"
#include "service/users/VZUserService.h"

void VZUserService::getDoNailBannerPort(const nlohmann::json&, Success success, Failure failure) {
  query()["requestMethod"] = "adj/activity_banner";
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& path, const nlohmann::json& response) {
        if (success) success(path, vzanswer::member(response, "content"));
      },
      std::move(failure));
}
