#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"

// A row of another user's details: a white button over the whole row with the caption on the
// left (grey) and the content after it, both vertically centred.
class VZOtherPersonInfoCellView : public kit::View {
 public:
  virtual void initWithFrame(const kit::Rect& frame, const std::string& name, const std::string& content);

  const std::shared_ptr<kit::Button>& backButton() const { return backButton_; }
  const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<kit::Label>& contentLabel() const { return contentLabel_; }

 private:
  using kit::View::initWithFrame;
  std::shared_ptr<kit::Button> backButton_;
  std::shared_ptr<kit::Label> nameLabel_, contentLabel_;
};
