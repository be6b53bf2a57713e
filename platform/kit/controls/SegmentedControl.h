#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/controls/Control.h"
#include "kit/graphics/Image.h"
#include "kit/text/AttributedString.h"

namespace kit {

// A row of segments (titles or images); a tap selects one and sends value changed. Segments
// without a width of their own share the rest equally.
class SegmentedControl : public Control {
 public:
  static constexpr long kNoSegment = -1;

  virtual void initWithItems(const std::vector<std::string>& titles);

  size_t numberOfSegments() const { return segments_.size(); }
  void insertSegmentWithTitle(const std::string& title, size_t index, bool animated);
  void insertSegmentWithImage(ImagePtr image, size_t index, bool animated);
  void removeSegmentAtIndex(size_t index, bool animated);
  void removeAllSegments();
  void setTitle(const std::string& title, size_t segment);
  std::string titleForSegmentAtIndex(size_t segment) const;
  void setImage(ImagePtr image, size_t segment);
  ImagePtr imageForSegmentAtIndex(size_t segment) const;
  void setWidth(double width, size_t segment);
  double widthForSegmentAtIndex(size_t segment) const;
  void setEnabled(bool enabled, size_t segment);
  bool isEnabledForSegmentAtIndex(size_t segment) const;
  using Control::setEnabled;

  long selectedSegmentIndex() const { return selected_; }
  void setSelectedSegmentIndex(long index);
  bool isMomentary() const { return momentary_; }
  void setMomentary(bool m) { momentary_ = m; }
  bool apportionsSegmentWidthsByContent() const { return byContent_; }
  void setApportionsSegmentWidthsByContent(bool a) { byContent_ = a; }
  void setTitleTextAttributes(const TextAttributes& attributes, unsigned state) {
    titleAttributes_[state] = attributes;
  }
  std::optional<TextAttributes> titleTextAttributesForState(unsigned state) const;
  void setDividerImage(ImagePtr image, unsigned leftState, unsigned rightState) {
    dividers_[{leftState, rightState}] = std::move(image);
  }
  void setBackgroundImage(ImagePtr image, unsigned state) { backgrounds_[state] = std::move(image); }

  // The rectangle of a segment in the bounds.
  Rect rectForSegmentAtIndex(size_t segment) const;
  // The segment under a point of the bounds (kNoSegment when none).
  long segmentAtPoint(Point p) const;

  void touchesEnded(const TouchList& touches, const Event* event) override;

  // The drawn look: a rounded outline in the tint colour with hairline dividers, the selected
  // segment filled with the tint colour; titles centred, white on the selected segment and in
  // the tint colour elsewhere (the title attributes of the state, when set, take precedence);
  // images centred. A disabled control or segment is drawn at half strength.
  void drawRect(const Rect& rect) override;
  bool drawsContent() const override { return true; }

 private:
  struct Segment {
    std::string title;
    ImagePtr image;
    double width = 0;
    bool enabled = true;
  };
  std::vector<Segment> segments_;
  long selected_ = kNoSegment;
  bool momentary_ = false;
  bool byContent_ = false;
  std::map<unsigned, TextAttributes> titleAttributes_;
  std::map<std::pair<unsigned, unsigned>, ImagePtr> dividers_;
  std::map<unsigned, ImagePtr> backgrounds_;
};

}  // namespace kit
