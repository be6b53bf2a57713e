/*
 * Runs the four-page introduction as a view laid over the main window. viewDidLoad builds the
 * slide show, the enter button and the page dots; each time the slide show comes to rest,
 * changePageIndex brings dots and button up to date. The button starts hide(), whose animations
 * end in tearDown(), which announces completion and removes the view. A repeating timer owns a
 * reference to the guide from loading until stop(), which also runs when the view leaves its
 * window by another route.
 */
#include "app/VZGuideVC.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "app/AppDelegate.h"
#include "app/DRDynamicSlideShow.h"
#include "foundation/images/UIImage+Extend.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/PageControl.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "lq/DeviceIdentifier.h"
#include "service/VZHomeService.h"
#include "service/session/CHKeychain.h"
#include "service/session/GlobalDataModel.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

namespace {

// The guide's root view tells the guide when it leaves its window.
class GuideView : public kit::View {
 public:
  std::function<void()> onLeaveWindow;
  void didMoveToWindow() override {
    kit::View::didMoveToWindow();
    // A call without a window counts only after the view has been in one, so the guide is not
    // stopped before it is first shown.
    if (window()) {
      wasInWindow_ = true;
    } else if (wasInWindow_ && onLeaveWindow) {
      onLeaveWindow();
    }
  }

 private:
  bool wasInWindow_ = false;
};

}  // namespace

VZGuideVC::~VZGuideVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  if (timer_) timer_->invalidate();
}

// Prefers the application delegate's window and falls back on the key window when the delegate is
// of another class or has none yet.
std::shared_ptr<kit::Window> VZGuideVC::mainWindow() {
  auto app = std::dynamic_pointer_cast<AppDelegate>(kit::Application::sharedApplication().delegate());
  if (app && app->window()) return app->window();
  return kit::Window::keyWindow();
}

void VZGuideVC::loadView() {
  auto view = kit::make<GuideView>();
  view->initWithFrame(kit::Screen::main().bounds());
  // The guide owns this view, so a strong reference in the callback would form a cycle.
  std::weak_ptr<VZGuideVC> weak = self<VZGuideVC>();
  view->onLeaveWindow = [weak] {
    if (auto guide = weak.lock()) guide->stop();
  };
  setView(view);
}

