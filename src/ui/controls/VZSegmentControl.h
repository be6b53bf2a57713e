/*
 * Holds the state of a segmented bar whose segments are plain buttons rather than objects of their
 * own. The items, the selected index and the colours per state are stored here, while counts are
 * read back from the button titles. init resets the main options, so it has to run before they are
 * set. The inline option setters only store a value for the next step that reads it, whereas
 * setDisplayCount and setFont rewrite the titles at once.
 */
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/controls/Control.h"
#include "kit/controls/ImageView.h"
#include "kit/graphics/Path.h"
#include "kit/text/AttributedString.h"
#include "kit/text/Font.h"
#include "kit/views/ShapeLayer.h"

class VZSegmentControl;

// Bar positions, numbered as the platform's.
enum VZBarPosition : long {
  VZBarPositionAny = 0,
  VZBarPositionBottom = 1,
  VZBarPositionTop = 2,
  VZBarPositionTopAttached = 3
};

// The owner of a segment control; asked once, when set, where the bar sits.
class VZSegmentControlDelegate {
 public:
  virtual ~VZSegmentControlDelegate() = default;
  // nullopt: not answered (the bar counts as "any").
  virtual std::optional<long> positionForBar(VZSegmentControl& bar) {
    (void)bar;
    return std::nullopt;
  }
};

// A row of equal-width segments with a sliding selection indicator. A segment's title can carry
// a count as a second line (kept in the button's title text itself), and the first three
// segments can show a numeric badge. A change of selection sends the value-changed event.
class VZSegmentControl : public kit::Control {
 public:
  static constexpr double kNoPosition = std::numeric_limits<double>::max();
  // Marks a count line inside a button, so layoutBadge can find and remove the previous one.
  static constexpr long kCountLineTag = 1001;

  // Creation: init or initWithItems (initWithFrame alone sets no defaults).
  virtual void init();
  virtual void initWithItems(const std::vector<std::string>& items);
  void initWithFrame(const kit::Rect& frame) override;

  kit::Size sizeThatFits(kit::Size size) const override;
  void sizeToFit() override;
  void willMoveToSuperview(kit::View* newSuperview) override;
  void didMoveToWindow() override;
  void layoutSubviews() override;

  // Items and segments.
  const std::optional<std::vector<std::string>>& items() const { return items_; }
  void setItems(std::optional<std::vector<std::string>> items);
  size_t numberOfSegments() const { return items_ ? items_->size() : 0; }
  void insertAllSegments();
  // Adds a button only; the caller keeps items_ in step, since numberOfSegments counts items and
  // buttons() counts views.
  void addButtonForSegment(long index);
  void removeAllSegments();
  void configureAllSegments();
  void configureButtonForSegment(long index);
  void setTitle(const std::optional<std::string>& title, long index);
  void setCount(std::optional<int64_t> count, long index);
  void setAttributedTitle(const kit::AttributedString& title, long index);
  using kit::Control::setEnabled;
  void setEnabled(bool enabled, long index);
  void setDisplayCount(bool showsCount);

  // Queries.
  std::vector<std::shared_ptr<kit::Button>> buttons() const;
  std::shared_ptr<kit::Button> buttonAtIndex(size_t index) const;
  std::shared_ptr<kit::Button> selectedButton() const;
  std::string stringForSegmentAtIndex(long index) const;
  std::optional<std::string> titleForSegmentAtIndex(long index) const;
  int64_t countForSegmentAtIndex(long index) const;
  kit::Color titleColorForState(unsigned state) const;
  kit::Rect selectionIndicatorRect() const;
  kit::Rect hairlineRect() const;

  // Appearance.
  const kit::Font& font() const { return font_; }
  void setFont(const kit::Font& font);
  void setTintColor(std::optional<kit::Color> color);
  void setTitleColor(const kit::Color& color, unsigned state);
  const std::shared_ptr<kit::View>& hairline() const { return hairline_; }
  void setHairline(std::shared_ptr<kit::View> hairline) { hairline_ = std::move(hairline); }
  std::optional<kit::Color> hairlineColor() const;
  void setHairlineColor(const kit::Color& color);
  const std::shared_ptr<kit::View>& selectionIndicator() const { return selectionIndicator_; }

  // Delegate and selection.
  std::shared_ptr<VZSegmentControlDelegate> delegate() const { return delegate_.lock(); }
  // The delegate is held weakly, and the bar position it gave stays in use after it is gone.
  void setDelegate(std::weak_ptr<VZSegmentControlDelegate> delegate);
  long selectedSegmentIndex() const { return selectedSegmentIndex_; }
  void setSelectedSegmentIndex(long index);
  using kit::Control::setSelected;
  // The bool is not read: a call selects the index whichever value is passed.
  void setSelected(bool selected, long index);
  void willSelectedButton(kit::Button& button);
  void didSelectedButton(kit::Button& button);
  bool isTransitioning() const { return transitioning_; }

