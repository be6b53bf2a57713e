#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/CollectionViewCell.h"

// A square thumbnail of the picker grid; a ticked photo is dimmed and carries a tick mark that
// springs open.
class VZMoreSelectCell : public kit::CollectionViewCell {
 public:
  static constexpr double kTickSide = 21;

  void initWithFrame(const kit::Rect& frame) override;
  // The thumbnail and the dimming fill the cell; the mark's centre stays 15 points from the top
  // and right edges (the grid sizes its cells after making them).
  void layoutSubviews() override;

  // Springs the mark open (ticked) or shut.
  void showSelectedImageView();
  void showSelectedAnimation();
  void hideSelectedAnimation();

  bool isselected() const { return isselected_; }
  void setIsselected(bool v) { isselected_ = v; }
  const std::shared_ptr<kit::ImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<kit::ImageView>& selectedImageView() const { return selectedImageView_; }
  const std::shared_ptr<kit::View>& blackView() const { return blackView_; }

 private:
  bool isselected_ = false;
  std::shared_ptr<kit::ImageView> imageView_;
  std::shared_ptr<kit::ImageView> selectedImageView_;
  std::shared_ptr<kit::View> blackView_;
};
