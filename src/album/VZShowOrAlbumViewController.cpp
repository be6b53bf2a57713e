#include "album/VZShowOrAlbumViewController.h"

#include "ui/routes/VZAlbumRoutes.h"

void VZShowOrAlbumViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("我的秀");
}

std::shared_ptr<kit::ViewController> VZRoutes::showOrAlbum(const std::shared_ptr<VZUserInfoItem>& user, int64_t type) {
  auto vc = kit::make<VZShowOrAlbumViewController>();
  vc->initWithShowBackButton(true);
  vc->setUserInfoItem(user);
  vc->setType(type);
  return vc;
}
