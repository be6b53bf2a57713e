/*
 * Fills and lays out the block of tags, shop, price and evaluation for one post. fillDetailTagItem
 * stores the object and puts the texts and chips in place, then asks for a layout; layoutSubviews
 * reads the stored post again and decides which parts show and where. detailTagViewHeight makes
 * the matching size decision without a view, so its numbers and the frames in layoutSubviews must
 * change together. Taps on a chip, the shop name or the evaluation go to the weakly held delegate.
 */
#include "ui/post/VZContentTagView.h"

#include <cfloat>
#include <cmath>
#include <random>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "service/records/VZShopProfileItem.h"
#include "ui/controls/VZContentEvatuationView.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/lists/VScrollView.h"

namespace {

// Rounded up to a whole point, so a label given this width is not a fraction too narrow for its
// text.
double textWidth(const std::string& text, double size, double height) {
  return std::ceil(VZStringUtil::getSizeWith(text, vzfont::appFont(size), {DBL_MAX, height}).width);
}

// Tests the text, not the amount: a price of "0" still counts here and keeps the shop row. Callers
// dereference the price only after this test.
bool hasPrice(const VZNewPostDetail1Item& post) {
  return VZStringUtil::shareInstance()->isNONil(post.price);
}

// Gives 0, 1 or 2. The generator is seeded once and kept, so successive chips draw from one
// sequence.
int chipColour() {
  static std::mt19937 random{std::random_device{}()};
  return static_cast<int>(random() % 3);
}

}  // namespace

void VZContentTagView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  // Clipping keeps subviews from spilling out when the block is given a height of 0.
  setClipsToBounds(true);
  setBackgroundColor(kit::Color::whiteColor());
  const auto me = self<kit::View>();
  tagView_ = vzfeed::child<kit::View>(me);
  tagScrollView_ = vzfeed::child<VScrollView>(tagView_);
  tagLabel_ = vzfeed::child<kit::Label>(tagView_);
  bottomView_ = vzfeed::child<kit::View>(me);
  bottomView_->setUserInteractionEnabled(true);
  placeLabel_ = vzfeed::child<kit::Label>(bottomView_);
  // The label has to accept touches itself, as must the view around it, for the tap below to
  // arrive.
  placeLabel_->setUserInteractionEnabled(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this,
                      kit::guard(weakSelf<VZContentTagView>(), [this](kit::GestureRecognizer&) { onPlaceTapped(); }));
  placeLabel_->addGestureRecognizer(tap);
  priceLabel_ = vzfeed::child<kit::Label>(bottomView_);
  priceImage_ = vzfeed::child<kit::ImageView>(bottomView_);
  lblPlace_ = vzfeed::child<kit::Label>(bottomView_);
  lineImageView_ = vzfeed::child<kit::ImageView>(me);
  blankView_ = vzfeed::child<kit::View>(me);
  evatuationView_ = vzfeed::child<VZContentEvatuationView>(me);
}

// Gives null for an empty object or one of another type; each caller tests for that.
std::shared_ptr<VZNewPostDetail1Item> VZContentTagView::post() const {
  return std::dynamic_pointer_cast<VZNewPostDetail1Item>(object_);
}

// A share order takes precedence over a shop. Tags with a share order give 50 + 10 + 150 = 210,
// tags with a shop 50 + 51 = 101, and a share order alone 150.
double VZContentTagView::detailTagViewHeight(const std::shared_ptr<kit::Object>& object) {
  const auto post = std::dynamic_pointer_cast<VZNewPostDetail1Item>(object);
  if (!post) return 0;
  double h = post->tagArray.empty() ? 0 : 50;
  if (post->is_share_order) {
    if (h > 0) h += 10;
    h += 150;
  } else if (post->shopProfileItem) {
    h += 51;
  }
  return h;
}

