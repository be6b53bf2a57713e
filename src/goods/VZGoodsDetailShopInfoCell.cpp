/*
 * Lays out a shop block inside one button, with a line of four grades below it. Setup creates the
 * views, several with placeholder frames that layoutSubviews later replaces. A fill writes the
 * shop and the grades independently, and for a verified shop also fixes the name's width, which
 * the next layout pass uses to place the mark. A tap on the button goes through clickBackButton to
 * the delegate.
 */
#include "goods/VZGoodsDetailShopInfoCell.h"

#include <nlohmann/json.hpp>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "goods/VZGoodsDetailLayout.h"
#include "goods/VZGoodsDetailShopInfoCellDelegate.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/text/AttributedString.h"
#include "lq/Convert.h"
#include "lq/images/WebImageViews.h"
#include "lq/views/StarRatingView.h"
#include "service/VZInterface.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZMantleStoreItem.h"
#include "ui/shop/VZShopStars.h"

using namespace vzgoodsdetail;

namespace {

// The height of the tappable block; the grades start at 75, below it.
constexpr double kBlockHeight = 65;

// "形象 4.5": the word grey, the blank and the value pink.
void setGrade(kit::Label& label, const std::string& word, const std::optional<double>& value) {
  const std::string text = word + " " + (value ? lq::convert::textOf(nlohmann::json(*value)).value_or("") : "");
  kit::AttributedString styled(text, kit::TextAttributes{.font = vzfont::appFont(13)});
  styled.addAttributes(kit::TextAttributes{.foregroundColor = colorWithHex(0x666666)}, {0, 2});
  styled.addAttributes(kit::TextAttributes{.foregroundColor = colorWithHex(0xFF4770)}, {2, styled.length() - 2});
  label.setAttributedText(styled);
}

}  // namespace

void VZGoodsDetailShopInfoCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setUpShopInfoCell();
}

void VZGoodsDetailShopInfoCell::setUpShopInfoCell() {
  shopbackButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  shopbackButton_->setBackgroundColor(kit::Color::clearColor());
  // The cell owns the button and the button keeps this handler, so a strong pointer here would
  // form a cycle and keep the cell alive.
  auto weak = weakSelf<VZGoodsDetailShopInfoCell>();
  shopbackButton_->addTarget(
      this,
      [weak] {
        if (auto self = weak.lock()) self->clickBackButton();
      },
      kit::ControlEventTouchUpInside);
  addSubview(shopbackButton_);

  shopLogoImageView_ = kit::make<kit::ImageView>();
  shopLogoImageView_->initWithFrame({15, 14.5, 39, 39});
  shopLogoImageView_->layer()->setCornerRadius(19);
  shopLogoImageView_->setClipsToBounds(true);
  shopbackButton_->addSubview(shopLogoImageView_);

  shopNameLabel_ = label({0, 16, 0, 15}, vzfont::appFont(14), 0x333333);
  shopbackButton_->addSubview(shopNameLabel_);

  certifiImageView_ = kit::make<kit::ImageView>();
  certifiImageView_->initWithFrame({0, 18, 30, 14});
  certifiImageView_->setBackgroundColor(kit::Color::clearColor());
  shopbackButton_->addSubview(certifiImageView_);

  starView_ = vzshopstars::gradeStars({0, 0, 80, 13});
  shopbackButton_->addSubview(starView_);

  rightArrowImageView_ = kit::make<kit::ImageView>();
  rightArrowImageView_->initWithImage(kit::Image::imageNamed("3tagMeRightArrow"));
  shopbackButton_->addSubview(rightArrowImageView_);

  firstLineView_ = rule({15, 63, screenWidth() - 15, 0.5}, 0xE5E5E5);
  contentView()->addSubview(firstLineView_);

  const double quarter = screenWidth() / 4;
  // Pointers to the members, so the loop can assign them; their order here is their order on
  // screen from left to right.
  std::shared_ptr<kit::Label>* grades[] = {&formLabel_, &timeLabel_, &effectLabel_, &serviceLabel_};
  for (int i = 0; i < 4; ++i) {
    *grades[i] = label({quarter * i, 63 + 12, quarter, 15}, vzfont::appFont(13), 0x666666);
    (*grades[i])->setTextAlignment(kit::TextAlignment::Center);
    contentView()->addSubview(*grades[i]);
  }
  for (int i = 1; i <= 3; ++i) {
    // The line is 11 high and starts 2 below the top of the 15-high labels, so it is centred on
    // them: 77 to 88 against 75 to 90.
    separators_.push_back(rule({quarter * i, 63 + 12 + 2, 0.5, 15 - 4}, 0xE5E5E5));
    contentView()->addSubview(separators_.back());
  }
}

void VZGoodsDetailShopInfoCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const double w = bounds().size.width;
  shopbackButton_->setFrame({0, 0, w, kBlockHeight});
  rightArrowImageView_->setFrame({w - 10 - 20, 21.5, 20, 20});
  // The logo ends at 15 + 39 = 54, so the name starts at 64.
  const double nameX = shopLogoImageView_->frame().maxX() + 10;
  // Without a pinned width the name fills the space up to 5 before the arrow: in a cell 375 wide
  // the arrow is at 345 and the name gets 345 - 5 - 64 = 276.
  const double nameWidth =
      verifiedNameWidth_ ? *verifiedNameWidth_ : std::max(0.0, rightArrowImageView_->frame().x() - 5 - nameX);
  shopNameLabel_->setFrame({nameX, 16, nameWidth, 15});
  // Placed from the name's frame, so the name must be laid out first; the stars below it depend on
  // that frame too.
  certifiImageView_->setFrame({shopNameLabel_->frame().maxX() + 1.5, 18, 30, 14});
  starView_->setFrame({nameX - 3, shopNameLabel_->frame().maxY() + 7, 80, 13});
}

void VZGoodsDetailShopInfoCell::assigmentShopInfoCell(const std::shared_ptr<VZSubscribeListItem>& item,
                                                      const std::shared_ptr<VZEvalutionItem>& evaluationItem) {
  if (const auto& shop = item ? item->store_info : nullptr) {
    const auto logo = shop->extinfo ? shop->extinfo->logo : std::nullopt;
    // The size suffix goes after the whole logo name: "a.jpg" becomes the base followed by
    // "a.jpg_40_40". The default picture is passed as the placeholder.
    const std::string address =
        VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("") + logo.value_or("") + "_40_40";
    lq::setImageWithURL(shopLogoImageView_, address, kit::Image::imageNamed("3tag_shop_default"));
    const std::string name = shop->store_name.value_or("");
    shopNameLabel_->setText(name);
    double width = textWidth(name, vzfont::appFont(14), 15) + 3;
    // The cap keeps room for the mark. On a screen 375 wide the name gets at most 240, so the mark
    // runs from 305.5 to 335.5 and ends before the arrow at 345.
    if (width >= screenWidth() - 135) width = screenWidth() - 135;
    if (shop->store_verify && *shop->store_verify == 1) {
      certifiImageView_->setHidden(false);
      certifiImageView_->setImage(kit::Image::imageNamed("store_idenmark.png"));
      verifiedNameWidth_ = width;
    } else {
      certifiImageView_->setHidden(true);
      certifiImageView_->setImage(nullptr);
    }
    // The pinned width takes effect in layoutSubviews, so a pass is requested here.
    setNeedsLayout();
  }
  if (evaluationItem) {
    const auto& grades = evaluationItem->total_store_grade;
    // The stars take a share of 1, so an average of 4.5 gives 0.9 and a missing average gives 0.
    starView_->setScorePercent(grades && grades->average_grade ? *grades->average_grade / 5 : 0);
    setGrade(*formLabel_, "形象", grades ? grades->average_image_grade : std::nullopt);
    setGrade(*timeLabel_, "守时", grades ? grades->average_punctual_grade : std::nullopt);
    setGrade(*effectLabel_, "效果", grades ? grades->average_effect_grade : std::nullopt);
    setGrade(*serviceLabel_, "服务", grades ? grades->average_server_grade : std::nullopt);
  }
}

void VZGoodsDetailShopInfoCell::clickBackButton() {
  // The delegate is held weakly; once it is gone, the tap does nothing.
  if (auto d = delegate()) d->clickShop();
}
