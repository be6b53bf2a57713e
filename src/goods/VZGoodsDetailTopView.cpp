/*
 * Builds the head of a goods page from one goods record and answers the picture pager's callbacks.
 * initWithFrame stores the record and lays out everything in a single pass, top to bottom, each
 * piece placed from the frame of one built before it. The pager then asks for its page count, page
 * views and item size, and reports where it stopped and which picture was tapped. The red-packet
 * strip may come later through setHasStoreRedPacketsWith. That adds to getSelfHeight, so the owner
 * has to read the height again and resize the view.
 */
#include "goods/VZGoodsDetailTopView.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "foundation/images/VZCustomImageView.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZMoney.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "goods/VZGoodsDetailLayout.h"
#include "goods/VZGoodsDetailTopViewDelegate.h"
#include "goods/VZOrderGoodsDetailVC.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/PageControl.h"
#include "kit/lists/ScrollView.h"
#include "kit/views/TapGestureRecognizer.h"
#include "lq/Convert.h"
#include "lq/images/WebImageViews.h"
#include "lq/views/PhotoBrowser.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZGoodsInfoItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZMantleStoreItem.h"
#include "service/records/VZRedPacketItem.h"

using namespace vzgoodsdetail;

namespace {

constexpr double kPanelHeight = 105;
constexpr double kMarginBelow = 10;
// The strip's 12-point gap plus its 50-point height, as laid out in setHasStoreRedPacketsWith;
// change them together.
constexpr double kRedStripSpace = 62;
// Upper bound on the dot count, which keeps the cast from size_t to long in range.
constexpr long kPagesLimit = 1 << 20;

// A missing price is written as zero, so both price labels have text to measure and to be placed
// by.
std::string priceText(const std::optional<int64_t>& fen) {
  return "￥" + vzmoney::yuanText(fen.value_or(0));
}

}  // namespace

// The record must be stored before initTopView runs, because the titles, prices, marks and facts
// are read from it while they are built and are not refreshed afterwards. The frame goes to the
// base view only; the blocks inside take their widths from screenWidth().
void VZGoodsDetailTopView::initWithFrame(const kit::Rect& frame, const std::shared_ptr<VZSubscribeListItem>& goodItem) {
  kit::View::initWithFrame(frame);
  goodsItem_ = goodItem;
  initTopView();
}

void VZGoodsDetailTopView::initTopView() {
  const double w = screenWidth();
  swipeView_ = kit::make<lq::SwipeView>();
  // The pager is a square as wide as the screen, so the white panel starts at y = screen width.
  swipeView_->initWithFrame({0, 0, w, w});
  swipeView_->setDataSource(std::dynamic_pointer_cast<lq::SwipeViewDataSource>(self<VZGoodsDetailTopView>()));
  swipeView_->setDelegate(std::dynamic_pointer_cast<lq::SwipeViewDelegate>(self<VZGoodsDetailTopView>()));
  swipeView_->setAlignment(lq::SwipeViewAlignment::Edge);
  swipeView_->setPagingEnabled(true);
  swipeView_->setTruncateFinalPage(true);
  swipeView_->setBounces(true);
  addSubview(swipeView_);
  swipeView_->setCurrentItemIndex(0);

  pageControl_ = kit::make<kit::PageControl>();
  pageControl_->initWithFrame({(w - 150) / 2, w - 15, 150, 7});
  // No goods, no info, no list, or a JSON value that is not an array leaves zero dots.
  const auto* info = goodsItem_ ? goodsItem_->goods_info.get() : nullptr;
  long dots = 0;
  if (info && info->image_list && info->image_list->is_array())
    dots = static_cast<long>(std::min<size_t>(info->image_list->size(), kPagesLimit));
  pageControl_->setNumberOfPages(dots);
  pageControl_->setCurrentPage(0);
  pageControl_->setBackgroundColor(kit::Color::clearColor());
  pageControl_->setPageIndicatorImage(bundlePicture("order_cycle_normal@2x"));
  pageControl_->setCurrentPageIndicatorImage(bundlePicture("order_cycle_select@2x"));
  // The dots belong to the pager, so their y of w - 15 is counted from the top of the pictures and
  // puts them near the lower edge.
  swipeView_->addSubview(pageControl_);

  contentBackView_ = vzview::filled({0, swipeView_->frame().maxY(), w, kPanelHeight}, kit::Color::whiteColor());
  addSubview(contentBackView_);

  goodsNameLabel_ = label({15, 14, w - 30, 15}, vzfont::appFont(15), 0x333333,
                          goodsItem_ ? goodsItem_->goods_title.value_or("") : "");
  contentBackView_->addSubview(goodsNameLabel_);
  // The order of these calls matters: the prices hang from the title's frame, the marks from the
  // original price, the facts from the discount price, and the highlights from the white panel.
  // Vertically the title ends at 14 + 15 = 29, the prices run from 46 to 66 and the facts from 79
  // to 94, inside the 105-point panel.
  addPrices();
  addMarks();
  addFacts();
  contentBackView_->addSubview(rule({0, kPanelHeight, w, 0.5}, 0xE5E5E5));
  addHighlights();
}

