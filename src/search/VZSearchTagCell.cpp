/*
 * Draws one facet as a name, an optional icon and a grid of tag buttons, and writes taps back into
 * the facet's tags. fillTagsWithObject rebuilds the buttons on each call and gives each one its
 * position as an offset from kTagBase. tagTapped turns that offset back into an index, so buttons
 * and shownTags() must keep the same order. The selection lives in the tag objects, and the
 * buttons only mirror it.
 */
#include "search/VZSearchTagCell.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"
#include "kit/views/Layer.h"
#include "search/searchCellDelegate.h"
#include "service/VZFlagItem.h"

namespace {

// The icon of the four known facets.
const char* iconFor(const std::string& name) {
  // The names are compared exactly as the service sends them; any other name has no icon.
  if (name == "颜色") return "search_type1";
  if (name == "款式") return "search_type2";
  if (name == "场景") return "search_type3";
  if (name == "工艺") return "search_type4";
  return nullptr;
}

}  // namespace

void VZSearchTagCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setBackgroundColor(kit::Color::clearColor());
  iconView_ = kit::make<kit::ImageView>();
  iconView_->initWithFrame({15, 5, 18, 18});
  contentView()->addSubview(iconView_);
  nameLabel_ = kit::make<kit::Label>();
  nameLabel_->initWithFrame({15, 4, 200, 20});
  nameLabel_->setFont(vzfont::appFont(14));
  nameLabel_->setTextColor(colorWithHex(0x333333));
  nameLabel_->setBackgroundColor(kit::Color::clearColor());
  contentView()->addSubview(nameLabel_);
}

void VZSearchTagCell::fillTagsWithObject(const std::shared_ptr<VZFlagItem>& facet, int64_t index) {
  facet_ = facet;
  row_ = index;
  // A reused cell still holds the last facet's buttons; without this they would stay under the new
  // ones.
  for (const auto& button : tagButtons_) button->removeFromSuperview();
  tagButtons_.clear();
  if (!facet) return;
  const std::string name = facet->facet_name.value_or("");
  const char* icon = facet->facet_id ? iconFor(name) : nullptr;
  iconView_->setHidden(!icon);
  if (icon) iconView_->setImage(kit::Image::imageNamed(icon));
  nameLabel_->setText(name);
  // With an icon the name starts at 38: 15 for the margin, 18 for the icon and a gap of 5.
  nameLabel_->setFrame({icon ? 38.0 : 15.0, 4, 200, 20});

  // The 50 is two side margins of 15 and two gaps of 10. On a screen 320 wide a button is 90 wide,
  // and the fifth tag (i = 4) sits at x 115, y 65.
  const double width = (kit::Screen::main().bounds().size.width - 50) / 3;
  const auto& tags = facet->shownTags();
  for (size_t i = 0; i < tags.size(); ++i) {
    const auto& tag = tags[i];
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame({15 + static_cast<double>(i % 3) * (width + 10), 30 + static_cast<double>(i / 3) * 35, width, 28});
    // Half the height of 28, which makes round ends; the clipping below cuts the background images
    // to that shape.
    button->layer()->setCornerRadius(14);
    button->setClipsToBounds(true);
    button->setTitle(tag ? tag->tag_name.value_or("") : "", kit::ControlStateNormal);
    button->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
    button->titleLabel()->setFont(vzfont::appFont(13));
    button->setBackgroundImage(kit::Image::imageNamed("class_btnnor"), kit::ControlStateNormal);
    button->setBackgroundImage(kit::Image::imageNamed("class_btnhit"), kit::ControlStateSelected);
    button->setBackgroundImage(kit::Image::imageNamed("class_btnhit"), kit::ControlStateHighlighted);
    button->setTag(kTagBase + static_cast<long>(i));
    button->setSelected(tag && tag->selected);
    // A raw pointer, so that the button's own action does not keep the button alive.
    auto* raw = button.get();
    button->addTarget(
        this, [this, raw] { tagTapped(*raw); }, kit::ControlEventTouchUpInside);
    contentView()->addSubview(button);
    tagButtons_.push_back(std::move(button));
  }
}

void VZSearchTagCell::tagTapped(kit::Button& button) {
  if (!facet_) return;
  const auto& tags = facet_->shownTags();
  const long position = button.tag() - kTagBase;
  // The tag list is read anew at the tap, so the position is checked against its present size.
  if (position < 0 || position >= static_cast<long>(tags.size())) return;
  if (singleChoice_) {
    for (const auto& other : tagButtons_) {
      if (other.get() != &button) other->setSelected(false);
    }
    // Clears the tapped tag too; its new state is then taken from the button, which still holds
    // the old one. Tapping the chosen tag again therefore leaves none chosen.
    for (const auto& tag : tags) tag->selected = false;
  }
  button.setSelected(!button.isSelected());
  tags[position]->selected = button.isSelected();
  // Told last, so the delegate finds the tags already updated.
  if (auto d = delegate()) d->searchTabSelected(button, row_);
}
