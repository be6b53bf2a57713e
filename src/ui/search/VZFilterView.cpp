/*
 * Turns the tag catalogue into categories and lays out the filter panel over them, with a one-row
 * table showing the category at the current index. A category button moves that index and reloads
 * the table, whose cell is built from whatever the index finds. Tag taps come back through the
 * cell's delegate calls and toggle shared tag objects in the selection, which is compared by
 * pointer. The catalogue is therefore read before the views are built, and a new read empties the
 * selection.
 */
#include "ui/search/VZFilterView.h"

#include <algorithm>
#include <cmath>

#include "foundation/values/VZIndex.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "service/records/VZFlagItem.h"
#include "service/records/VZGoodsPromotionItem.h"
#include "ui/search/SubscribeModeView.h"
#include "ui/search/VZfilterTagCell.h"

namespace {

constexpr const char* kActivities = "活动";

struct CategoryLook {
  const char* name;
  const char* title;
  unsigned colour;
  const char* icon;
};
// Names must match the catalogue's facet names exactly. A category not listed here still gets a
// button, titled with its own name and without colour or icon.
constexpr CategoryLook kLooks[] = {
    {"颜色", "按颜色", 0xFF7EC0, "search_type1"}, {"款式", "按款式", 0xF879ED, "search_type2"},
    {"场景", "按主题", 0x61DEF4, "search_type3"}, {"工艺", "按工艺", 0xA6D850, "search_type4"},
    {kActivities, "按活动", 0xFF790D, "gift"},
};

// A category without a name matches no entry. The result points into the constant table, so it
// stays valid; null means no look is defined.
const CategoryLook* lookOf(const std::optional<std::string>& name) {
  for (const auto& look : kLooks) {
    if (name == look.name) return &look;
  }
  return nullptr;
}

// Gives the promotions the same category, child and tag shape as the catalogue, so the table needs
// no special case. A null promotion still adds a blank tag.
std::shared_ptr<VZFlagItem> activitiesCategory(const VZFilterView::Promotions& promotions) {
  auto child = kit::make<VZFlagItem>();
  child->facet_name = kActivities;
  for (const auto& promotion : promotions) {
    auto tag = kit::make<VZfacetItem>();
    if (promotion) {
      tag->tag_name = promotion->show_name;
      tag->tag_id = promotion->flg_name;
    }
    child->tags.push_back(std::move(tag));
  }
  auto category = kit::make<VZFlagItem>();
  category->facet_name = kActivities;
  category->childFacets.push_back(std::move(child));
  return category;
}

std::shared_ptr<kit::View> line(const kit::Rect& frame, unsigned colour) {
  return vzview::filled(frame, colorWithHex(colour));
}

}  // namespace

void VZFilterView::initWithFrame(const kit::Rect& frame, bool showSubscribeMode, Promotions activityArray,
                                 Handler handler) {
  kit::View::initWithFrame(frame);
  showSubscribeMode_ = showSubscribeMode;
  activityArray_ = std::move(activityArray);
  if (handler) handler_ = std::move(handler);
  currentColor_ = colorWithHex(0xFF4770);
  parseToloadView();
}

void VZFilterView::parseToloadView() {
  parseJsonData();
  setView();
}

// A catalogue that cannot be read leaves categories and selection as they were. A successful read
// replaces the categories, so the selection, which points at tags of the old ones, is emptied too,
// without telling the observer.
void VZFilterView::parseJsonData() {
  auto catalogue = VZFlagItem::catalogueFromFile(VZFlagItem::catalogueFilePath());
  if (!catalogue) return;
  flags_.clear();
  selectArray_.clear();
  flags_ = std::move(*catalogue);
  if (!activityArray_.empty()) flags_.push_back(activitiesCategory(activityArray_));
  if (tagTableView_) tagTableView_->reloadData();
}