  // Options.
  double height() const { return height_; }
  void setSelectionIndicatorHeight(double h) { selectionIndicatorHeight_ = h; }
  double animationDuration() const { return animationDuration_; }
  void setAnimationDuration(double d) { animationDuration_ = d; }
  // Stores the flag without rewriting titles, unlike setDisplayCount, so set it before the titles
  // are written.
  void setShowsCount(bool s) { showsCount_ = s; }
  void setAutoAdjustSelectionIndicatorWidth(bool a) { autoAdjustWidth_ = a; }
  // The order is used for reading as well as writing. Flipping it while a title is "12\nLikes"
  // makes the name be taken for the count, which then reads 0.
  void setInverseTitles(bool i) { inverseTitles_ = i; }
  // 0 puts the number on an image badge in the button; any other value makes it a grey line at the
  // button's bottom.
  void setNumShowLocation(long n) { numShowLocation_ = n; }
  // These switches cover segments 0, 1 and 2 in turn. Neither they nor the numbers below ask for a
  // layout, so a change shows at the next layout pass.
  void setIsShowCommentCount(bool s) { isShowCommentCount_ = s; }
  void setIsShowLikeCount(bool s) { isShowLikeCount_ = s; }
  void setIsShowMessageCount(bool s) { isShowMessageCount_ = s; }
  void setCommentCount(int32_t n) { commentCount_ = n; }
  void setLikeCount(int32_t n) { likeCount_ = n; }
  void setMessageCount(int32_t n) { messageCount_ = n; }
  void setArrowSize(double s) { arrowSize_ = s; }
  void setArrowHeightFactor(double f) { arrowHeightFactor_ = f; }

  // Border paths: an outline whose bottom edge carries an arrow at a position, its shadow and a
  // bottom border stroke. The control's own layer is a shape layer; the border layer is the
  // owner's (none: the steps on it do nothing).
  void setBorderBottomLayer(std::shared_ptr<kit::ShapeLayer> layer) { borderBottomLayer_ = std::move(layer); }
  std::shared_ptr<kit::ShapeLayer> shapeLayer() const;
  void drawPathsToPosition(double x, bool animated);
  void drawPathsToPosition(double x, double duration, std::function<void()> completion);
  void drawPathsFromPosition(double from, double to, double duration);
  void drawPathsFromPosition(double from, double to, double duration, std::function<void()> completion);
  void addArrowAtPoint(kit::Point point, kit::Path& path, double lineWidth) const;
  void addAnimationWithDuration(double duration, kit::Layer& layer, const std::string& key, const kit::Path& path,
                                const std::string& timingFunction = "default");

 protected:
  // shapeLayer() depends on this: its cast gives null for another kind of layer.
  std::shared_ptr<kit::Layer> makeLayer() const override;

 private:
  // "Any" is treated as bottom, so a control without an answering delegate has its indicator along
  // the lower edge.
  bool barAtBottom() const { return barPosition_ == VZBarPositionAny || barPosition_ == VZBarPositionBottom; }
  void placeIndicator();
  void layoutBadge(kit::Button& button, size_t index, double inset, int32_t number);
  std::vector<std::string> splitTitle(const kit::Button& button) const;
  static std::string countText(int64_t count);

  std::weak_ptr<VZSegmentControlDelegate> delegate_;
  // nullopt means not set or removed, and makes setCount and setTintColor return early; an empty
  // list is a set value with no segments.
  std::optional<std::vector<std::string>> items_;
  // -1 means no selection. A layout pass that finds a button turns it into 0, without sending an
  // event.
  long selectedSegmentIndex_ = -1;
  long barPosition_ = VZBarPositionAny;
  double height_ = 44;
  double selectionIndicatorHeight_ = 2;
  double animationDuration_ = 0.2;
  kit::Font font_;
  std::shared_ptr<kit::View> selectionIndicator_;
  std::shared_ptr<kit::View> hairline_;
  std::shared_ptr<kit::View> bottomRule_;
  // Keyed by segment position. An entry is erased when layout finds its segment selected, and the
  // map is emptied with the segments.
  std::map<size_t, std::shared_ptr<kit::ImageView>> badges_;
  std::map<std::string, kit::Color> colors_;
  bool showsCount_ = true;
  bool autoAdjustWidth_ = true;
  bool inverseTitles_ = false;
  long numShowLocation_ = 0;
  bool isShowCommentCount_ = false, isShowLikeCount_ = false, isShowMessageCount_ = false;
  int32_t commentCount_ = 0, likeCount_ = 0, messageCount_ = 0;
  double arrowSize_ = 0;
  double arrowHeightFactor_ = 0;
  bool initializing_ = false;
  // True from setSelected until its animation completes. Meanwhile new selections and
  // removeAllSegments are ignored.
  bool transitioning_ = false;
  std::shared_ptr<kit::ShapeLayer> borderBottomLayer_;
  std::function<void()> lastCompletionBlock_;
};
