/*
 * Runs the tag picker page: a catalogue read from a bundled JSON file fills a three-column grid,
 * and the bar above it shows the chosen tags. Tags enter the chosen list by a tap in the grid or
 * as typed text from the custom panel, and leave it by a second tap or a tap in the bar. The list
 * is one shared vector, used by the page and the bar alike. A parallel array holds each tag's grid
 * position, so both must be changed at the same index. Confirming hands the list to the finish
 * block.
 */
#include "photo/tags/VZCameraTagViewController.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/views/UIView+rn_Screenshot.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/lists/CollectionView.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"
#include "kit/text/Text.h"
#include "kit/views/VisualEffectView.h"
#include "photo/filters/GaussianFilter.h"
#include "photo/tags/SectionHeaderView.h"
#include "photo/tags/SelectedTagsView.h"
#include "photo/tags/VZCameraAddFalgView.h"
#include "photo/tags/VZTagCell.h"
#include "ui/camera/VZHeaderView.h"
#include "umeng/MobClick.h"

namespace {

constexpr uint32_t kBackground = 0x27242A;
// Marks a chosen tag that has no cell in the grid; the negative section is what deleteTagAtIndex
// tests for.
constexpr kit::IndexPath kNotInCatalogue{-1, -1};

std::string sectionTitle(const std::string& name) {
  // A section named 颜色 gets the title 按颜色选择.
  return "按" + name + "选择";
}

}  // namespace

const VZCameraTagViewController::TagList& VZCameraTagViewController::tagsArray() {
  // Made on first use, so callers can dereference the result even when no tags were set.
  if (!tagsArray_) tagsArray_ = std::make_shared<std::vector<std::string>>();
  return tagsArray_;
}

void VZCameraTagViewController::setTagsArray(const std::vector<std::string>& tags) {
  // This makes a new vector, so it has to be called before viewDidLoad: the bar is given the
  // pointer there and the grid positions are worked out from the same list.
  tagsArray_ = std::make_shared<std::vector<std::string>>(tags);
}

void VZCameraTagViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  view()->setBackgroundColor(kit::Color::hex(kBackground));
  // The catalogue comes first because the grid and the position lookup below both read it.
  readJsion();
  createHeaderView();
  createSelectedTagsView();
  createCollectionView();
  indexPathArray_.clear();
  // One position is stored for each tag, in the same order, which starts the two arrays off in
  // step.
  for (const std::string& tag : *tagsArray()) indexPathArray_.push_back(getIndexPathFromDataArrayWithTag(tag));
  // Added last so that the button and its backdrop lie above the grid.
  createAddCustomTagBtn();
}

VZBaseVC::PageAppearance VZCameraTagViewController::pageAppearance() const {
  return {"进入添加标签页", "离开添加标签页"};
}

void VZCameraTagViewController::readJsion() {
  dataArray_.clear();
  const auto text = kit::Bundle::main().readResource("nailTag", "json");
  if (!text) return;
  // With exceptions turned off, malformed text yields a discarded value, which fails the is_object
  // test below and leaves the catalogue empty.
  const auto json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object() || !json.contains("array") || !json["array"].is_array()) return;
  for (const auto& entry : json["array"]) {
    if (!entry.is_object()) continue;
    Section section;
    if (entry.contains("name") && entry["name"].is_string()) section.name = entry["name"].get<std::string>();
    if (entry.contains("tags") && entry["tags"].is_array()) {
      for (const auto& tag : entry["tags"]) {
        if (tag.is_string()) section.tags.push_back(tag.get<std::string>());
      }
    }
    // An entry without a usable name or tags is still added, so it appears as a section with an
    // empty name or no cells.
    dataArray_.push_back(std::move(section));
  }
}

void VZCameraTagViewController::createHeaderView() {
  auto weak = weakSelf<VZCameraTagViewController>();
  headerView_ = kit::make<VZHeaderView>();
  headerView_->initWithFrameBlockRightAction(
      {0, 0, view()->frame().size.width, 44}, "添加标签",
      [weak] {
        if (auto page = weak.lock()) page->handleCancleBtnAction();
      },
      [weak] {
        if (auto page = weak.lock()) page->handleConfirmBtnAction();
      });
  headerView_->setBackgroundColor(kit::Color::hex(0x121113));
  view()->addSubview(headerView_);
}

