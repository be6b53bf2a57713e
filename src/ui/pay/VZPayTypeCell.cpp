/*
 * Shows one payment choice as a table row, in one of two layouts. initWithStyle makes the four
 * subviews once; loadObjct and loadAffirmOrderObject then write their content and record in
 * modeRow_ and nameTop_ which layout applies. layoutRow turns those two fields into frames, both
 * after a load and on every layout pass, so a new width needs no reload. The selection mark
 * mirrors the cell's selected state, except that transformed can set it by itself.
 */
#include "ui/pay/VZPayTypeCell.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZMoney.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Transform3D.h"
#include "kit/views/Animation.h"
#include "kit/views/Layer.h"

namespace {

constexpr double kLeft = 15, kIconSide = 25, kTextLeft = 50, kNameHeight = 15, kHintGap = 6, kHintHeight = 13;
constexpr double kMarkSide = 20, kMarkRight = 15;
constexpr double kModeIconSide = 33, kModeIconLeft = 13;
constexpr double kNameTop = 15, kBalanceNameTop = 25;

struct PayType {
  const char* icon;
  const char* name;
  const char* hint;
};

// The pay types a row can show, by index; null where the index names none.
const PayType* payTypeOf(int64_t index) {
  // The position in the table is the pay-type index, so the empty entry at 4 must stay to keep
  // Baidu pay at 5. Index 6 lies past the end and is filled by loadObjct itself.
  static const PayType kTypes[] = {
      {"3tag_wxpay@2x", "微信支付", "推荐有微信账号的用户使用"},
      {"3tag_alipay@2x", "支付宝支付", "推荐有支付宝账号的用户使用"},
      {"3tagToShopForCash@2x", "到店付款", "注：到店付款订单无法使用红包优惠"},
      {"3tag_alipay@2x", "支付宝网页", "推荐没有安装支付宝客户端用户使用"},
      {nullptr, nullptr, nullptr},
      {"baidu_pay_icon@2x", "百度支付", "推荐有百度支付账号的用户使用"},
  };
  // The range is checked before the entry is read; index 4 passes the range check and is turned
  // away by its null icon.
  if (index < 0 || index >= int64_t(std::size(kTypes)) || !kTypes[index].icon) return nullptr;
  return &kTypes[index];
}

}  // namespace

void VZPayTypeCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setBackgroundColor(kit::Color::whiteColor());
  typeImageView_ = kit::make<kit::ImageView>();
  typeImageView_->initWithFrame({});
  typeImageView_->setContentMode(kit::ContentMode::ScaleAspectFit);
  typeNameLabel_ = vzlabel::make({}, 14, 0x333333);
  typeSuggest_ = vzlabel::make({}, 12, 0x999999);
  SelectBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  SelectBtn_->initWithFrame({});
  SelectBtn_->setImage(kit::Image::imageNamed("3tag_paynor.png"), kit::ControlStateNormal);
  SelectBtn_->setImage(kit::Image::imageNamed("3tag_payhit.png"), kit::ControlStateSelected);
  // The mark takes no taps itself: its state comes from setSelected, transformed and the two load
  // methods.
  SelectBtn_->setUserInteractionEnabled(false);
  const auto& content = contentView();
  content->addSubview(typeImageView_);
  content->addSubview(typeNameLabel_);
  content->addSubview(typeSuggest_);
  content->addSubview(SelectBtn_);
  layoutRow();
}

// Index 4, or one outside 0 to 6, changes no image or text, so the row keeps what it held: nothing
// on a new cell or after prepareForReuse. The layout fields are reset first, because a reused cell
// may last have been a payment-mode or balance row.
void VZPayTypeCell::loadObjct(int64_t index) {
  modeRow_ = false;
  nameTop_ = kNameTop;
  if (const PayType* type = payTypeOf(index)) {
    typeImageView_->setImage(resourceImage(type->icon, "png"));
    typeNameLabel_->setText(type->name);
    typeSuggest_->setText(type->hint);
  } else if (index == 6) {
    typeImageView_->setImage(resourceImage("balance_logo_pay@2x", "png"));
    typeNameLabel_->setText("我的余额支付");
    typeSuggest_->setText("");
    // This row has no hint under the name, so the name sits 10 points lower than on the other
    // rows.
    nameTop_ = kBalanceNameTop;
    // With a balance the plain name is replaced by two runs, the name at size 14 and the amount,
    // smaller and paler, at 12. Without one the plain name set above stays.
    if (balance_) {
      const std::string amount = "(￥" + vzmoney::yuanText(*balance_) + ")";
      kit::AttributedString name("我的余额支付",
                                 {.foregroundColor = colorWithHex(0x333333), .font = vzfont::appFont(14)});
      name.append(
          kit::AttributedString(amount, {.foregroundColor = colorWithHex(0x999999), .font = vzfont::appFont(12)}));
      typeNameLabel_->setAttributedText(name);
    }
  }
  SelectBtn_->setSelected(isSelected());
  layoutRow();
}

