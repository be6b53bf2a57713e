/*
 * Turns a facet into a table row and keeps its buttons in step with taps. fillTagsWithObject
 * stores the facet and row index, lays out icon, title and line from left to right, then hands
 * shownTags() to creatHotButtons, which replaces the old buttons. A tap runs onButtonClick, which
 * uses the button's tag number to find the tag in the stored facet, so the buttons and fItem_ must
 * come from the same fill. The icon, title and line views are created on first use and kept.
 */
#include "ui/search/VZSearchTagCell.h"

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/system/Device.h"
#include "service/records/VZFlagItem.h"
#include "ui/search/searchCellDelegate.h"

namespace {

// lookOf hands out pointers to entries of kLooks, which stay valid because the table is a
// namespace constant.
struct FacetLook {
  const char* name;
  uint32_t colour;
  const char* icon;
};
// The four known facets' title colour and icon.
constexpr FacetLook kLooks[] = {{"颜色", 0xFF7EC0, "search_type1"},
                                {"款式", 0xF879ED, "search_type2"},
                                {"场景", 0x61DEF4, "search_type3"},
                                {"工艺", 0xA6D850, "search_type4"}};

// An absent name equals none of the table's strings, so it gives nullptr just as an unlisted name
// does; callers must test for it.
const FacetLook* lookOf(const std::optional<std::string>& name) {
  for (const FacetLook& look : kLooks)
    if (name == look.name) return &look;
  return nullptr;
}

}  // namespace

void VZSearchTagCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  contentView()->setBackgroundColor(colorWithHex(0xF2F2F2));
  // Set here as well, so setSingleChoice(false) has to come after this call to have an effect.
  singleChoice_ = true;
}

// Adds the view to contentView() on the first call and returns the same object afterwards, so
// refilling a row adds no second icon.
const std::shared_ptr<kit::ImageView>& VZSearchTagCell::headimageView() {
  if (!headimageView_) {
    headimageView_ = kit::make<kit::ImageView>();
    headimageView_->initWithFrame({15, 6, 16, 16});
    contentView()->addSubview(headimageView_);
  }
  return headimageView_;
}

const std::shared_ptr<kit::Label>& VZSearchTagCell::titleLabel() {
  if (!titleLabel_) {
    titleLabel_ = kit::make<kit::Label>();
    titleLabel_->initWithFrame({15, 5, 0, 20});
    titleLabel_->setFont(vzfont::appFont(13));
    titleLabel_->setBackgroundColor(kit::Color::clearColor());
    contentView()->addSubview(titleLabel_);
  }
  return titleLabel_;
}

const std::shared_ptr<kit::View>& VZSearchTagCell::lineView() {
  if (!lineView_) {
    lineView_ = vzview::filled({0, 15, 0, 0.5}, kit::Color{214 / 255.0, 214 / 255.0, 214 / 255.0, 1});
    contentView()->addSubview(lineView_);
  }
  return lineView_;
}

void VZSearchTagCell::fillTagsWithObject(const std::shared_ptr<VZFlagItem>& facet, int64_t index) {
  fItem_ = facet;
  selectRow_ = index;
  if (!facet) return;
  auto& strings = *VZStringUtil::shareInstance();
  const std::optional<std::string>& name = facet->facet_name;
  // The name is dereferenced only after isNONil accepts it; otherwise the title gets width 0. Font
  // and height are those of the label, so the measured width fits the text.
  const double width = strings.isNONil(name) ? VZStringUtil::getLabelLength(*name, vzfont::appFont(13), 20) : 0;
  const FacetLook* look = lookOf(name);
  if (look) titleLabel()->setTextColor(colorWithHex(look->colour));
  double x = 15;
  if (strings.isNONil(facet->facet_id)) {
    // The icon spans x 15 to 31, so the title starts at 36; without an id it starts at 15.
    x = headimageView()->frame().maxX() + 5;
    headimageView()->setImage(look ? kit::Image::imageNamed(look->icon) : nullptr);
  } else {
    // A reused row shows no icon of the facet before.
    headimageView()->setImage(nullptr);
  }
  titleLabel()->setFrame({x, 5, width, 20});
  titleLabel()->setText(name.value_or(""));
  const kit::Rect title = titleLabel()->frame();
  // A title at x 36 and 26 wide puts the line's start at 70. Its width is the whole screen's, so
  // it reaches the right edge whatever the title's length.
  lineView()->setFrame({title.maxX() + 8, title.midY(), kit::Screen::main().bounds().width(), 0.5});
  if (!facet->childFacets.empty()) creatHotButtons(facet->shownTags());
}

void VZSearchTagCell::creatHotButtons(const std::vector<std::shared_ptr<VZfacetItem>>& tags) {
  for (const auto& button : tagButtons_) button->removeFromSuperview();
  tagButtons_.clear();
  // This raw pointer refers to one of the buttons just released, so it has to be cleared with
  // them.
  preBtn_ = nullptr;
  auto normal = kit::Image::imageNamed("class_btnnor");
  auto chosen = kit::Image::imageNamed("class_btnhit");
  if (normal) normal = normal->stretchableImageWithLeftCapWidth(15, 5);
  if (chosen) chosen = chosen->stretchableImageWithLeftCapWidth(15, 5);
  // 20 is two gaps of 10 and 30 is two side margins of 15. On a screen 380 wide w is 110, and tag
  // 4 lands in row 1, column 1 at x 135, y 65.
  const double w = (kit::Screen::main().bounds().width() - 20 - 30) / 3;
  for (size_t k = 0; k < tags.size(); ++k) {
    const auto& tag = tags[k];
    const double row = static_cast<double>(k / 3), column = static_cast<double>(k % 3);
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame({15 + column * (w + 10), 30 + 35 * row, w, 28});
    button->titleLabel()->setFont(vzfont::appFont(13));
    button->layer()->setCornerRadius(14);
    button->setTag(kTagBase + static_cast<long>(k));
    button->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
    button->setTitle(tag ? tag->tag_name.value_or("") : "", kit::ControlStateNormal);
    button->setBackgroundImage(normal, kit::ControlStateNormal);
    button->setBackgroundImage(chosen, kit::ControlStateSelected);
    button->setBackgroundImage(chosen, kit::ControlStateHighlighted);
    button->setSelected(tag && tag->selected);
    // The action captures a raw pointer, since a shared one would let the button own itself
    // through its own action.
    button->addTarget(
        this, [this, raw = button.get()] { onButtonClick(*raw); }, kit::ControlEventTouchUpInside);
    contentView()->addSubview(button);
    tagButtons_.push_back(std::move(button));
  }
}

void VZSearchTagCell::onButtonClick(kit::Button& button) {
  // The conditional yields a temporary vector that the reference keeps alive to the end of the
  // method. It holds shared pointers, so setting `selected` through it still reaches the facet's
  // own tags.
  const auto& tags = fItem_ ? fItem_->shownTags() : std::vector<std::shared_ptr<VZfacetItem>>{};
  const long position = button.tag() - kTagBase;
  const bool known = position >= 0 && position < static_cast<long>(tags.size()) && tags[position];
  // Single choice changes only the buttons, not the tags. The old button is cleared before the new
  // one is set, so a second tap on the same button leaves it chosen.
  if (singleChoice_) {
    if (preBtn_) preBtn_->setSelected(false);
    button.setSelected(true);
  } else {
    button.setSelected(!button.isSelected());
    if (known) tags[position]->selected = button.isSelected();
  }
  preBtn_ = &button;
  if (auto d = delegate()) d->searchTabSelected(button, selectRow_);
}