void VZCameraTagViewController::createSelectedTagsView() {
  selectedTagsView_ = kit::make<SelectedTagsView>();
  selectedTagsView_->initWithFrame({0, 53, view()->frame().size.width, 57});
  selectedTagsView_->setBackgroundColor(kit::Color::hex(0x1E1920));
  // The bar receives the pointer, not a copy, so later edits to the vector reach it with a plain
  // reload.
  selectedTagsView_->setTagsArray(tagsArray());
  auto weak = weakSelf<VZCameraTagViewController>();
  selectedTagsView_->setDeleteTagAtIndex([weak](uint64_t index) {
    if (auto page = weak.lock()) page->deleteTagAtIndex(index);
  });
  view()->addSubview(selectedTagsView_);
}

void VZCameraTagViewController::createCollectionView() {
  const kit::Size size = view()->frame().size;
  auto layout = kit::make<kit::CollectionViewFlowLayout>();
  layout->setScrollDirection(kit::CollectionViewScrollDirection::Vertical);
  collectionView_ = kit::make<kit::CollectionView>();
  // The grid begins where the bar ends: 53 + 57 = 110.
  collectionView_->initWithFrame({0, 110, size.width, size.height - 110}, layout);
  collectionView_->setBackgroundColor(kit::Color::hex(kBackground));
  // The button strip covers the bottom 54 points, so an inset of 94 lets the last row scroll clear
  // of it with 40 to spare.
  collectionView_->setContentInset({6, 0, 94, 0});
  collectionView_->registerClassForSupplementaryViewOfKind<SectionHeaderView>(kit::kCollectionElementKindSectionHeader,
                                                                              "SectionHeaderView");
  // Cells are made at the item size, as the label of a tag cell keeps the frame it was made with.
  const kit::Rect item{0, 0, (size.width - 32) / 3, 45};
  // This size must match the one sizeForItemAtIndexPath returns, or the labels would not fit their
  // cells.
  collectionView_->registerClass("VZTagCell", [item] {
    auto cell = kit::make<VZTagCell>();
    cell->initWithFrame(item);
    return cell;
  });
  collectionView_->setDataSource(weakSelf<VZCameraTagViewController>());
  collectionView_->setDelegate(weakSelf<VZCameraTagViewController>());
  view()->addSubview(collectionView_);
}

void VZCameraTagViewController::createAddCustomTagBtn() {
  const kit::Size size = view()->frame().size;
  const kit::Rect frame{0, size.height - 54, size.width, 54};
  const double system = kit::Device::current().systemVersionNumber();
  std::shared_ptr<kit::View> backdrop;
  // The blur view needs system version 8; older systems get a plain translucent fill instead.
  if (system >= 8) {
    auto blur = kit::make<kit::VisualEffectView>();
    blur->initWithEffect(kit::BlurEffect::effectWithStyle(kit::BlurEffectStyle::Dark));
    blur->setFrame(frame);
    backdrop = blur;
  } else {
    backdrop = vzview::filled(frame, system >= 7 ? kit::Color{0, 0, 0, 0.85} : kit::Color::hex(0x121113, 0.8));
  }
  view()->addSubview(backdrop);

  addCustomTagBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  addCustomTagBtn_->setFrame(frame);
  addCustomTagBtn_->setImage(kit::Image::imageNamed("tag_edit"), kit::ControlStateNormal);
  addCustomTagBtn_->setImageEdgeInsets({0, 0, 0, 15});
  addCustomTagBtn_->setTitle(std::string("自定义标签"), kit::ControlStateNormal);
  addCustomTagBtn_->titleLabel()->setFont(kit::Font::system(18));
  addCustomTagBtn_->setTitleColor(kit::Color::hex(0xF04283), kit::ControlStateNormal);
  addCustomTagBtn_->setTitleEdgeInsets({0, 0, 0, 0});
  addCustomTagBtn_->addTarget(
      this, [this] { handleAddCustomTagBtnAction(); }, kit::ControlEventTouchUpInside);
  view()->addSubview(addCustomTagBtn_);
}

// Searches sections in order and returns the first match, so a name listed in two sections maps to
// the earlier one.
kit::IndexPath VZCameraTagViewController::getIndexPathFromDataArrayWithTag(const std::string& tag) const {
  for (size_t s = 0; s < dataArray_.size(); ++s) {
    const auto& tags = dataArray_[s].tags;
    for (size_t i = 0; i < tags.size(); ++i) {
      if (tags[i] == tag) return kit::IndexPath::indexPathForItem(static_cast<int64_t>(i), static_cast<int64_t>(s));
    }
  }
  return kNotInCatalogue;
}

int64_t VZCameraTagViewController::numberOfSectionsInCollectionView(kit::CollectionView&) {
  return static_cast<int64_t>(dataArray_.size());
}

