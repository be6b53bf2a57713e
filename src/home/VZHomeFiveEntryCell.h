#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/CollectionViewCell.h"

// The five service entries of the Home tab: five icon buttons in a row, each with its caption
// ("上门", "到店", "商家", "商城", "开店"), over a background picture. With a server theme of five
// entry icons the icons and the background come from the picture service; otherwise the icons
// are the application's own. A tap reports the entry's index (0 to 4) to the action block.
class VZHomeFiveEntryCell : public kit::CollectionViewCell {
 public:
  using ActionBlock = std::function<void(long index)>;
  static constexpr int kButtonTagBase = 1000;

  void initWithFrame(const kit::Rect& frame) override;
  // Sets the icons and the background from the theme, or the local icons; `indexPath` is unused.
  void configEntryCellWith(const std::shared_ptr<kit::Object>& indexPath);
  void buttonClick(const kit::Button& button);

  const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return buttons_; }
  const std::shared_ptr<kit::ImageView>& bgView() const { return bgView_; }
  void setActionBlock(ActionBlock block) { actionBlock_ = std::move(block); }

  // The caption of entry i.
  static const char* caption(long index);

 private:
  std::vector<std::shared_ptr<kit::Button>> buttons_;
  std::shared_ptr<kit::ImageView> bgView_;
  ActionBlock actionBlock_;
};
