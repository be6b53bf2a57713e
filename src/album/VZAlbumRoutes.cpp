/*
 * Builds the album screens and returns them as plain view controllers, so that callers need not
 * know the album classes. The pages are initialised first and then given their data through
 * setters, before the caller receives them. albumMove alone returns a navigation controller around
 * its page; the others return the page itself.
 */
#include "ui/routes/VZAlbumRoutes.h"

#include "album/VZAlbumMoveVC.h"
#include "album/VZCollectAlbumVC.h"
#include "album/VZShowOrAlbumViewController.h"
#include "album/VZUserCollectVC.h"
#include "kit/screens/NavigationController.h"

std::shared_ptr<kit::ViewController> VZRoutes::album(const std::string& collectId) {
  auto vc = kit::make<VZUserCollectVC>();
  vc->initWithShowBackButton(true);
  vc->setCollectId(collectId);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::album(const std::string& collectId, const std::string& title,
                                                     const std::shared_ptr<VZUserInfoItem>& owner) {
  auto vc = kit::make<VZUserCollectVC>();
  vc->initWithShowBackButton(true);
  vc->setCollectId(collectId);
  vc->setCollectTitle(title);
  // Set only by this overload, together with the title and owner the caller already knows; the
  // overload above passes nothing but the id.
  vc->setIsFromOther(true);
  vc->setUserItem(owner);
  return vc;
}

// The chooser hangs its "新建" button on a navigation bar and closes by dismissing its holder, so it
// is wrapped here and the result is meant to be presented, not pushed. isToCollect keeps its
// default of false, which makes this an add and not a move.
std::shared_ptr<kit::ViewController> VZRoutes::albumMove(const std::shared_ptr<VZPostDetailItem>& post,
                                                         std::weak_ptr<VZAlbumMoveDelegate> delegate) {
  auto chooser = kit::make<VZAlbumMoveVC>();
  chooser->init();
  chooser->setDelegate(std::move(delegate));
  chooser->setDataArray({post});
  auto holder = kit::make<kit::NavigationController>();
  holder->initWithRootViewController(chooser);
  return holder;
}

std::shared_ptr<kit::ViewController> VZRoutes::collectAlbum(const std::shared_ptr<VZUserInfoItem>& user) {
  auto vc = kit::make<VZCollectAlbumVC>();
  vc->initWithShowBackButton(true);
  vc->setUserInfoItem(user);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::showOrAlbum(const std::shared_ptr<VZUserInfoItem>& user, int64_t type) {
  auto vc = kit::make<VZShowOrAlbumViewController>();
  vc->initWithShowBackButton(true);
  vc->setUserInfoItem(user);
  vc->setType(type);
  return vc;
}