int64_t VZCameraTagViewController::numberOfItemsInSection(kit::CollectionView&, int64_t section) {
  if (!vzindex::within(dataArray_, section)) return 0;
  return static_cast<int64_t>(dataArray_[section].tags.size());
}

std::shared_ptr<kit::CollectionViewCell> VZCameraTagViewController::cellForItemAtIndexPath(kit::CollectionView& view,
                                                                                           const kit::IndexPath& ip) {
  auto cell = std::dynamic_pointer_cast<VZTagCell>(view.dequeueReusableCellWithReuseIdentifier("VZTagCell", ip));
  if (!cell) return cell;
  // The position is used unchecked because the section and item counts come from the same
  // catalogue.
  const std::string& name = dataArray_[ip.section].tags[ip.item()];
  const auto& chosen = *tagsArray();
  // The tick is looked up by name each time, so a reused cell does not keep the state of the tag
  // it showed before.
  cell->setTag(name, std::find(chosen.begin(), chosen.end(), name) != chosen.end());
  return cell;
}

std::shared_ptr<kit::CollectionReusableView> VZCameraTagViewController::viewForSupplementaryElementOfKind(
    kit::CollectionView& view, const std::string& kind, const kit::IndexPath& ip) {
  auto header = std::dynamic_pointer_cast<SectionHeaderView>(
      view.dequeueReusableSupplementaryViewOfKind(kind, "SectionHeaderView", ip));
  if (header && ip.section < static_cast<int64_t>(dataArray_.size())) {
    header->setSectionTitle(sectionTitle(dataArray_[ip.section].name));
  }
  return header;
}

std::optional<kit::Size> VZCameraTagViewController::sizeForItemAtIndexPath(kit::CollectionView&,
                                                                           kit::CollectionViewLayout&,
                                                                           const kit::IndexPath&) {
  // The 32 points are two side insets and two gaps of 8 each, which leaves room for three cells a
  // row: a width of 320 gives (320 - 32) / 3 = 96.
  return kit::Size{(view()->frame().size.width - 32) / 3, 45};
}

std::optional<kit::EdgeInsets> VZCameraTagViewController::insetForSectionAtIndex(kit::CollectionView&,
                                                                                 kit::CollectionViewLayout&, int64_t) {
  return kit::EdgeInsets{0, 8, 6, 8};
}

std::optional<double> VZCameraTagViewController::minimumLineSpacingForSectionAtIndex(kit::CollectionView&,
                                                                                     kit::CollectionViewLayout&,
                                                                                     int64_t) {
  return 8.0;
}

std::optional<double> VZCameraTagViewController::minimumInteritemSpacingForSectionAtIndex(kit::CollectionView&,
                                                                                          kit::CollectionViewLayout&,
                                                                                          int64_t) {
  return 8.0;
}

std::optional<kit::Size> VZCameraTagViewController::referenceSizeForHeaderInSection(kit::CollectionView&,
                                                                                    kit::CollectionViewLayout&,
                                                                                    int64_t) {
  return kit::Size{view()->frame().size.width, 46};
}

// Used after a tag is added, when the new chip is at the end; removals by tap only reload, so no
// scroll to the end is started.
void VZCameraTagViewController::reloadBarAndScroll() {
  selectedTagsView_->reloadData();
  selectedTagsView_->scrollToLast();
}

void VZCameraTagViewController::didSelectItemAtIndexPath(kit::CollectionView& view, const kit::IndexPath& ip) {
  auto cell = std::dynamic_pointer_cast<VZTagCell>(view.cellForItemAtIndexPath(ip));
  if (!cell || ip.section >= static_cast<int64_t>(dataArray_.size())) return;
  const std::string name = dataArray_[ip.section].tags[ip.item()];
  auto& chosen = *tagsArray();
  // The cell's own flag decides between removing and adding; at the limit neither list changes and
  // only the tip appears.
  if (cell->select()) {
    cell->setSelect(false);
    auto it = std::find(chosen.begin(), chosen.end(), name);
    if (it != chosen.end()) {
      // The offset is taken before either erase, as erasing from the chosen list invalidates the
      // iterator.
      const auto i = it - chosen.begin();
      indexPathArray_.erase(indexPathArray_.begin() + i);
      chosen.erase(it);
    }
    selectedTagsView_->reloadData();
  } else if (chosen.size() < kMaxTags) {
    cell->setSelect(true);
    indexPathArray_.push_back(ip);
    chosen.push_back(name);
    reloadBarAndScroll();
  } else {
    showErrorTip(*this, "最多选择12个标签!");
  }
}

