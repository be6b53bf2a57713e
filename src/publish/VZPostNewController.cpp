#include "publish/VZPostNewController.h"

#include <algorithm>
#include <cinttypes>
#include <nlohmann/json.hpp>

#include "app/TesselTabBar.h"
#include "app/TesselTabBarController.h"
#include "app/UIViewController+TesselTabBarControllerSupport.h"
#include "foundation/NSString+NSStringEx.h"
#include "foundation/UIColor+Hex.h"
#include "foundation/UIImage+Extend.h"
#include "foundation/UIViewController+HUD.h"
#include "foundation/VZStringUtil.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/stores/Archiver.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "kit/views/TapGestureRecognizer.h"
#include "photo/VZLibraryPostController.h"
#include "photo/VZPhotoEditingController.h"
#include "photo/VZSelectImageTypeView.h"
#include "post/VZPostService.h"
#include "publish/VZPostFlagController.h"
#include "publish/VZPostSearchVC.h"
#include "service/GlobalDataModel.h"
#include "share/VZShareData.h"
#include "share/VZSnsData.h"
#include "share/VZSnsModel.h"
#include "shop/VZShopProfileItem.h"
#include "tencent/QQApiInterface.h"
#include "tryon/PWTakePictureViewController.h"
#include "ui/VScrollView.h"
#include "ui/VZBasetTextView.h"
#include "ui/VZRoutes.h"
#include "ui/VZTPNVController.h"
#include "umeng/MobClick.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

using json = nlohmann::json;

namespace {

constexpr const char* kFontName = "FZLanTingHeiS-EL-GB";
constexpr const char* kDraftName = "describe";
constexpr double kGridDelay = 0.45;
constexpr double kItemSide = 70;
constexpr double kGridMargin = 10;
constexpr int64_t kColumns = 4;
constexpr uint32_t kHintColor = 0xCCCCCC;
constexpr uint32_t kAccentColor = 0xFF4770;

kit::Font appFont(double size) {
  return kit::Font::named(kFontName, size);
}

std::shared_ptr<kit::Label> makeLabel(const kit::Rect& frame, double fontSize, kit::Color color) {
  auto label = kit::make<kit::Label>();
  label->initWithFrame(frame);
  label->setFont(appFont(fontSize));
  label->setTextColor(color);
  label->setBackgroundColor(kit::Color::clearColor());
  return label;
}

std::shared_ptr<VZBasetTextView> makeTextView(const kit::Rect& frame, const std::string& placeholder) {
  auto view = kit::make<VZBasetTextView>();
  view->initWithFrame(frame);
  view->setFont(appFont(15));
  view->setPlaceholderColor(colorWithHex(kHintColor));
  view->setPlaceholder(placeholder);
  view->setBackgroundColor(kit::Color::whiteColor());
  view->setShowsHorizontalScrollIndicator(false);
  view->setShowsVerticalScrollIndicator(false);
  view->setReturnKeyType(kit::ReturnKeyType::Done);
  return view;
}

std::string flagTitle(const VZPostNewController::Flag& flag) {
  if (const auto* text = std::get_if<std::string>(&flag)) return *text;
  const auto& button = std::get<std::shared_ptr<kit::Button>>(flag);
  return button ? button->currentTitle().value_or("") : std::string();
}

// The shop's fields as the mapper writes them, without its pictures and owner.
json shopDictionary(const VZShopProfileItem& shop) {
  json dic = json::object();
  auto put = [&dic](const char* key, const auto& value) {
    if (value) dic[key] = *value;
  };
  put("store_id", shop.store_id);
  put("is_coupons", shop.is_coupons);
  put("is_red", shop.is_red);
  put("is_subscribe", shop.is_subscribe);
  put("store_verify", shop.store_verify);
  put("store_type", shop.store_type);
  put("post_image_id1", shop.post_image_id1);
  put("post_image_id2", shop.post_image_id2);
  put("store_address", shop.store_address);
  put("store_area", shop.store_area);
  put("store_city", shop.store_city);
  put("store_latitude", shop.store_latitude);
  put("store_longitude", shop.store_longitude);
  put("store_name", shop.store_name);
  put("store_phone_first", shop.store_phone_first);
  put("store_phone_second", shop.store_phone_second);
  put("store_logo", shop.store_logo);
  return dic;
}

// A slot's value as "%@" writes it ("(null)" when missing).
std::string slotText(const json& slot, const char* key) {
  const auto it = slot.find(key);
  return it == slot.end() ? std::string("(null)") : describeValue(*it);
}

}  // namespace

VZPostNewController::~VZPostNewController() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  kit::RunLoop::main().cancelPerforms(this);
}

std::string VZPostNewController::draftPath(const std::string& name) {
  return kit::fs::join(kit::Sandbox::documents(), name);
}

double VZPostNewController::scale() const {
  const auto screen = kit::Screen::main().bounds().size;
  return screen.height > 480 ? screen.width / 320 : 1;
}

void VZPostNewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  snsModel_ = VZSnsModel::shareInstance();
  snsModel_->setDelegate(std::weak_ptr<VZResultDelegate>(self<VZPostNewController>()));
  if (!observing_) {
    observing_ = true;
    auto& center = kit::NotificationCenter::defaultCenter();
    center.addObserver(
        this, "TakePhotoFromAlbumSucceed",
        kit::guard(weakSelf<VZPostNewController>(), [this](const kit::Notification& n) { addPhotos(n); }));
    center.addObserver(
        this, "UserLoginSuccessNotificationName",
        kit::guard(weakSelf<VZPostNewController>(), [this](const kit::Notification&) { onUserLoginSuccess(); }));
    center.addObserver(
        this, "CancelPostImageSuccessNotificationName",
        kit::guard(weakSelf<VZPostNewController>(), [this](const kit::Notification&) { cancelPostImage(); }));
  }
  isCancel_ = true;
  buildPage();
  kit::RunLoop::main().performAfter(
      kGridDelay, kit::guard(weakSelf<VZPostNewController>(), [this] { setupGrideView(); }), this, "setupGrideView");
}

