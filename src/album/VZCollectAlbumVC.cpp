#include "album/VZCollectAlbumVC.h"

#include "ui/routes/VZAlbumRoutes.h"

void VZCollectAlbumVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("我的收藏");
}

std::shared_ptr<kit::ViewController> VZRoutes::collectAlbum(const std::shared_ptr<VZUserInfoItem>& user) {
  auto vc = kit::make<VZCollectAlbumVC>();
  vc->initWithShowBackButton(true);
  vc->setUserInfoItem(user);
  return vc;
}
