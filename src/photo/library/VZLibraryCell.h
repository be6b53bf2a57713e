#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

// A row of the album list: the album's poster, its name and, right after the name, its photo
// count, on a white box with an arrow.
class VZLibraryCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  // The name label takes its text's full width; the count follows 2 points after it.
  void layoutSubviews() override;

  const std::shared_ptr<kit::View>& backView() const { return backView_; }
  const std::shared_ptr<kit::ImageView>& rightView() const { return rightView_; }
  const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<kit::ImageView>& picImage() const { return picImage_; }
  const std::shared_ptr<kit::Label>& countLabel() const { return countLabel_; }

 private:
  std::shared_ptr<kit::View> backView_;
  std::shared_ptr<kit::ImageView> rightView_;
  std::shared_ptr<kit::Label> nameLabel_;
  std::shared_ptr<kit::ImageView> picImage_;
  std::shared_ptr<kit::Label> countLabel_;
};
