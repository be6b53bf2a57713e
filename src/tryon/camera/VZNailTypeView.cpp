/*
 * Feeds a list of names to a horizontal picker and passes on the user's choice. The view is the
 * picker's data source and delegate: the picker asks it for row count, cells and slot, then
 * reports the chosen row back. A new row updates the stored index and name before the view's own
 * delegate hears of it.
 */
#include "tryon/camera/VZNailTypeView.h"

#include "kit/controls/Label.h"

void VZNailTypeView::initWithFrame(const kit::Rect& frame, std::vector<std::string> dataSource, int64_t selectedIndex) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::rgb(252 / 255.0, 76 / 255.0, 118 / 255.0, 1));
  // The list goes in first because the name lookup and the picker's reload both read it.
  setDataSourceArray(std::move(dataSource));
  setSelectedIndex(selectedIndex);
  // An index outside the list names nothing: the empty text.
  setCurrentTypeName(nameAt(selectedIndex));
  setupSubviewsWithFrame(frame);
}

// With three names, 0 to 2 give a name, while -1 and 3 give empty text. The size is cast to signed
// so that the comparison stays correct for negative indexes.
std::string VZNailTypeView::nameAt(int64_t index) const {
  if (index < 0 || index >= static_cast<int64_t>(dataSourceArray_.size())) return {};
  return dataSourceArray_[static_cast<size_t>(index)];
}

void VZNailTypeView::setupSubviewsWithFrame(const kit::Rect& frame) {
  const double w = frame.width();
  indicator_ = kit::make<kit::View>();
  indicator_->initWithFrame({w / 2 - 5, 0, 5, 5});
  indicator_->setBackgroundColor(kit::Color::whiteColor());
  // Half of the 5-point side, which makes the square a dot.
  indicator_->layer()->setCornerRadius(2.5);
  indicator_->setClipsToBounds(true);
  addSubview(indicator_);

  nailCollectionView_ = kit::make<lq::HorizontalPickerView>();
  nailCollectionView_->initWithFrame({0, 0, w, 30});
  nailCollectionView_->setScrollingSideways(true);
  nailCollectionView_->setTransparentBackground(true);
  nailCollectionView_->setDebugDrawing(false);
  auto me = self<VZNailTypeView>();
  nailCollectionView_->setDataSource(std::shared_ptr<lq::HorizontalPickerViewDataSource>(me));
  nailCollectionView_->setDelegate(std::shared_ptr<lq::HorizontalPickerViewDelegate>(me));
  addSubview(nailCollectionView_);
  nailCollectionView_->reloadData();
}

int64_t VZNailTypeView::numberOfRowsInPickerView(lq::HorizontalPickerView&) {
  return static_cast<int64_t>(dataSourceArray_.size());
}

// Builds a new cell on each request. The label starts 5 points down, leaving the top of the row
// free at the height of the indicator dot.
std::shared_ptr<kit::View> VZNailTypeView::pickerViewViewForRow(lq::HorizontalPickerView&, int64_t row) {
  auto cell = kit::make<kit::View>();
  cell->initWithFrame({0, 0, 60, 30});
  cell->setBackgroundColor(kit::Color::clearColor());
  auto label = kit::make<kit::Label>();
  label->initWithFrame({0, 5, 60, 25});
  label->setText(nameAt(row));
  label->setTextAlignment(kit::TextAlignment::Center);
  label->setTextColor(kit::Color::whiteColor());
  label->setFont(kit::Font::system(12));
  label->setBackgroundColor(kit::Color::clearColor());
  cell->addSubview(label);
  return cell;
}

// Centres a slot one cell wide: a picker 320 wide gives x = 130, so the slot spans 130 to 190.
kit::Rect VZNailTypeView::rectForSelectionInPickerView(lq::HorizontalPickerView& picker) {
  return {(picker.frame().width() - 60) / 2, 0, 60, 30};
}

void VZNailTypeView::pickerViewDidSelectRow(lq::HorizontalPickerView&, int64_t row) {
  // Choosing the current row again stops here, so the delegate is not called.
  if (row == selectedIndex_) return;
  setSelectedIndex(row);
  setCurrentTypeName(nameAt(row));
  if (auto d = delegate()) d->didSelectedNailTypeWithName(currentTypeName_, row);
}