void VZGuideVC::viewDidLoad() {
  kit::ViewController::viewDidLoad();
  createModel();
  MobClick::event("enterintroductpage");

  gdm_ = GlobalDataModel::sharedInstance();
  gdm_->setIsCompleteUserGuide(false);
  const std::string version = kit::Bundle::main().infoString("CFBundleVersion");
  // An empty bundle version leaves the recorded one untouched.
  if (!version.empty()) gdm_->setLocalVersion(version);

  auto root = view();
  root->setBackgroundColor(kit::Color::hex(0xF2F2F2));
  const kit::Rect screen = kit::Screen::main().bounds();
  const double W = screen.width(), H = screen.height();
  const bool small = kit::Screen::main().hasPixelSize(640, 960);

  slideShow_ = kit::make<DRDynamicSlideShow>();
  slideShow_->init();
  slideShow_->setFrame({0, 0, root->frame().width(), root->frame().height()});
  slideShow_->setBackgroundColor(kit::Color::clearColor());
  slideShow_->setAlpha(1);
  slideShow_->setScrollsPageOnTap(false);
  slideShow_->setDirectionalLockEnabled(true);
  root->addSubview(slideShow_);

  // The timer holds the guide while it is shown.
  auto strong = self<VZGuideVC>();
  // show() hands the window only the view, not the guide, so a caller that drops its pointer would
  // otherwise lose the guide, and the weak callbacks below would then do nothing. The closure's
  // reference is the point of the timer, as timeAction is empty.
  timer_ = kit::Timer::scheduled(5, true, [strong](kit::Timer& t) { strong->timeAction(t); });
  timer_->fire();

  // The notification and button callbacks hold the guide weakly, so that invalidating the timer is
  // enough to let it go.
  std::weak_ptr<VZGuideVC> weak = strong;
  kit::NotificationCenter::defaultCenter().addObserver(this, DRDynamicSlideShow::kRestNotification,
                                                       [weak](const kit::Notification&) {
                                                         if (auto guide = weak.lock()) guide->changePageIndex();
                                                       });

  auto picture = [] {
    auto v = kit::make<kit::ImageView>();
    v->initWithFrame(kit::Screen::main().bounds());
    v->setContentMode(kit::ContentMode::ScaleToFill);
    return v;
  };
  firstImageView_ = picture();
  secondImageView_ = picture();
  thirdImageView_ = picture();
  lacquerIcon_ = picture();
  const std::shared_ptr<kit::ImageView> pictures[] = {firstImageView_, secondImageView_, thirdImageView_, lacquerIcon_};
  // Matched by index with the pictures above, so this is the order on screen: the second page
  // shows guide3_1. On the small screen the first name becomes "4guide1_1@2x".
  static const char* const kNames[] = {"guide1_1", "guide3_1", "guide2_1", "guide5_1"};
  std::vector<std::shared_ptr<kit::View>> pages;
  for (int i = 0; i < 4; ++i) {
    // On a 640 × 960 screen the second set of pictures is shown.
    pictures[i]->setImage(small ? resourceImage(std::string("4") + kNames[i] + "@2x", "jpg")
                                : resourceImage(kNames[i], "jpg"));
    pages.push_back(makePage(i, pictures[i]));
  }

  // On a 320 × 568 screen the holder is at x 72.5, y 423; on the small one, 480 points high, y is
  // 370.
  buttonHolder_ = vzview::filled({(W - 175) / 2, small ? H - 110 : H - 145, 175, 37}, kit::Color::clearColor());
  enterButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  enterButton_->initWithFrame({0, 0, 175, 37});
  enterButton_->setBackgroundColor(kit::Color::clearColor());
  // Starts invisible; changePageIndex fades it in on the last page.
  enterButton_->setAlpha(0);
  enterButton_->setTitle("即刻启程", kit::ControlStateNormal);
  enterButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  enterButton_->titleLabel()->setFont(vzfont::appFont(17));
  enterButton_->layer()->setCornerRadius(2);
  enterButton_->layer()->setBorderColor(kit::Color::whiteColor());
  enterButton_->layer()->setBorderWidth(1);
  enterButton_->setClipsToBounds(true);
  enterButton_->addTarget(
      this,
      [weak] {
        if (auto guide = weak.lock()) guide->enterAction();
      },
      kit::ControlEventTouchUpInside);
  buttonHolder_->addSubview(enterButton_);
  // Has to come before setupSlideShowSubviewsAndAnimations, which moves only the subviews a page
  // has at that moment. Added after the picture's container, the holder lies above it.
  pages[3]->addSubview(buttonHolder_);

  viewsForPages_ = std::move(pages);
  setupSlideShowSubviewsAndAnimations();

  pageControl_ = kit::make<kit::PageControl>();
  pageControl_->initWithFrame({0, small ? H - 40 : H - 35, W, 20});
  pageControl_->setBackgroundColor(kit::Color::clearColor());
  pageControl_->setUserInteractionEnabled(false);
  pageControl_->setNumberOfPages(4);
  pageControl_->setCurrentPage(0);
  pageControl_->setPageIndicatorImage(kit::Image::imageNamed("pageNormal.png"));
  pageControl_->setCurrentPageIndicatorImage(kit::Image::imageNamed("pageSelected.png"));
  // A child of the root view, not of the slide show, so the dots stay in place while the pages
  // scroll beneath them.
  root->addSubview(pageControl_);
}

// Builds a page as a carrier: its tag is the page number that setupSlideShowSubviewsAndAnimations
// reads when it moves the contents into the slide show.
std::shared_ptr<kit::View> VZGuideVC::makePage(int page, const std::shared_ptr<kit::ImageView>& picture) {
  const kit::Rect screen = kit::Screen::main().bounds();
  auto pageView = kit::make<kit::View>();
  pageView->initWithFrame(screen);
  pageView->setTag(page);
  auto container = vzview::filled({0, 0, screen.width(), screen.height()}, kit::Color::clearColor());
  // The last page is left unclipped because hide() enlarges its picture beyond the screen edges.
  container->setClipsToBounds(page < 3);
  container->addSubview(picture);
  pageView->addSubview(container);
  return pageView;
}

void VZGuideVC::setupSlideShowSubviewsAndAnimations() {
  for (const auto& pageView : viewsForPages_) {
    // Centres the page's contents vertically: a show 568 high with a page of 480 shifts them down
    // by 44, and equal heights give 0.
    const double inset = slideShow_->frame().height() / 2 - pageView->frame().height() / 2;
    // Iterates over a copy, since moving a subview into the slide show changes the page's own
    // list.
    const auto subviews = pageView->subviews();
    for (const auto& sub : subviews) {
      kit::Rect f = sub->frame();
      sub->setFrame({f.x(), f.y() + inset, f.width(), f.height()});
      slideShow_->addSubviewOnPage(sub, pageView->tag());
    }
  }
}

void VZGuideVC::viewWillAppear(bool animated) {
  kit::ViewController::viewWillAppear(animated);
  MobClick::beginLogPageView("进入引导页面");
}

void VZGuideVC::viewWillDisappear(bool animated) {
  kit::ViewController::viewWillDisappear(animated);
  MobClick::endLogPageView("离开引导页面");
}