// Places the discount price at the left margin and the struck-through original price 12 points
// after it. Both widths follow the text but are capped, at 120 and 100, so the original price
// starts at 15 + 120 + 12 = 147 at the furthest and ends by 247, leaving room for the marks.
void VZGoodsDetailTopView::addPrices() {
  const std::string discount = priceText(goodsItem_ ? goodsItem_->discount_price : std::nullopt);
  double width = textWidth(discount, kit::Font::boldSystem(20), 20);
  if (width >= 120) width = 120;
  discountLabel_ =
      label({15, goodsNameLabel_->frame().maxY() + 17, width, 20}, kit::Font::boldSystem(20), 0xFF4770, discount);
  discountLabel_->setTextAlignment(kit::TextAlignment::Left);
  contentBackView_->addSubview(discountLabel_);

  const std::string original = priceText(goodsItem_ ? goodsItem_->original_price : std::nullopt);
  // Measured at size 14 but drawn at 13, which leaves the label slightly wider than its text.
  double originalWidth = textWidth(original, vzfont::appFont(14), 15);
  if (originalWidth >= 100) originalWidth = 100;
  originalLabel_ = label({discountLabel_->frame().maxX() + 12, discountLabel_->frame().y() + 3, originalWidth, 15},
                         vzfont::appFont(13), 0x999999, original);
  // A half-point line at mid-height of the 15-point label, which strikes the price through.
  originalLabel_->addSubview(rule({-0.5, 15.0 / 2, originalWidth - 1, 0.5}, 0xA3A3A3));
  contentBackView_->addSubview(originalLabel_);
}

// Shows which kinds of booking the shop takes: 1 gives the to-store mark, 2 the to-home mark, 3
// both, and any other value, or no shop, none.
void VZGoodsDetailTopView::addMarks() {
  const int64_t kind = goodsItem_ && goodsItem_->store_info ? goodsItem_->store_info->is_subscribe : 0;
  std::vector<std::string> names;
  if (kind == 1 || kind == 3) names.push_back("order_to_store");
  if (kind == 2 || kind == 3) names.push_back("order_to_home");
  const std::string scale = vzscreenscale::suffix();
  // With both prices at their caps the first mark spans 257 to 278 and the second 282 to 303.
  double x = originalLabel_->frame().maxX() + 10;
  for (const auto& name : names) {
    auto mark = vzview::picture({x, originalLabel_->frame().y() + 1, 21, 13}, bundlePicture(name + scale));
    contentBackView_->addSubview(mark);
    marks_.push_back(mark);
    x = mark->frame().maxX() + 4;
  }
}

// Splits the width between the 15-point margins into three equal columns. On a 375-point screen
// each is 115 wide, starting at 15, 130 and 245; left, centre and right alignment make the outer
// texts meet the margins.
void VZGoodsDetailTopView::addFacts() {
  const double w = screenWidth();
  const double width = (w - 30) / 3;
  char minutes[64];
  // The format rounds to whole minutes, so 44.6 is shown as 45, and a missing info counts as 0.
  std::snprintf(minutes, sizeof minutes, "耗时：%.0f分钟",
                goodsItem_ && goodsItem_->goods_info ? goodsItem_->goods_info->cost_min : 0.0);
  const std::string texts[] = {
      minutes, "保持：" + lq::convert::digits(goodsItem_ ? goodsItem_->keep_time : std::nullopt) + "天",
      "已预约：" + lq::convert::digits(goodsItem_ ? goodsItem_->sales_num : std::nullopt) + "人"};
  const kit::TextAlignment alignments[] = {kit::TextAlignment::Left, kit::TextAlignment::Center,
                                           kit::TextAlignment::Right};
  for (int i = 0; i < 3; ++i) {
    auto fact = label({15 + i * width, discountLabel_->frame().maxY() + 13, width, 15}, vzfont::appFont(12), 0x666666,
                      texts[i]);
    fact->setTextAlignment(alignments[i]);
    // Only the first two columns carry a divider on their right edge; 9 points high from y = 3, it
    // is centred in the 15-point label.
    if (i < 2) fact->addSubview(rule({width - 0.5, 3, 0.5, 15 - 6}, 0xE5E5E5));
    contentBackView_->addSubview(fact);
    factLabels_.push_back(fact);
  }
}