void VZPostNewController::buildPage() {
  setTitle(isTopical_ ? "话题" : "发新帖");
  const double w = view()->bounds().size.width;
  const bool modern = kit::Device::current().systemVersionNumber() >= 7;
  const double h = modern ? kit::Screen::main().bounds().size.height : view()->bounds().size.height;

  if (auto nav = navigationController()) {
    auto bar = nav->navigationBar();
    rightBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    const auto barSize = bar->frame().size;
    rightBtn_->setFrame({barSize.width - 65, (barSize.height - 40) / 2, 60, 40});
    rightBtn_->setTitle("确认", kit::ControlStateNormal);
    rightBtn_->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
    rightBtn_->addTarget(this,
                         std::function<void()>(kit::guard(weakSelf<VZPostNewController>(), [this] { doNextStep(); })),
                         kit::ControlEventTouchUpInside);
    bar->addSubview(rightBtn_);
  }

  baseScro_ = kit::make<VScrollView>();
  baseScro_->initWithFrame({0, 0, w, h});
  baseScro_->setBackgroundColor(colorWithHex(0xEBEBEB));
  baseScro_->setShowsHorizontalScrollIndicator(false);
  baseScro_->setShowsVerticalScrollIndicator(false);
  baseScro_->setDelaysContentTouches(false);
  baseScro_->setCanCancelContentTouches(true);
  const double top = modern ? 64.0 : 44.0;
  baseScro_->setContentInset({top, 0, 0, 0});
  baseScro_->setContentOffset({0, -top});  // the first row starts below the navigation bar
  if (modern) baseScro_->setContentSize({w, h + 5});
  baseScro_->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self<VZPostNewController>()));
  view()->addSubview(baseScro_);
  const std::weak_ptr<kit::TextViewDelegate> textDelegate = self<VZPostNewController>();

  postTitleView_ = kit::make<kit::View>();
  postTitleView_->initWithFrame({0, 0, w, 41});
  postTitleView_->setBackgroundColor(kit::Color::whiteColor());
  baseScro_->addSubview(postTitleView_);
  if (isTopical_) {
    titleHeader_ = kit::make<kit::ImageView>();
    titleHeader_->initWithFrame({15, 10, 20, 20});
    titleHeader_->setImage(kit::Image::imageNamed("title_header"));
    postTitleView_->addSubview(titleHeader_);
  }
  titleTextView_ = makeTextView(isTopical_ ? kit::Rect{40, 0, w - 45, 40} : kit::Rect{15, 0, w - 20, 40}, "标题");
  titleTextView_->setContentInset({4, 0, 0, 0});
  titleTextView_->setDelegate(textDelegate);
  postTitleView_->addSubview(titleTextView_);
  auto line = kit::make<kit::View>();
  line->initWithFrame({15, 40.5, w - 30, 0.5});
  line->setBackgroundColor(kit::Color::white(214.0 / 255));
  postTitleView_->addSubview(line);

  inputTextView_ = makeTextView(
      {0, 41, w, 121}, isTopical_ ? " 填写内容正文（不少于十个字）" : "  怎么做的,什么颜色...对其它MM很有帮助哦");
  inputTextView_->setContentInset({-3, 0, 3, 0});
  inputTextView_->setDelegate(textDelegate);
  if (auto draft = kit::Archiver::unarchiveObjectWithFile(draftPath(kDraftName))) {
    if (draft->is_object() && draft->contains(kDraftName) && (*draft)[kDraftName].is_string()) {
      inputTextView_->setText((*draft)[kDraftName].get<std::string>());
    }
  }
  baseScro_->addSubview(inputTextView_);
  const double bodyBottom = inputTextView_->frame().maxY();
  inputCountLabel_ = makeLabel({w - 50, bodyBottom - 20, 50, 20}, 10, colorWithHex(kHintColor));
  inputCountLabel_->setTextAlignment(kit::TextAlignment::Center);
  baseScro_->addSubview(inputCountLabel_);
  updateBodyCounter();

  flagView_ = kit::make<kit::View>();
  flagView_->initWithFrame({0, bodyBottom + 10, w, 43});
  flagView_->setBackgroundColor(kit::Color::whiteColor());
  baseScro_->addSubview(flagView_);
  auto flagIcon = kit::make<kit::ImageView>();
  flagIcon->initWithFrame({15, 12, 20, 20});
  flagIcon->setImage(kit::Image::imageNamed("flag_icon.png"));
  flagView_->addSubview(flagIcon);
  flagScroll_ = kit::make<VScrollView>();
  flagScroll_->initWithFrame({40, 0, w - 40, 44});
  flagScroll_->setBackgroundColor(kit::Color::clearColor());
  flagScroll_->setShowsHorizontalScrollIndicator(false);
  flagScroll_->setShowsVerticalScrollIndicator(false);
  flagScroll_->setContentInset({});
  flagView_->addSubview(flagScroll_);
  if (isTopical_) {
    std::vector<Flag> flags(topicalFlags_.begin(), topicalFlags_.end());
    createFlags(flags);
  } else {
    flagView_->addSubview(flagTipLabel());
    auto tap = kit::make<kit::TapGestureRecognizer>();
    tap->initWithTarget(
        this, kit::guard(weakSelf<VZPostNewController>(), [this](kit::GestureRecognizer&) { selectFlags(); }));
    flagView_->addGestureRecognizer(tap);
  }

  shareView_ = kit::make<kit::View>();
  shareView_->initWithFrame({0, flagView_->frame().maxY() + 10, w, 46});
  shareView_->setBackgroundColor(kit::Color::whiteColor());
  baseScro_->addSubview(shareView_);
  auto syncLabel = makeLabel({15, 10, 60, 26}, 15, colorWithHex(0x666666));
  syncLabel->setText("同步到");
  shareView_->addSubview(syncLabel);
  buildShareToggles();

  // A keyboard bar for ending the body's editing; no text view carries it.
  toolView_ = kit::make<kit::View>();
  toolView_->initWithFrame({0, 0, w, 30});
  auto done = kit::Button::buttonWithType(kit::ButtonType::System);
  done->setFrame({w - 60, 0, 60, 30});
  done->setTitle("完成", kit::ControlStateNormal);
  done->addTarget(this,
                  std::function<void()>(kit::guard(weakSelf<VZPostNewController>(), [this] { dismissKeyBoard(); })),
                  kit::ControlEventTouchUpInside);
  toolView_->addSubview(done);
}

