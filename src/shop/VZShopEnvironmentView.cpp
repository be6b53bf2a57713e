/*
 * Lays out an overlay once, from the main screen's size, while the view is initialised. The object
 * is its own pager's data source and delegate: pages are built or refilled from dataArray_, and
 * when a swipe comes to rest the counter is written again from the pager's current index.
 * Initialisation has to come first, as showing and removing work on the subviews that setup has
 * made.
 */
#include "shop/VZShopEnvironmentView.h"

#include <cstdio>

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZIndex.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"
#include "service/records/VZImageItem.h"
#include "ui/VZRoutes.h"

namespace {

constexpr double kFadeSeconds = 0.5;
constexpr int64_t kPink = 0xFF4770;

// The scale of the pager's height: 1 up to a 480-point screen, the screen's height over 568 above.
double heightScale(double screenHeight) {
  // A 667-point screen gives 667 / 568, about 1.17, which makes the 300-point pager about 352
  // points high.
  return screenHeight <= 480 ? 1 : screenHeight / 568;
}

}  // namespace

void VZShopEnvironmentView::initWithFrame(const kit::Rect& frame, std::vector<std::shared_ptr<VZImageItem>> dataArray,
                                          std::string shopIcon) {
  (void)frame;
  kit::View::initWithFrame(kit::Screen::main().bounds());
  // Both values must be stored before setUpWithFrame, which reads the photo count for the counter
  // and the icon id for the logo's address.
  dataArray_ = std::move(dataArray);
  shopIcon_ = std::move(shopIcon);
  setUpWithFrame(this->frame());
}

void VZShopEnvironmentView::setUpWithFrame(const kit::Rect& frame) {
  (void)frame;
  const auto screen = kit::Screen::main().bounds().size;
  const double W = screen.width, H = screen.height, k = heightScale(H);

  backgroundView_ = vzview::filled({0, 0, W, H}, kit::Color{0, 0, 0, 0.7});
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // The closure hangs on this view through the background and its recognizer, so a strong capture
  // would form a cycle and the view would not be freed.
  std::weak_ptr<VZShopEnvironmentView> weak = self<VZShopEnvironmentView>();
  tap->initWithTarget(this, [weak](kit::GestureRecognizer&) {
    if (auto view = weak.lock()) view->removeSelf();
  });
  // The recognizer sits on the background and the card is its sibling, not its child, so a tap on
  // the card does not close the view.
  backgroundView_->addGestureRecognizer(tap);
  addSubview(backgroundView_);

  // The 40 extra points are 6 above the pager and 34 below it, where the 20-point counter and
  // caption stand with 7 points over and under them.
  cardView_ = vzview::filled({10, 62, W - 20, 300 * k + 40}, kit::Color::whiteColor());
  addSubview(cardView_);
  const double cardWidth = cardView_->frame().size.width;

  swipeView_ = kit::make<lq::SwipeView>();
  swipeView_->initWithFrame({6, 6, cardWidth - 12, 300 * k});
  swipeView_->setBackgroundColor(kit::Color::clearColor());
  swipeView_->setAlignment(lq::SwipeViewAlignment::Edge);
  swipeView_->setPagingEnabled(true);
  swipeView_->setTruncateFinalPage(true);
  swipeView_->setBounces(true);
  swipeView_->setDelegate(self<VZShopEnvironmentView>());
  swipeView_->setDataSource(self<VZShopEnvironmentView>());
  swipeView_->setCurrentItemIndex(0);
  cardView_->addSubview(swipeView_);
  const double pagerBottom = swipeView_->frame().maxY();

  logoView_ = kit::make<kit::ImageView>();
  // With y at -30 and a height of 60 the logo's centre lies on the card's top edge. The corner
  // radius is half the side, so these numbers change together.
  logoView_->initWithFrame({(cardWidth - 60) / 2, -30, 60, 60});
  logoView_->layer()->setCornerRadius(30);
  logoView_->setClipsToBounds(true);
  logoView_->layer()->setBorderWidth(1);
  logoView_->layer()->setBorderColor(kit::Color::whiteColor());
  cardView_->addSubview(logoView_);
  imageWithUrlStr(logoView_, imageBaseAddress() + shopIcon_ + "_300_300", kit::Image::imageNamed("3tag_shop_default"),
                  nullptr, nullptr);

  numberLabel_ = vzlabel::clear({(cardWidth - 50) / 2, pagerBottom + 7, 50, 20}, 14, kPink);
  numberLabel_->setTextAlignment(kit::TextAlignment::Center);
  showCounter(0);
  cardView_->addSubview(numberLabel_);

  textLabel()->setFrame({cardWidth - 80, pagerBottom + 7, 80, 20});
  cardView_->addSubview(textLabel());
}

