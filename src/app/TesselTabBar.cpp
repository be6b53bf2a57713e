/*
 * Shows a row of equally wide buttons and reports the chosen one to a delegate. A button's tag is
 * its position: frames, selection and the message dot all go by it, so inserting or removing a tab
 * renumbers the tags before the row is laid out again. A tap passes through tabBarButtonClicked,
 * which keeps the history of selections, to selectTabAtIndex, which marks the button and calls the
 * delegate. Images come from the dictionaries given at the start, or from the theme once
 * reloadButtonImages finds a complete one.
 */
#include "app/TesselTabBar.h"

#include <algorithm>
#include <cstdio>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/system/Device.h"
#include "kit/views/VisualEffectView.h"
#include "lq/images/ImageDownloader.h"
#include "lq/images/WebImageViews.h"
#include "service/VZInterface.h"
#include "service/session/VZSessionNotifications.h"
#include "service/session/VZThemeManager.h"

namespace {

constexpr const char* kUserHasMessage = "UserHasMessageNotificationName";
constexpr const char* kChangeTab = "ChangeTabNotificationName";

// A missing key gives a null image instead of an error, so a dictionary need not fill every state.
kit::ImagePtr imageFor(const TesselTabImages& images, const char* key) {
  auto it = images.find(key);
  return it == images.end() ? nullptr : it->second;
}

// "%@%@<suffix>": the image base address, the image id and the size suffix.
std::string imageAddress(const std::string& base, const std::string& id, const std::string& suffix) {
  return base + id + suffix;
}

}  // namespace

TesselTabBar::~TesselTabBar() {
  // The observers are registered under this object's address, which must not stay in the center
  // once the object is gone.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void TesselTabBar::initWithFrame(const kit::Rect& frame, const std::vector<TesselTabImages>& buttonImages) {
  kit::View::initWithFrame(frame);

  auto& center = kit::NotificationCenter::defaultCenter();
  auto weak = weakSelf<TesselTabBar>();
  // The handlers capture a bare this, so the weak reference goes to the guard along with them.
  center.addObserver(this, kUserHasMessage, kit::guard(weak, [this](const kit::Notification&) { userHasMessage(); }));
  center.addObserver(this, vzsession::kUserMessagesRemoved,
                     kit::guard(weak, [this](const kit::Notification&) { removeUserMessage(); }));

  singleLine_ = vzview::filled({0, 0, frame.width(), 0.5}, kit::Color::hex(0xCDCDCD));
  addSubview(singleLine_);

  backgroundView_ = kit::make<kit::ImageView>();
  backgroundView_->initWithFrame(bounds());
  addSubview(backgroundView_);

  buttons_.clear();
  buttons_.reserve(buttonImages.size());
  buttonImages_ = buttonImages;

  // Five tabs on a screen 375 points wide get 75 points each, and the button with tag 2 starts at
  // x 150. An empty list would otherwise divide by zero.
  double width = buttonImages.empty() ? 0 : kit::Screen::main().bounds().width() / buttonImages.size();
  for (size_t i = 0; i < buttonImages.size(); ++i) {
    auto button = makeButton(buttonImages[i], static_cast<int64_t>(i), width, 2);
    buttons_.push_back(button);
    addSubview(button);
  }

  if (vzsystem::isSystem7OrLater()) {
    setBackgroundColor(kit::Color::clearColor());
    auto blur = kit::make<kit::VisualEffectView>();
    blur->initWithEffect(kit::BlurEffect::effectWithStyle(kit::BlurEffectStyle::Light));
    blur->setFrame(bounds());
    blur->setAutoresizingMask(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight);
    blurView_ = blur;
    addSubview(blurView_);
    // Added last, the blur would lie over the line, the background image and the buttons; at the
    // back it shows through the bar's clear colour.
    sendSubviewToBack(blurView_);
  }
}

