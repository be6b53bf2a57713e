#pragma once

#include <cstdint>
#include <memory>

#include "kit/Forward.h"
#include "kit/text/Font.h"
#include "lq/views/WaterfallGridView.h"

class VZCustomImageView;
class VZMantleImageItem;
class VZSubscribeListItem;

// What the three goods cards of the waterfall feeds share: the square picture, the title, the
// shop's name with the distance at its right, the price icon and price, the bookings at the right,
// and (on two of them) the booking marks behind the title. A card is filled with one goods (or
// none) and computes its frames from its own width at each layout.
class VZGoodsCardCell : public lq::WaterfallGridCell {
 public:
  virtual void setup() = 0;
  void fillCellWithObject(lq::WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object,
                          int64_t index) override;
  void prepareForReuse() override;
  // The layout of the two cards with the ribbon (layoutOnCard).
  void layoutSubviews() override;
  // Sets the distance text from the user to the goods' shop and answers the width it needs; a
  // shop without a position keeps the text and answers the card's width for that case.
  double getDistanceWithLocation();

  const std::shared_ptr<VZSubscribeListItem>& goodsItem() const { return goodsItem_; }
  const std::shared_ptr<VZCustomImageView>& goodsImage() const { return goodsImage_; }
  const std::shared_ptr<kit::Label>& lblTitle() const { return lblTitle_; }
  const std::shared_ptr<kit::Label>& lblName() const { return lblName_; }
  const std::shared_ptr<kit::ImageView>& priceImage() const { return priceImage_; }
  const std::shared_ptr<kit::Label>& lblPrice() const { return lblPrice_; }
  const std::shared_ptr<kit::Label>& lblNum() const { return lblNum_; }
  const std::shared_ptr<kit::Label>& distanceLabel() const { return distanceLabel_; }
  // The marks for booking at the shop and at home (none on the shop-or-home card).
  const std::shared_ptr<kit::ImageView>& goodsOrderStore() const { return goodsOrderStore_; }
  const std::shared_ptr<kit::ImageView>& goodsOrderHome() const { return goodsOrderHome_; }
  // The activity ribbon over the picture's corner (none on the shop-goods card with the badge).
  const std::shared_ptr<kit::ImageView>& activityImageView() const { return activityImageView_; }

 protected:
  // The views every card has, each in its style; the subclass adds them in its own order.
  void makeViews(const kit::Font& priceFont, double numberSize, bool marks);
  // The two cards with the ribbon: everything on the card itself, in the order of their look.
  void setupOnCard(bool marks);
  // Their layout: picture, title, shop and distance, price, ribbon and bookings, then the
  // title's width and the marks by layoutTitle.
  void layoutOnCard();
  virtual void layoutTitle(double W) { (void)W; }
  // The picture's address for the first picture of the goods: its own size up to 640 pixels
  // wide, else scaled to 620.
  virtual std::string pictureURL(const VZMantleImageItem& picture) const;
  // A card's height in a two-column list as wide as the screen: the square picture and `below`.
  static double heightBelowPicture(double below);
  // The distance label's width when the shop has no position.
  virtual double widthWithoutPosition() const { return 0; }
  // Shows the marks for booking status `s` behind the title, whose text takes `tw` points; `gap`
  // is the room between the title and a lone at-shop mark. Marks never show a previous goods'
  // status: a status outside 0 to 3 shows none and leaves the title at its width.
  void placeMarks(int64_t s, double tw, double gap);
  // A label's width for a measured text: whole points, so that the text is never cut by its frame.
  static double textWidth(double measured);
  // The card panel's white face, rounded corner and hairline border.
  static void styleAsCard(kit::View& v);

  std::shared_ptr<VZSubscribeListItem> goodsItem_;
  std::shared_ptr<VZCustomImageView> goodsImage_;
  std::shared_ptr<kit::Label> lblTitle_, lblName_, lblPrice_, lblNum_, distanceLabel_;
  std::shared_ptr<kit::ImageView> priceImage_, goodsOrderStore_, goodsOrderHome_, activityImageView_;
};
