#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/graphics/Color.h"
#include "kit/views/View.h"
#include "ui/share/VZShareHiding.h"

class ButtonView;
class ShareItemView;

// A bottom panel for choosing a share target, beside the share sheet: a constant dim over the
// reference view, and a panel that slides up with the title (50 points), a grid of 70-point
// targets 80 points a row and the cancel strip (50 points). It closes only through a target or
// the cancel strip. The creator sets numberOfButtonPerLine (at least 2) before showing.
class VZCommonShareView : public kit::View, public VZShareHiding {
 public:
  virtual void initWithTitle(const std::string& title, std::shared_ptr<kit::View> referView);

  void addShareItemView(const std::shared_ptr<ShareItemView>& item);
  void addButtonView(const std::shared_ptr<ButtonView>& button);

  int64_t numberOfButtonPerLine() const { return perLine_; }
  void setNumberOfButtonPerLine(int64_t n) { perLine_ = n; }
  const std::optional<kit::Color>& bgColor() const { return bgColor_; }
  void setBgColor(kit::Color color) { bgColor_ = color; }

  void show() { showWithAnimation(true); }
  void showWithAnimation(bool animated);
  void hide() override { hideWithAnimation(true); }
  void hideWithAnimation(bool animated);
  bool isShowing() const { return showing_; }

  // The newest panel's views (none before the first showing).
  const std::shared_ptr<kit::View>& contentView() const { return contentView_; }
  const std::shared_ptr<kit::View>& iconView() const { return iconView_; }
  const std::shared_ptr<kit::Label>& titleLbl() const { return titleLbl_; }
  const std::shared_ptr<kit::Button>& cancelBtn() const { return cancelBtn_; }

 private:
  void setup();
  void setupIconsView();

  std::string title_;
  std::weak_ptr<kit::View> referView_;
  std::optional<kit::Color> bgColor_;
  std::shared_ptr<kit::View> contentView_;
  std::shared_ptr<kit::View> iconView_;
  std::shared_ptr<kit::Label> titleLbl_;
  std::shared_ptr<kit::Button> cancelBtn_;
  std::vector<std::shared_ptr<kit::View>> targets_;
  int64_t perLine_ = 0;
  bool showing_ = false;
};
