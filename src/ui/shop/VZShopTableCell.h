#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

class VZShopProfileItem;
class identificationView;
class VZStarStoreSignal;

// The row of every list of shops (90 high): the shop's picture with the verified mark, the name
// with the star-shop badge, the strip of service badges, the booking and post counts, the area and
// the distance; a shop picker also shows its check mark or arrow. Lists set `isRecommend`, then
// `setCellData`; the marks, the name's width and the badges follow the shop on each layout pass.
class VZShopTableCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void layoutSubviews() override;
  void prepareForReuse() override;

  // True: the distance is measured from the user's position to the shop; false: the shop's own
  // distance field is shown.
  bool isRecommend() const { return isRecommend_; }
  void setIsRecommend(bool v) { isRecommend_ = v; }
  // Fills the texts and the picture from the shop; nothing for no shop.
  void setCellData(const std::shared_ptr<VZShopProfileItem>& shop);
  // A row of a list of shops near the user: reused from the table (or made) under the identifier,
  // without selection style, measuring its distance, filled with the shop.
  static std::shared_ptr<VZShopTableCell> recommendedRow(kit::TableView& table, const std::string& identifier,
                                                         const std::shared_ptr<VZShopProfileItem>& shop);
  // The distance text of a shop in this row's mode (empty when there is none to show).
  std::string distanceText(const VZShopProfileItem& shop) const;
  // The picture's address: the image base, the logo (else the first post picture), "_150_150".
  static std::string pictureAddress(const VZShopProfileItem& shop);
  // The name label's width in a row of `rowWidth` for a name `needed` wide.
  static double nameWidth(double needed, double rowWidth, bool starShop);

  const std::shared_ptr<VZShopProfileItem>& object() const { return object_; }
  const std::shared_ptr<kit::ImageView>& postImage() const { return postImage_; }
  const std::shared_ptr<kit::ImageView>& storeIdentify() const { return storeIdentify_; }
  const std::shared_ptr<kit::Label>& lblStoreName() const { return lblStoreName_; }
  const std::shared_ptr<VZStarStoreSignal>& starSignal() const { return starSignal_; }
  const std::shared_ptr<identificationView>& iftView() const { return iftView_; }
  const std::shared_ptr<kit::Label>& lblStoreOrder() const { return lblStoreOrder_; }
  const std::shared_ptr<kit::Label>& lblStoreOrderNum() const { return lblStoreOrderNum_; }
  const std::shared_ptr<kit::Label>& lblStorePost() const { return lblStorePost_; }
  const std::shared_ptr<kit::Label>& lblStorePostNum() const { return lblStorePostNum_; }
  const std::shared_ptr<kit::Label>& lblStoreArea() const { return lblStoreArea_; }
  const std::shared_ptr<kit::Label>& lblStoreDistance() const { return lblStoreDistance_; }
  const std::shared_ptr<kit::View>& line1() const { return line1_; }
  const std::shared_ptr<kit::ImageView>& okImageView() const { return okImageView_; }
  const std::shared_ptr<kit::ImageView>& arrowImageView() const { return arrowImageView_; }

 private:
  bool isRecommend_ = false;
  std::shared_ptr<VZShopProfileItem> object_;
  std::shared_ptr<kit::ImageView> postImage_, storeIdentify_, okImageView_, arrowImageView_;
  std::shared_ptr<kit::Label> lblStoreName_, lblStoreOrder_, lblStoreOrderNum_, lblStorePost_, lblStorePostNum_,
      lblStoreArea_, lblStoreDistance_;
  std::shared_ptr<VZStarStoreSignal> starSignal_;
  std::shared_ptr<kit::View> line1_;
  std::shared_ptr<identificationView> iftView_;
};