const std::shared_ptr<kit::Label>& VZPostNewController::flagTipLabel() {
  if (!flagTipLabel_) {
    const auto row = flagView_ ? flagView_->frame().size : kit::Size{view()->bounds().size.width, 43};
    flagTipLabel_ = makeLabel({39, 0, row.width - 35, row.height}, 15, colorWithHex(0x999999));
    flagTipLabel_->setText("添加标签(会有助于别人找到您的帖子哦)");
  }
  return flagTipLabel_;
}

const std::shared_ptr<kit::Label>& VZPostNewController::tipLabel() {
  if (!tipLabel_) {
    tipLabel_ = makeLabel({8, 0, view()->bounds().size.width, 20}, 15, kit::Color::grayColor());
    tipLabel_->setText("点击缩略图，可以编辑美化图片哦~");
  }
  return tipLabel_;
}

void VZPostNewController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入发帖详情页");
  if (auto nav = navigationController()) nav->navigationBar()->setAlpha(1);
  if (rightBtn_) rightBtn_->setHidden(false);
  VZRoutes::hidesTabBar(true, true);
}

void VZPostNewController::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开发帖详情页");
  if (rightBtn_) rightBtn_->setHidden(true);
  if (inputTextView_) inputTextView_->resignFirstResponder();
}

void VZPostNewController::didReceiveMemoryWarning() {
  if (inputTextView_) saveDescribe(inputTextView_->text(), kDraftName);
  const bool offScreen = isViewLoaded() && !view()->window();
  VZBaseVC::didReceiveMemoryWarning();
  if (offScreen) dropViews();
}

void VZPostNewController::dropViews() {
  kit::RunLoop::main().cancelPerforms(this, "setupGrideView");
  if (rightBtn_) rightBtn_->removeFromSuperview();
  setView(nullptr);
  baseScro_.reset();
  gridView_.reset();
  tipLabel_.reset();
  shareView_.reset();
  shareToSinaButton_.reset();
  shareToQQButton_.reset();
  shareToFBButton_.reset();
  shareToWXButton_.reset();
  shareSelectView_.reset();
  flagView_.reset();
  flagScroll_.reset();
  flagTipLabel_.reset();
  inputTextView_.reset();
  inputCountLabel_.reset();
  postTitleView_.reset();
  titleHeader_.reset();
  titleTextView_.reset();
  rightBtn_.reset();
}