void VZGuideVC::show() {
  // Asking for the view loads it on first use, so the whole guide is built before it is added to
  // the window.
  auto root = view();
  if (auto window = mainWindow()) window->addSubview(root);
}

void VZGuideVC::enterAction() {
  hide();
}

void VZGuideVC::timeAction(kit::Timer&) {}

// Runs whenever the slide show comes to rest. Page 3, the last counting from 0, fades the button
// in; any other page hides it at once, so returning to the last page repeats the fade.
void VZGuideVC::changePageIndex() {
  if (!slideShow_) return;
  const int64_t page = slideShow_->currentPage();
  pageControl_->setCurrentPage(static_cast<long>(page));
  if (page == 3) {
    auto button = enterButton_;
    kit::View::animateWithDuration(kEnterFadeDuration, [button] { button->setAlpha(1); });
  } else {
    enterButton_->setAlpha(0);
  }
}

void VZGuideVC::hide() {
  // A second tap during the animations is ignored, and without a loaded view the controls animated
  // below do not exist.
  if (hiding_ || !isViewLoaded()) return;
  hiding_ = true;
  const kit::Rect screen = kit::Screen::main().bounds();
  const double W = screen.width(), H = screen.height();
  // The picture gains 400 points in height and 128000 / H in width, which is 400 × 320 / H and so
  // keeps the proportions of a 320-wide screen. With H 568 it gains about 225: x is about -113,
  // the width about 545 and the height 968, still around the same centre.
  const double grow = H > 0 ? 128000 / H : 0;
  // Captured by each animation, so the guide lives until the last of them has finished, about 3.5
  // seconds after the tap (1.5 of delay and 2 of fade).
  auto strong = self<VZGuideVC>();
  kit::View::animateWithDuration(
      1.0, 0, kit::ViewAnimationOptionCurveEaseInOut,
      [strong] {
        strong->enterButton_->setAlpha(0);
        strong->pageControl_->setAlpha(0);
      },
      nullptr);
  kit::View::animateWithDuration(
      kHideDuration, 0, kit::ViewAnimationOptionCurveEaseInOut,
      [strong, W, H, grow] {
        strong->lacquerIcon_->setFrame({-grow / 2, -200, W + grow, H + 400});
      },
      nullptr);
  // The guide is torn down when the fade ends, finished or not.
  kit::View::animateWithDuration(
      2.0, 1.5, 0, [strong] { strong->view()->setAlpha(0); }, [strong](bool) { strong->tearDown(); });
}

// May run twice, since removing the view in tearDown() calls it again through onLeaveWindow. The
// timer's reference can be the last lasting one, so the callbacks leading here hold a shared
// pointer of their own during the call.
void VZGuideVC::stop() {
  if (timer_) timer_->invalidate();
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZGuideVC::tearDown() {
  if (tornDown_) return;
  // Set before posting, so an observer that leads back here cannot announce completion twice.
  tornDown_ = true;
  kit::NotificationCenter::defaultCenter().post(kGuideCompleteNotification);
  stop();
  // Comes last: observers of the notification are called while the guide's view is still in place.
  if (auto root = viewIfLoaded()) root->removeFromSuperview();
}

// Sends the device's identifiers with an advertisement request and passes no callbacks, so the
// guide never waits for the answer. The advertising identifier is read from the keychain when one
// was saved before, else asked of the application and saved.
void VZGuideVC::createModel() {
  auto service = kit::make<VZHomeService>();
  service->init();
  json form = json::object();
  const std::string openudid = lq::DeviceIdentifier::value();
  const std::string bundle = kit::Bundle::main().identifier();
  const std::string itemName = bundle + ".idfa.name";
  const std::string valueKey = bundle + ".idfa.value";

  std::optional<std::string> stored;
  // Only an object holding a non-empty string under valueKey counts as stored; an empty identifier
  // saved earlier is therefore asked for again on the next run.
  if (auto item = CHKeychain::loadPropertyDataWithPropertyName(itemName); item && item->is_object()) {
    auto it = item->find(valueKey);
    if (it != item->end() && it->is_string() && !it->get_ref<const std::string&>().empty())
      stored = it->get<std::string>();
  }
  if (stored) {
    std::string upper = *stored;
    // The unsigned char parameter matters: toupper is undefined for negative char values. A stored
    // "ab-1" is sent as "AB-1", while a newly obtained identifier is saved and sent as it comes.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    form["idfa"] = upper;
  } else {
    const std::string idfa = kit::Application::sharedApplication().advertisingIdentifier();
    CHKeychain::saveUserDataWithPropertyName(itemName, json{{valueKey, idfa}});
    form["idfa"] = idfa;
  }
  form["openudid"] = openudid;
  service->getAD(form, nullptr, nullptr);
}
