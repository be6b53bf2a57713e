/*
 * One cell serves the rows of several order forms and of the address editor. The subviews are made
 * once; each form's config method then calls prepare to return the cell to a plain title-and-field
 * row, and picks texts, visible parts and spacings by row number. Spacings are not applied at once
 * but kept in layout_, which layoutSubviews turns into frames, so a change to layout_ needs a
 * layout request. cellHeight works apart from this and must agree with the two-line address
 * layout.
 */
#include "ui/order/VZCommitOrderInfoCell.h"

#include <algorithm>
#include <limits>

#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "kit/views/Layer.h"
#include "lq/Convert.h"
#include "service/orders/AffirExtinfo.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZCommonAddressItem.h"
#include "service/records/VZMantleStoreItem.h"

namespace {

constexpr const char* kUnused = "未使用";
constexpr const char* kArrow = "3tagMeRightArrow";
constexpr double kTitleHeight = 15, kFieldHeight = 30, kIconWidth = 19, kIconHeight = 20;
constexpr double kArrowSize = 20, kArrowRight = 10, kMarkLeft = 81, kMarkHeight = 15;
// The width the address editor's place row measures its lines at: the screen's less this.
constexpr double kAddressInset = 115;

// The address row and cellHeight both judge optional text by this test, so a change here affects
// the row's look and its height together.
bool hasText(const std::optional<std::string>& text) {
  return VZStringUtil::shareInstance()->isNONil(text);
}

std::shared_ptr<kit::Label> makeLabel(double size, int64_t colour, kit::TextAlignment alignment) {
  auto label = vzlabel::make({}, size, colour);
  label->setTextAlignment(alignment);
  return label;
}

// Taken from the screen rather than from a laid-out cell: a 375-point screen gives 260.
double addressWidth() {
  return kit::Screen::main().bounds().size.width - kAddressInset;
}

}  // namespace

// Makes all subviews with empty frames, which layoutSubviews fills in later. The icon, the address
// line and the red mark start hidden because only some rows show them, and prepare hides them
// again whenever the cell changes its role.
void VZCommitOrderInfoCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  leftImageView_ = kit::make<kit::ImageView>();
  leftImageView_->initWithFrame({});
  leftImageView_->setBackgroundColor(kit::Color::clearColor());
  leftImageView_->setHidden(true);
  contentView()->addSubview(leftImageView_);

  titleLabel_ = makeLabel(14, 0x666666, kit::TextAlignment::Left);
  contentView()->addSubview(titleLabel_);

  contentTextField_ = kit::make<kit::TextField>();
  contentTextField_->initWithFrame({});
  contentTextField_->setFont(vzfont::appFont(14));
  contentTextField_->setTextColor(colorWithHex(0x333333));
  contentTextField_->setTextAlignment(kit::TextAlignment::Right);
  contentTextField_->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  // The cell listens to its own field so that shouldChangeCharactersInRange can limit typing. The
  // pointer is weak because the cell owns the field, and a strong one back would keep both alive.
  contentTextField_->setDelegate(weakSelf<VZCommitOrderInfoCell>());
  contentView()->addSubview(contentTextField_);

  contentLabel_ = makeLabel(14, 0x333333, kit::TextAlignment::Right);
  contentLabel_->setNumberOfLines(2);
  contentLabel_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
  contentView()->addSubview(contentLabel_);

  addressLabel_ = makeLabel(12, 0x999999, kit::TextAlignment::Left);
  addressLabel_->setNumberOfLines(1);
  addressLabel_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
  addressLabel_->setHidden(true);
  contentView()->addSubview(addressLabel_);

  rightArrowImageView_ = kit::make<kit::ImageView>();
  rightArrowImageView_->initWithFrame({});
  contentView()->addSubview(rightArrowImageView_);

  noneRedLabel_ = vzlabel::make({}, kit::Font::system(10), kit::Color::whiteColor());
  noneRedLabel_->setTextAlignment(kit::TextAlignment::Center);
  noneRedLabel_->setBackgroundColor(colorWithHex(0xFF4770));
  noneRedLabel_->layer()->setCornerRadius(2);
  noneRedLabel_->setClipsToBounds(true);
  noneRedLabel_->setHidden(true);
  contentView()->addSubview(noneRedLabel_);
}

void VZCommitOrderInfoCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const kit::Rect box = contentView()->bounds();
  const double w = box.size.width, h = box.size.height;
  const double cellWidth = bounds().size.width;
  titleLabel_->setFrame({15, (h - kTitleHeight) / 2, layout_.titleWidth, kTitleHeight});
  leftImageView_->setFrame({15, (h - kIconHeight) / 2, kIconWidth, kIconHeight});
  // Content is measured from the right edge of whatever stands at the left: 15 + 19 = 34 for an
  // icon, or 15 + 75 = 90 for a title 75 wide.
  const double anchor = layout_.anchor == Anchor::Icon ? 15 + kIconWidth : 15 + layout_.titleWidth;

  // In an icon row with a gap of 12 the field starts at 46. At a content width of 375 it is 314
  // wide with a right margin of 15, and 294 with the arrow's 35. The lower bound of zero covers a
  // cell that has no width yet or is too narrow.
  const double fieldLeft = anchor + layout_.fieldGap;
  contentTextField_->setFrame(
      {fieldLeft, (h - kFieldHeight) / 2, std::max(0.0, w - layout_.fieldRight - fieldLeft), kFieldHeight});

  const double labelLeft = anchor + layout_.labelGap;
  const double labelWidth = std::max(0.0, w - layout_.labelRight - labelLeft);
  // In the two-line form the title starts at 16 and the address follows 7 below it: a title 17
  // high puts the address at 40. These distances are part of the sum in cellHeight, so change them
  // together.
  if (layout_.labelAtTop) {
    const double titleHeight = VZStringUtil::getLabelHeight(contentLabel_->text(), contentLabel_->font(), labelWidth);
    contentLabel_->setFrame({labelLeft, 16, labelWidth, titleHeight});
    // One character is measured to get the height of a single line, whatever the length of the
    // address, since the label shows only one line.
    const double lineHeight = VZStringUtil::getLabelHeight("甲", addressLabel_->font(), labelWidth);
    addressLabel_->setFrame({labelLeft, 16 + titleHeight + 7, labelWidth, lineHeight});
  } else {
    // Otherwise the label fills the row's height and the address line is folded to zero height at
    // the bottom edge.
    contentLabel_->setFrame({labelLeft, 0, labelWidth, h});
    addressLabel_->setFrame({labelLeft, h, labelWidth, 0});
  }

  // The arrow and the mark are placed on the cell's own width and height.
  const double cellHeight = bounds().size.height;
  rightArrowImageView_->setFrame(
      {cellWidth - kArrowRight - kArrowSize, (cellHeight - kArrowSize) / 2, kArrowSize, kArrowSize});
  noneRedLabel_->setFrame({kMarkLeft, (cellHeight - kMarkHeight) / 2, layout_.markWidth, kMarkHeight});
}

bool VZCommitOrderInfoCell::isMobileNumber(const std::string& text) {
  // The length is tested first, so an empty text is turned down before its first character is
  // read. The size counts bytes, which is enough here because a text with multi-byte characters
  // fails the digit test anyway.
  return static_cast<int64_t>(text.size()) == kMobileLength && text[0] == '1' &&
         text.find_first_not_of("0123456789") == std::string::npos;
}

bool VZCommitOrderInfoCell::shouldChangeCharactersInRange(kit::TextField& field, kit::Range range,
                                                          const std::string& replacement) {
  // Zero means no limit, which is what prepare sets for each row.
  if (maxLength_ <= 0) return true;
  // The text is judged as it would be after the edit, not by the length of what is typed. In a
  // full field, replacing two digits with two others passes, one more digit is refused, and a
  // deletion passes because it shortens the result.
  return kit::text::length(kit::text::replace(field.text(), range, replacement)) <= maxLength_;
}

std::string VZCommitOrderInfoCell::timeText(const std::optional<std::string>& subscribeTime) {
  // An absent time gives an empty text without asking the parser.
  if (!hasText(subscribeTime)) return "";
  return VZTimeParser::shareInstance()->parserSubscribeButtonTime(subscribeTime);
}

