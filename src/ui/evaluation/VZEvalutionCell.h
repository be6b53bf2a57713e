#pragma once

#include <array>
#include <memory>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

class VZEvalutionItem;

// One evaluation in a list: the author's round portrait, nick and relative time, the text, and up
// to four photo thumbnails; a tap on a thumbnail opens all the photos in the photo browser on the
// owning evaluations or goods page.
class VZEvalutionCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  // None leaves the row as it is.
  void fillEvalutionListCellData(const std::shared_ptr<VZEvalutionItem>& item);
  // The row's height, from the evaluation alone.
  static double heightForEvalutionListCell(const std::shared_ptr<VZEvalutionItem>& item);
  void layoutSubviews() override;
  void prepareForReuse() override;

  // Opens the photo browser at the button's photo (its tag).
  void selectImage(const kit::Button& button);
  // The evaluations page or goods page above the view, or none.
  std::shared_ptr<kit::ViewController> viewControllerOfSuperView(const kit::View& view) const;

  const std::shared_ptr<kit::ImageView>& userHeader() const { return userHeader_; }
  const std::shared_ptr<kit::Label>& lblUserName() const { return lblUserName_; }
  const std::shared_ptr<kit::Label>& lblTimeLabel() const { return lblTimeLabel_; }
  const std::shared_ptr<kit::Label>& lblContent() const { return lblContent_; }
  const std::shared_ptr<kit::View>& imageContent() const { return imageContent_; }
  const std::array<std::shared_ptr<kit::ImageView>, 4>& imageArr() const { return imageArr_; }
  const std::array<std::shared_ptr<kit::Button>, 4>& imageBtn() const { return imageBtn_; }
  const std::shared_ptr<kit::Label>& verLine() const { return verLine_; }
  const std::shared_ptr<VZEvalutionItem>& item() const { return item_; }

 private:
  std::shared_ptr<kit::ImageView> userHeader_;
  std::shared_ptr<kit::Label> lblUserName_, lblTimeLabel_, lblContent_, verLine_;
  std::shared_ptr<kit::View> imageContent_;
  std::array<std::shared_ptr<kit::ImageView>, 4> imageArr_;
  std::array<std::shared_ptr<kit::Button>, 4> imageBtn_;
  std::shared_ptr<VZEvalutionItem> item_;
};