// Flows the shop's highlights into rows under the panel. With none to show it returns early and
// birghtSpotBackView_ stays null, which getSelfHeight and the red-packet strip count as zero
// height.
void VZGoodsDetailTopView::addHighlights() {
  const auto& shop = goodsItem_ ? goodsItem_->store_info : nullptr;
  if (!shop || !shop->extinfo || shop->extinfo->c_services.empty()) return;
  const double w = screenWidth();
  // Starts with zero height, since the number of rows is known only after the loop.
  birghtSpotBackView_ = vzview::filled({0, contentBackView_->frame().maxY(), w, 0}, colorWithHex(0xFAFAFA));
  birghtSpotBackView_->layer()->setBorderWidth(0.5);
  birghtSpotBackView_->layer()->setBorderColor(colorWithHex(0xE5E5E5));
  addSubview(birghtSpotBackView_);

  double x = 15;
  int rows = 0;
  const auto& services = shop->extinfo->c_services;
  for (size_t i = 0; i < services.size();) {
    const std::string& s = services[i];
    // Text width plus the 14-point icon and the 5-point gap after it. The cap of w - 50 means one
    // long highlight still fits on a row of its own.
    double itemWidth = textWidth(s, vzfont::appFont(12), 15) + 14 + 5;
    if (itemWidth >= w - 50) itemWidth = w - 50;
    // Wraps when the item and a 15-point right margin no longer fit. On a 375-point screen with
    // items 150 wide, the first sits at 15 and the second at 186, as 189 points remain and 165 are
    // needed. The third would start at 357 with 18 left, so it moves to the next row. The x > 15
    // test lets the first item of a row be placed whatever its width, so the loop always advances.
    if (x > 15 && w - x < itemWidth + 15) {
      x = 15;
      ++rows;
      continue;  // the same highlight again, on the new row
    }
    auto icon = vzview::picture({x, rows * 26.0 + 12, 14, 14}, bundlePicture("brightSpotService@2x"));
    birghtSpotBackView_->addSubview(icon);
    auto text =
        label({icon->frame().maxX() + 5, icon->frame().y(), itemWidth - 15, 14}, vzfont::appFont(12), 0x999999, s);
    text->setBackgroundColor(colorWithHex(0xFAFAFA));
    birghtSpotBackView_->addSubview(text);
    x += itemWidth + 21;
    ++i;
  }
  auto frame = birghtSpotBackView_->frame();
  // Each row takes 26 points, with 12 more for the padding: one row gives 38, two give 64.
  frame.size.height = 26.0 * (rows + 1) + 12;
  birghtSpotBackView_->setFrame(frame);
}

// Derives the height from what has been built so far and changes no frame itself. On a 375-point
// screen the plain view needs 375 + 105 + 10 = 490, one row of highlights makes it 528, and the
// red-packet strip 590.
double VZGoodsDetailTopView::getSelfHeight() const {
  return screenWidth() + kPanelHeight + kMarginBelow +
         (birghtSpotBackView_ ? birghtSpotBackView_->frame().size.height : 0) + (hasStoreRed_ ? kRedStripSpace : 0);
}

void VZGoodsDetailTopView::setGoodsShotSoldOut() {
  // A status that tests true means the goods is on sale and the pictures stay uncovered.
  if (!goodsItem_ || goodsItem_->status) return;
  auto sold = label({0, 0, 159, 64}, vzfont::appFont(17), 0xFFFFFF, "已下架");
  sold->setBackgroundColor(kit::Color{0, 0, 0, 0.45});
  sold->setTextAlignment(kit::TextAlignment::Center);
  // The pager's centre is given in this view's coordinates, while the label goes inside the pager.
  // The two agree because the pager sits at the origin.
  sold->setCenter(swipeView_->center());
  swipeView_->addSubview(sold);
}

