/*
 * Declares the nail type strip and the interface through which it reports a choice. The strip
 * keeps the names, the chosen index and the chosen name side by side; its setters store one value
 * each and leave the others alone.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/views/View.h"
#include "lq/HorizontalPickerView.h"

// The strip holds its delegate weakly, so the owner must keep it alive to go on receiving choices.
class VZNailTypeViewDelegate {
 public:
  virtual ~VZNailTypeViewDelegate() = default;
  // Optional: answers false when not implemented.
  virtual bool didSelectedNailTypeWithName(const std::string& name, int64_t index) {
    (void)name, (void)index;
    return false;
  }
};

// A strip in which the user picks a nail type by name from a sideways-scrolling row 30 points
// high; the middle of the strip is the selection slot. Only a changed choice is reported.
class VZNailTypeView : public kit::View,
                       public lq::HorizontalPickerViewDataSource,
                       public lq::HorizontalPickerViewDelegate {
 public:
  // An index outside the list is stored as given, with an empty current name.
  virtual void initWithFrame(const kit::Rect& frame, std::vector<std::string> dataSource, int64_t selectedIndex);
  // Run by initWithFrame once the names are stored; each further call would add another indicator
  // and picker.
  void setupSubviewsWithFrame(const kit::Rect& frame);

  // The picker's data source and delegate.
  int64_t numberOfRowsInPickerView(lq::HorizontalPickerView& picker) override;
  std::shared_ptr<kit::View> pickerViewViewForRow(lq::HorizontalPickerView& picker, int64_t row) override;
  kit::Rect rectForSelectionInPickerView(lq::HorizontalPickerView& picker) override;
  // The row height and width match the 60 x 30 cells and selection slot in the implementation;
  // change them together.
  double rowHeightForPickerView(lq::HorizontalPickerView&) override { return 30; }
  double rowWidthForPickerView(lq::HorizontalPickerView&) override { return 60; }
  void pickerViewDidSelectRow(lq::HorizontalPickerView& picker, int64_t row) override;

  const std::vector<std::string>& dataSourceArray() const { return dataSourceArray_; }
  // Stores the names without reloading the picker or updating the current name.
  void setDataSourceArray(std::vector<std::string> a) { dataSourceArray_ = std::move(a); }
  int64_t selectedIndex() const { return selectedIndex_; }
  // Moves neither the picker nor the current name and does not notify the delegate; the next
  // picker choice is compared with this value.
  void setSelectedIndex(int64_t i) { selectedIndex_ = i; }
  const std::string& currentTypeName() const { return currentTypeName_; }
  void setCurrentTypeName(std::string n) { currentTypeName_ = std::move(n); }
  std::shared_ptr<VZNailTypeViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZNailTypeViewDelegate> d) { delegate_ = std::move(d); }
  std::shared_ptr<lq::HorizontalPickerView> nailCollectionView() const { return nailCollectionView_; }
  std::shared_ptr<kit::View> indicator() const { return indicator_; }

 private:
  std::string nameAt(int64_t index) const;

  std::vector<std::string> dataSourceArray_;
  int64_t selectedIndex_ = 0;
  std::string currentTypeName_;
  std::weak_ptr<VZNailTypeViewDelegate> delegate_;
  std::shared_ptr<lq::HorizontalPickerView> nailCollectionView_;
  std::shared_ptr<kit::View> indicator_;
};
