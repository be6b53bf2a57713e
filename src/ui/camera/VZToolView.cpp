/*
 * Runs a horizontal row of selectable cells above a strip of controls, and passes taps on to a
 * weakly held delegate. The type given to initWithFrame decides the cell class, the cell size and
 * the strip, so it is stored before the row is built. The setDataSource forms end in the one that
 * takes items, which stores them with the selected index and reloads; cellForItemAtIndexPath then
 * fills cells from that state. Preview pictures arrive separately through setFilterImage and are
 * kept by index, so a cell built later still finds its own.
 */
#include "ui/camera/VZToolView.h"

#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Image.h"
#include "kit/text/Font.h"
#include "kit/views/TapGestureRecognizer.h"
#include "ui/camera/VZCameraFilterCell.h"
#include "ui/camera/VZFilterViewCell.h"

void VZToolView::initWithFrame(const kit::Rect& frame, int64_t toolType) {
  kit::View::initWithFrame(frame);
  type_ = toolType;
  const double w = frame.size.width, h = frame.size.height;
  // The tap handlers below are held by views that this bar owns, so they capture it weakly to
  // avoid a cycle.
  auto weak = weakSelf<VZToolView>();

  flowLayout_ = kit::make<kit::CollectionViewFlowLayout>();
  flowLayout_->setScrollDirection(kit::CollectionViewScrollDirection::Horizontal);
  // Type 2 keeps the spacing the flow layout comes with.
  if (type_ != 2) {
    flowLayout_->setMinimumLineSpacing(8);
    flowLayout_->setMinimumInteritemSpacing(0);
  }
  setBackgroundColor(kit::Color::hex(0x08000C));

  collectionView_ = kit::make<kit::CollectionView>();
  collectionView_->initWithFrame({0, 0, w, kRowHeight}, flowLayout_);
  collectionView_->setBackgroundColor(kit::Color::clearColor());
  collectionView_->setContentInset({0, 10, 0, 10});
  collectionView_->setShowsHorizontalScrollIndicator(false);
  collectionView_->setShowsVerticalScrollIndicator(false);
  // The class registered here has to agree with cellIdentifier(), which cellForItemAtIndexPath
  // uses to dequeue.
  if (type_ == 2)
    collectionView_->registerClass<VZFilterViewCell>(cellIdentifier());
  else
    collectionView_->registerClass<VZCameraFilterCell>(cellIdentifier());
  collectionView_->setDataSource(self<VZToolView>());
  collectionView_->setDelegate(self<VZToolView>());
  addSubview(collectionView_);

  // The row fills the top 100 points and the strip the bottom 49, so the two just meet in a bar
  // 149 points high.
  const kit::Rect strip{0, h - kStripHeight, w, kStripHeight};
  if (type_ == 0) {
    auto handle = vzview::picture(strip, kit::Image::imageNamed("menu_back"));
    handle->setContentMode(kit::ContentMode::Center);
    handle->setUserInteractionEnabled(true);
    auto tap = kit::make<kit::TapGestureRecognizer>();
    tap->initWithTarget(this, [weak](kit::GestureRecognizer&) {
      if (auto bar = weak.lock())
        if (auto d = bar->delegate()) d->didClickToHidden(*bar, bar->type_);
    });
    handle->addGestureRecognizer(tap);
    addSubview(handle);
    hideHandle_ = handle;
    // Type 0 ends here, so goBackBtn_ and nextStepBtn_ stay null for it.
    return;
  }
  auto stripView = kit::make<kit::View>();
  stripView->initWithFrame(strip);
  addSubview(stripView);
  goBackBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  goBackBtn_->setFrame({0, 0, 2 * kStripHeight, kStripHeight});
  goBackBtn_->setImage(kit::Image::imageNamed("tool_back"), kit::ControlStateNormal);
  // The button is 98 points wide; the inset leaves the left 50 for the arrow.
  goBackBtn_->setImageEdgeInsets({0, 0, 0, 48});
  goBackBtn_->addTarget(
      this,
      [weak] {
        if (auto bar = weak.lock())
          if (auto d = bar->delegate()) d->didClickGoBack(*bar, bar->type_);
      },
      kit::ControlEventTouchUpInside);
  stripView->addSubview(goBackBtn_);
  nextStepBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  nextStepBtn_->setFrame({w - 2 * kStripHeight, 0, 2 * kStripHeight, kStripHeight});
  nextStepBtn_->setTitle(std::string(type_ == 2 ? "保存/分享" : "下一步"), kit::ControlStateNormal);
  nextStepBtn_->titleLabel()->setFont(kit::Font::system(16));
  // The left inset moves the shorter caption towards the right edge; the longer one of type 2 gets
  // the full 98 points.
  if (type_ != 2) nextStepBtn_->setTitleEdgeInsets({0, 24, 0, 0});
  nextStepBtn_->addTarget(
      this,
      [weak] {
        if (auto bar = weak.lock())
          if (auto d = bar->delegate()) d->didClickNextStep(*bar, bar->type_);
      },
      kit::ControlEventTouchUpInside);
  stripView->addSubview(nextStepBtn_);
}

std::string VZToolView::cellIdentifier() const {
  return type_ == 2 ? "VZFilterViewCell" : "VZCameraFilterCell";
}