// Places the strip below the panel and any highlights, so it must run after the view is built.
// hasStoreRed_ is set even for an empty list: the strip then appears with its caption and no
// chips, and still counts in the height.
void VZGoodsDetailTopView::setHasStoreRedPacketsWith(const std::vector<std::shared_ptr<VZRedPacketItem>>& reds) {
  hasStoreRed_ = true;
  const double w = screenWidth();
  const double highlights = birghtSpotBackView_ ? birghtSpotBackView_->frame().size.height : 0;
  storeRedView_ =
      vzview::filled({6, contentBackView_->frame().maxY() + 12 + highlights, w - 12, 50}, kit::Color::whiteColor());
  storeRedView_->layer()->setBorderWidth(0.5);
  storeRedView_->layer()->setBorderColor(colorWithHex(0xE5E5E5));
  addSubview(storeRedView_);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // The handler holds the view weakly, so the recognizer does not keep alive the view that
  // contains it.
  auto weak = weakSelf<VZGoodsDetailTopView>();
  tap->initWithTarget(this, [weak](kit::GestureRecognizer&) {
    if (auto self = weak.lock()) self->storeRedTap();
  });
  storeRedView_->addGestureRecognizer(tap);

  const std::string caption = "店铺红包：";
  auto title = label({9, 17, std::ceil(textWidth(caption, vzfont::appFont(13), 15)), 15}, vzfont::appFont(13), 0x333333,
                     caption);
  title->setTextAlignment(kit::TextAlignment::Left);
  storeRedView_->addSubview(title);

  auto scroll = kit::make<kit::ScrollView>();
  const double stripWidth = storeRedView_->frame().size.width;
  // The caption starts at 9 and the scroller 5 points after its end; the width subtracted here
  // leaves 10 points free at the strip's right edge.
  scroll->initWithFrame(
      {title->frame().maxX() + 5, 13, stripWidth - title->frame().size.width - 15 - title->frame().x(), 24});
  scroll->setAlwaysBounceVertical(false);
  scroll->setAlwaysBounceHorizontal(true);
  scroll->setShowsHorizontalScrollIndicator(false);
  scroll->setShowsVerticalScrollIndicator(false);
  scroll->setBackgroundColor(kit::Color::clearColor());
  storeRedView_->addSubview(scroll);

  double x = 0;
  for (size_t i = 0; i < reds.size(); ++i) {
    x += 5;
    // A null packet, or a value that yields no amount, gets a chip reading zero instead of being
    // skipped.
    const auto fen = reds[i] ? vzmoney::fenFromText(reds[i]->red_value.value_or("")) : std::nullopt;
    const std::string text = "￥" + vzmoney::wholeYuanText(fen.value_or(0));
    auto chip = kit::Button::buttonWithType(kit::ButtonType::Custom);
    // The chip only displays an amount; with interaction off it does not take touches meant for
    // the scroller or the strip's tap.
    chip->setUserInteractionEnabled(false);
    chip->setTitle(text, kit::ControlStateNormal);
    chip->titleLabel()->setFont(vzfont::appFont(12));
    chip->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
    // Cycles through three backgrounds in the order 2, 3, 1, and falls back to the first when a
    // picture cannot be loaded.
    auto back = bundlePicture("goodsRedBack" + std::to_string((i + 1) % 3 + 1) + "@2x");
    if (!back) back = bundlePicture("goodsRedBack1@2x");
    chip->setBackgroundImage(back, kit::ControlStateNormal);
    const double chipWidth = std::ceil(textWidth(text, kit::Font::system(12), 20)) + 20;
    chip->setFrame({x, 1, chipWidth, 20});
    chip->setBackgroundColor(kit::Color::clearColor());
    scroll->addSubview(chip);
    // Neighbouring chips end up 2 + 5 = 7 points apart. Two chips 50 wide start at 5 and 62, and x
    // finishes at 114, which becomes the content width. The content height of 20 is below the
    // scroller's 24, so it moves sideways only.
    x += chipWidth + 2;
  }
  scroll->setContentSize({x, 20});
}

void VZGoodsDetailTopView::storeRedTap() {
  // The delegate is held weakly, so a tap after it is gone does nothing.
  if (auto d = delegate()) d->clickStoreRed();
}