void VZCommitOrderInfoCell::showArrow(bool shown) {
  rightArrowImageView_->setImage(vzscreenscale::scaledResource(kArrow));
  rightArrowImageView_->setHidden(!shown);
  // The arrow covers the strip from 30 to 10 points off the right edge, so a margin of 35 keeps
  // the field 5 points clear of it. Only the field's margin changes; a row that shows contentLabel
  // has its own in labelRight.
  layout_.fieldRight = shown ? 35 : 15;
  setNeedsLayout();
}

// Undoes what an earlier row may have left on a reused cell: visibility, colours, alignment,
// keyboard, length limit and spacings. It must come before a row's own settings, which it would
// otherwise wipe out. The title's text is not cleared, so each row that shows a title writes its
// own.
void VZCommitOrderInfoCell::prepare(double titleWidth, bool takesTouches, bool arrow) {
  setUserInteractionEnabled(takesTouches);
  // The reset has to precede showArrow at the end, which writes the field's right margin into the
  // fresh layout.
  layout_ = Layout{};
  layout_.titleWidth = titleWidth;
  maxLength_ = 0;
  titleLabel_->setHidden(false);
  titleLabel_->setTextColor(colorWithHex(0x666666));
  leftImageView_->setHidden(true);
  contentLabel_->setHidden(true);
  contentLabel_->setText("");
  contentLabel_->setTextColor(colorWithHex(0x333333));
  contentLabel_->setTextAlignment(kit::TextAlignment::Right);
  contentLabel_->setFont(vzfont::appFont(14));
  addressLabel_->setHidden(true);
  addressLabel_->setText("");
  contentTextField_->setHidden(false);
  contentTextField_->setText("");
  contentTextField_->setPlaceholder("");
  contentTextField_->setTextColor(colorWithHex(0x333333));
  contentTextField_->setTextAlignment(kit::TextAlignment::Right);
  contentTextField_->setUserInteractionEnabled(true);
  contentTextField_->setKeyboardType(kit::KeyboardType::Default);
  noneRedLabel_->setHidden(true);
  showArrow(arrow);
}

void VZCommitOrderInfoCell::configToStoreOrderInfoCellWith(const std::shared_ptr<AffirExtinfo>& form,
                                                           const std::shared_ptr<VZSubscribeListItem>& goodsItem,
                                                           const kit::IndexPath& indexPath) {
  prepare(75, true, false);
  switch (indexPath.row) {
    case 0:
      titleLabel_->setText("预约人：");
      contentTextField_->setPlaceholder("请输入联系人姓名");
      contentTextField_->setText(form ? form->username.value_or("") : "");
      break;
    case 1:
      titleLabel_->setText("手机号码：");
      contentTextField_->setPlaceholder("请输入联系人手机号");
      contentTextField_->setKeyboardType(kit::KeyboardType::NumberPad);
      // Only this row sets a limit; prepare has already lifted it for the others.
      maxLength_ = kMobileLength;
      contentTextField_->setText(form ? form->mobile_phone.value_or("") : "");
      break;
    case 2:
      titleLabel_->setText("服务时间");
      // The field only displays the time. With its own interaction off it cannot be typed into,
      // while the cell still takes touches, so the row can be tapped.
      contentTextField_->setUserInteractionEnabled(false);
      contentTextField_->setText(timeText(form ? form->subscribe_time : std::nullopt));
      showArrow(true);
      break;
    case 3: {
      titleLabel_->setText("服务地址");
      // The address goes into the two-line label instead of the single-line field. It starts at 15
      // + 75 + 10 = 100, which leaves 260 points at a content width of 375. A missing item or shop
      // gives an empty text.
      contentTextField_->setHidden(true);
      contentLabel_->setHidden(false);
      layout_.labelGap = 10;
      layout_.labelRight = 15;
      const auto store = goodsItem ? goodsItem->store_info : nullptr;
      contentLabel_->setText(store ? store->store_address.value_or("") : "");
      // This row is for reading only, so the whole cell stops taking touches, not just the field.
      setUserInteractionEnabled(false);
      break;
    }
    default:
      break;
  }
}

