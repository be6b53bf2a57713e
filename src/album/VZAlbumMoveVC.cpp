#include "album/VZAlbumMoveVC.h"

#include "foundation/views/UIViewController+HUD.h"
#include "kit/core/Notification.h"
#include "service/VZPostDetailItem.h"

void VZAlbumMoveVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  createModel();
  setTitle("添加到相册");
}

void VZAlbumMoveVC::addCollectSucceeded() {
  if (auto d = delegate()) d->moveCollectSuccess();
  showSuccessTip(*this, "成功添加到相册");
  kit::NotificationCenter::defaultCenter().post("AddToCollectSuccessNoticationName");
  dismissViewControllerAnimated(true, nullptr);
}