std::shared_ptr<kit::Button> TesselTabBar::makeButton(const TesselTabImages& images, int64_t tag, double width,
                                                      double y) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setShowsTouchWhenHighlighted(true);
  button->setTag(tag);
  button->setFrame({width * tag, y, width, frame().height()});
  button->setImage(imageFor(images, "Default"), kit::ControlStateNormal);
  // The lookup is exact, so dictionaries must spell the key just like this or the selected state
  // has no image.
  button->setImage(imageFor(images, "Seleted"), kit::ControlStateSelected);
  button->titleLabel()->setFont(vzfont::appFont(13));
  button->addTarget(
      this, [this](kit::Control& sender) { tabBarButtonClicked(static_cast<kit::Button&>(sender)); },
      kit::ControlEventTouchUpInside);
  return button;
}

void TesselTabBar::tabBarButtonClicked(kit::Button& button) {
  // A tap refused here leaves no trace, not even in lastSelectedIndex_.
  if (!buttonsInteractionEnabled_) return;
  int64_t tag = button.tag();
  lastSelectedIndex_ = tag;
  if (currSelectedIndex_ != tag) {
    // Must be saved before selectTabAtIndex overwrites the current index. A selection made by
    // calling that method directly does not change oldSelectedIndex_.
    oldSelectedIndex_ = currSelectedIndex_;
    selectTabAtIndex(tag);
  } else if (currSelectedIndex_ == kCentreTab) {
    // A second tap on the centre tab posts a notification instead of selecting it again; on other
    // tabs a repeated tap has no further effect.
    kit::NotificationCenter::defaultCenter().post(kChangeTab);
  }
}

void TesselTabBar::selectTabAtIndex(int64_t index) {
  if (!vzindex::within(buttons_, index)) return;
  for (auto& b : buttons_) b->setSelected(false);
  auto button = buttons_[static_cast<size_t>(index)];
  button->setSelected(true);
  int64_t tag = button->tag();
  // The delegate is called before currSelectedIndex_ changes, so during the call the bar still
  // holds the previous index. It is also called when the same index is selected again.
  if (auto d = delegate()) d->didSelectIndex(*this, tag);
  currSelectedIndex_ = tag;
}

void TesselTabBar::reloadButtonImages() {
  auto theme = VZThemeManager::shareInstance();
  const auto& normal = theme->tab_nor_array();
  const auto& selected = theme->tab_hit_array();
  // The theme applies as a whole or not at all: with five buttons and only four selected images,
  // every button returns to its own pictures.
  bool applies = normal && selected && normal->size() == buttons_.size() && selected->size() == buttons_.size();
  if (!applies) {
    for (size_t i = 0; i < buttons_.size(); ++i) {
      const TesselTabImages empty;
      const auto& images = i < buttonImages_.size() ? buttonImages_[i] : empty;
      // A theme download still under way could otherwise arrive later and replace the image set
      // here.
      lq::cancelCurrentImageLoad(*buttons_[i]);
      buttons_[i]->setImage(imageFor(images, "Default"), kit::ControlStateNormal);
      buttons_[i]->setImage(imageFor(images, "Seleted"), kit::ControlStateSelected);
    }
    lq::cancelCurrentImageLoad(*backgroundView_);
    backgroundView_->setImage(nullptr);
    return;
  }

  std::string base = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("");
  for (size_t i = 0; i < buttons_.size(); ++i) {
    auto& button = buttons_[i];
    lq::setImageWithURL(button, imageAddress(base, (*normal)[i], "_1000_1000"), kit::ControlStateNormal,
                        button->imageForState(kit::ControlStateNormal), lq::WebImageRefreshCached);
    lq::setImageWithURL(button, imageAddress(base, (*selected)[i], "_1000_1000"), kit::ControlStateSelected,
                        button->imageForState(kit::ControlStateSelected), lq::WebImageRefreshCached);
  }
  // A complete theme without a background id keeps the bar's own (empty) background.
  const auto& background = theme->tab_bg();
  if (!background || background->empty()) {
    lq::cancelCurrentImageLoad(*backgroundView_);
    backgroundView_->setImage(nullptr);
    return;
  }
  char size[64];
  // Asks for three times the size in points, without decimals: a width of 375 becomes 1125.
  std::snprintf(size, sizeof size, "_%.0f_%.0f", kit::Screen::main().bounds().width() * 3, kHeight * 3);
  lq::setImageWithURL(backgroundView_, imageAddress(base, background->front(), size), nullptr);
}