void VZCameraTagViewController::deleteTagAtIndex(uint64_t index) {
  auto& chosen = *tagsArray();
  // Both arrays are checked, since the index is used on each of them.
  if (index >= chosen.size() || index >= indexPathArray_.size()) return;
  // Copied out before the erase below removes it. With tags A, B, C and index 1, A and C remain
  // and the position of B is the one to untick.
  const kit::IndexPath ip = indexPathArray_[index];
  chosen.erase(chosen.begin() + static_cast<int64_t>(index));
  selectedTagsView_->reloadData();
  indexPathArray_.erase(indexPathArray_.begin() + static_cast<int64_t>(index));
  if (ip.section < 0) return;  // typed, or not in the catalogue
  // A cell scrolled out of view is not found here and needs no update, because
  // cellForItemAtIndexPath works out its tick when it comes back.
  if (auto cell = std::dynamic_pointer_cast<VZTagCell>(collectionView_->cellForItemAtIndexPath(ip))) {
    cell->setSelect(false);
  }
}

// Builds the panel on first use and then keeps it, so later openings reuse the same text box.
const std::shared_ptr<VZCameraAddFalgView>& VZCameraTagViewController::addflagView() {
  if (!addflagView_) {
    const kit::Size size = view()->frame().size;
    addflagView_ = kit::make<VZCameraAddFalgView>();
    // Placed exactly one page height down, just below the visible area, which is where goBack
    // returns it to.
    addflagView_->initWithFrame({0, size.height, size.width, size.height});
    auto weak = weakSelf<VZCameraTagViewController>();
    // The page owns the panel and the panel owns this block, so a strong capture would keep both
    // alive.
    addflagView_->setConfirmEditWithString([weak](const std::string& text) {
      if (auto page = weak.lock()) page->addManFlagsWithString(text);
    });
    view()->addSubview(addflagView_);
  }
  return addflagView_;
}

void VZCameraTagViewController::handleAddCustomTagBtnAction() {
  kit::ImagePtr blurred;
  // The snapshot is taken before the panel slides up, so the blurred picture shows the page and
  // not the panel. If it fails, the null image clears any earlier background.
  if (auto snapshot = rn_screenshot(*view())) {
    auto blur = kit::make<GaussianFilter>();
    blur->initWithImage(snapshot);
    blurred = blur->getImageWithFilterSpaceParameter(1, 17);
  }
  addflagView()->setBgImage(blurred);
  showAddView(true);
}

void VZCameraTagViewController::showAddView(bool show) {
  // There is nothing to do for false, because the panel hides itself through goBack.
  if (!show) return;
  if (tagsArray()->size() < kMaxTags) {
    auto panel = addflagView();
    kit::View::animateWithDuration(0.3, [panel] {
      kit::Rect f = panel->frame();
      // On a page 568 high the panel moves from y 568 to 0, and goBack later adds the 568 again.
      f.origin.y -= f.size.height;
      panel->setFrame(f);
    });
  } else {
    showErrorTip(*this, "最多添加12个标签!");
  }
}

void VZCameraTagViewController::addManFlagsWithString(const std::string& text) {
  std::string cleaned;
  for (char c : text) {
    // Dropping single bytes is harmless to UTF-8 text, as # never occurs inside a multi-byte
    // character.
    if (c != '#') cleaned.push_back(c);
  }
  auto& chosen = *tagsArray();
  size_t start = 0;
  // Using <= lets the last piece through, and the step past the end stops the loop. For "ab  cd"
  // the pieces are "ab", an empty one and "cd"; then start becomes 7, beyond the size of 6.
  while (start <= cleaned.size()) {
    const size_t end = std::min(cleaned.find(' ', start), cleaned.size());
    const std::string piece = cleaned.substr(start, end - start);
    const int64_t length = kit::text::length(piece);
    // Pieces outside the length limits, or arriving once the list is full, are skipped without a
    // tip, while the loop goes on to the next one.
    if (length >= kMinTagLength && length <= kMaxTagLength && chosen.size() < kMaxTags) {
      chosen.push_back(piece);
      // Pushed together with the tag to keep the two arrays the same length.
      indexPathArray_.push_back(kNotInCatalogue);
    }
    start = end + 1;
  }
  selectedTagsView_->reloadData();
  if (!chosen.empty()) selectedTagsView_->scrollToLast();
}

void VZCameraTagViewController::handleConfirmBtnAction() {
  // The block runs before the page is dismissed and is called for an empty list too.
  if (finishedBlock_) finishedBlock_(*tagsArray());
  dismissViewControllerAnimated(true);
}

// The finish block is not called, and as setTagsArray copied its input, the vector the caller
// passed in is unchanged.
void VZCameraTagViewController::handleCancleBtnAction() {
  dismissViewControllerAnimated(true);
}
