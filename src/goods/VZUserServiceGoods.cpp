// The goods list's request of the user service.
#include <nlohmann/json.hpp>

#include "service/VZAnswer.h"
#include "service/users/VZUserService.h"

void VZUserService::getDoNailBannerPort(const nlohmann::json&, Success success, Failure failure) {
  query()["requestMethod"] = "adj/activity_banner";
  sendToSeriviceWithSuccess(handingContent(std::move(success)), std::move(failure));
}
