/*
 * Flows word buttons into rows and sizes the view to fit them. initWithFrame must run first,
 * because setSearchType fills in the heading and icon it makes. The type decides whether a clear
 * button exists, and setSearchTags then places that button under the line and sets the view's
 * height. A tap on a word goes to the stored handler; the clear button asks in an alert, deletes
 * through DBManager and announces it with a notification.
 */
#include "search/history/VZSearchTagView.h"

#include <cfloat>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/graphics/Image.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "search/history/DBManager.h"

namespace {
constexpr double kLeft = 15;
constexpr double kWordHeight = 29;
// The button height of 29 plus a gap of 9 between rows.
constexpr double kRowStep = 38;
}  // namespace

void VZSearchTagView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  iconView_ = kit::make<kit::ImageView>();
  iconView_->initWithFrame({15, 14, 13, 13});
  addSubview(iconView_);
  titleLabel_ = vzlabel::clear({32, 14, 200, 13}, 13, 0x999999);
  addSubview(titleLabel_);
}

void VZSearchTagView::setSearchType(int32_t type) {
  searchType_ = type;
  // The cast turns a negative type into a very large number, so -1 counts as history just as 100
  // does.
  isHistory_ = static_cast<uint32_t>(type) > 4;
  titleLabel_->setText(isHistory_ ? "历史搜索" : "热门搜索");
  iconView_->setImage(kit::Image::imageNamed(isHistory_ ? "search_history@2x.png" : "hot_search@2x.png"));
  // Made only once, so setting a history type again adds no second button.
  if (isHistory_ && !clearButton_) makeClearButton();
}

const std::shared_ptr<kit::View>& VZSearchTagView::bottomLine() {
  if (!bottomLine_) {
    bottomLine_ = kit::make<kit::View>();
    bottomLine_->initWithFrame({0, 100, bounds().width(), 1});
    bottomLine_->setBackgroundColor(colorWithHex(0xDFDFDF));
    addSubview(bottomLine_);
  }
  return bottomLine_;
}

void VZSearchTagView::makeClearButton() {
  clearButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // bottomLine() creates the line at y 100 if it is missing, so the button starts at y 105 until
  // setSearchTags moves it.
  clearButton_->setFrame({80, bottomLine()->frame().origin.y + 5, bounds().width() - 160, 40});
  clearButton_->setImage(kit::Image::imageNamed("search_garbage@2x.png"), kit::ControlStateNormal);
  clearButton_->setTitle("清空历史记录", kit::ControlStateNormal);
  clearButton_->setTitleColor(colorWithHex(0x999999), kit::ControlStateNormal);
  clearButton_->titleLabel()->setFont(vzfont::appFont(13));
  clearButton_->setTitleEdgeInsets({0, 10, 0, 0});
  // The view owns the button, so the action holds the view weakly; a strong hold would keep both
  // alive.
  clearButton_->addTarget(this,
                          std::function<void()>(kit::guard(weakSelf<VZSearchTagView>(), [this] { clearHistorys(); })),
                          kit::ControlEventTouchUpInside);
  addSubview(clearButton_);
}

void VZSearchTagView::setSearchTags(const std::optional<std::vector<std::string>>& tags) {
  searchTags_ = tags.value_or(std::vector<std::string>{});
  // The old buttons are also subviews, so clearing the vector alone would leave them on screen.
  for (auto& button : tagButtons_) button->removeFromSuperview();
  tagButtons_.clear();
  if (!tags) return;
  const double width = bounds().width();
  const double pixel = 1 / kit::Screen::main().scale();
  double x = kLeft;
  double y = titleLabel_->frame().maxY() + 12;
  double previousWidth = 0;
  for (size_t i = 0; i < tags->size(); ++i) {
    const std::string& word = (*tags)[i];
    // Words of up to four characters share a width of 89. A longer word gets its measured width
    // plus 38, so 100 points of text make a button 138 wide.
    const double w = kit::text::length(word) <= 4
                         ? 89
                         : VZStringUtil::getSizeWith(word, vzfont::appFont(13), {DBL_MAX, kWordHeight}).width + 38;
    // The first word is never wrapped, however wide it is. In a view 320 wide, buttons of 89 start
    // at 15, 114 and 213; a fourth would start at 312 and end at 401, past the limit of 315, so it
    // goes to the next row, 38 lower.
    if (i > 0) {
      x += previousWidth + 10;
      if (x + w > width - 5) {
        x = kLeft;
        y += kRowStep;
      }
    }
    previousWidth = w;
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame({x, y, w, kWordHeight});
    button->layer()->setCornerRadius(kWordHeight / 2);
    button->layer()->setBorderWidth(0.5);
    button->layer()->setBorderColor(colorWithHex(0xE0DEDE));
    button->setBackgroundColor(kit::Color::whiteColor());
    button->titleLabel()->setFont(vzfont::appFont(13));
    button->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
    button->setTitle(word, kit::ControlStateNormal);
    button->addTarget(this,
                      std::function<void()>(kit::guard(weakSelf<VZSearchTagView>(),
                                                       [this, raw = button.get()] { tagButtonSelected(*raw); })),
                      kit::ControlEventTouchUpInside);
    addSubview(button);
    tagButtons_.push_back(button);

    // Repeated for each word, so the row of the last one decides. With one row at y 39 and a
    // screen scale of 2, the line lies at 86.75. A hot-word view is then 88.75 high; a history
    // view has its 40 high clear button at 92.75 and ends at 148.75.
    bottomLine()->setFrame({0, y + 48 - pixel / 2, width, pixel});
    kit::Rect frame = this->frame();
    if (isHistory_ && clearButton_) {
      kit::Rect clear = clearButton_->frame();
      clear.origin.y = bottomLine_->frame().origin.y + 6;
      clearButton_->setFrame(clear);
      frame.size.height = clear.maxY() + 16;
    } else {
      frame.size.height = bottomLine_->frame().origin.y + 2;
    }
    setFrame(frame);
  }
}

void VZSearchTagView::setHandle(Handle handle) {
  if (handle) handle_ = std::move(handle);
}

void VZSearchTagView::tagButtonSelected(kit::Button& button) {
  if (handle_) handle_(button);
}

void VZSearchTagView::clearHistorys() {
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("确定要删除历史记录吗？", "", {}, std::nullopt, {});
  alert->setTransitionStyle(kit::Alert::kTransitionBounce);
  alert->addButtonWithTitle("取消", kit::AlertActionStyle::Cancel);
  alert->addButtonWithTitle("确定", kit::AlertActionStyle::Default, kit::guard(weakSelf<VZSearchTagView>(), [this] {
                              if (historyKind_) DBManager::defaultDBManager()->deleteAllHistory(*historyKind_);
                              // Only hides the view: the words and buttons stay until the next
                              // setSearchTags, which does not show the view again.
                              // VZSearchWordLists::showHistory does.
                              setHidden(true);
                              kit::NotificationCenter::defaultCenter().post("ClearSearchHistory");
                            }));
  alert->show();
}
