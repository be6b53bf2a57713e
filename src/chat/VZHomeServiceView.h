#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/graphics/Image.h"
#include "kit/views/View.h"

namespace kit {
class Button;
class Label;
}  // namespace kit

// The customer-service popup over the key window: a dimmed backdrop and a white card headed
// "客服中心" with the buttons "在线客服" and "客服电话", then one row per title. A choice reports 0
// for "在线客服", 1 for "客服电话" and 2 plus the row for a row, after which the popup goes away;
// a tap on the backdrop only closes it.
class VZHomeServiceView : public kit::View {
 public:
  using SelectBlock = std::function<void(long index)>;
  static constexpr double kRowHeight = 44;

  // Row titles and row pictures (none, or one per title).
  virtual void initWithTitles(const std::vector<std::string>& titles,
                              const std::optional<std::vector<kit::ImagePtr>>& images);
  void setSelectRowAtIndex(SelectBlock block) { selectRowAtIndex_ = std::move(block); }
  // Puts the popup on the key window (nothing without one).
  void show();
  void dismiss();
  // What a tap on the header button or row of that index does.
  void selectIndex(long index);

  const std::shared_ptr<kit::View>& card() const { return card_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  // The two header buttons, then the rows, in index order.
  const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return buttons_; }

 private:
  std::shared_ptr<kit::Button> addChoice(const std::string& title, const kit::ImagePtr& image, const kit::Rect& frame,
                                         long index);

  SelectBlock selectRowAtIndex_;
  std::shared_ptr<kit::View> card_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::vector<std::shared_ptr<kit::Button>> buttons_;
};
