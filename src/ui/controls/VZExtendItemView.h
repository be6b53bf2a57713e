#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/View.h"

class VZExtendItemView;

// Where an item of the drop-down segment bar takes its title and image for a state.
class VZExtendItemViewDateSource {
 public:
  virtual ~VZExtendItemViewDateSource() = default;
  virtual std::optional<std::string> titleForItem(VZExtendItemView& item, long index, long state) = 0;
  virtual kit::ImagePtr imageForItem(VZExtendItemView& item, long index, long state) = 0;
};

// Told before and after a tap changes an item's state.
class VZExtendItemViewDelegate {
 public:
  virtual ~VZExtendItemViewDelegate() = default;
  virtual void didTapBeforeStateChangeWithItem(VZExtendItemView& item) = 0;
  virtual void didTapAfterStateChangeWithItem(VZExtendItemView& item) = 0;
};

// One item of the drop-down segment bar: a title and an optional image side by side. Its type
// decides what a tap does (0 plain, 1 opens a drop-down, 2 and 3 carry the indicator); a tap
// moves it to the next state of its cycle.
class VZExtendItemView : public kit::View {
 public:
  static constexpr double kImageGap = 3;

  using kit::View::initWithFrame;
  virtual void initWithFrame(const kit::Rect& frame, std::weak_ptr<VZExtendItemViewDateSource> dataSource,
                             std::weak_ptr<VZExtendItemViewDelegate> delegate, long index, long type,
                             std::vector<long> stateArray);

  const std::shared_ptr<kit::Label>& titleLbl();
  const std::shared_ptr<kit::ImageView>& imageView();
  const std::string& title() const { return title_; }
  void setTitle(const std::string& title) { title_ = title; }
  const kit::ImagePtr& image() const { return image_; }
  void setImage(kit::ImagePtr image) { image_ = std::move(image); }
  long state() const { return state_; }
  void setState(long state) { state_ = state; }
  long type() const { return type_; }
  void setType(long type) { type_ = type; }
  long index() const { return index_; }
  void setIndex(long index) { index_ = index; }
  void setStateArray(std::vector<long> states) { stateArray_ = std::move(states); }
  std::shared_ptr<VZExtendItemViewDateSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<VZExtendItemViewDateSource> d) { dataSource_ = std::move(d); }
  std::shared_ptr<VZExtendItemViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZExtendItemViewDelegate> d) { delegate_ = std::move(d); }

  // Takes the state and asks the data source for its title and image.
  void resetState(long state);
  void resetTitle(const std::optional<std::string>& title, kit::ImagePtr image, long state);
  void resetTitleLblWith(const std::optional<std::string>& title, kit::ImagePtr image);
  double indicatorWidth();
  long getNextState() const;
  void tapItem(kit::GestureRecognizer* recognizer);
  // The width the text needs on one line (0 for no text).
  static double getLabelLength(const std::string& text, const kit::Font& font, double height);

 private:
  std::shared_ptr<kit::Label> titleLbl_;
  std::shared_ptr<kit::ImageView> imageView_;
  std::string title_;
  kit::ImagePtr image_;
  long state_ = 0;
  long type_ = 0;
  long index_ = 0;
  std::vector<long> stateArray_;
  std::weak_ptr<VZExtendItemViewDateSource> dataSource_;
  std::weak_ptr<VZExtendItemViewDelegate> delegate_;
};