void VZCommitOrderInfoCell::configEnableEditToHomeOrderInfoCellWith(const std::shared_ptr<AffirExtinfo>& form,
                                                                    const kit::IndexPath& indexPath) {
  // The reset comes before the row test, so a reused cell loses its old content even for a row
  // that shows nothing here.
  prepare(90, true, false);
  if (indexPath.row != 1) return;
  titleLabel_->setText("选择预约时间");
  contentTextField_->setUserInteractionEnabled(false);
  contentTextField_->setText(timeText(form ? form->subscribe_time : std::nullopt));
  showArrow(true);
}

void VZCommitOrderInfoCell::configUnableEditToHomeOrderInfoCell(const kit::IndexPath& indexPath, bool isFailTime,
                                                                const std::shared_ptr<AffirExtinfo>& form) {
  prepare(90, false, false);
  if (indexPath.row != 1) return;
  titleLabel_->setText("选择服务时间");
  contentTextField_->setUserInteractionEnabled(false);
  // The fixed form's time as it is, without the test of the other time rows.
  const auto time = form ? form->subscribe_time : std::nullopt;
  contentTextField_->setText(VZTimeParser::shareInstance()->parserSubscribeButtonTime(time));
  // prepare has turned touches off for this fixed form; a true isFailTime turns them back on and
  // shows the arrow, so the time can be chosen again.
  if (isFailTime) {
    setUserInteractionEnabled(true);
    showArrow(true);
  }
}

void VZCommitOrderInfoCell::configCommitOrderThirdSectionCellWith(const kit::IndexPath& indexPath,
                                                                  const std::optional<std::string>& redNumberStr,
                                                                  const std::optional<std::string>& content) {
  prepare(70, true, false);
  titleLabel_->setTextColor(colorWithHex(0x333333));
  contentTextField_->setUserInteractionEnabled(false);
  if (indexPath.row == 2 || indexPath.row == 3) {
    titleLabel_->setText(indexPath.row == 2 ? "平台红包" : "商家红包");
    contentTextField_->setPlaceholder(kUnused);
    contentTextField_->setText(content.value_or(""));
    // Only the exact text "未使用" is grey; anything else is red. Absent content also takes the red
    // branch, but the field is then empty and shows its placeholder.
    contentTextField_->setTextColor(colorWithHex(content == std::optional<std::string>(kUnused) ? 0x999999 : 0xFF4770));
    showArrow(true);
    // Has to follow prepare, which hides the mark and resets its width along with the rest of the
    // layout.
    configRedCellUseMarkWith(redNumberStr);
  } else if (indexPath.row == 4) {
    titleLabel_->setText("应付金额");
    contentTextField_->setTextColor(colorWithHex(0xFF4770));
    contentTextField_->setText(content.value_or(""));
  }
}

void VZCommitOrderInfoCell::configRedCellUseMarkWith(const std::optional<std::string>& redNumberStr) {
  noneRedLabel_->setHidden(false);
  // A count of "3" reads "3张可用", while an absent count or "0" falls to the fixed text and width
  // below.
  if (redNumberStr && lq::convert::integerValue(*redNumberStr) > 0) {
    const std::string text = *redNumberStr + "张可用";
    noneRedLabel_->setText(text);
    // The mark is as wide as its text on one line plus 5 points of padding, so a text 32 wide
    // gives 37.
    layout_.markWidth =
        VZStringUtil::getSizeWith(text, vzfont::appFont(10), {std::numeric_limits<double>::max(), 11}).width + 5;
  } else {
    noneRedLabel_->setText("无可用");
    layout_.markWidth = 35;
  }
  setNeedsLayout();
}

void VZCommitOrderInfoCell::configOrderToHomeInfoVCCellWith(const kit::IndexPath& indexPath) {
  // Other rows return before prepare, so here the cell is left exactly as it was.
  if (indexPath.row != 1) return;
  // The time the page wrote after its picker closed stays when the row is configured again.
  const std::string time = contentLabel_->text();
  prepare(85, true, false);
  contentLabel_->setText(time);
  contentLabel_->setTextAlignment(kit::TextAlignment::Right);
  contentLabel_->setFont(vzfont::appFont(15));
  contentLabel_->setHidden(false);
  contentTextField_->setHidden(true);
  titleLabel_->setText("选择服务时间");
  showArrow(true);
}

