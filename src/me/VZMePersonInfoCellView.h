/*
 * Declares a row that only lays out its parts; the page using it reaches them through the
 * accessors to set texts and actions.
 */
#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// A title-value-arrow row of the profile page; the whole row is its button.
class VZMePersonInfoCellView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  // The four accessors give null until initWithFrame has run, since setUpViewWithFrame creates the
  // parts.
  const std::shared_ptr<kit::Button>& backButton() const { return backButton_; }
  const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<kit::Label>& contentLabel() const { return contentLabel_; }
  const std::shared_ptr<kit::ImageView>& arrowImage() const { return arrowImage_; }

 private:
  void setUpViewWithFrame(const kit::Rect& frame);

  std::shared_ptr<kit::Button> backButton_;
  std::shared_ptr<kit::Label> nameLabel_, contentLabel_;
  std::shared_ptr<kit::ImageView> arrowImage_;
};
