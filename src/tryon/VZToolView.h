#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/views/View.h"
#include "tryon/VZToolViewDelegate.h"

namespace kit {
class Button;
class Image;
class ImageView;
class Label;
class ScrollView;
}  // namespace kit

// The bottom tool bar of the photo filter page (type 2): a sideways row of filter cells (preview
// picture, name, a lighter tile when selected) in the top 100 points, and a 49-point strip at the
// bottom with a back button and a next button ("保存/分享").
class VZToolView : public kit::View {
 public:
  static constexpr double kStripHeight = 49;
  static constexpr double kRowHeight = 100;

  virtual void initWithFrame(const kit::Rect& frame, int64_t toolType);

  // Replaces the items, selects one and scrolls it to the middle of the row.
  void setDataSource(const std::vector<std::string>& filterNames, int64_t selectedIndex);
  // The preview picture of a filter, kept by index and shown in its cell.
  void setFilterImage(std::shared_ptr<kit::Image> image, int64_t index);

  std::shared_ptr<VZToolViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZToolViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Button>& goBackBtn() const { return goBackBtn_; }
  const std::shared_ptr<kit::Button>& nextStepBtn() const { return nextStepBtn_; }
  int64_t selectedIndex() const { return selectedIndex_; }
  int64_t type() const { return type_; }
  const std::map<std::string, std::shared_ptr<kit::Image>>& filterImageDictionary() const {
    return filterImageDictionary_;
  }
  // A tap on item `index`: selects it and tells the delegate.
  void selectItem(int64_t index);

 private:
  struct Cell {
    std::shared_ptr<kit::View> tile;
    std::shared_ptr<kit::ImageView> preview;
    std::shared_ptr<kit::Label> name;
  };
  void paintSelection();

  std::weak_ptr<VZToolViewDelegate> delegate_;
  std::shared_ptr<kit::Button> goBackBtn_, nextStepBtn_;
  std::shared_ptr<kit::ScrollView> row_;
  std::vector<Cell> cells_;
  std::map<std::string, std::shared_ptr<kit::Image>> filterImageDictionary_;
  int64_t selectedIndex_ = 0;
  int64_t type_ = 0;
};
