// The effect strip of the photo editing page: nine effect buttons over a scrolling strip that
// slides up over the photo area, the box over the selected effect, and the effect step through
// the shared photo-effect engine.
#include <array>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZIndex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/ActivityIndicatorView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationController.h"
#include "kit/text/Font.h"
#include "kit/views/Layer.h"
#include "photo/editing/VZPhotoEditingController.h"
#include "photo/editing/VZPhotoView.h"

namespace {

struct Effect {
  const char* name;    // shown under the button; also its thumbnail's resource name
  const char* string;  // handed to the engine
};

// The position in this table is the effect's index throughout the page: in button tags, box
// positions, currentType_ and each page's filterType. Index 0 is also the start value of the last
// two. The array size is fixed by kFilterCount, so a shorter list would still compile but leave
// null names that cannot become strings.
constexpr std::array<Effect, VZPhotoEditingController::kFilterCount> kEffects{{
    {"原图", "Effect=FX_Normal"},
    {"自然美肤", "Effect=FX_Skin_Soft"},
    {"光滑美肤", "Effect=FX_Skin_DepthClean"},
    {"轻度美白", "Effect=FX_Skin_SoftWhitening"},
    {"甜美", "Effect=FX_LightColor_SweetRed"},
    {"唯美", "Effect=FX_LightColor_Beauty"},
    {"浅回忆", "Effect=FX_LOMO_Recall"},
    {"自动增强", "Effect=FX_Enhance_Auto"},
    {"梦幻效果", "Effect=FX_Dream_Stand"},
}};

// A 55-point button plus a 5-point gap.
constexpr double kButtonPitch = 60;
constexpr double kSlide = 0.3;
constexpr kit::Point kSpinnerCentre{160, 160};

// Button 3 spans x 185 to 240 with its middle at 212.5; the result here is 213, the same middle
// rounded up by half a point.
double boxCentreX(int64_t type) {
  return kButtonPitch * static_cast<double>(type) + 33;
}

}  // namespace

// The range test has to come before the cast, which would turn a negative type into a huge index.
// Type 8 is the last valid one, and 9 gives no value.
std::optional<std::string> VZPhotoEditingController::getNameForFilterType(int64_t type) {
  if (type < 0 || type >= kFilterCount) return std::nullopt;
  return std::string(kEffects[static_cast<size_t>(type)].name);
}

std::optional<std::string> VZPhotoEditingController::effectStringForFilterType(int64_t type) {
  if (type < 0 || type >= kFilterCount) return std::nullopt;
  return std::string(kEffects[static_cast<size_t>(type)].string);
}

// Returns the slot itself, not a copy, so callers can fill it or reset it for the whole process.
// It has no lock; the page creates and uses the engine from blocks posted to the main loop.
std::shared_ptr<PhotoFXEngine>& VZPhotoEditingController::engine() {
  static std::shared_ptr<PhotoFXEngine> shared;
  return shared;
}

// Makes a new strip on each call, while the spinner and the box are made only if missing.
// dropViews() clears all three, so a reloaded view gets a complete set.
void VZPhotoEditingController::setupEditing(bool editing) {
  (void)editing;
  initScrollview();
  if (!processingView_) {
    processingView_ = kit::make<kit::ActivityIndicatorView>();
    processingView_->initWithActivityIndicatorStyle(kit::ActivityIndicatorViewStyle::WhiteLarge);
    processingView_->setFrame({0, 0, 35, 35});
    processingView_->setBackgroundColor(kit::Color::blackColor().withAlpha(0.6));
    processingView_->layer()->setCornerRadius(6);
    processingView_->setCenter(kSpinnerCentre);
    view()->addSubview(processingView_);
    processingView_->stopAnimating();
  }
  if (!boxView_) {
    auto box = resourceImage("lvjingbian@2x", "png");
    boxView_ = kit::make<kit::ImageView>();
    boxView_->initWithImage(box);
    // Added after the nine buttons so that the box is drawn over them.
    filterView_->addSubview(boxView_);
    boxView_->setCenter({33, 35});
  }
  const kit::Rect area = imageScrollView_ ? imageScrollView_->frame() : kit::Rect{};
  // The strip rests directly below the photo area, the position from which showFilterScrollView()
  // slides it up.
  filterView_->setFrame({0, area.origin.y + area.size.height, view()->bounds().size.width, kStripHeight});
  view()->addSubview(filterView_);
}

void VZPhotoEditingController::initScrollview() {
  filterView_ = kit::make<kit::ScrollView>();
  filterView_->initWithFrame({0, 0, view()->bounds().size.width, kStripHeight});
  filterView_->setBackgroundColor(kit::Color::clearColor());
  filterView_->setShowsHorizontalScrollIndicator(false);
  // Nine steps of 60 make 540, and 5 more points repeat the left margin at the right end.
  filterView_->setContentSize({545, kStripHeight});
  // Refilled in table order, so that an effect index is also the position of its button, as
  // moveBoxTo() expects.
  filterArray_.clear();
  const auto weak = weakSelf<VZPhotoEditingController>();
  for (int64_t i = 0; i < kFilterCount; ++i) {
    const Effect& effect = kEffects[static_cast<size_t>(i)];
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame({kButtonPitch * static_cast<double>(i) + 5, 7, 55, 55});
    button->setTag(kFilterTagBase + i);
    button->setImage(resourceImage(effect.name, "png"), kit::ControlStateNormal);
    // The button keeps its action, so a strong pointer inside the action would make the button own
    // itself and never be freed.
    std::weak_ptr<kit::Button> weakButton = button;
    button->addTarget(this, action([this, weakButton] {
                        if (auto tapped = weakButton.lock()) filterButtonPressed(tapped);
                      }),
                      kit::ControlEventTouchUpInside);
    auto label = vzlabel::make({0, 40, 55, 16}, vzfont::appFont(11), kit::Color::whiteColor());
    label->setBackgroundColor(kit::Color::blackColor().withAlpha(0.6));
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setText(effect.name);
    button->addSubview(label);
    filterView_->addSubview(button);
    filterArray_.push_back(button);
  }
  filterView_->setHidden(true);
}