void TesselTabBar::userHasMessage() {
  auto host = viewWithTag(kMeTab);
  // One dot is enough, so further messages change nothing while alterView_ is set.
  if (!host || alterView_) return;
  // Starts 10 points right of the button's middle: on a button 75 wide, x is 47.5. The radius of
  // 4.5, half the side, makes the square a circle.
  auto dot = vzview::filled({host->frame().width() / 2 + 10, 2, 9, 9}, kit::Color::hex(0xE50202));
  dot->layer()->setCornerRadius(4.5);
  dot->setClipsToBounds(true);
  dot->setTag(kMessageDotTag);
  alterView_ = dot;
  host->addSubview(dot);
}

void TesselTabBar::removeUserMessage() {
  auto host = viewWithTag(kMeTab);
  if (!host) return;
  // A copy of the list, since removing a dot changes the host's own list during the loop.
  auto subviews = host->subviews();
  for (auto& v : subviews) {
    if (v->tag() == kMessageDotTag) {
      v->removeFromSuperview();
      alterView_.reset();
    }
  }
}

void TesselTabBar::layoutButtons(double y) {
  double width = buttons_.empty() ? 0 : kit::Screen::main().bounds().width() / buttons_.size();
  // The position comes from the tag and not from the place in buttons_, so tags must be right
  // before this runs.
  for (auto& b : buttons_) b->setFrame({width * b->tag(), y, width, frame().height()});
}

void TesselTabBar::insertTabWithImageDic(const TesselTabImages& images, uint64_t index) {
  // An index past the end appends: 9 with four buttons becomes 4.
  index = std::min<uint64_t>(index, buttons_.size());
  auto tag = static_cast<int64_t>(index);
  // Makes room for the new tag: inserting at 2 turns the tags 0, 1, 2, 3 into 0, 1, 3, 4.
  for (auto& b : buttons_)
    if (b->tag() >= tag) b->setTag(b->tag() + 1);
  // Width 0 is only provisional; layoutButtons below gives every button its share of the new row.
  auto button = makeButton(images, tag, 0, 0);
  button->setImage(imageFor(images, "Highlighted"), kit::ControlStateHighlighted);
  buttons_.insert(buttons_.begin() + static_cast<std::ptrdiff_t>(index), button);
  addSubview(button);
  layoutButtons(0);
}

void TesselTabBar::removeTabAtIndex(int64_t index) {
  if (!vzindex::within(buttons_, index)) return;
  auto button = buttons_[static_cast<size_t>(index)];
  // The dot leaves with its button. Were alterView_ kept, userHasMessage would take the dot as
  // still showing and add no other.
  if (alterView_ && alterView_->superview() == button) alterView_.reset();
  button->removeFromSuperview();
  buttons_.erase(buttons_.begin() + index);
  // Closes the gap: removing 1 from 0, 1, 2, 3 leaves 0, 2, 3, which become 0, 1, 2.
  for (auto& b : buttons_)
    if (b->tag() > index) b->setTag(b->tag() - 1);
  layoutButtons(0);
}

// Needs initWithFrame to have made the background view. The image lasts until the next
// reloadButtonImages, which clears it or loads the theme's.
void TesselTabBar::setBackgroundImage(kit::ImagePtr image) {
  backgroundView_->setImage(std::move(image));
}