void VZFilterView::setView() {
  setBackgroundColor(colorWithHex(0xF2F2F2));
  const double width = frame().width();
  // The column is sized for four categories, plus one when there are promotions: 4 * 65 = 260
  // points or 5 * 65 = 325.
  const double columnHeight = activityArray_.empty() ? 4 * kCategoryHeight : 5 * kCategoryHeight;
  leftView_ = kit::make<kit::View>();
  leftView_->initWithFrame({0, 0, kColumnWidth, columnHeight});
  leftView_->setBackgroundColor(colorWithHex(0xF2F2F2));
  addSubview(leftView_);
  addSubview(line({0, columnHeight, width, 0.5}, 0xDFDFDF));

  for (size_t i = 0; i < flags_.size(); ++i) {
    const double y = kCategoryHeight * static_cast<double>(i);
    auto row = vzview::filled({0, y, kColumnWidth, kCategoryHeight},
                              i == 0 ? kit::Color::whiteColor() : colorWithHex(0xF2F2F2));
    // Row and button carry the index in separate tag ranges: row 2 is 4002, which setCurrentIndex
    // looks up, and its button is 5002, from which selectFilterIndex subtracts 5000.
    row->setTag(kRowTag + static_cast<long>(i));
    leftView_->addSubview(row);
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame({30, y, 60, kCategoryHeight});
    button->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Left);
    // Clear of the icon, which reaches 4 points into the button.
    button->setTitleEdgeInsets({0, 8, 0, 0});
    button->titleLabel()->setFont(vzfont::appFont(14));
    button->setTag(kCategoryTag + static_cast<long>(i));
    const auto& name = flags_[i] ? flags_[i]->facet_name : std::nullopt;
    const CategoryLook* look = lookOf(name);
    button->setTitle(look ? std::string(look->title) : name.value_or(""), kit::ControlStateNormal);
    if (look) button->setTitleColor(colorWithHex(look->colour), kit::ControlStateNormal);
    auto* raw = button.get();
    button->addTarget(
        this, [this, raw] { selectFilterIndex(*raw); }, kit::ControlEventTouchUpInside);
    leftView_->addSubview(button);
    auto icon = kit::make<kit::ImageView>();
    icon->initWithFrame({15, y + 23, 19, 18});
    if (look) icon->setImage(kit::Image::imageNamed(look->icon));
    leftView_->addSubview(icon);
  }

  tagTableView_ = kit::make<kit::TableView>();
  tagTableView_->initWithFrame({kColumnWidth, 0, width - kColumnWidth, columnHeight}, kit::TableViewStyle::Plain);
  tagTableView_->setBackgroundColor(kit::Color::whiteColor());
  tagTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
  tagTableView_->setShowsVerticalScrollIndicator(false);
  tagTableView_->setSeparatorInset({});
  tagTableView_->setLayoutMargins({});
  tagTableView_->setScrollsToTop(true);
  tagTableView_->setDataSource(weakSelf<VZFilterView>());
  tagTableView_->setDelegate(weakSelf<VZFilterView>());
  addSubview(tagTableView_);
  // Called once the rows and the table exist: it records row 0 as the highlighted one, so the next
  // choice can turn it grey again.
  setCurrentIndex(0);

  double bottom = columnHeight;
  if (showSubscribeMode_) {
    modeToStoreView_ = kit::make<SubscribeModeView>();
    modeToStoreView_->initWithFrame({0, columnHeight + 12, width, 44});
    modeToStoreView_->modeLabel()->setText("可预约到店");
    modeToStoreView_->modeImage()->setImage(kit::Image::imageNamed("tostore@2x"));
    modeToStoreView_->setSelected(true);
    addSubview(modeToStoreView_);
    modeToHomeView_ = kit::make<SubscribeModeView>();
    modeToHomeView_->initWithFrame({0, modeToStoreView_->frame().maxY(), width, 44});
    modeToHomeView_->modeLabel()->setText("可预约上门");
    modeToHomeView_->modeImage()->setImage(kit::Image::imageNamed("tohome@2x"));
    modeToHomeView_->setSelected(true);
    modeToHomeView_->addSubview(line({0, 44 - 0.5, width, 0.5}, 0xCCCCCC));
    addSubview(modeToHomeView_);
    bottom = modeToHomeView_->frame().maxY();
  }

  // 118 is two outer margins of 35 plus a gap of 48. At width 375 each button is 128.5 wide, the
  // left from 35 to 163.5, the right from 211.5 to 340.
  const double buttonWidth = (width - 118) / 2;
  auto bottomButton = [&](const char* title, double x) {
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame({x, bottom + 33, buttonWidth, 35});
    button->setBackgroundColor(colorWithHex(0xFF4770));
    button->setTitle(std::string(title), kit::ControlStateNormal);
    button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
    button->titleLabel()->setFont(vzfont::appFont(15));
    button->layer()->setCornerRadius(3);
    auto* raw = button.get();
    button->addTarget(
        this, [this, raw] { sureBtnClick(*raw); }, kit::ControlEventTouchUpInside);
    addSubview(button);
    return button;
  };
  reSetBtn_ = bottomButton("重置", 35);
  sureBtn_ = bottomButton("确定", width / 2 + 24);
  kit::Rect f = frame();
  // The height passed in is replaced. With four categories and no switches it becomes 260 + 33 +
  // 35 + 4.5 = 332.5, which the pop-up reads to size its scroll content.
  f.size.height = sureBtn_->frame().maxY() + 4.5;
  setFrame(f);
}

void VZFilterView::setCurrentIndex(int64_t index) {
  currentIndex_ = index;
  currentColor_ = colorWithHex(0xFF4770);
  // The old row is greyed before the new one is whitened; in the other order, choosing the same
  // category twice would leave its row grey.
  if (perView_) perView_->setBackgroundColor(colorWithHex(0xF2F2F2));
  if (leftView_) {
    if (auto row = leftView_->viewWithTag(kRowTag + static_cast<long>(index)); row && row != leftView_) {
      row->setBackgroundColor(kit::Color::whiteColor());
      perView_ = row;
    }
  }
  if (tagTableView_) tagTableView_->reloadData();
}

