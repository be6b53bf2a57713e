/*
 * Draws one cell of a waterfall grid: a person with post and fan counts, or an invitation to join
 * when the object is null. fillCellWithObject stores the object and its index, setBottomContent
 * writes texts and images from them, and layoutSubviews later reads the same two to decide what is
 * visible and where. The views come from setUp; until it has run, the content, layout and reuse
 * steps return early.
 */
#include "ui/shop/VZStoreNailFeedCell.h"

#include <cstdio>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/views/Layer.h"
#include "lq/images/WebImageViews.h"
#include "service/records/VZUserInfoItem.h"

namespace {

std::shared_ptr<kit::Label> label(double size, int64_t hex) {
  auto l = vzlabel::clear({}, size, hex);
  l->setTextAlignment(kit::TextAlignment::Center);
  return l;
}

std::shared_ptr<kit::ImageView> imageView() {
  auto v = kit::make<kit::ImageView>();
  v->initWithFrame({});
  return v;
}

}  // namespace

std::string VZStoreNailFeedCell::fansText(std::optional<int64_t> fans) {
  const int64_t n = fans.value_or(0);
  // Up to and including 10000 the count is written in full; above that it is given in units of 万
  // with two decimals, so 12345 becomes "1.23万". A missing count reads as "0".
  if (n <= 10000) return std::to_string(n);
  char text[48];
  std::snprintf(text, sizeof text, "%.2f万", static_cast<double>(static_cast<float>(n) / 10000.0f));
  return text;
}

void VZStoreNailFeedCell::setUp() {
  headerImage_ = imageView();
  lblName_ = label(18, 0x666666);
  lblPost_ = label(13, 0x666666);
  lblPostNum_ = label(15, 0xFF4770);
  lblFollow_ = label(13, 0x666666);
  lblFollowNum_ = label(15, 0xFF4770);
  identifyImage_ = imageView();
  nailIdtntify_ = imageView();
  addImage_ = imageView();
  lblAdd_ = label(18, 0xFF4770);
  lblInfo_ = label(16, 0x666666);
  for (const auto& v : std::initializer_list<std::shared_ptr<kit::View>>{headerImage_, lblName_, lblPost_, lblPostNum_,
                                                                         lblFollow_, lblFollowNum_, identifyImage_,
                                                                         nailIdtntify_, addImage_, lblAdd_, lblInfo_})
    addSubview(v);
}

void VZStoreNailFeedCell::fillCellWithObject(lq::WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object,
                                             int64_t index) {
  lq::WaterfallGridCell::fillCellWithObject(grid, object, index);
  item_ = object;
  currentIndex_ = index;
  setBottomContent();
  // Visibility is settled only in layoutSubviews, so a cell changing between the person and join
  // forms needs a new pass.
  setNeedsLayout();
}

void VZStoreNailFeedCell::setBottomContent() {
  if (!headerImage_) return;
  if (!item_) {
    addImage_->setImage(kit::Image::imageNamed("3tagStoreNailAdd.png"));
    lblInfo_->setText("我是这里的美甲师");
    lblAdd_->setText("我要加入");
    return;
  }
  // An object of another type gives a null person here, and the cell then shows the placeholder,
  // an empty name and zero counts.
  auto person = std::dynamic_pointer_cast<VZUserInfoItem>(item_);
  if (currentIndex_ == 0) identifyImage_->setImage(kit::Image::imageNamed("3tagStoreOwnerIdentifier.png"));
  const auto placeholder = kit::Image::imageNamed("3tagBaseHeader.png");
  const auto avatar = person ? person->getUserImageURLWithSize(150) : std::nullopt;
  if (avatar) {
    lq::setImageWithURL(headerImage_, *avatar, placeholder);
  } else {
    // Stops a load still running for an earlier person, whose picture could otherwise arrive late
    // and replace the placeholder.
    lq::cancelCurrentImageLoad(*headerImage_);
    headerImage_->setImage(placeholder);
  }
  lblName_->setText(person ? person->user_nick().value_or("") : "");
  lblPost_->setText("发帖");
  lblPostNum_->setText(std::to_string(person ? person->post_num.value_or(0) : 0));
  lblFollow_->setText("粉丝");
  nailIdtntify_->setImage(kit::Image::imageNamed("3tagNailStoreIdentity.png"));
  lblFollowNum_->setText(fansText(person ? person->fans_num : std::nullopt));
}

