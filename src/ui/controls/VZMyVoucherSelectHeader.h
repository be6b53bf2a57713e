#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/views/View.h"
#include "kit/views/VisualEffectView.h"

// The owner of a counting tab header: told of a tab the user tapped.
class selectedHeaderDelegate {
 public:
  virtual ~selectedHeaderDelegate() = default;
  virtual void didSelectedItemIndex(long index) { (void)index; }
};

// The tab header above a pager of lists: equal-width title buttons with an accent underline that
// slides under the selected title. A tab can carry a count (a second line, a bracket behind the
// title, or a red badge). Taps tell the delegate; selections made in code do not.
class VZMyVoucherSelectHeader : public kit::View {
 public:
  static constexpr long kButtonTagBase = 3000;
  static constexpr long kBadgeTagOffset = 500;
  static constexpr long kBottomLineTag = 100000;
  static constexpr double kAnimationDuration = 0.2;

  using kit::View::initWithFrame;
  // Plain mode; a nil or empty list gives a bare view.
  virtual void initWithFrame(const kit::Rect& frame, const std::vector<std::string>& titles);
  // Counting mode when isNeedNum: 13 pt titles that may wrap to two lines.
  virtual void initWithFrame(const kit::Rect& frame, const std::vector<std::string>& titles, bool isNeedNum);

  std::shared_ptr<selectedHeaderDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<selectedHeaderDelegate> d) { delegate_ = std::move(d); }

  const std::shared_ptr<kit::View>& floatView() const { return floatView_; }
  const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return buttons_; }
  const std::vector<std::string>& titlesArray() const { return titlesArray_; }
  // The count text last set per tab (none until set).
  const std::vector<std::optional<std::string>>& countArray() const { return countArray_; }
  // The underline's frame per tab; callers may replace entries.
  std::vector<kit::Rect>& floatViewOffsets() { return floatViewOffsets_; }

  // A count on one tab in form 0 (second line), 1 (bracket) or 2 (badge); above 99 shows 99.
  void setNumber(long count, long index, long form);

  long selectIndex() const { return selectIndex_; }
  void setSelectIndex(long index);
  long currentNum();

  void setZoomCurrentSelectedTitle(bool zoom);
  void setIsNeedLineView(bool need);
  const std::shared_ptr<kit::View>& bottomline();
  void setIsNeedBlur(bool need);
  const std::shared_ptr<kit::VisualEffectView>& blurView() const { return blurView_; }
  void setGetRandomColor(bool random);
  kit::Color getColor();

  // Address a label tagged 1000 inside the comment (3001) or like (3002) tab; not stored.
  long commentNum() const { return 0; }
  void setCommentNum(long count);
  long likeNum() const { return 0; }
  void setLikeNum(long count);

  // The title buttons' touch-up-inside action.
  void didSelectedIndex(kit::Button& button);

 private:
  void build(const kit::Rect& frame, const std::vector<std::string>& titles);
  bool selectIndex(const std::shared_ptr<kit::Button>& button);
  void creatNumBtn(const std::string& text, kit::Button& button);
  void removeTipNum(kit::Button& button);
  void showBareTitle(kit::Button& button, long index);
  kit::Font titleFont() const;

  std::weak_ptr<selectedHeaderDelegate> delegate_;
  std::shared_ptr<kit::View> floatView_;
  std::vector<std::shared_ptr<kit::Button>> buttons_;
  std::vector<std::string> titlesArray_;
  std::vector<std::optional<std::string>> countArray_;
  std::vector<kit::Rect> floatViewOffsets_;
  bool getRandomColor_ = false;
  bool zoomCurrentSelectedTitle_ = false;
  bool isNeedLineView_ = false;
  bool isNeedBlur_ = false;
  std::shared_ptr<kit::View> bottomline_;
  long selectIndex_ = 0;
  bool isNeedNum_ = false;
  std::shared_ptr<kit::Button> perBtn_;
  bool animating_ = false;
  long titleCount_ = 0;
  std::shared_ptr<kit::VisualEffectView> blurView_;
  std::minstd_rand random_{std::random_device{}()};
};