void VZContentTagView::fillDetailTagItem(const std::shared_ptr<kit::Object>& object) {
  object_ = object;
  const auto item = post();
  if (!item) return;
  evatuationView_->fillEvatuationViewData(item);
  if (!item->tagArray.empty()) addTagArray(item->tagArray);
  if (auto line = resourceImage("3tagbaseLine@2x", "png"))
    lineImageView_->setImage(line->resizableImageWithCapInsets({15, 0, 1, 1}));
  if (item->shopProfileItem) {
    lblPlace_->setText("店铺");
    placeLabel_->setText(item->shopProfileItem->store_name.value_or(""));
  }
  // Cleared first so that a price from an earlier post cannot remain when this one has none, or
  // has one that reads as zero.
  priceLabel_->setText("");
  priceImage_->setImage(nullptr);
  if (hasPrice(*item)) {
    // A price the service sends as "0" (or that is not a number) shows no mark and no text.
    const auto fen = vzmoney::fenFromText(*item->price);
    if (fen && *fen != 0) {
      priceImage_->setHidden(false);
      priceLabel_->setHidden(false);
      priceImage_->setImage(resourceImage("3tagGroupMoney@2x", "png"));
      priceLabel_->setText(vzmoney::yuanText(*fen));
    }
  }
  // The price label's width is measured from its text during layout, so the new text needs a new
  // layout.
  setNeedsLayout();
}

// Replaces the chips of an earlier call and sets them side by side from the left.
void VZContentTagView::addTagArray(const std::vector<std::string>& tags) {
  for (const auto& v : std::vector(tagScrollView_->subviews())) v->removeFromSuperview();
  // Indexed by the same number that picks the background image, so the two must keep the same
  // order and length.
  static const int64_t colours[] = {0xFF4770, 0xFF9400, 0x53A43C};
  double x = 0;
  for (const auto& tag : tags) {
    // Leaves 5 points before each chip. With chips 30 and 40 wide, the first starts at 5, the
    // second at 40, and the content ends at 80.
    x += 5;
    const int r = chipColour();
    auto chip = kit::Button::buttonWithType(kit::ButtonType::Custom);
    chip->setTitle(tag, kit::ControlStateNormal);
    auto back = resourceImage("3tagTagBack" + std::to_string(r + 1) + "@2x", "png");
    // Falls back to the plain chip background when the coloured one cannot be loaded.
    chip->setBackgroundImage(back ? back : resourceImage("3tagTagBack@2x", "png"), kit::ControlStateNormal);
    chip->addTarget(this,
                    kit::Control::Action(
                        kit::guard(weakSelf<VZContentTagView>(),
                                   [this](kit::Control& sender) { onTagBtnClick(static_cast<kit::Button&>(sender)); })),
                    kit::ControlEventTouchUpInside);
    chip->titleLabel()->setFont(vzfont::appFont(15));
    chip->setTitleColor(colorWithHex(colours[r]), kit::ControlStateNormal);
    const double w = textWidth(tag, 15, 24) + 5;
    chip->setFrame({x, 10, w, 20});
    x += w;
    tagScrollView_->addSubview(chip);
  }
  tagScrollView_->setContentInset({-1, 0, 0, 0});
  // The total width of the chips lets the strip scroll sideways once they outgrow its frame.
  tagScrollView_->setContentSize({x, 20});
}

