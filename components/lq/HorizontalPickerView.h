#pragma once

#include <cstdint>
#include <memory>

#include "kit/views/View.h"

namespace lq {

class HorizontalPickerView;

// What the picker shows: its rows (views of one fixed size) and the selection slot.
class HorizontalPickerViewDataSource {
 public:
  virtual ~HorizontalPickerViewDataSource() = default;
  virtual int64_t numberOfRowsInPickerView(HorizontalPickerView& picker) = 0;
  virtual std::shared_ptr<kit::View> pickerViewViewForRow(HorizontalPickerView& picker, int64_t row) = 0;
  virtual kit::Rect rectForSelectionInPickerView(HorizontalPickerView& picker) = 0;
  virtual double rowHeightForPickerView(HorizontalPickerView& picker) = 0;
  virtual double rowWidthForPickerView(HorizontalPickerView& picker) = 0;
};

class HorizontalPickerViewDelegate {
 public:
  virtual ~HorizontalPickerViewDelegate() = default;
  virtual void pickerViewDidSelectRow(HorizontalPickerView& picker, int64_t row) { (void)picker, (void)row; }
};

// A picker turned on its side: a row of equal cells that scrolls sideways and brings the chosen
// one into the selection slot. A tap on a row selects it.
class HorizontalPickerView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<HorizontalPickerViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<HorizontalPickerViewDataSource> d) { dataSource_ = std::move(d); }
  std::shared_ptr<HorizontalPickerViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<HorizontalPickerViewDelegate> d) { delegate_ = std::move(d); }

  bool isScrollingSideways() const { return sideways_; }
  void setScrollingSideways(bool s) { sideways_ = s; }
  bool hasTransparentBackground() const { return transparent_; }
  void setTransparentBackground(bool t);
  bool debugDrawing() const { return debug_; }
  void setDebugDrawing(bool d) { debug_ = d; }

  // Asks the data source for the rows and lays them out.
  void reloadData();
  // Scrolls the row into the selection slot and tells the delegate.
  void selectRow(int64_t row);
  int64_t selectedRow() const { return selectedRow_; }
  const std::vector<std::shared_ptr<kit::View>>& rowViews() const { return rows_; }

 private:
  void layoutRows();
  std::weak_ptr<HorizontalPickerViewDataSource> dataSource_;
  std::weak_ptr<HorizontalPickerViewDelegate> delegate_;
  bool sideways_ = true;
  bool transparent_ = false;
  bool debug_ = false;
  int64_t selectedRow_ = 0;
  std::vector<std::shared_ptr<kit::View>> rows_;
};

}  // namespace lq