// The items and the index are stored before the reload because the cells read both while they are
// built. An index outside the list leaves the row without a selected cell and skips the scroll.
void VZToolView::setDataSource(const std::vector<Item>& items, int64_t selectedIndex) {
  dataSourceArray_ = items;
  selectedIndex_ = selectedIndex;
  collectionView_->reloadData();
  centre(selectedIndex);
}

void VZToolView::setDataSource(const std::vector<std::array<std::string, 2>>& designs, int64_t selectedIndex) {
  std::vector<Item> items;
  for (const auto& d : designs) items.push_back({d[0], d[1]});
  setDataSource(items, selectedIndex);
}

void VZToolView::setDataSource(const std::vector<std::string>& filterNames, int64_t selectedIndex) {
  std::vector<Item> items;
  // A filter item holds just its name. The filter cell shows the item's last string, so the name
  // has to stay at the end.
  for (const auto& n : filterNames) items.push_back({n});
  setDataSource(items, selectedIndex);
}

void VZToolView::centre(int64_t index) {
  if (index < 0 || index >= getNailsCountInToolView()) return;
  collectionView_->scrollToItemAtIndexPath(kit::IndexPath::indexPathForItem(index, 0),
                                           kit::CollectionViewScrollPosition::CenteredHorizontally, true);
}

// Stores the picture under the index as text, 3 becoming "3", before looking for the cell. If no
// cell is there now, cellForItemAtIndexPath picks the picture up when it builds one.
void VZToolView::setFilterImage(std::shared_ptr<const kit::Image> image, int64_t index) {
  if (type_ != 2) return;
  filterImageDictionary_[std::to_string(index)] = image;
  auto cell = std::dynamic_pointer_cast<VZFilterViewCell>(
      collectionView_->cellForItemAtIndexPath(kit::IndexPath::indexPathForItem(index, 0)));
  if (cell) cell->previewImgView()->setImage(image);
}

// Gives null when the row has no cell at the index. The pointer does not keep the cell alive, so
// use it at once and do not store it.
VZToolCellProcotol* VZToolView::cellAt(int64_t index) {
  auto cell = collectionView_->cellForItemAtIndexPath(kit::IndexPath::indexPathForItem(index, 0));
  return dynamic_cast<VZToolCellProcotol*>(cell.get());
}

int64_t VZToolView::numberOfItemsInSection(kit::CollectionView&, int64_t) {
  return getNailsCountInToolView();
}

std::shared_ptr<kit::CollectionViewCell> VZToolView::cellForItemAtIndexPath(kit::CollectionView& cv,
                                                                            const kit::IndexPath& ip) {
  auto cell = cv.dequeueReusableCellWithReuseIdentifier(cellIdentifier(), ip);
  auto* toolCell = dynamic_cast<VZToolCellProcotol*>(cell.get());
  // An index past the end gets its cell back unfilled, which keeps the read of dataSourceArray_
  // below in range.
  if (!toolCell || ip.item() >= getNailsCountInToolView()) return cell;
  // The cell takes its place before it is filled, so the selection look has the cell's size.
  if (auto attributes = cv.layoutAttributesForItemAtIndexPath(ip)) cell->setFrame(attributes->frame);
  cell->layoutIfNeeded();
  toolCell->fillDataWithItem(dataSourceArray_[ip.item()], ip.item() == selectedIndex_);
  if (auto filterCell = std::dynamic_pointer_cast<VZFilterViewCell>(cell)) {
    auto it = filterImageDictionary_.find(std::to_string(ip.item()));
    // Sets null when no picture has arrived yet, so a reused cell cannot show another filter's
    // preview.
    filterCell->previewImgView()->setImage(it == filterImageDictionary_.end() ? nullptr : it->second);
  }
  return cell;
}

std::optional<kit::Size> VZToolView::sizeForItemAtIndexPath(kit::CollectionView&, kit::CollectionViewLayout&,
                                                            const kit::IndexPath&) {
  return type_ == 2 ? kit::Size{67, 88} : kit::Size{88, 86};
}

std::optional<kit::EdgeInsets> VZToolView::insetForSectionAtIndex(kit::CollectionView&, kit::CollectionViewLayout&,
                                                                  int64_t) {
  return kit::EdgeInsets{15, 0, 0, 0};
}

void VZToolView::didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath& ip) {
  // The old cell has to be reset while selectedIndex_ still names it. Going from 2 to 5, cell 2 is
  // cleared, the index becomes 5, then cell 5 is marked. A cell missing from the row is skipped
  // and gets its look from selectedIndex_ when it is built.
  if (auto old = cellAt(selectedIndex_)) old->setDidSelected(false);
  selectedIndex_ = ip.item();
  if (auto cell = cellAt(selectedIndex_)) cell->setDidSelected(true);
  centre(selectedIndex_);
  // The delegate is told last, so selectedIndex() already gives the new item. Tapping the selected
  // item again reports it again.
  if (auto d = delegate()) d->didClickItemAtIndex(selectedIndex_);
}

void VZToolView::drawRect(const kit::Rect&) {
  auto* context = kit::GraphicsContext::current();
  if (!context) return;
  const kit::Rect b = bounds();
  context->setFillColor(kit::Color::hex(0x3A393A));
  // A half-point line along the strip's top edge: at y 100 in a bar 149 points high.
  context->fillRect({0, b.size.height - kStripHeight, b.size.width, 0.5});
}