void VZContentTagView::layoutSubviews() {
  kit::View::layoutSubviews();
  tagScrollView_->setBackgroundColor(kit::Color::clearColor());
  const auto item = post();
  if (!item) return;
  const double w = bounds().size.width;
  // Either a shop or a price is enough to show the row.
  const bool shopRow = item->shopProfileItem || hasPrice(*item);
  auto layOutShopRow = [&] {
    lblPlace_->setHidden(false);
    placeLabel_->setHidden(false);
    lblPlace_->setFont(vzfont::appFont(15));
    lblPlace_->setTextColor(colorWithHex(0xACACAC));
    const double c2 = textWidth("店铺", 15, 20);
    lblPlace_->setFrame({15, 15, c2, 20});
    placeLabel_->setTextColor(colorWithHex(0x666666));
    placeLabel_->setFont(vzfont::appFont(15));
    placeLabel_->setFrame({15 + c2 + 10, 15, 150, 20});
    if (hasPrice(*item)) {
      priceImage_->setHidden(false);
      priceLabel_->setHidden(false);
      priceLabel_->setTextColor(colorWithHex(0xFF4770));
      priceLabel_->setFont(vzfont::appFont(16));
      // Uses the text set by fillDetailTagItem. The price is placed from the right: with w = 320
      // and p = 40 it runs from 265 to 305, and the mark starts at 265 - 2 - 9 = 254.
      const double p = textWidth(priceLabel_->text(), 16, 20);
      priceLabel_->setFrame({w - p - 15, 15, p, 20});
      priceImage_->setFrame({priceLabel_->frame().origin.x - 2 - 9, 19, 9, 12});
    } else {
      priceImage_->setHidden(true);
      priceLabel_->setHidden(true);
    }
  };
  auto showEvaluation = [&](double y) {
    evatuationView_->setHidden(false);
    evatuationView_->setFrame({0, y, w, 150});
    // Layout can run many times, so the recognizer is added only at the first showing.
    if (!evaluationTapAdded_) {
      evaluationTapAdded_ = true;
      auto tap = kit::make<kit::TapGestureRecognizer>();
      tap->initWithTarget(this,
                          kit::guard(weakSelf<VZContentTagView>(), [this](kit::GestureRecognizer&) { onEvaClick(); }));
      evatuationView_->addGestureRecognizer(tap);
      evatuationView_->setUserInteractionEnabled(true);
    }
  };
  auto hideEvaluation = [&] {
    evatuationView_->setHidden(true);
    evatuationView_->setFrame({});
  };
  if (!item->tagArray.empty()) {
    tagView_->setHidden(false);
    tagScrollView_->setHidden(false);
    tagView_->setBackgroundColor(kit::Color::clearColor());
    tagView_->setFrame({0, 0, w, 50});
    tagLabel_->setFont(vzfont::appFont(15));
    tagLabel_->setTextColor(colorWithHex(0xACACAC));
    tagLabel_->setText("标签");
    const double c = textWidth("标签", 15, 20);
    tagLabel_->setFrame({15, 15, c, 20});
    // Starts 10 points after the caption and ends at w - 15 whatever the caption's width, since c
    // cancels out.
    tagScrollView_->setFrame({15 + c + 10, 5, w - c - 40, 40});
    if (item->is_share_order) {
      blankView_->setHidden(false);
      blankView_->setFrame({0, 50, w, 10});
      blankView_->setBackgroundColor(colorWithHex(0xF2F2F2));
      bottomView_->setHidden(true);
      lineImageView_->setHidden(true);
      // Below 50 points of tags and the 10-point grey gap; with its own 150 it ends at 210, as
      // detailTagViewHeight says.
      showEvaluation(60);
    } else {
      hideEvaluation();
      blankView_->setHidden(true);
      if (shopRow) {
        bottomView_->setHidden(false);
        lineImageView_->setHidden(false);
        lineImageView_->setFrame({0, 50, w, 1});
        // The row starts right below the 1-point line at 50 and ends at 101.
        bottomView_->setFrame({0, 51, w, 50});
        layOutShopRow();
      } else {
        bottomView_->setHidden(true);
        lineImageView_->setHidden(true);
      }
    }
    // From here on the post has no tags, so whatever shows moves up to the top.
    return;
  }
  tagView_->setHidden(true);
  tagScrollView_->setHidden(true);
  tagView_->setFrame({});
  lineImageView_->setHidden(true);
  lineImageView_->setFrame({});
  if (item->is_share_order) {
    bottomView_->setHidden(true);
    bottomView_->setFrame({});
    for (const auto& v : {lblPlace_, placeLabel_, priceLabel_}) v->setHidden(true);
    priceImage_->setHidden(true);
    blankView_->setHidden(true);
    blankView_->setFrame({});
    evatuationView_->setBackgroundColor(kit::Color::clearColor());
    // With no tags above it, the evaluation needs no gap and starts at 0.
    showEvaluation(0);
  } else {
    hideEvaluation();
    blankView_->setHidden(true);
    if (shopRow) {
      bottomView_->setHidden(false);
      bottomView_->setFrame({0, 0, w, 50});
      layOutShopRow();
    } else {
      bottomView_->setHidden(true);
    }
  }
}

void VZContentTagView::onTagBtnClick(kit::Button& chip) {
  // The chip's title is the tag itself, as set in addTagArray, so no index into the tag list is
  // needed.
  if (auto d = delegate()) d->onTagTapped(chip.titleForState(kit::ControlStateNormal).value_or(""));
}

void VZContentTagView::onPlaceTapped() {
  if (auto d = delegate()) d->onPlaceClick();
}

// A tap on the evaluation block reaches the delegate as onShareClick.
void VZContentTagView::onEvaClick() {
  if (auto d = delegate()) d->onShareClick();
}