void VZCommitOrderInfoCell::configNewEditCommonAddressVCCellWith(
    const kit::IndexPath& indexPath, const std::shared_ptr<VZCommonAddressItem>& addressItem) {
  // The 56 only sizes the title, which is hidden below; with the icon as anchor, field and label
  // both start at 15 + 19 + 12 = 46.
  prepare(56, true, false);
  contentTextField_->setTextAlignment(kit::TextAlignment::Left);
  contentLabel_->setTextAlignment(kit::TextAlignment::Left);
  titleLabel_->setHidden(true);
  leftImageView_->setHidden(false);
  layout_.anchor = Anchor::Icon;
  layout_.fieldGap = 12;
  layout_.labelGap = 12;
  // Reads one field of the address through a member pointer. Without an address each field comes
  // back absent, so a new entry shows the placeholders.
  const auto value = [&](std::optional<std::string> VZCommonAddressItem::*field) {
    return addressItem ? (*addressItem).*field : std::nullopt;
  };
  switch (indexPath.row) {
    case 0:
      leftImageView_->setImage(vzscreenscale::scaledResource("address_name"));
      contentTextField_->setPlaceholder("请填写您的姓名(2-15个字符)");
      contentTextField_->setText(value(&VZCommonAddressItem::contact_name).value_or(""));
      break;
    case 1:
      leftImageView_->setImage(vzscreenscale::scaledResource("address_phone"));
      contentTextField_->setPlaceholder("请填写您的联系电话");
      contentTextField_->setKeyboardType(kit::KeyboardType::NumberPad);
      contentTextField_->setText(value(&VZCommonAddressItem::contact_mobile).value_or(""));
      break;
    case 2: {
      leftImageView_->setImage(vzscreenscale::scaledResource("address_address"));
      showArrow(true);
      contentTextField_->setHidden(true);
      contentLabel_->setHidden(false);
      addressLabel_->setHidden(false);
      const auto title = value(&VZCommonAddressItem::common_title);
      const auto address = value(&VZCommonAddressItem::common_address);
      // With neither name nor address the label itself shows the prompt in grey, because the field
      // and its placeholder are hidden. labelAtTop stays off, so the prompt is laid out over the
      // full height of the row.
      if (!hasText(title) && !hasText(address)) {
        contentLabel_->setText("请填写您的小区或大厦名称");
        contentLabel_->setTextColor(colorWithHex(0xC4C3C3));
      } else {
        const std::string shown = title.value_or("");
        // An address without a title still gets a space, so the title line has something to
        // measure and the address stays on the line below.
        contentLabel_->setText(shown.empty() ? " " : shown);
        contentLabel_->setTextColor(colorWithHex(0x333333));
        addressLabel_->setText(address.value_or(""));
        layout_.labelAtTop = true;
      }
      break;
    }
    case 3:
      leftImageView_->setImage(vzscreenscale::scaledResource("address_doorNum"));
      contentTextField_->setPlaceholder("请填写您的楼号及门牌号");
      contentTextField_->setText(value(&VZCommonAddressItem::common_detail_address).value_or(""));
      break;
    default:
      break;
  }
}

double VZCommitOrderInfoCell::cellHeight(const std::shared_ptr<VZCommonAddressItem>& addressItem) {
  const double width = addressWidth();
  // Without an address item the height is 10 + 0 + 35 = 45. An address 14 high without a title
  // gives 59.
  double titleHeight = 10, addressHeight = 0;
  if (addressItem && hasText(addressItem->common_title))
    titleHeight = VZStringUtil::getLabelHeight(*addressItem->common_title, vzfont::appFont(14), width);
  if (addressItem && hasText(addressItem->common_address))
    addressHeight = VZStringUtil::getLabelHeight(*addressItem->common_address, vzfont::appFont(12), width);
  // The 35 is made up of 16 above the title, 7 between the lines and 12 left below. A title 17
  // high over a one-line address 14 high gives 66, and the layout ends its text at 54.
  return titleHeight + addressHeight + 35;
}
