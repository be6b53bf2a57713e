#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/CollectionViewCell.h"

// The cell of one tag in the camera tag picker: white text on a dark tile that turns lighter
// while the tag is chosen.
class VZTagCell : public kit::CollectionViewCell {
 public:
  static constexpr uint32_t kChosenColour = 0x6A646C;
  static constexpr uint32_t kPlainColour = 0x201B22;

  // The label fills the frame given (and keeps that size).
  void initWithFrame(const kit::Rect& frame) override;

  // Shows the tag and sets the chosen state.
  void setTag(const std::string& tag, bool selected);
  bool select() const { return select_; }
  // Stores the state and repaints the tile, on every call.
  void setSelect(bool select);

  const std::string& tagName() const { return tagName_; }
  void setTagName(std::string name) { tagName_ = std::move(name); }
  const std::shared_ptr<kit::Label>& tagLbl() const { return tagLbl_; }
  void setTagLbl(std::shared_ptr<kit::Label> label) { tagLbl_ = std::move(label); }

 private:
  bool select_ = false;
  std::string tagName_;
  std::shared_ptr<kit::Label> tagLbl_;
};
