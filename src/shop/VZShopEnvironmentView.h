#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "lq/views/SwipeView.h"

class VZImageItem;

// A shop's environment photos over the dimmed screen: a white card with a pager of the photos,
// the shop's logo in a circle half above the card, the counter of the photo shown and the
// caption. A tap on the dimmed area fades the view out and takes it away.
class VZShopEnvironmentView : public kit::View, public lq::SwipeViewDataSource, public lq::SwipeViewDelegate {
 public:
  using kit::View::initWithFrame;
  // The view covers the whole screen whatever the frame; the photos are the pages in order and
  // `shopIcon` is the image id of the logo.
  virtual void initWithFrame(const kit::Rect& frame, std::vector<std::shared_ptr<VZImageItem>> dataArray,
                             std::string shopIcon);

  // Fades in on the main window over 0.5 s.
  void shopEnvironmentShow();
  // Fades out over 0.5 s and leaves its superview when the fade ends.
  void removeSelf();
  // The application delegate's window, else the key window.
  static std::shared_ptr<kit::Window> mainWindow();

  void setShopIcon(std::string icon) { shopIcon_ = std::move(icon); }
  const std::vector<std::shared_ptr<VZImageItem>>& dataArray() const { return dataArray_; }
  void setDataArray(std::vector<std::shared_ptr<VZImageItem>> photos) { dataArray_ = std::move(photos); }
  const std::shared_ptr<lq::SwipeView>& swipeView() const { return swipeView_; }
  const std::shared_ptr<kit::Label>& numberLabel() const { return numberLabel_; }
  // The caption, "店铺环境" unless the caller changes it before showing; made on first use.
  const std::shared_ptr<kit::Label>& textLabel();
  // The dimmed background, the white card and the logo (read by tests and the shop page).
  const std::shared_ptr<kit::View>& backgroundView() const { return backgroundView_; }
  const std::shared_ptr<kit::View>& cardView() const { return cardView_; }
  const std::shared_ptr<kit::ImageView>& logoView() const { return logoView_; }

  // The pager's pages.
  int64_t numberOfItemsInSwipeView(lq::SwipeView& swipeView) override;
  std::shared_ptr<kit::View> viewForItemAtIndex(lq::SwipeView& swipeView, int64_t index,
                                                std::shared_ptr<kit::View> reusingView) override;
  std::optional<kit::Size> swipeViewItemSize(lq::SwipeView& swipeView) override;
  // A swipe came to rest: the counter shows the photo now current.
  void swipeViewDidEndDecelerating(lq::SwipeView& swipeView) override;

  // The tag of the photo's image view inside a page.
  static constexpr int64_t kPhotoTag = 1000;

 private:
  void setUpWithFrame(const kit::Rect& frame);
  void showCounter(int64_t index);

  std::string shopIcon_;
  std::vector<std::shared_ptr<VZImageItem>> dataArray_;
  std::shared_ptr<lq::SwipeView> swipeView_;
  std::shared_ptr<kit::Label> numberLabel_, textLabel_;
  std::shared_ptr<kit::View> backgroundView_, cardView_;
  std::shared_ptr<kit::ImageView> logoView_;
};
