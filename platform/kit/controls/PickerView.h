#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/text/AttributedString.h"
#include "kit/views/View.h"

namespace kit {

class PickerView;

class PickerViewDataSource {
 public:
  virtual ~PickerViewDataSource() = default;
  virtual long numberOfComponentsInPickerView(PickerView&) = 0;
  virtual long numberOfRowsInComponent(PickerView&, long component) = 0;
};

class PickerViewDelegate {
 public:
  virtual ~PickerViewDelegate() = default;
  // nullopt: not implemented (the view asks for a view, then shows "?").
  virtual std::optional<std::string> titleForRow(PickerView&, long row, long component) {
    (void)row, (void)component;
    return std::nullopt;
  }
  virtual std::optional<AttributedString> attributedTitleForRow(PickerView&, long row, long component) {
    (void)row, (void)component;
    return std::nullopt;
  }
  virtual std::shared_ptr<View> viewForRow(PickerView&, long row, long component, std::shared_ptr<View> reusing) {
    (void)row, (void)component, (void)reusing;
    return nullptr;
  }
  virtual void didSelectRow(PickerView&, long row, long component) { (void)row, (void)component; }
  virtual std::optional<double> widthForComponent(PickerView&, long component) {
    (void)component;
    return std::nullopt;
  }
  virtual std::optional<double> rowHeightForComponent(PickerView&, long component) {
    (void)component;
    return std::nullopt;
  }
};

// Spinning wheels of rows, one per component, filled by the data source. Selecting from code
// (selectRow) tells nobody; the user's choice (chooseRow, as a wheel settles) calls didSelectRow.
class PickerView : public View {
 public:
  std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<PickerViewDataSource> d) { dataSource_ = std::move(d), reloadAllComponents(); }
  std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PickerViewDelegate> d) { delegate_ = std::move(d), reloadAllComponents(); }
  bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
  void setShowsSelectionIndicator(bool s) { showsSelectionIndicator_ = s; }

  long numberOfComponents() const;
  long numberOfRowsInComponent(long component) const;
  // The row's title as the delegate gives it ("?" when it gives none).
  std::string titleForRow(long row, long component);
  double rowHeightForComponent(long component);
  void reloadAllComponents();
  void reloadComponent(long component);
  // -1 when the component has no rows.
  long selectedRowInComponent(long component) const;
  void selectRow(long row, long component, bool animated);
  // The user settles a wheel on a row: selected, then didSelectRow.
  void chooseRow(long row, long component);
  Size sizeThatFits(Size size) const override { return {size.width > 0 ? size.width : 320, 216}; }

  // The wheels side by side, centred in the bounds: the delegate's widths, or equal shares of the
  // width. The rectangle of a component's wheel (empty for no such component).
  Rect rectForComponent(long component);
  // Drawn: each wheel's selected row on the middle line between two hairlines, the rows around it
  // above and below in a lighter colour. A tap on a row above or below the middle line settles
  // its wheel on that row (chooseRow).
  void drawRect(const Rect& rect) override;
  bool drawsContent() const override { return true; }
  void touchesEnded(const TouchList& touches, const Event* event) override;

 private:
  std::weak_ptr<PickerViewDataSource> dataSource_;
  std::weak_ptr<PickerViewDelegate> delegate_;
  bool showsSelectionIndicator_ = false;
  std::vector<long> selected_;
};

}  // namespace kit