void VZFilterView::selectFilterIndex(kit::Button& button) {
  setCurrentIndex(button.tag() - kCategoryTag);
}

void VZFilterView::setSelectTag(std::vector<std::string> names) {
  selectTag_ = std::move(names);
  if (tagTableView_) tagTableView_->reloadData();
}

void VZFilterView::setSubscribeMode(int64_t mode) {
  subscribeMode_ = mode;
  if (modeToHomeView_) modeToHomeView_->setSelected(mode >= 2);
  if (modeToStoreView_) modeToStoreView_->setSelected(mode == 1 || mode == 3);
}

// Adds 1 for the shop switch and 2 for the home switch, so both on give 3. Without the switches it
// is 0.
int64_t VZFilterView::getSubscribeMode() const {
  int64_t mode = 0;
  if (modeToStoreView_ && modeToStoreView_->selected()) mode += 1;
  if (modeToHomeView_ && modeToHomeView_->selected()) mode += 2;
  return mode;
}

void VZFilterView::sureBtnClick(kit::Button& button) {
  if (&button == sureBtn_.get()) {
    // The mode is stored before the handler runs, because the pop-up's handler reads it back
    // through subscribeMode().
    setSubscribeMode(getSubscribeMode());
    if (handler_) handler_(*this);
  } else if (&button == reSetBtn_.get()) {
    resetFilterCondition();
    if (resethandle_) resethandle_(button);
  }
}

void VZFilterView::resetFilterCondition() {
  selectArray_.clear();
  announce();
  // The preselected names must go before the table reloads, or building the cell would put their
  // tags back into the selection.
  selectTag_.clear();
  setSubscribeMode(3);
  // The chosen flags go too, so that a catalogue that can no longer be read shows no choice that
  // the selection does not hold.
  for (const auto& category : flags_) {
    if (!category) continue;
    for (const auto& child : category->childFacets) {
      if (!child) continue;
      for (const auto& tag : child->tags) {
        if (tag) tag->selected = false;
      }
    }
  }
  parseJsonData();
  // Needed when the read failed, as parseJsonData then returns before its own reload.
  if (tagTableView_) tagTableView_->reloadData();
}

void VZFilterView::announce() {
  if (selectionObserver_) selectionObserver_(selectArray_);
}

// Toggles by object identity, so two tags with the same name are separate choices. The tag's
// selected flag is not changed here, only the selection, which is then announced.
void VZFilterView::didSelectTag(VZfacetItem& tag) {
  auto it = std::find_if(selectArray_.begin(), selectArray_.end(), [&](const auto& t) { return t.get() == &tag; });
  if (it != selectArray_.end()) {
    selectArray_.erase(it);
  } else {
    selectArray_.push_back(tag.self<VZfacetItem>());
  }
  announce();
}

void VZFilterView::didSelectActivityTag(const std::optional<std::string>& tagId) {
  if (selectActivityBlock_) selectActivityBlock_(tagId);
}

// Null when the index lies outside the list, as with an empty catalogue, or when the entry itself
// is null.
std::shared_ptr<VZFlagItem> VZFilterView::shownCategory() const {
  if (!vzindex::within(flags_, currentIndex_)) return nullptr;
  return flags_[static_cast<size_t>(currentIndex_)];
}

double VZFilterView::tagRowHeight() const {
  auto category = shownCategory();
  if (!category || category->childFacets.empty() || !category->childFacets.front()) return 0;
  const auto n = static_cast<double>(category->childFacets.front()->tags.size());
  // Two tags share a line, so the count is halved and rounded up: 5 tags take 3 lines, plus 20
  // points once.
  return std::ceil(n / 2) * VZfilterTagCell::kRowStep + 20;
}

int64_t VZFilterView::numberOfRowsInSection(kit::TableView&, int64_t) {
  return 1;
}

std::optional<double> VZFilterView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
  return tagRowHeight();
}

std::shared_ptr<kit::TableViewCell> VZFilterView::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath&) {
  auto cell = vzcells::reusable<VZfilterTagCell>(table, "filterTagCell");
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  cell->setSelectColor(currentColor_);
  cell->setDelegate(weakSelf<VZFilterView>());
  auto category = shownCategory();
  if (category && !category->childFacets.empty() && category->childFacets.front()) {
    // Preselected names become chosen tags here, when the cell for their category is built, so the
    // selection lacks those of categories not yet opened. The second search keeps a tag from being
    // added again on the next reload.
    for (const auto& tag : category->childFacets.front()->tags) {
      if (!tag || !tag->tag_name) continue;
      if (std::find(selectTag_.begin(), selectTag_.end(), *tag->tag_name) == selectTag_.end()) continue;
      tag->selected = true;
      if (std::find(selectArray_.begin(), selectArray_.end(), tag) == selectArray_.end()) selectArray_.push_back(tag);
    }
  }
  cell->fillObject(category);
  return cell;
}
