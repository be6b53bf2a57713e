#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"

class GroupHeaderDelegate;
class VZShopProfileItem;

// The header of a shop's section in the group-deal list: the shop's name and distance on a white
// band (below a 10-point grey gap except in the first section); a tap opens the shop.
class GetGroupHeaderView : public kit::View {
 public:
  static constexpr double kBandHeight = 34;

  void initWithReuseIdentifier(const std::string& reuseIdentifier);
  void layoutSubviews() override;
  void dataForHeader(const std::shared_ptr<VZShopProfileItem>& shop, int64_t section);
  void headerClick();

  const std::shared_ptr<kit::View>& contentView() const { return contentView_; }
  const std::shared_ptr<kit::View>& bg() const { return bg_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::Label>& distanceLabel() const { return distanceLabel_; }
  const std::shared_ptr<kit::Control>& headerCtl() const { return headerCtl_; }
  std::shared_ptr<GroupHeaderDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<GroupHeaderDelegate> d) { delegate_ = std::move(d); }

 private:
  std::shared_ptr<kit::View> contentView_, bg_, line_;
  std::shared_ptr<kit::Label> titleLabel_, distanceLabel_;
  std::shared_ptr<kit::Control> headerCtl_;
  int64_t currentSection_ = 0;
  std::weak_ptr<GroupHeaderDelegate> delegate_;
};
