#include "album/VZAlbumMoveVC.h"

#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/graphics/Image.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationItem.h"
#include "service/VZPostDetailItem.h"

void VZAlbumMoveVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  createModel();
  setTitle("添加到相册");
  // The left button closes the page.
  auto close = kit::Button::buttonWithType(kit::ButtonType::Custom);
  auto image = kit::Image::imageNamed("3tagMoveCollectNormal@2x");
  close->setFrame({0, 0, image ? image->size().width : 22, image ? image->size().height : 22});
  close->setImage(image, kit::ControlStateNormal);
  close->setImage(image, kit::ControlStateSelected);
  close->addTarget(this, std::function<void()>(kit::guard(weakSelf<VZAlbumMoveVC>(), [this] { goBack(); })),
                   kit::ControlEventTouchUpInside);
  auto item = kit::make<kit::BarButtonItem>();
  item->initWithCustomView(close);
  navigationItem()->setLeftBarButtonItem(item);
}

void VZAlbumMoveVC::goBack() {
  dismissViewControllerAnimated(true, nullptr);
}

void VZAlbumMoveVC::addCollectSucceeded() {
  if (auto d = delegate()) d->moveCollectSuccess();
  showSuccessTip(*this, "成功添加到相册");
  kit::NotificationCenter::defaultCenter().post("AddToCollectSuccessNoticationName");
  goBack();
}