const std::shared_ptr<kit::Label>& VZShopEnvironmentView::textLabel() {
  // The label starts with an empty frame because its place depends on the pager's bottom edge;
  // setUpWithFrame sets the frame later and keeps a text changed before.
  if (!textLabel_) {
    textLabel_ = vzlabel::clear({}, 14, kPink);
    textLabel_->setText("店铺环境");
    textLabel_->setTextAlignment(kit::TextAlignment::Left);
  }
  return textLabel_;
}

void VZShopEnvironmentView::showCounter(int64_t index) {
  // Two 64-bit numbers of up to 20 characters, the slash and the terminator need 42 bytes, so 48
  // are enough. Index 0 of 5 photos reads "1/5".
  char text[48];
  std::snprintf(text, sizeof text, "%lld/%llu", static_cast<long long>(index + 1),
                static_cast<unsigned long long>(dataArray_.size()));
  numberLabel_->setText(text);
}

void VZShopEnvironmentView::shopEnvironmentShow() {
  // Alpha goes to 0 before the view joins the window, so it does not flash at full strength before
  // the fade.
  setAlpha(0);
  if (auto window = mainWindow()) window->addSubview(self<VZShopEnvironmentView>());
  auto view = self<VZShopEnvironmentView>();
  kit::View::animateWithDuration(kFadeSeconds, [view] { view->setAlpha(1); });
}

void VZShopEnvironmentView::removeSelf() {
  auto view = self<VZShopEnvironmentView>();
  kit::View::animateWithDuration(
      kFadeSeconds, [view] { view->setAlpha(0); }, [view](bool) { view->removeFromSuperview(); });
}

std::shared_ptr<kit::Window> VZShopEnvironmentView::mainWindow() {
  return VZRoutes::mainWindow();
}

int64_t VZShopEnvironmentView::numberOfItemsInSwipeView(lq::SwipeView&) {
  return static_cast<int64_t>(dataArray_.size());
}

std::shared_ptr<kit::View> VZShopEnvironmentView::viewForItemAtIndex(lq::SwipeView&, int64_t index,
                                                                     std::shared_ptr<kit::View> reusingView) {
  auto page = std::move(reusingView);
  // A page and its photo view are built only when there is no view to reuse; the tag then finds
  // the photo view in a new page and a reused one alike.
  if (!page) {
    const auto screen = kit::Screen::main().bounds().size;
    page = kit::make<kit::View>();
    page->initWithFrame({0, 0, screen.width - 20, 300 * heightScale(screen.height)});
    auto photo = kit::make<kit::ImageView>();
    photo->initWithFrame(page->bounds());
    photo->setTag(kPhotoTag);
    photo->setClipsToBounds(true);
    photo->setContentMode(kit::ContentMode::ScaleAspectFit);
    photo->setBackgroundColor(colorWithHex(0xF2F2F2));
    page->addSubview(photo);
  }
  auto photo = std::dynamic_pointer_cast<kit::ImageView>(page->viewWithTag(kPhotoTag));
  if (photo && vzindex::within(dataArray_, index) && dataArray_[index])
    imageWithUrlStr(photo, dataArray_[index]->getDefaultImageURL(), nullptr, nullptr, nullptr);
  return page;
}

std::optional<kit::Size> VZShopEnvironmentView::swipeViewItemSize(lq::SwipeView&) {
  const double W = kit::Screen::main().bounds().size.width;
  return kit::Size{W - 20, W};
}

void VZShopEnvironmentView::swipeViewDidEndDecelerating(lq::SwipeView& swipeView) {
  showCounter(swipeView.currentItemIndex());
}
