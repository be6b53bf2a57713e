#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/views/View.h"
#include "ui/controls/customDelegate.h"

namespace kit {
class Button;
}

// A bordered list of reasons, one tappable row with a check mark each. A tap toggles its row and
// tells the delegate; in single choice, selecting a row also clears the row chosen before (without
// a call for that one).
class drawbackReason : public kit::View {
 public:
  static constexpr double kRowHeight = 33;

  void initWithFrame(const kit::Rect& frame) override;
  void setReasonArray(const std::vector<std::string>& reasons);
  const std::vector<std::string>& reasonArray() const { return reasonArray_; }
  std::shared_ptr<customDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<customDelegate> d) { delegate_ = std::move(d); }
  bool supportMultiple() const { return supportMultiple_; }
  void setSupportMultiple(bool m) { supportMultiple_ = m; }

  void selectRow(size_t row);
  bool isRowSelected(size_t row) const;
  const std::vector<std::shared_ptr<kit::Button>>& rows() const { return rows_; }

 private:
  std::vector<std::string> reasonArray_;
  std::vector<bool> selected_;
  std::vector<std::shared_ptr<kit::Button>> rows_;
  std::weak_ptr<customDelegate> delegate_;
  bool supportMultiple_ = true;
};