void VZPostNewController::goBack() {
  if (inputTextView_) saveDescribe(inputTextView_->text(), kDraftName);
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void VZPostNewController::saveDescribe(const std::optional<std::string>& text, const std::string& name) {
  if (!text) return;
  kit::Archiver::archiveRootObject(json{{kDraftName, *text}}, draftPath(name));
}

void VZPostNewController::dismissKeyBoard() {
  if (inputTextView_) inputTextView_->resignFirstResponder();
}

void VZPostNewController::showLoginVC(bool isChangeTab) {
  auto login = VZRoutes::login(isChangeTab);
  if (auto nav = navigationController()) nav->presentViewController(login, true);
}

// ---- Tags ----

void VZPostNewController::selectFlags() {
  if (isTopical_) return;
  if (!flagVC_) {
    flagVC_ = kit::make<VZPostFlagController>();
    flagVC_->initWithShowBackButton(true);
    flagVC_->setDelegate(std::weak_ptr<VZPostFlagSelectedDelegate>(self<VZPostNewController>()));
    flagNVC_ = kit::make<kit::NavigationController>();
    flagNVC_->initWithRootViewController(flagVC_);
  }
  presentViewController(flagNVC_, true);
}

void VZPostNewController::confirmToback(bool) {
  if (!flagVC_) return;
  std::vector<Flag> flags(flagVC_->selectedflags().begin(), flagVC_->selectedflags().end());
  createFlags(flags);
}

void VZPostNewController::createFlags(const std::vector<Flag>& flags) {
  if (!flagScroll_) return;
  for (const auto& sub : std::vector<std::shared_ptr<kit::View>>(flagScroll_->subviews())) {
    if (std::dynamic_pointer_cast<kit::Label>(sub)) sub->removeFromSuperview();
  }
  if (flagTipLabel_) flagTipLabel_->setHidden(!flags.empty());
  const kit::Font font = appFont(12);
  double x = 5;
  for (const auto& flag : flags) {
    const std::string text = flagTitle(flag);
    const double width = VZStringUtil::getLabelLength(text, font, 26);
    auto chip = makeLabel({x, 9, width + 10, 26}, 12, kit::Color::whiteColor());
    chip->setText(text);
    chip->setTextAlignment(kit::TextAlignment::Center);
    chip->setNumberOfLines(1);
    chip->setBackgroundColor(kit::Color::rgb(251.0 / 255, 60.0 / 255, 104.0 / 255));
    chip->layer()->setCornerRadius(5);
    chip->setClipsToBounds(true);
    flagScroll_->addSubview(chip);
    x += chip->frame().size.width + 5;
  }
  flagScroll_->setContentSize({x, 44});
}

// ---- Shop ----

void VZPostNewController::selectStoreArea() {
  if (!searchShopVC_) {
    searchShopVC_ = kit::make<VZPostSearchVC>();
    searchShopVC_->initWithShowBackButton(true);
    searchShopVC_->setIsPost(true);
    searchShopVC_->setDelegate(std::weak_ptr<VZPostSearchDelegate>(self<VZPostNewController>()));
    shopNav_ = kit::make<kit::NavigationController>();
    shopNav_->initWithRootViewController(searchShopVC_);
  }
  searchShopVC_->setStore_id(store_id_);
  if (auto nav = navigationController()) nav->presentViewController(shopNav_, true);
}

void VZPostNewController::onTableViewCellSelected(const std::shared_ptr<VZShopProfileItem>& shop) {
  if (!shop) {
    clearStoreName();
    return;
  }
  store_id_ = shop->store_id ? std::optional<std::string>(std::to_string(*shop->store_id)) : std::nullopt;
  store_name_ = shop->store_name;
  auto session = GlobalDataModel::sharedInstance();
  session->setLast_storeDic(std::make_shared<const json>(shopDictionary(*shop)));
  session->archive();
}

void VZPostNewController::clearStoreName() {
  store_id_.reset();
  store_name_.reset();
  auto session = GlobalDataModel::sharedInstance();
  session->setLast_storeDic(nullptr);
  session->archive();
}

// ---- Title and body ----

int64_t VZPostNewController::limitOf(const kit::TextView& textView) const {
  return &textView == inputTextView_.get() ? kBodyLimit : kTitleLimit;
}

bool VZPostNewController::shouldChangeTextInRange(kit::TextView& textView, kit::Range range,
                                                  const std::string& replacement) {
  if (replacement == "\n") {
    textView.resignFirstResponder();
    return false;
  }
  const int64_t limit = limitOf(textView);
  const std::string current = textView.text();
  const int64_t length = kit::text::length(current);
  if (length - range.length + kit::text::length(replacement) <= limit) return true;
  const int64_t room = limit - length;
  if (room >= 0) {
    const std::string inserted = kit::text::prefix(replacement, room);
    textView.setText(kit::text::replace(current, range, inserted));
    textView.resignFirstResponder();
    textView.setSelectedRange({range.location + kit::text::length(inserted), 0});
    if (&textView == inputTextView_.get()) updateBodyCounter();
  } else {
    textView.setText(kit::text::prefix(kit::text::replace(current, range, replacement), limit - 1));
    if (&textView == inputTextView_.get() && inputCountLabel_) {
      const std::string full = std::to_string(limit);
      kit::AttributedString counter("(" + full + "/" + full + ")",
                                    kit::TextAttributes{.foregroundColor = colorWithHex(kHintColor)});
      counter.addAttributes({.foregroundColor = colorWithHex(kAccentColor)}, {1, kit::text::length(full)});
      inputCountLabel_->setAttributedText(counter);
    }
  }
  return false;
}

void VZPostNewController::textViewDidChange(kit::TextView& textView) {
  const int64_t limit = limitOf(textView);
  const bool body = &textView == inputTextView_.get();
  if (kit::text::length(textView.text()) > limit) {
    char tip[128];
    std::snprintf(tip, sizeof tip, "%s字数不能大于%" PRId64, body ? "内容" : "标题", limit);
    showErrorTip(*this, tip);
    textView.setText(kit::text::prefix(textView.text(), limit));
  }
  if (body) updateBodyCounter();
}

void VZPostNewController::updateBodyCounter() {
  if (!inputCountLabel_ || !inputTextView_) return;
  const std::string count = std::to_string(kit::text::length(inputTextView_->text()));
  kit::AttributedString counter("(" + count + "/" + std::to_string(kBodyLimit) + ")",
                                kit::TextAttributes{.foregroundColor = colorWithHex(kHintColor)});
  counter.addAttributes({.foregroundColor = colorWithHex(kAccentColor)}, {1, kit::text::length(count)});
  inputCountLabel_->setAttributedText(counter);
}

void VZPostNewController::scrollViewDidScroll(kit::ScrollView& scrollView) {
  if (&scrollView == baseScro_.get() && inputTextView_) inputTextView_->resignFirstResponder();
}

// ---- Picture grid ----

void VZPostNewController::setupGrideView() {
  if (gridView_ || !baseScro_) return;
  const double w = view()->bounds().size.width;
  const double side = kItemSide * scale();
  gridView_ = kit::make<lq::GridView>();
  gridView_->initWithFrame({0, shareView_->frame().maxY() + kGridMargin, w, side + 2 * kGridMargin});
  gridView_->setBackgroundColor(kit::Color::whiteColor());
  gridView_->setItemSpacing((w - kColumns * side - 2 * kGridMargin) / (kColumns - 1));
  gridView_->setMinEdgeInsets({kGridMargin, kGridMargin, kGridMargin, kGridMargin});
  gridView_->setCenterGrid(false);
  gridView_->setBounces(false);
  gridView_->setEditing(false);
  gridView_->setActionDelegate(std::weak_ptr<lq::GridViewActionDelegate>(self<VZPostNewController>()));
  gridView_->setSortingDelegate(std::weak_ptr<lq::GridViewSortingDelegate>(self<VZPostNewController>()));
  gridView_->setDataSource(std::weak_ptr<lq::GridViewDataSource>(self<VZPostNewController>()));
  baseScro_->addSubview(gridView_);
  reloadInputImages();
}

void VZPostNewController::reloadInputImages() {
  const auto n = static_cast<int64_t>(postArray_.size());
  isCanAddImage_ = n < kMaxPictures;
  if (!gridView_) return;
  const int64_t items = isCanAddImage_ ? n + 1 : n;
  const int64_t rows = (items + kColumns - 1) / kColumns;
  const double side = kItemSide * scale();
  gridView_->setFrame({0, shareView_->frame().maxY() + kGridMargin, view()->bounds().size.width,
                       side * rows + kGridMargin * rows + kGridMargin});
  gridView_->setLastTileSwappable(n == kMaxPictures);
  gridView_->reloadData();
  updateLayout();
}

void VZPostNewController::updateLayout() {
  if (!gridView_ || !baseScro_) return;
  auto tip = tipLabel();
  if (tip->superview() != baseScro_) baseScro_->addSubview(tip);
  auto f = tip->frame();
  tip->setFrame({f.origin.x, gridView_->frame().maxY() + 11, f.size.width, f.size.height});
  baseScro_->setContentSize({baseScro_->bounds().size.width, tip->frame().maxY() + 5});
}

int64_t VZPostNewController::numberOfItemsInGridView(lq::GridView&) {
  const auto n = static_cast<int64_t>(postArray_.size());
  return n < kMaxPictures ? n + 1 : n;
}

kit::Size VZPostNewController::sizeForItemsInGridView(lq::GridView&) {
  const double side = kItemSide * scale();
  return {side, side};
}

std::shared_ptr<lq::GridViewCell> VZPostNewController::cellForItemAtIndex(lq::GridView& grid, int64_t index) {
  const auto size = sizeForItemsInGridView(grid);
  auto cell = grid.dequeueReusableCell();
  if (!cell) {
    cell = kit::make<lq::GridViewCell>();
    cell->initWithFrame({{}, size});
  }
  auto image = std::dynamic_pointer_cast<kit::ImageView>(cell->contentView());
  if (!image) {
    image = kit::make<kit::ImageView>();
    image->initWithFrame({{}, size});
    cell->setContentView(image);
  }
  image->setUserInteractionEnabled(true);
  image->setContentMode(kit::ContentMode::ScaleToFill);
  const auto n = static_cast<int64_t>(postArray_.size());
  image->setImage(index < n ? std::const_pointer_cast<kit::Image>(postArray_[index])
                            : kit::Image::imageNamed("3tag_addimage.png"));
  cell->deleteButton()->setHidden(true);
  return cell;
}

bool VZPostNewController::canDeleteItemAtIndex(lq::GridView&, int64_t index) {
  return index <= static_cast<int64_t>(postArray_.size());
}

void VZPostNewController::didTapOnItemAtIndex(lq::GridView&, int64_t index) {
  const auto n = static_cast<int64_t>(postArray_.size());
  if (isCanAddImage_ && index == n) {
    addImage();
  } else if (index >= 0 && index < n) {
    editImageAtIndex(index);
  }
}

void VZPostNewController::editImageAtIndex(int64_t index) {
  auto editor = kit::make<VZPhotoEditingController>();
  editor->initWithShowBackButton(true);
  editor->setDelegate(std::weak_ptr<photoEditingDelegate>(self<VZPostNewController>()));
  // The editor's view loads with the photos and puts its counter and "确定" on its navigation
  // controller's bar: that controller comes first.
  auto stack = kit::make<kit::NavigationController>();
  stack->initWithRootViewController(editor);
  editor->setPhotoArray(postArray_);
  editor->setCurrentIndex(index);
  if (auto nav = navigationController()) nav->presentViewController(stack, true);
}

void VZPostNewController::processDeleteActionForItemAtIndex(lq::GridView& grid, int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(postArray_.size())) return;
  postArray_.erase(postArray_.begin() + index);
  grid.removeObjectAtIndex(index, true);
  reloadInputImages();
}