// A mode other than 0 or 1 keeps the earlier content and layout and refreshes just the mark. The
// hint is neither written nor placed for a mode row.
void VZPayTypeCell::loadAffirmOrderObject(int64_t mode) {
  if (mode == 0 || mode == 1) {
    modeRow_ = true;
    typeImageView_->setImage(resourceImage(mode == 0 ? "3_1tagPayOnline@2x" : "3_1tagPayOffline@2x", "png"));
    typeNameLabel_->setText(mode == 0 ? "在线支付" : "到店付款");
  }
  SelectBtn_->setSelected(isSelected());
  layoutRow();
}

// Changes the mark but not the cell's own selected state, so the next load sets the mark back to
// isSelected().
void VZPayTypeCell::transformed(bool selected) {
  SelectBtn_->setSelected(selected);
  auto pop = kit::BasicAnimation::animationWithKeyPath("transform");
  pop->setFromValue(kit::Transform3D::scale(1.3, 1.3, 1));
  pop->setToValue(kit::Transform3D::scale(1.0, 1.0, 1));
  pop->setDuration(0.3);
  SelectBtn_->layer()->addAnimation(pop, "totate");
}

// The null check allows a call before initWithStyle has made the button.
void VZPayTypeCell::setSelected(bool selected, bool animated) {
  if (SelectBtn_) SelectBtn_->setSelected(selected);
  kit::TableViewCell::setSelected(selected, animated);
}

// Clears the pictures and texts but not balance_, which stays until setBalance is called again.
// modeRow_ and nameTop_ also stay, until the next load sets them.
void VZPayTypeCell::prepareForReuse() {
  kit::TableViewCell::prepareForReuse();
  typeImageView_->setImage(nullptr);
  typeNameLabel_->setText("");
  typeSuggest_->setText("");
}

void VZPayTypeCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  layoutRow();
}

void VZPayTypeCell::layoutRow() {
  // A layout pass may come before initWithStyle has made the subviews.
  if (!typeImageView_) return;
  const kit::Rect b = contentView()->bounds();
  const double w = b.width(), h = b.height();
  if (modeRow_) {
    typeImageView_->setFrame({kModeIconLeft, (h - kModeIconSide) / 2, kModeIconSide, kModeIconSide});
    // The text starts at 13 + 33 + 10 = 56; in a row 320 wide the name gets 320 - 56 - 20 - 15 =
    // 229 and ends where the mark begins.
    const double textLeft = kModeIconLeft + kModeIconSide + 10;
    typeNameLabel_->setFrame({textLeft, (h - kNameHeight) / 2 + 4, w - textLeft - kMarkSide - kMarkRight, kNameHeight});
    SelectBtn_->setFrame({w - kMarkRight - kMarkSide, (h - kMarkSide) / 2 + 2, kMarkSide, kMarkSide});
  } else {
    typeImageView_->setFrame({kLeft, (h - kIconSide) / 2, kIconSide, kIconSide});
    // kMarkRight counts twice, as the margin right of the mark and as the gap left of it: at width
    // 320 the text is 220 wide and ends at 270, and the mark starts at 285.
    const double textWidth = w - kTextLeft - kMarkSide - 2 * kMarkRight;
    typeNameLabel_->setFrame({kTextLeft, nameTop_, textWidth, kNameHeight});
    // With the name at 15 the hint starts at 15 + 15 + 6 = 36.
    typeSuggest_->setFrame({kTextLeft, nameTop_ + kNameHeight + kHintGap, textWidth, kHintHeight});
    SelectBtn_->setFrame({w - kMarkRight - kMarkSide, (h - kMarkSide) / 2, kMarkSide, kMarkSide});
  }
}