// The strip's hidden flag decides the direction. With a photo area ending at y 516, the strip
// moves up to 446 when opening and back to 516 when closing.
void VZPhotoEditingController::showFilterScrollView() {
  if (!filterView_) return;
  const kit::Rect area = imageScrollView_ ? imageScrollView_->frame() : kit::Rect{};
  const double bottom = area.origin.y + area.size.height, w = view()->bounds().size.width;
  const auto weak = weakSelf<VZPhotoEditingController>();
  if (filterView_->isHidden()) {
    // Shown before the animation, or the slide would not be seen. For the same reason, closing
    // hides the strip only in the completion.
    filterView_->setHidden(false);
    kit::View::animateWithDuration(
        kSlide,
        [&] {
          filterView_->setFrame({0, bottom - kStripHeight, w, kStripHeight});
        },
        kit::guard(weak, [this](bool) {
          if (showFilter_) showFilter_->setSelected(true);
        }));
  } else {
    kit::View::animateWithDuration(
        kSlide,
        [&] {
          filterView_->setFrame({0, bottom, w, kStripHeight});
        },
        kit::guard(weak, [this](bool) {
          if (filterView_) filterView_->setHidden(true);
          if (showFilter_) showFilter_->setSelected(false);
        }));
  }
}

// Only aligns the strip with a page's stored effect when the page changes; no effect is run.
// Setting currentType_ here lets filterButtonPressed() compare the next tap with the effect of the
// page now shown.
void VZPhotoEditingController::moveBoxTo(int64_t type) {
  // The button of the page's effect decides where the box goes and what is selected.
  if (!vzindex::within(filterArray_, type)) return;
  const int64_t k = filterArray_[static_cast<size_t>(type)]->tag() - kFilterTagBase;
  if (boxView_) boxView_->setCenter({boxCentreX(k), boxView_->center().y});
  currentType_ = k;
}

void VZPhotoEditingController::filterButtonPressed(const std::shared_ptr<kit::Button>& button) {
  if (!button) return;
  // Tags start at kFilterTagBase, so tag 4503 means effect 3. Tapping the effect already selected
  // stops at the next line and costs no engine run.
  const int64_t k = button->tag() - kFilterTagBase;
  if (k == currentType_) return;
  kit::View::animateWithDuration(
      0.2,
      [&] {
        if (boxView_) boxView_->setCenter({boxCentreX(k), boxView_->center().y});
      },
      kit::guard(weakSelf<VZPhotoEditingController>(), [this, k](bool) {
        // Has to be set before applyFilter(), which reads it. The page then stores the type as
        // well, so that reset() can put the box back after paging.
        currentType_ = k;
        applyFilter();
        if (preview_) preview_->setFilterType(k);
      }));
}

// Touches stay off from here until the completion runs, so startFilterImage() must call it on each
// of its paths. The source is editingImage_, which is not changed here, so a second effect chosen
// in a row replaces the first instead of adding to it.
void VZPhotoEditingController::applyFilter() {
  if (processingView_) {
    processingView_->startAnimating();
    processingView_->setCenter(kSpinnerCentre);
  }
  view()->setUserInteractionEnabled(false);
  startFilterImage(editingImage_, currentType_, blur_, contrast_,
                   kit::guard(weakSelf<VZPhotoEditingController>(), [this](const kit::ImagePtr& made) {
                     if (processingView_) processingView_->stopAnimating();
                     targetImage_ = made;
                     if (preview_) preview_->setImage(targetImage_ ? targetImage_ : editingImage_);
                     // Reading view() loads the view if there is none, so the check keeps a late
                     // result from building the page again.
                     if (isViewLoaded()) view()->setUserInteractionEnabled(true);
                   }));
}

// The posted work captures no page, so it finishes even if the page has gone; the page's own
// completion is guarded. A null image is answered at once with null, before any posting.
void VZPhotoEditingController::startFilterImage(const kit::ImagePtr& image, int64_t filterType, bool blur,
                                                bool contrast, std::function<void(const kit::ImagePtr&)> completion) {
  // The flags are handed on by the page and change nothing.
  (void)blur, (void)contrast;
  if (!image) {
    if (completion) completion(nullptr);
    return;
  }
  // Two hops through the main queue: the spinner and the refusal of touches show before the
  // engine works, and the result after it has finished.
  kit::RunLoop::main().post([image, filterType, completion = std::move(completion)]() mutable {
    const std::string effect = effectStringForFilterType(filterType).value_or("(null)");
    kit::ImagePtr made;
    // Holds its own reference, so the engine stays alive through the calls below. The made picture
    // has to be fetched before it is cleared.
    if (const auto shared = engine()) {
      shared->setSourceImage(image, 0);
      shared->setEffect(effect);
      shared->makeEffect();
      made = shared->getMadeImage();
      shared->clearMadeImage(2);
    }
    // Without an engine or a made picture, the source image itself is the result, so the caller
    // still gets something to show.
    kit::RunLoop::main().post([completion = std::move(completion), result = made ? made : image] {
      if (completion) completion(result);
    });
  });
}

// Acts on the navigation controller of the screen passed in, not on this page's; without one,
// nothing happens.
void VZPhotoEditingController::captureCancelled(kit::ViewController* controller) {
  if (!controller) return;
  if (auto nav = controller->navigationController()) nav->popToRootViewControllerAnimated(true);
}