void VZPostNewController::didStartMovingCell(lq::GridView&, lq::GridViewCell& cell) {
  auto content = cell.contentView();
  kit::View::animateWithDuration(
      0.2, 0, kit::ViewAnimationOptionAllowUserInteraction,
      [content] { content->setTransform(kit::AffineTransform::scale(1.1, 1.1)); }, nullptr);
}

void VZPostNewController::didEndMovingCell(lq::GridView&, lq::GridViewCell& cell) {
  auto content = cell.contentView();
  kit::View::animateWithDuration(
      0.2, 0, kit::ViewAnimationOptionAllowUserInteraction,
      [content] { content->setTransform(kit::AffineTransform::identity()); }, nullptr);
}

void VZPostNewController::exchangeItemAtIndex(lq::GridView&, int64_t index, int64_t withIndex) {
  const auto n = static_cast<int64_t>(postArray_.size());
  if (index < 0 || withIndex < 0 || index >= n || withIndex >= n) return;
  std::swap(postArray_[index], postArray_[withIndex]);
}

void VZPostNewController::gridViewStartScroll(lq::GridView&) {
  if (baseScro_) baseScro_->setScrollEnabled(false);
}

void VZPostNewController::gridViewEndScroll(lq::GridView&) {
  if (baseScro_) baseScro_->setScrollEnabled(true);
}

void VZPostNewController::addImage() {
  selectImageTypeView_ = kit::make<VZSelectImageTypeView>();
  selectImageTypeView_->initWithFrame(kit::Screen::main().bounds());
  selectImageTypeView_->setDelegate(std::weak_ptr<VZSelectImageTypeViewDelegate>(self<VZPostNewController>()));
  selectImageTypeView_->show();
}

void VZPostNewController::clickAlbum() {
  if (auto nav = navigationController()) {
    nav->navigationBar()->setUserInteractionEnabled(true);
    if (auto item = navigationItem()->leftBarButtonItem()) item->setEnabled(true);
  }
  kit::RunLoop::main().post(kit::guard(weakSelf<VZPostNewController>(), [this] { goToLibrary(); }));
  if (selectImageTypeView_) selectImageTypeView_->hide();
}

void VZPostNewController::clickCamera() {
  if (auto nav = navigationController()) {
    nav->navigationBar()->setUserInteractionEnabled(true);
    if (auto item = navigationItem()->leftBarButtonItem()) item->setEnabled(true);
  }
  if (!PWTakePictureViewController::hasCamera()) {
    showErrorTip(*this, "设备没有摄像头");
    return;
  }
  const bool modern = kit::Device::current().systemVersionNumber() >= 7;
  if (modern && kit::CaptureDevice::authorizationStatusForMediaType(kit::kMediaTypeVideo) ==
                    kit::AuthorizationStatus::NotDetermined) {
    kit::CaptureDevice::requestAccessForMediaType(kit::kMediaTypeVideo,
                                                  [weak = weakSelf<VZPostNewController>()](bool granted) {
                                                    auto page = weak.lock();
                                                    if (!page) return;
                                                    if (granted) {
                                                      page->openCamera();
                                                    } else {
                                                      VZSelectImageTypeView::refusesCamera();
                                                    }
                                                  });
    return;
  }
  if (VZSelectImageTypeView::refusesCamera()) return;
  openCamera();
}

void VZPostNewController::openCamera() {
  auto camera = kit::make<PWTakePictureViewController>();
  camera->init();
  camera->setIsRootController(false);
  camera->setDelegate(std::weak_ptr<takePictureDelegate>(self<VZPostNewController>()));
  camera->setIsAdd(true);
  auto stack = kit::make<VZTPNVController>();
  stack->initWithRootViewController(camera);
  std::weak_ptr<VZSelectImageTypeView> sheet = selectImageTypeView_;
  presentViewController(stack, true, [sheet] {
    if (auto s = sheet.lock()) s->hide();
  });
}

bool VZPostNewController::didTokenPickure(const std::shared_ptr<const kit::Image>& image) {
  if (static_cast<int64_t>(postArray_.size()) >= kMaxPictures) {
    showErrorTip(*this, "图片已经够了哦~");
    return true;
  }
  if (image) postArray_.push_back(image);
  reloadInputImages();
  return true;
}

void VZPostNewController::goToLibrary() {
  auto library = kit::make<VZLibraryPostController>();
  library->initWithShowBackButton(false, false, false);
  library->setIsRootController(false);
  library->setIsAdd(true);
  library->setImageCount(static_cast<int64_t>(postArray_.size()));
  auto stack = kit::make<kit::NavigationController>();
  stack->initWithRootViewController(library);
  if (auto nav = navigationController()) nav->presentViewController(stack, true);
}