void VZStoreNailFeedCell::layoutSubviews() {
  lq::WaterfallGridCell::layoutSubviews();
  if (!headerImage_) return;
  const double W = bounds().size.width, H = bounds().size.height;
  layer()->setBorderWidth(0.5);
  layer()->setBorderColor(colorWithHex(0xE9E9E9));
  setBackgroundColor(kit::Color::whiteColor());

  identifyImage_->setHidden(currentIndex_ != 0);
  if (currentIndex_ == 0) {
    identifyImage_->setFrame({W - 47, 7, 31, 15});
    nailIdtntify_->setHidden(true);
  }
  const bool join = item_ == nullptr;
  for (const auto& v : std::initializer_list<std::shared_ptr<kit::View>>{addImage_, lblAdd_, lblInfo_})
    v->setHidden(!join);
  for (const auto& v : std::initializer_list<std::shared_ptr<kit::View>>{headerImage_, lblName_, lblPost_, lblPostNum_,
                                                                         lblFollow_, lblFollowNum_})
    v->setHidden(join);
  if (join) {
    // A join cell at index 0 had its owner mark shown just above, so it has to be hidden again
    // here.
    identifyImage_->setHidden(true);
    nailIdtntify_->setHidden(true);
    addImage_->setFrame({(W - 47) / 2, 27, 47, 47});
    addImage_->layer()->setCornerRadius(47.0 / 2);
    addImage_->setClipsToBounds(true);
    lblAdd_->setFrame({10, addImage_->frame().maxY() + 10, W - 20, 20});
    lblInfo_->setFrame({10, H - 30, W - 20, 20});
    return;
  }
  // Hidden first, then shown again only for a verified person away from index 0, so a reused cell
  // cannot keep an earlier person's mark.
  nailIdtntify_->setHidden(true);
  headerImage_->setFrame({(W - 48) / 2, 27, 48, 48});
  headerImage_->layer()->setCornerRadius(24);
  headerImage_->setClipsToBounds(true);
  if (currentIndex_ != 0) {
    auto person = std::dynamic_pointer_cast<VZUserInfoItem>(item_);
    if (person && person->verify_status && *person->verify_status == 1) {
      nailIdtntify_->setHidden(false);
      nailIdtntify_->setFrame({W - 58, 7, 51, 15});
    }
  }
  lblName_->setFrame({10, headerImage_->frame().maxY() + 10, W - 20, 20});
  // The captions start at countsY and the numbers sit directly above them. The avatar ends at 27 +
  // 48 = 75, the name spans 85 to 105, so countsY is 125, with numbers from 109 and captions down
  // to 141.
  const double countsY = lblName_->frame().maxY() + 20;
  lblPost_->setFrame({0, countsY, W / 2, 16});
  lblPostNum_->setFrame({0, countsY - 16, W / 2, 16});
  lblFollow_->setFrame({W / 2, countsY, W / 2, 16});
  lblFollowNum_->setFrame({W / 2, countsY - 16, W / 2, 16});
}

// setBottomContent writes either the join set or the person set, never both, so everything is
// blanked here to leave nothing from the cell's previous form.
void VZStoreNailFeedCell::prepareForReuse() {
  lq::WaterfallGridCell::prepareForReuse();
  if (!headerImage_) return;
  for (const auto& v : {headerImage_, addImage_, identifyImage_, nailIdtntify_}) v->setImage(nullptr);
  for (const auto& l : {lblName_, lblPost_, lblPostNum_, lblFollow_, lblFollowNum_, lblAdd_, lblInfo_}) l->setText("");
}
