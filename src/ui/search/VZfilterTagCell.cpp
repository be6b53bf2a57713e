/*
 * Shows the tags of a category's first sub-facet as buttons, two to a line, and limits how many
 * can be chosen. fillObject stores the category and has creatHotButtons rebuild the grid and count
 * the tags already selected. onButtonClick then changes tag, button and selectCount_ together and
 * tells the delegate. The buttons' tag numbers index the stored category's tags, so the grid has
 * to be rebuilt whenever item_ changes.
 */
#include "ui/search/VZfilterTagCell.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIView+Tips.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/system/Device.h"
#include "service/records/VZFlagItem.h"
#include "ui/search/filterCellDelegate.h"

void VZfilterTagCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  contentView()->setBackgroundColor(kit::Color::whiteColor());
  maxCount_ = 2;
}

void VZfilterTagCell::fillObject(const std::shared_ptr<VZFlagItem>& category) {
  item_ = category;
  // Reset before the rebuild, because creatHotButtons only adds to the count.
  selectCount_ = 0;
  if (category && !category->childFacets.empty() && category->childFacets.front()) {
    creatHotButtons(category->childFacets.front()->tags);
  } else {
    creatHotButtons({});
  }
}

void VZfilterTagCell::creatHotButtons(const std::vector<std::shared_ptr<VZfacetItem>>& tags) {
  for (const auto& button : tagButtons_) button->removeFromSuperview();
  tagButtons_.clear();
  // On a screen 320 wide each column is 110. Tag 3 falls in row 1, column 1, centred between x 110
  // and 220.
  const double column = (kit::Screen::main().bounds().width() - 100) / 2;
  for (size_t k = 0; k < tags.size(); ++k) {
    const auto& tag = tags[k];
    const double row = static_cast<double>(k / 2), col = static_cast<double>(k % 2);
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame({col * column + (column - kButtonWidth) / 2, kRowStep * row + 10, kButtonWidth, kButtonHeight});
    button->setTitle(tag ? tag->tag_name.value_or("") : "", kit::ControlStateNormal);
    button->titleLabel()->setFont(vzfont::appFont(13));
    button->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
    // The colour is read while the button is built, so it has to be set before fillObject.
    button->setTitleColor(selectColor_, kit::ControlStateSelected);
    button->setBackgroundImage(kit::Image::imageNamed("class_btnhit@2x"), kit::ControlStateSelected);
    button->setTag(kTagBase + static_cast<long>(k));
    const bool chosen = tag && tag->selected;
    button->setSelected(chosen);
    if (chosen) ++selectCount_;
    auto* raw = button.get();
    button->addTarget(
        this, [this, raw] { onButtonClick(*raw); }, kit::ControlEventTouchUpInside);
    contentView()->addSubview(button);
    // Laid out at once: the grid is rebuilt while the table is laid out, after its layout pass.
    button->layoutIfNeeded();
    tagButtons_.push_back(std::move(button));
  }
}

void VZfilterTagCell::onButtonClick(kit::Button& button) {
  if (!item_ || item_->childFacets.empty() || !item_->childFacets.front()) return;
  const auto& child = item_->childFacets.front();
  const auto& tags = child->tags;
  const long k = button.tag() - kTagBase;
  if (k < 0 || k >= static_cast<long>(tags.size()) || !tags[static_cast<size_t>(k)]) return;
  auto& tag = *tags[static_cast<size_t>(k)];
  auto d = delegate();
  // This facet allows one tag or none. Tapping the chosen tag clears it and reports no id; another
  // tag replaces it. selectCount_ plays no part here.
  if (child->facet_name == "活动") {
    if (tag.selected) {
      tag.selected = false;
      button.setSelected(false);
      if (d) d->didSelectActivityTag(std::nullopt);
      return;
    }
    // Clears buttons and tags alike before the tapped one is set, since the loops cover that one
    // too.
    for (const auto& other : tagButtons_) other->setSelected(false);
    for (const auto& other : tags) {
      if (other) other->selected = false;
    }
    tag.selected = true;
    button.setSelected(true);
    if (d) d->didSelectActivityTag(tag.tag_id);
    return;
  }
  // A selected tag can be released even at the limit. With two chosen, a third tap fails 2 < 2 and
  // only shows the tip, while tapping a chosen one brings the count to 1.
  if (tag.selected || selectCount_ < maxCount_) {
    tag.selected = !tag.selected;
    button.setSelected(tag.selected);
    selectCount_ += button.isSelected() ? 1 : -1;
    if (d) d->didSelectTag(tag);
  } else {
    // The text itself says two, so it has to change along with maxCount_.
    showErrorTips(*this, "同一分类的标签最多选择两个");
  }
}

void VZfilterTagCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  // Set after the base class's layout, so the content view ends up covering the whole cell.
  contentView()->setFrame(bounds());
}
