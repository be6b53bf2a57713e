#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/core/Make.h"
#include "kit/views/View.h"
#include "ui/post/VZContenTagViewDelegate.h"

class VScrollView;
class VZContentEvatuationView;
class VZNewPostDetail1Item;

// The block under a post's pictures: the tag row ("标签" and a strip of coloured chips), then
// either the shop row ("店铺", the shop's name and the price) or, for a share-order post, the
// evaluation block. Any other object than a post gives an empty block 0 high.
class VZContentTagView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  // 50 with tags; a share order adds 150 (and a 10-point gap after tags); a shop 51.
  static double detailTagViewHeight(const std::shared_ptr<kit::Object>& object);
  void fillDetailTagItem(const std::shared_ptr<kit::Object>& object);
  void addTagArray(const std::vector<std::string>& tags);
  void layoutSubviews() override;
  void onTagBtnClick(kit::Button& chip);
  void onPlaceTapped();
  void onEvaClick();

  std::shared_ptr<VZContenTagViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZContenTagViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Object>& object() const { return object_; }
  const std::shared_ptr<kit::View>& tagView() const { return tagView_; }
  const std::shared_ptr<kit::View>& bottomView() const { return bottomView_; }
  const std::shared_ptr<VScrollView>& tagScrollView() const { return tagScrollView_; }
  const std::shared_ptr<kit::Label>& lblPlace() const { return lblPlace_; }
  const std::shared_ptr<kit::Label>& priceLabel() const { return priceLabel_; }
  const std::shared_ptr<kit::Label>& placeLabel() const { return placeLabel_; }
  const std::shared_ptr<kit::ImageView>& lineImageView() const { return lineImageView_; }
  const std::shared_ptr<kit::ImageView>& priceImage() const { return priceImage_; }
  const std::shared_ptr<kit::View>& blankView() const { return blankView_; }
  const std::shared_ptr<VZContentEvatuationView>& evatuationView() const { return evatuationView_; }

 private:
  std::shared_ptr<VZNewPostDetail1Item> post() const;
  std::weak_ptr<VZContenTagViewDelegate> delegate_;
  std::shared_ptr<kit::Object> object_;
  std::shared_ptr<kit::View> tagView_, bottomView_, blankView_;
  std::shared_ptr<kit::Label> tagLabel_, lblPlace_, priceLabel_, placeLabel_;
  std::shared_ptr<VScrollView> tagScrollView_;
  std::shared_ptr<kit::ImageView> lineImageView_, priceImage_;
  std::shared_ptr<VZContentEvatuationView> evatuationView_;
  bool evaluationTapAdded_ = false;
};
