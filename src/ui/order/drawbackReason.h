#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "ui/controls/customDelegate.h"

// A bordered list of reasons, one 40 pt row each with a check mark at its right end, rows 41 pt
// apart with a thin line between them. A tap toggles its row, plays the tick and tells the
// delegate; in single choice, selecting a row also clears the row tapped before (without a call
// for that one). Without a delegate a tap does nothing.
class drawbackReason : public kit::View {
 public:
  static constexpr double kRowHeight = 40;
  static constexpr double kRowPitch = 41;
  static constexpr int64_t kControlTag = 800;
  static constexpr int64_t kImageTag = 700;

  void initWithFrame(const kit::Rect& frame) override;
  // Builds one row per reason and takes the height of the rows.
  void setReasonArray(const std::vector<std::string>& reasons);
  const std::vector<std::string>& reasonArray() const { return reasonArray_; }
  std::shared_ptr<customDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<customDelegate> d) { delegate_ = std::move(d); }
  void setSupportMultiple(bool m) { supportMultiple_ = m; }

  // The action of a row's control.
  void selectdrawback(const std::shared_ptr<kit::Button>& sender);
  void selectRow(size_t row);
  bool isRowSelected(size_t row) const;
  const std::vector<std::shared_ptr<kit::Button>>& rows() const { return rows_; }
  const std::vector<std::shared_ptr<kit::ImageView>>& checks() const { return checks_; }
  const std::vector<std::shared_ptr<kit::Label>>& labels() const { return labels_; }

  void drawRect(const kit::Rect& rect) override;

 private:
  void setCheck(size_t row, bool selected, bool animated);

  std::vector<std::string> reasonArray_;
  std::vector<std::shared_ptr<kit::Button>> rows_;
  std::vector<std::shared_ptr<kit::ImageView>> checks_;
  std::vector<std::shared_ptr<kit::Label>> labels_;
  std::weak_ptr<customDelegate> delegate_;
  bool supportMultiple_ = true;
  int64_t lastTag_ = 0;
};
