#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "lq/views/WaterfallGridView.h"

// The technician card of the waterfall feed (layout 5): round avatar, nickname, posts and fans,
// the owner mark on the list's first card and the certified mark on certified technicians' cards.
// A null entry is the join card ("我是这里的美甲师" / "我要加入"). Always 150 high.
class VZStoreNailFeedCell : public lq::WaterfallGridCell {
 public:
  static constexpr double kHeight = 150;

  virtual void setUp();
  void fillCellWithObject(lq::WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object,
                          int64_t index) override;
  void setBottomContent();
  void layoutSubviews() override;
  void prepareForReuse() override;
  static double rowHeightForObject(const std::shared_ptr<kit::Object>&, double) { return kHeight; }

  // Fans as the card prints them: the count up to 10000, above it in units of 10000 ("1.00万").
  static std::string fansText(std::optional<int64_t> fans);

  const std::shared_ptr<kit::Object>& item() const { return item_; }
  int64_t currentIndex() const { return currentIndex_; }
  const std::shared_ptr<kit::ImageView>& headerImage() const { return headerImage_; }
  const std::shared_ptr<kit::Label>& lblName() const { return lblName_; }
  const std::shared_ptr<kit::Label>& lblPost() const { return lblPost_; }
  const std::shared_ptr<kit::Label>& lblPostNum() const { return lblPostNum_; }
  const std::shared_ptr<kit::Label>& lblFollow() const { return lblFollow_; }
  const std::shared_ptr<kit::Label>& lblFollowNum() const { return lblFollowNum_; }
  const std::shared_ptr<kit::ImageView>& identifyImage() const { return identifyImage_; }
  const std::shared_ptr<kit::ImageView>& nailIdtntify() const { return nailIdtntify_; }
  const std::shared_ptr<kit::ImageView>& addImage() const { return addImage_; }
  const std::shared_ptr<kit::Label>& lblAdd() const { return lblAdd_; }
  const std::shared_ptr<kit::Label>& lblInfo() const { return lblInfo_; }

 private:
  std::shared_ptr<kit::Object> item_;
  int64_t currentIndex_ = 0;
  std::shared_ptr<kit::ImageView> headerImage_, identifyImage_, nailIdtntify_, addImage_;
  std::shared_ptr<kit::Label> lblName_, lblPost_, lblPostNum_, lblFollow_, lblFollowNum_, lblAdd_, lblInfo_;
};