void VZPostNewController::addPhotos(const kit::Notification& notification) {
  if (const auto* images = notification.objectAs<ImageList>(); images && !images->empty()) {
    postArray_.insert(postArray_.end(), images->begin(), images->end());
  }
  reloadInputImages();
}

void VZPostNewController::completeEdit(const ImageList& images) {
  postArray_ = images;
  reloadInputImages();
}

// ---- Publishing ----

// The answers a round still waits for. An answer of a round that is no longer the page's (the
// round was cancelled) is dropped.
struct VZPostNewController::Round {
  size_t waiting = 0;
};

void VZPostNewController::doNextStep() {
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  if (!GlobalDataModel::sharedInstance()->isLogin()) {
    showErrorTip(*this, "您还没有登录呢,请您登录!~");
    showLoginVC(false);
    return;
  }
  if (postArray_.empty()) {
    showErrorTip(*this, "您还没有选择图片~");
    return;
  }
  if (isTopical_) {
    const auto util = VZStringUtil::shareInstance();
    const std::string body = inputTextView_ ? inputTextView_->text() : std::string();
    const std::string title = titleTextView_ ? titleTextView_->text() : std::string();
    if (kit::text::length(util->isNONil(body) ? body : std::string()) < 10) {
      showErrorTip(*this, "话题内容最少10个字");
      return;
    }
    if (kit::text::length(util->isNONil(title) ? title : std::string()) < 3) {
      showErrorTip(*this, "话题标题最少3个字");
      return;
    }
  }
  if (isPublishing()) return;
  isCancel_ = true;
  startPost();
}

void VZPostNewController::createPostModel() {
  if (postService_) return;
  postService_ = kit::make<VZPostService>();
  postService_->init();
}

void VZPostNewController::resetPhotoIds() {
  photoIDs_.assign(postArray_.size(), nullptr);
  hasPhotoIDs_ = true;
}

void VZPostNewController::startPost() {
  // A second round would send the pending pictures again and create the post twice.
  if (isPublishing()) return;
  if (titleTextView_) titleTextView_->resignFirstResponder();
  if (inputTextView_) inputTextView_->resignFirstResponder();
  showLoadingView(*this, std::string("发送中。。。"), true);
  MobClick::event("clicked_Publish_Btn");
  createPostModel();
  if (!hasPhotoIDs_) resetPhotoIds();
  if (!checkNetWork()) {
    showErrorTip(*this, "您当前没有网络,请检查您的网络!~");
    hidLoadingView(*this);
    return;
  }
  if (!isCancel_) {
    hidLoadingView(*this);
    return;
  }
  if (errorArray_.empty()) {
    errorArray_ = postArray_;
    resetPhotoIds();
  }
  auto round = std::make_shared<Round>();
  round->waiting = errorArray_.size();
  round_ = round;
  const auto weak = weakSelf<VZPostNewController>();
  const ImageList pending = errorArray_;
  std::vector<std::shared_ptr<const kit::Image>> unreadable;
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
    const auto image = *it;
    auto data = image ? kit::jpegRepresentation(*image, 0.8) : std::nullopt;
    if (!data) {
      unreadable.push_back(image);
      continue;
    }
    postService_->setImageDataForUpLoading(std::move(*data));
    postService_->sendImageWithRetryDictionary(
        nullptr,
        [weak, round, image](const std::string&, const json& response) {
          auto page = weak.lock();
          if (!page) return;
          const json* content = response.is_object() && response.contains("content") ? &response["content"] : nullptr;
          page->uploadAnswered(round, image, content && content->is_object() ? content : nullptr);
        },
        [weak, round, image](const std::optional<kit::Error>&, const json&) {
          if (auto page = weak.lock()) page->uploadAnswered(round, image, nullptr);
        });
  }
  // A picture that cannot be encoded is a failed upload of this round.
  for (const auto& image : unreadable) uploadAnswered(round, image, nullptr);
}

void VZPostNewController::uploadAnswered(const std::shared_ptr<Round>& round,
                                         const std::shared_ptr<const kit::Image>& image, const json* content) {
  if (round != round_) return;
  if (content) {
    // The slot of the picture where it stands now; a picture shown twice fills its first empty slot.
    for (size_t i = 0; i < postArray_.size() && i < photoIDs_.size(); ++i) {
      if (postArray_[i] == image && !photoIDs_[i]) {
        photoIDs_[i] = std::make_shared<const json>(*content);
        break;
      }
    }
    auto it = std::find(errorArray_.begin(), errorArray_.end(), image);
    if (it != errorArray_.end()) errorArray_.erase(it);
  }
  if (round->waiting > 0 && --round->waiting == 0) roundEnded();
}

void VZPostNewController::roundEnded() {
  round_.reset();
  if (!isCancel_) return;
  if (!errorArray_.empty()) {
    postImageFailed(std::to_string(errorArray_.size()));
  } else {
    sendPost(photoIDs_);
  }
}

void VZPostNewController::postImageFailed(const std::string& count) {
  hidLoadingView(*this);
  if (count == "0") return;
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("发送错误", "有" + count + "张图片没有发送成功,要尝试再发一次吗？", {}, std::nullopt, {});
  const auto weak = weakSelf<VZPostNewController>();
  alert->addButtonWithTitle("确定", kit::AlertActionStyle::Default, [weak] {
    kit::RunLoop::main().performAfter(
        0.2,
        [weak] {
          if (auto page = weak.lock()) page->startPost();
        },
        weak.lock().get(), "startPost");
  });
  alert->setCancelButtonIndex(alert->addButtonWithTitle("取消", kit::AlertActionStyle::Cancel));
  alert->show();
}

std::vector<std::string> VZPostNewController::postTags() const {
  if (isTopical_) return topicalFlags_;
  std::vector<std::string> tags;
  if (flagVC_) {
    for (const auto& flag : flagVC_->selectedflags()) tags.push_back(flagTitle(flag));
  }
  return tags;
}

