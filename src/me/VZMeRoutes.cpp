#include "ui/routes/VZMeRoutes.h"

#include "me/VZPersonialInfoController.h"

std::shared_ptr<kit::ViewController> VZRoutes::profileCompletion(const std::optional<std::string>& nickName,
                                                                 const std::optional<std::string>& urlString,
                                                                 std::optional<int64_t> gender) {
  auto profile = kit::make<VZPersonialInfoController>();
  profile->init();
  if (nickName) profile->setNickName(nickName);
  if (urlString) profile->setUrlString(urlString);
  if (gender) profile->setGender(*gender);
  profile->setType(0);
  return profile;
}
