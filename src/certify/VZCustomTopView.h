#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// A three-step header for an application form: "1.上传身份证" › "2.上传店铺合影" › "3.上传个人信息".
class VZCustomTopView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  const std::shared_ptr<kit::ImageView>& secondArrowImageView() const { return secondArrowImageView_; }

 private:
  std::shared_ptr<kit::Label> firstLabel_, secondLabel_, thirdLabel_;
  std::shared_ptr<kit::ImageView> firstArrowImageView_, secondArrowImageView_;
};