void VZPostNewController::sendPost(const std::vector<Slot>& slots) {
  const auto util = VZStringUtil::shareInstance();
  json parameters = json::object();
  const auto& shop = GlobalDataModel::sharedInstance()->user_store_id();
  if (util->isNONil(shop)) parameters["store_id"] = *shop;
  std::string tags;
  for (const auto& tag : postTags()) tags += tag + "#";
  if (!tags.empty()) parameters["tags"] = tags;

  const std::string title = titleTextView_ ? titleTextView_->text() : std::string();
  const std::string body = inputTextView_ ? inputTextView_->text() : std::string();
  json slide = json::array();
  for (const auto& slot : slots) {
    if (!slot) continue;
    slide.push_back({{"type", "image"},
                     {"file_id", slotText(*slot, "file_id")},
                     {"width", slotText(*slot, "width")},
                     {"height", slotText(*slot, "height")},
                     {"meta_id", slotText(*slot, "id")}});
  }
  const json content = {{"topic_title", util->isNONil(title) ? title : std::string()},
                        {"title", util->isNONil(body) ? body : std::string()},
                        {"slide", slide}};
  parameters["post_content"] = content.dump();
  postText_ = body;

  createPostModel();
  isCreating_ = true;
  const auto weak = weakSelf<VZPostNewController>();
  postService_->sendNewPostWithDictionary(
      parameters,
      [weak](const std::string&, const json& response) {
        if (auto page = weak.lock()) page->postSucceeded(response);
      },
      [weak](const std::optional<kit::Error>& error, const json& response) {
        if (auto page = weak.lock()) page->postFailed(error, response);
      });
}

void VZPostNewController::postSucceeded(const json& response) {
  isCreating_ = false;
  hidLoadingView(*this);
  MobClick::event("publishSucc");
  const auto created = response.is_object() ? response.find("content") : response.end();
  shareNewPost(created != response.end() && created->is_object() ? *created : json::object());
  showErrorTip(*this, isTopical_ ? "话题发表成功,正在等待审核" : "帖子发表成功,正在等待审核");
  kit::NotificationCenter::defaultCenter().post("PostSuccessNotificationName");
  for (const char* name : {kDraftName, "money"}) {
    const std::string path = draftPath(name);
    if (kit::fs::exists(path)) kit::fs::remove(path);
  }
  closeAfterPost();
}

void VZPostNewController::closeAfterPost() {
  auto nav = navigationController();
  if (isTopical_ && nav) nav->popViewControllerAnimated(true);
  if (!nav) return;
  const auto stack = nav->viewControllers();
  for (const auto& screen : stack) {
    auto library = std::dynamic_pointer_cast<VZLibraryPostController>(screen);
    auto camera = std::dynamic_pointer_cast<PWTakePictureViewController>(screen);
    if (!library && !camera) continue;
    if (library ? library->isRootController() : camera->isRootController()) {
      auto root = tesselTabBarController(*this);
      if (!root) root = std::dynamic_pointer_cast<TesselTabBarController>(VZRoutes::rootTabBarController());
      if (!root) continue;
      root->dismissViewControllerAnimated(true);
      if (root->tabBar())
        root->setSelectedIndex(static_cast<uint64_t>(std::max<int64_t>(0, root->tabBar()->oldSelectedIndex())));
    } else {
      if (auto own = screen->navigationController()) own->dismissViewControllerAnimated(true);
      VZRoutes::hidesTabBar(true, true);
    }
  }
}

void VZPostNewController::postFailed(const std::optional<kit::Error>& error, const json& response) {
  isCreating_ = false;
  MobClick::event("publishFail");
  hidLoadingView(*this);
  auto nav = navigationController();
  if (nav && std::dynamic_pointer_cast<VZPostNewController>(nav->topViewController()))
    showNetWrokError(error, response);
}

void VZPostNewController::loadingViewCancle() {
  hidLoadingView(*this);
  kit::NotificationCenter::defaultCenter().post("CancelPostImageSuccessNotificationName");
  if (postService_ && postService_->isLoading()) postService_->cancel();
  kit::RunLoop::main().cancelPerforms(this, "startPost");
  kit::RunLoop::main().cancelPerforms(this, "sendPost");
}

void VZPostNewController::cancelPostImage() {
  if (postService_) postService_->cancel();
  isCancel_ = false;
  kit::RunLoop::main().cancelPerforms(this, "startPost");
  // Cancelled requests never answer: the round and the creation end here, and what the answers
  // already left in the slots and the pending list stays.
  round_.reset();
  isCreating_ = false;
}

// ---- Sync toggles ----

void VZPostNewController::buildShareToggles() {
  const double w = shareView_->frame().size.width;
  const auto weak = weakSelf<VZPostNewController>();
  auto toggle = [&](const char* image, double x) {
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame({x, 7, 31, 31});
    button->setImage(kit::Image::imageNamed(image), kit::ControlStateNormal);
    button->setAdjustsImageWhenHighlighted(false);
    std::weak_ptr<kit::Button> weakButton = button;
    button->addTarget(this, std::function<void()>([weak, weakButton] {
                        auto page = weak.lock();
                        auto tapped = weakButton.lock();
                        if (page && tapped) page->setShareButtonState(tapped);
                      }),
                      kit::ControlEventTouchUpInside);
    shareView_->addSubview(button);
    return button;
  };
  shareToFBButton_ = toggle("facebookIcon", w - 41);
  if (QQApiInterface::isQQInstalled()) shareToQQButton_ = toggle("qqSpaceIcon", w - 92);
  shareToSinaButton_ = toggle("sinaIcon", shareToQQButton_ ? w - 143 : w - 92);
  if (WXApi::isWXAppInstalled() || WXApi::isWXAppSupportApi())
    shareToWXButton_ = toggle("wxMomentsIcon", shareToSinaButton_->frame().origin.x - 51);

  const auto session = GlobalDataModel::sharedInstance();
  if (session->thirdSiteType() && session->thirdUserId()) {
    if (auto preselected = toggleOfSite(std::atoll(session->thirdSiteType()->c_str()))) {
      preselected->setSelected(true);
      changeSelectViewInBtn(preselected);
    }
  }
}

std::shared_ptr<kit::Button> VZPostNewController::toggleOfSite(int64_t site) const {
  switch (site) {
    case 2:
      return shareToSinaButton_;
    case 8:
      return shareToQQButton_;
    case 32:
      return shareToFBButton_;
    case 64:
      return shareToWXButton_;
    default:
      return nullptr;
  }
}

