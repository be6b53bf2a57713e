#pragma once

#include <memory>

#include "kit/Forward.h"
#include "shop/VZShopQRCodeSave.h"
#include "ui/base/VZBaseVC.h"
#include "ui/shop/VZShopQRCodeViewDelegate.h"

class VZOtherPersonInfoCellView;
class VZShopQRCodeView;
class VZUserInfoItem;

// "TA的资料": another user's details as they were when the page was opened. The top block
// (avatar, nick, account number), the identity band of a technician or shopkeeper, and the rows
// "二维码名片", "性别", "所在地" and "个人简介". The QR row shows the user's card over the whole
// window; a tap on the card closes it, its save button writes the picture to the photo album.
class VZOtherUserInfoVC : public VZBaseVC, public VZShopQRCodeViewDelegate {
 public:
  void viewDidLoad() override;

  const std::shared_ptr<VZUserInfoItem>& otherUserInfo() const { return otherUserInfo_; }
  void setOtherUserInfo(std::shared_ptr<VZUserInfoItem> user) { otherUserInfo_ = std::move(user); }

  // The QR row's action, and the card's tap.
  void codeCardViewAction();
  void codeTapGesture();
  void downImageToAlbumWithImage(const kit::ImagePtr& image, bool isFirst) override;

  const std::shared_ptr<kit::ScrollView>& backScrollView() const { return backScrollView_; }
  const std::shared_ptr<kit::View>& firstBackView() const { return firstBackView_; }
  const std::shared_ptr<kit::ImageView>& headerIamgeView() const { return headerIamgeView_; }
  // The identity band, none for an ordinary user.
  const std::shared_ptr<kit::View>& statusView() const { return statusView_; }
  const std::shared_ptr<kit::View>& rowsView() const { return rowsView_; }
  // "二维码名片", "性别", "所在地", "个人简介".
  const std::vector<std::shared_ptr<VZOtherPersonInfoCellView>>& rows() const { return rows_; }
  const std::shared_ptr<VZShopQRCodeView>& codeView() const { return codeView_; }

  // The QR card's picture address of a user id.
  static std::string codeAddress(const std::string& userId);

 private:
  void setUpOtherViewCells();

  std::shared_ptr<VZUserInfoItem> otherUserInfo_;
  std::shared_ptr<kit::ScrollView> backScrollView_;
  std::shared_ptr<kit::View> firstBackView_, statusView_, rowsView_;
  std::shared_ptr<kit::ImageView> headerIamgeView_;
  std::vector<std::shared_ptr<VZOtherPersonInfoCellView>> rows_;
  std::shared_ptr<VZShopQRCodeView> codeView_;
  VZShopQRCodeSave codeSave_;
};
