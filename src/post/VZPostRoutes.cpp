#include "ui/routes/VZPostRoutes.h"

#include "post/detail/VZContentViewController.h"
#include "service/VZPostDetailItem.h"
#include "service/VZUserInfoItem.h"

std::shared_ptr<kit::ViewController> VZRoutes::postDetail(const std::vector<std::shared_ptr<VZPostDetailItem>>& posts,
                                                          uint64_t index, bool showTabbar) {
  if (posts.empty() || index >= posts.size()) return nullptr;
  const auto& post = posts[index];
  auto detail = kit::make<VZContentViewController>();
  detail->initWithShowBackButton(true);
  detail->setCurrentIndex(index);
  detail->setIsShowTabbar(showTabbar);
  detail->setNick_name(post && post->user ? post->user->user_nick() : std::nullopt);
  detail->setDataArray(posts);
  detail->setUserInfo(post ? post->user : nullptr);
  return detail;
}
