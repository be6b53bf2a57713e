/*
 * Lays out the input bar and passes its taps on. The constructed parts are a camera button with a
 * divider and a horizontal picture strip in the upper row, and the text field beneath them. The
 * strip reads imageArray_ directly, and the delegate is looked up anew at each action, so it may
 * be set after the bar is built or be gone by then.
 */
#include "post/comments/YcKeyBoardView.h"

#include "foundation/values/VZIndex.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/lists/CollectionViewFlowLayout.h"
#include "kit/system/Device.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/post/VZCommentSelecedImageCell.h"

void YcKeyBoardView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::white(1));
  initTextView(frame);
}

void YcKeyBoardView::initTextView(const kit::Rect& frame) {
  const double screenWidth = kit::Screen::main().bounds().size.width;
  cameraButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  cameraButton_->setFrame({15, 17, 26, 21});
  cameraButton_->setImage(kit::Image::imageNamed("3tagCommentCamera"), kit::ControlStateNormal);
  cameraButton_->addTarget(this,
                           std::function<void()>(kit::guard(weakSelf<YcKeyBoardView>(), [this] { selectImageType(); })),
                           kit::ControlEventTouchUpInside);
  addSubview(cameraButton_);
  // The divider starts at x = 56: the 15-point margin, the 26-point button and another 15.
  vzfeed::strip(self<kit::View>(), {15 + 26 + 15, 9, 0.5, 36}, 0xCDCDCD);

  auto layout = kit::make<kit::CollectionViewFlowLayout>();
  layout->init();
  // The items are exactly as high as the strip, which is why the section insets have no top or
  // bottom.
  layout->setItemSize({43, 43});
  layout->setMinimumLineSpacing(6);
  layout->setMinimumInteritemSpacing(0);
  layout->setScrollDirection(kit::CollectionViewScrollDirection::Horizontal);
  layout->setSectionInset({0, 3, 0, 3});
  showImageCV_ = kit::make<kit::CollectionView>();
  // Starts 6 points after the half-point divider, 56 + 0.5 + 6, and ends 15 before the screen's
  // edge. On a 320-point screen it is 242.5 wide.
  showImageCV_->initWithFrame({62.5, 6, screenWidth - 62.5 - 15, 43}, layout);
  showImageCV_->setBounces(false);
  showImageCV_->setBackgroundColor(kit::Color::clearColor());
  // Each picture counts 49 points, 43 for the item and 6 for the gap, so three would need 147.
  // This is worked out once, with the pictures present at this moment.
  showImageCV_->setContentSize({double(imageArray_.size()) * 49, 43});
  showImageCV_->registerClass<VZCommentSelecedImageCell>(kCellIdentifier);
  showImageCV_->setDataSource(weakSelf<YcKeyBoardView>());
  showImageCV_->setDelegate(weakSelf<YcKeyBoardView>());
  addSubview(showImageCV_);

  textViewWidth_ = frame.size.width - 20;
  textView_ = kit::make<kit::TextField>();
  // The top edge is at 55, which puts the field below the strip that ends at 49.
  textView_->initWithFrame({10, 17 + 6 + 21 + 11, textViewWidth_, 30});
  textView_->setDelegate(weakSelf<YcKeyBoardView>());
  textView_->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  textView_->setBorderStyle(kit::TextBorderStyle::RoundedRect);
  textView_->setFont(vzfont::appFont(15));
  addSubview(textView_);
}

void YcKeyBoardView::selectImageType() {
  if (auto d = delegate()) d->clickFuctionSeleceImageType();
}

bool YcKeyBoardView::textFieldShouldReturn(kit::TextField& field) {
  // The bar neither clears the text nor gives up the keyboard here; that is left to the delegate,
  // whose answer is ignored.
  if (auto d = delegate()) d->keyBoardViewHide(*this, field);
  return true;
}

int64_t YcKeyBoardView::numberOfItemsInSection(kit::CollectionView&, int64_t) {
  return static_cast<int64_t>(imageArray_.size());
}

std::shared_ptr<kit::CollectionViewCell> YcKeyBoardView::cellForItemAtIndexPath(kit::CollectionView& cv,
                                                                                const kit::IndexPath& ip) {
  auto cell = std::dynamic_pointer_cast<VZCommentSelecedImageCell>(
      cv.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, ip));
  // An index outside the array leaves the cell unfilled instead of reading past the end.
  if (cell && vzindex::within(imageArray_, ip.row))
    cell->fillSelecedImageCellWith(imageArray_[static_cast<size_t>(ip.row)]);
  return cell;
}

void YcKeyBoardView::didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath& ip) {
  // The strip shows the pictures in array order, so the row number is also the index in
  // imageArray.
  if (auto d = delegate()) d->editImageWithIndex(ip.row);
}