void VZPostNewController::setShareButtonState(const std::shared_ptr<kit::Button>& button) {
  if (!button) return;
  if (inputTextView_) inputTextView_->resignFirstResponder();
  auto selectOnly = [&](const std::shared_ptr<kit::Button>& chosen) {
    for (const auto& other : {shareToSinaButton_, shareToQQButton_, shareToFBButton_, shareToWXButton_})
      if (other) other->setSelected(other == chosen);
  };
  if (button->isSelected()) {
    button->setSelected(false);
  } else if (button == shareToSinaButton_ && !WeiboSDK::isWeiboAppInstalled()) {
    showErrorTip(*this, "您当前没有安装微博客户端!~");
    return;
  } else {
    selectOnly(button);
    if (button == shareToQQButton_) turnOffWeiboSync();
  }
  changeSelectViewInBtn(button);
}

bool VZPostNewController::isOn(const std::shared_ptr<kit::Button>& toggle) {
  return toggle && toggle->isSelected();
}

void VZPostNewController::turnOffWeiboSync() {
  if (!snsModel_) snsModel_ = VZSnsModel::shareInstance();
  if (auto weibo = snsModel_->getSnsData(VZSupportSiteSina)) weibo->updateSyncStatus(false);
}

void VZPostNewController::changeSelectViewInBtn(const std::shared_ptr<kit::Button>& button) {
  if (!shareView_ || !button) return;
  if (!shareSelectView_) {
    shareSelectView_ = kit::make<kit::ImageView>();
    shareSelectView_->initWithFrame({0, 0, 14, 14});
    shareSelectView_->setImage(kit::Image::imageNamed("share_select.png"));
    shareView_->addSubview(shareSelectView_);
  }
  const auto at = button->frame().origin;
  shareSelectView_->setFrame({at.x + 20, at.y + 20, 14, 14});
  shareSelectView_->setHidden(!button->isSelected());
  shareView_->bringSubviewToFront(shareSelectView_);
}

void VZPostNewController::onUserLoginSuccess() {
  if (isOn(shareToFBButton_) || isOn(shareToQQButton_) || isOn(shareToWXButton_) || isOn(shareToSinaButton_)) return;
  const auto session = GlobalDataModel::sharedInstance();
  if (!session->thirdSiteType() || !session->thirdUserId()) return;
  if (auto toggle = toggleOfSite(std::atoll(session->thirdSiteType()->c_str()))) toggle->setSelected(true);
}

void VZPostNewController::updateShareButtonStatus() {
  if (!shareToSinaButton_) return;
  if (!snsModel_) snsModel_ = VZSnsModel::shareInstance();
  const auto weibo = snsModel_->getSnsData(VZSupportSiteSina);
  shareToSinaButton_->setSelected(weibo && weibo->accessToken && !weibo->isExpired() && weibo->isSync);
}

bool VZPostNewController::onCancel(int64_t) {
  updateShareButtonStatus();
  return true;
}

bool VZPostNewController::onPublishFailed(int64_t, const std::string&) {
  showErrorTip(*this, "分享失败");
  return true;
}

bool VZPostNewController::onPublishFinished(int64_t site) {
  const auto weak = weakSelf<VZPostNewController>();
  kit::RunLoop::main().post([weak, site] {
    auto page = weak.lock();
    if (!page) return;
    showErrorTip(*page, "成功分享到" + VZSnsData::parseSiteNameBySupportSite(site) + "！");
    page->postedToSite(site);
  });
  return true;
}

void VZPostNewController::postedToSite(int64_t) {
  if (snsModel_) snsModel_->releaseDelegate();
}

namespace {

std::string trimBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

void VZPostNewController::shareNewPost(const json& created) {
  const auto util = VZStringUtil::shareInstance();
  const std::string title = titleTextView_ ? titleTextView_->text() : std::string();
  const std::string body = inputTextView_ ? inputTextView_->text() : postText_;
  auto data = std::make_shared<VZShareData>();
  data->postId = slotText(created, "id");
  const auto& userName = GlobalDataModel::sharedInstance()->userName();
  data->userName = userName.value_or("(null)");
  data->imageId = slotText(created, "post_image");
  data->content = trimBlanks(body);
  data->imageWidth = 300;
  data->imageHeight = 300;
  data->contentImage.assign(postArray_.begin(), postArray_.end());
  if (!postArray_.empty()) data->shareImage = postArray_.front();
  lastShareData_ = data;
  if (!snsModel_) snsModel_ = VZSnsModel::shareInstance();

  const std::string acceptedTitle = util->isNONil(title) ? title : std::string();
  if (isOn(shareToQQButton_)) {
    if (isTopical_) {
      data->postTitle = util->isNONil(title) ? title : std::string("我正在使用“甲漆坊APP”甲漆坊，亲一起来Show吧！");
      data->content = util->isNONil(body) ? body : std::string("美的空间需要用心构建，甲漆坊让你的空间美起来！");
    }
    snsModel_->shareToQQZonePost(data, std::nullopt);
    MobClick::event("syntoqq");
    return;
  }
  if (isOn(shareToSinaButton_)) {
    if (isTopical_) {
      const std::string text = acceptedTitle + " " + body;
      if (!util->isNONil(text)) {
        data->content =
            "来看看我的#甲漆坊# #指尖生花# #美甲# #时尚美甲# #创意美甲# #最粉丝# #空降粉丝群# #美拍# (来自#甲漆坊APP#)";
      } else if (kit::text::length(text) < 52) {
        data->content = text + "#甲漆坊# #指尖生花# #美甲#(来自#甲漆坊APP#)";
      } else {
        data->content = kit::text::prefix(text, 50) + "...#甲漆坊# #指尖生花# #美甲#(来自#甲漆坊APP#)";
      }
    }
    snsModel_->shareToSinaPost(data);
    MobClick::event("syntosina");
  }
  if (isOn(shareToFBButton_)) snsModel_->shareTOFaceBook(data);
  if (isOn(shareToWXButton_)) {
    if (isTopical_) {
      const std::string text = acceptedTitle + " " + (util->isNONil(body) ? body : std::string());
      data->content =
          util->isNONil(text) ? text : std::string("甲漆坊让“美”飞起来，做朋友朋友除了需要两肋插刀，还要一起做美甲！");
    }
    snsModel_->sentToWX(data, true);
  }
}
