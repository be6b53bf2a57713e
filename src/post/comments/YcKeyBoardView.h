/*
 * Declares a bar that keeps the picked pictures and its controls but leaves decisions to a
 * delegate. Outside code reaches the controls and the picture array through the accessors, while
 * the bar serves as data source and delegate of its own subviews.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/controls/TextField.h"
#include "kit/graphics/Image.h"
#include "kit/lists/CollectionView.h"
#include "kit/views/View.h"
#include "post/comments/YcKeyBoardViewDelegate.h"

// The composer's input bar: the picture button, the strip of the pictures picked so far and a
// one-line text field. It owns the picked pictures and hands every action to its delegate.
class YcKeyBoardView : public kit::View,
                       public kit::TextFieldDelegate,
                       public kit::CollectionViewDataSource,
                       public kit::CollectionViewDelegate {
 public:
  static constexpr const char* kCellIdentifier = "showImageCVCellIdentifier";

  void initWithFrame(const kit::Rect& frame) override;
  // Called by initWithFrame. It creates and adds the subviews, so a second call would put another
  // set on top of the first.
  void initTextView(const kit::Rect& frame);
  void selectImageType();

  std::shared_ptr<YcKeyBoardViewDelegate> delegate() const { return delegate_.lock(); }
  // Held weakly, so the bar does not keep its owner alive; once the owner is gone, actions do
  // nothing.
  void setDelegate(std::weak_ptr<YcKeyBoardViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Button>& cameraButton() const { return cameraButton_; }
  const std::shared_ptr<kit::CollectionView>& showImageCV() const { return showImageCV_; }
  const std::shared_ptr<kit::TextField>& textView() const { return textView_; }
  // A changeable reference to the bar's own array. Adding or removing a picture does not update
  // the strip, so the caller has to reload showImageCV afterwards.
  std::vector<kit::ImagePtr>& imageArray() { return imageArray_; }

  bool textFieldShouldReturn(kit::TextField& field) override;
  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t section) override;
  std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) override;
  void didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) override;

 private:
  std::weak_ptr<YcKeyBoardViewDelegate> delegate_;
  std::shared_ptr<kit::Button> cameraButton_;
  std::shared_ptr<kit::CollectionView> showImageCV_;
  std::shared_ptr<kit::TextField> textView_;
  std::vector<kit::ImagePtr> imageArray_;
  // The bar's width − 20, which leaves 10 points on either side of the text field.
  double textViewWidth_ = 0;
};