// Climbs the responder chain from the view's superview and returns the first goods page met. A
// view without a superview, or one inside some other screen, gives null.
std::shared_ptr<VZOrderGoodsDetailVC> VZGoodsDetailTopView::viewControllerOfSuperView(const kit::View& view) {
  for (auto next = view.superview() ? std::static_pointer_cast<kit::Responder>(view.superview()) : nullptr; next;
       next = next->nextResponder()) {
    if (auto page = std::dynamic_pointer_cast<VZOrderGoodsDetailVC>(next)) return page;
  }
  return nullptr;
}

// Zero pages for a missing record or info is what lets viewForItemAtIndex read goods_info without
// a check of its own.
int64_t VZGoodsDetailTopView::numberOfItemsInSwipeView(lq::SwipeView&) {
  return goodsItem_ && goodsItem_->goods_info ? static_cast<int64_t>(goodsItem_->goods_info->image_info_list.size())
                                              : 0;
}

std::shared_ptr<kit::View> VZGoodsDetailTopView::viewForItemAtIndex(lq::SwipeView&, int64_t index,
                                                                    std::shared_ptr<kit::View> reusingView) {
  auto page = std::move(reusingView);
  // Builds a page only when the pager offers none to reuse. The picture view is found again by
  // kPictureTag, so the tag must stay the same here, below and in didSelectItemAtIndex.
  if (!page) {
    page = kit::make<kit::View>();
    page->initWithFrame({0, 0, bounds().size.width, bounds().size.height});
    auto image = kit::make<VZCustomImageView>();
    image->initWithFrame(page->bounds());
    image->setTag(kPictureTag);
    image->setBackgroundColor(colorWithHex(0xF2F2F2));
    page->addSubview(image);
  }
  auto image = std::dynamic_pointer_cast<kit::ImageView>(page->viewWithTag(kPictureTag));
  const auto& list = goodsItem_->goods_info->image_info_list;
  if (image && vzindex::within(list, index) && list[index])
    lq::setImageWithURL(image, list[index]->getDefaultImageURL(), nullptr);
  return page;
}

// Uses the width for both sides, because this view's own height also covers the panel and the
// blocks under it.
std::optional<kit::Size> VZGoodsDetailTopView::swipeViewItemSize(lq::SwipeView&) {
  return kit::Size{bounds().size.width, bounds().size.width};
}

// The current dot moves once the pager has come to rest, not during the drag.
void VZGoodsDetailTopView::swipeViewDidEndDecelerating(lq::SwipeView& swipeView) {
  pageControl_->setCurrentPage(static_cast<long>(swipeView.currentItemIndex()));
}

// Opens the photo browser on the tapped picture. It needs the goods page to present from, so a
// view placed in any other screen ignores the tap.
void VZGoodsDetailTopView::didSelectItemAtIndex(lq::SwipeView& swipeView, int64_t index) {
  auto page = viewControllerOfSuperView(*this);
  if (!page || !goodsItem_ || !goodsItem_->goods_info) return;
  std::weak_ptr<kit::View> source;
  if (auto current = swipeView.currentItemView()) source = current->viewWithTag(kPictureTag);
  // The list is copied so that the photo callback shares ownership of the items and does not
  // depend on this view or its record.
  const auto images = goodsItem_->goods_info->image_info_list;
  const std::string owner = goodsItem_->store_info ? goodsItem_->store_info->store_name.value_or("") : "";
  // Checked before the cast to size_t below, which would turn a negative index into a huge one.
  if (!vzindex::within(images, index)) return;
  auto browser = kit::make<lq::PhotoBrowser>();
  browser->initWithPhotos(
      [images, owner, source] {
        std::vector<lq::BrowserPhoto> photos;
        for (const auto& image : images) {
          lq::BrowserPhoto photo;
          // A null entry still yields a photo with just a caption, which keeps positions equal to
          // those in the list and the starting index on the tapped picture.
          if (image) {
            photo.photoId = image->imageid.value_or("");
            photo.largeImageURL = image->getDefaultImageUrlString();
          }
          photo.caption = owner;
          // Each photo gets the same source, the picture on screen at the time of the tap, and
          // holds it weakly.
          photo.sourceView = source;
          photos.push_back(std::move(photo));
        }
        return photos;
      },
      static_cast<size_t>(index));
  browser->showFromViewController(page, lq::PhotoBrowser::Presentation::Zoom);
}
