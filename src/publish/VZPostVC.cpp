/*
 * Builds the page for editing and sending a post from fixed bands: a banner with the header over
 * it, the title and body with a row of tags, the share toggles, and the send button at the bottom.
 * Each create method makes one band, and viewDidLoad calls them in an order that matters, since
 * later ones attach to views made earlier. While there is no share image, the page is locked
 * behind a saving message. A notification observed from init on hands the saved image to
 * fillShareImage.
 */
#include "publish/VZPostVC.h"

#include <array>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ActivityIndicatorView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "share/VZSnsModel.h"
#include "ui/camera/VZHeaderView.h"
#include "ui/controls/VZCameraBasetTextView.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/routes/VZPhotoRoutes.h"
#include "umeng/MobClick.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

namespace {

constexpr double kHeaderHeight = 44;
// The bands stack without gaps: 204 + 180 + 129 = 513. On a page 568 high the send button starts
// at 568 - 54 = 514, so everything just fits; a taller band would run under the button.
constexpr double kBannerHeight = 204;
constexpr double kTextAreaHeight = 180;
constexpr double kToggleAreaHeight = 129;
constexpr double kPostButtonHeight = 54;
constexpr double kChipHeight = 22;
// A chip 22 high placed at y 2 leaves 2 points above and below in the strip of 26.
constexpr double kStripHeight = 26;
constexpr uint32_t kPageColour = 0x1F1624;
constexpr uint32_t kToggleColour = 0x322938;
constexpr uint32_t kToggleTitleColour = 0x807F80;
constexpr uint32_t kPlaceholderColour = 0xB8B8B8;
// The chips' title colours, in turn.
constexpr std::array<uint32_t, 3> kChipColours = {0xFF4770, 0xFF9400, 0x53A43C};

}  // namespace

VZPostVC::~VZPostVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  // Delayed calls and the timer could otherwise still fire after the page is gone, so both are
  // stopped together with the observer.
  kit::RunLoop::main().cancelPerforms(this);
  if (timer_) timer_->invalidate();
}

void VZPostVC::initWithShowBackButton(bool) {
  // The page draws its own header; the navigation bar's back button is never wanted.
  VZBaseVC::initWithShowBackButton(false);
  // Observed from init, not from viewDidLoad, so a picture saved before the view loads is noticed
  // too.
  kit::NotificationCenter::defaultCenter().addObserver(
      this, kImageSavedNotification,
      kit::guard(weakSelf<VZPostVC>(), [this](const kit::Notification& n) { fillShareImage(n); }));
}

// The header comes first because the banner is inserted below it, and the banner precedes the
// saving label and spinner because they are its subviews.
void VZPostVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  view()->setBackgroundColor(colorWithHex(kPageColour));
  createHeaderView();
  createGaussImageView();
  saveGifArray_.clear();
  // With the picture already there, the page opens unlocked and without message or spinner.
  if (!shareImage_) {
    setTouchesEnabled(false);
    createSavedImageAndLblWithDone(false);
    createWaitingAnimationView();
  }
  createDescriptionView();
  createSynchronousView();
  createPostBtn();
  createSnsModel();
  createGifView();
}

void VZPostVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  // Repeated at each appearance, because a page shown in between may have brought the bar back.
  if (auto nav = navigationController()) nav->setNavigationBarHidden(true, animated);
}

VZBaseVC::PageAppearance VZPostVC::pageAppearance() const {
  return {"进入分享内容编辑页", "离开分享内容编辑页"};
}

void VZPostVC::goBack() {
  // Without a navigation controller nothing happens.
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Covers the header as well as the page, so the back arrow is locked together with the rest. The
// header is tested because it exists only after createHeaderView.
void VZPostVC::setTouchesEnabled(bool enabled) {
  view()->setUserInteractionEnabled(enabled);
  if (headerView_) headerView_->setUserInteractionEnabled(enabled);
}

void VZPostVC::createHeaderView() {
  headerView_ = kit::make<VZHeaderView>();
  // The header's left action holds the page weakly, since the page owns the header and a strong
  // capture would form a cycle.
  headerView_->initWithFrameBlockLeftAction({0, 0, view()->bounds().size.width, kHeaderHeight}, "分享",
                                            kit::guard(weakSelf<VZPostVC>(), [this] { goBack(); }));
  view()->addSubview(headerView_);
}

void VZPostVC::createGaussImageView() {
  const double w = view()->bounds().size.width;
  gaussImageView_ = kit::make<kit::ImageView>();
  gaussImageView_->initWithFrame({0, 0, w, kBannerHeight});
  gaussImageView_->setContentMode(kit::ContentMode::ScaleAspectFill);
  // Aspect fill lets the picture grow past the frame, and without clipping it would cover the text
  // area below.
  gaussImageView_->setClipsToBounds(true);
  gaussImageView_->setImage(guassImage_);
  gaussImageView_->setBackgroundColor(colorWithHex(0x18141A, 0.5f));
  // 133 + 71 = 204, so the shade ends exactly at the banner's lower edge.
  auto shade = vzview::picture({0, 133, w, 71}, kit::Image::imageNamed("post_alpha"));
  gaussImageView_->addSubview(shade);
  // The same shade turned over under the header: its title and back arrow read over whatever the
  // backdrop shows there, the nails drawn into it too.
  auto headerShade = vzview::picture({0, 0, w, 71}, kit::Image::imageNamed("post_alpha"));
  // A vertical scale of -1 mirrors the picture top to bottom and leaves its frame in place.
  headerShade->setTransform(kit::AffineTransform::scale(1, -1));
  gaussImageView_->addSubview(headerShade);
  // Placed under the header, so that the title and back arrow stay visible and can be tapped.
  view()->insertSubviewBelow(gaussImageView_, headerView_);
}

void VZPostVC::createSavedImageAndLblWithDone(bool) {
  // Lies at y 109 to 159 in the banner, just under the spinner, whose 20 points around 89.5 end at
  // 99.5.
  savedLbl_ = vzlabel::make({0, 109, gaussImageView_->bounds().size.width, 50}, kit::Font::system(17.5),
                            kit::Color::whiteColor());
  savedLbl_->setText("正在保存到相册...");
  savedLbl_->setTextAlignment(kit::TextAlignment::Center);
  gaussImageView_->addSubview(savedLbl_);
}

void VZPostVC::createWaitingAnimationView() {
  activityIndicatorView_ = kit::make<kit::ActivityIndicatorView>();
  activityIndicatorView_->initWithFrame({0, 0, 20, 20});
  activityIndicatorView_->setActivityIndicatorViewStyle(kit::ActivityIndicatorViewStyle::White);
  activityIndicatorView_->setCenter({view()->bounds().size.width * 0.5, 89.5});
  // Stopping the animation is then enough to take the spinner off the page.
  activityIndicatorView_->setHidesWhenStopped(true);
  activityIndicatorView_->startAnimating();
  gaussImageView_->addSubview(activityIndicatorView_);
}

// Lays out the white band: title at y 7 to 41, rule at 45, body at 50 to 137, and the tag row at
// 180 - 10 - 26 = 144, which leaves 10 points below it.
void VZPostVC::createDescriptionView() {
  const double pageWidth = view()->bounds().size.width;
  auto area = vzview::filled({0, kBannerHeight, pageWidth, kTextAreaHeight}, kit::Color::whiteColor());
  const double w = area->bounds().size.width;
  auto weak = weakSelf<VZPostVC>();

  // Makes both text views alike and adds them to the band. The tip is copied into the callback,
  // because the callback outlives this call.
  auto field = [&](const kit::Rect& frame, const std::string& placeholder, int64_t limit, const std::string& tip) {
    auto textView = kit::make<VZCameraBasetTextView>();
    textView->initWithFrame(frame);
    textView->setFont(kit::Font::system(15));
    textView->setPlaceholderColor(colorWithHex(kPlaceholderColour));
    textView->setPlaceholder(placeholder);
    textView->setReturnKeyType(kit::ReturnKeyType::Done);
    textView->setMaxLenth(limit);
    textView->setTextDidBeyondMaxLength(kit::guard(weak, [this, tip] { showErrorTip(*this, tip); }));
    area->addSubview(textView);
    return textView;
  };
  // The tips spell the limits out as 40 and 1000, so they must change together with kTitleLimit
  // and kDescriptionLimit.
  titleTextView_ = field({11, 7, w - 22, 34}, "添加标题", kTitleLimit, "标题的字数不能大于40!");
  auto rule = vzfeed::strip(area, {15, 45, w - 30, 0.5}, 0xE5E5E5);
  descriptionTextView_ = field({11, 50, w - 22, 87}, "添加描述内容", kDescriptionLimit, "描述内容的字数不能大于1000!");

  const double rowY = kTextAreaHeight - 10 - kStripHeight;
  addFlagButton_ = kit::Button::buttonWithType(kit::ButtonType::System);
  addFlagButton_->setFrame({15, rowY, 87, kStripHeight});
  addFlagButton_->setBackgroundImage(kit::Image::imageNamed("post_addFlag"), kit::ControlStateNormal);
  addFlagButton_->setTitle("#添加标签#", kit::ControlStateNormal);
  addFlagButton_->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  addFlagButton_->titleLabel()->setFont(kit::Font::system(12));
  addFlagButton_->addTarget(this, std::function<void()>(kit::guard(weak, [this] { handleAddFlagBtnAction(); })),
                            kit::ControlEventTouchUpInside);
  area->addSubview(addFlagButton_);

  flagScroll_ = kit::make<kit::ScrollView>();
  // Starts 8 points after the tag button, which ends at 15 + 87 = 102. On a page 320 wide the
  // strip is 190 wide and ends at 300.
  flagScroll_->initWithFrame({110, rowY, pageWidth - 130, kStripHeight});
  flagScroll_->setShowsHorizontalScrollIndicator(false);
  flagScroll_->setShowsVerticalScrollIndicator(false);
  area->addSubview(flagScroll_);
  view()->addSubview(area);

  // The page starts with the fixed tag alone. The member is filled before the chips are drawn from
  // it.
  tagsArray_ = {kFixedTag};
  createTopicalFlags(tagsArray_);
}

// Redraws the chips from the list and also changes the list: the fixed tag is put in front when it
// is not there already. Callers pass tagsArray_ itself, so the stored tags gain it too.
void VZPostVC::createTopicalFlags(std::vector<std::string>& list) {
  // Walks over a copy, because removing a view changes the subviews being looped over. Only
  // buttons are removed, and other subviews of the strip stay.
  for (const auto& sub : std::vector<std::shared_ptr<kit::View>>(flagScroll_->subviews())) {
    if (std::dynamic_pointer_cast<kit::Button>(sub)) sub->removeFromSuperview();
  }
  if (list.empty() || list.front() != kFixedTag) list.insert(list.begin(), kFixedTag);
  const kit::Font font = vzfont::appFont(13);
  double x = 8;
  for (size_t i = 0; i < list.size(); ++i) {
    const double t = VZStringUtil::getLabelLength(list[i], font, kChipHeight);
    auto chip = kit::Button::buttonWithType(kit::ButtonType::System);
    // The chips only display tags; a touch on them is left to the strip, which scrolls.
    chip->setUserInteractionEnabled(false);
    // The width is the text plus 10, and 8 separates two chips. A first text 40 wide gives a chip
    // from 8 to 58, and the next one starts at 66.
    chip->setFrame({x, 2, t + 10, kChipHeight});
    chip->titleLabel()->setFont(font);
    chip->setTitle(list[i], kit::ControlStateNormal);
    // Colour and background go round in threes, so the fourth chip looks like the first again.
    chip->setTitleColor(colorWithHex(kChipColours[i % 3]), kit::ControlStateNormal);
    const auto background = kit::Image::imageNamed("post_flag_" + std::to_string(i % 3));
    // A missing picture gives a chip without background. The 10 point caps keep the corners in
    // shape while the middle stretches to the text.
    const auto stretched =
        background ? background->resizableImageWithCapInsets({10, 10, 10, 10}, kit::ImageResizingMode::Stretch)
                   : nullptr;
    chip->setBackgroundImage(stretched, kit::ControlStateNormal);
    chip->setBackgroundImage(stretched, kit::ControlStateSelected);
    flagScroll_->addSubview(chip);
    x += t + 10 + 8;
  }
  // x already includes the gap after the last chip, so the strip scrolls with the same margin at
  // both ends.
  flagScroll_->setContentSize({x, kStripHeight});
}

// Opens the tag page with the current tags. Its answer replaces the whole list instead of adding
// to it.
void VZPostVC::handleAddFlagBtnAction() {
  presentViewController(VZRoutes::cameraTags(tagsArray_, kit::guard(weakSelf<VZPostVC>(),
                                                                    [this](const std::vector<std::string>& tags) {
                                                                      tagsArray_ = tags;
                                                                      // Puts the fixed tag back if the answer came without
                                                                      // it in front.
                                                                      createTopicalFlags(tagsArray_);
                                                                    })),
                        true);
}

// Common builder of the share toggles. The selected state alone switches picture and title colour,
// so the rest of the code only has to set that state. The tag tells handleSynchronousBtnAction
// which toggle was tapped.
std::shared_ptr<kit::Button> VZPostVC::makeToggle(const kit::Rect& frame, const std::string& normalImgName,
                                                  const std::string& selectedImgName, const std::string& title,
                                                  long tag, kit::EdgeInsets imageInsets, kit::EdgeInsets titleInsets) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame(frame);
  button->setTag(tag);
  button->setBackgroundColor(colorWithHex(kToggleColour));
  button->setImage(kit::Image::imageNamed(normalImgName), kit::ControlStateNormal);
  button->setImage(kit::Image::imageNamed(selectedImgName), kit::ControlStateSelected);
  button->setTitle(title, kit::ControlStateNormal);
  button->setTitleColor(colorWithHex(kToggleTitleColour), kit::ControlStateNormal);
  button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateSelected);
  button->titleLabel()->setFont(kit::Font::system(15));
  button->setImageEdgeInsets(imageInsets);
  button->setTitleEdgeInsets(titleInsets);
  button->addTarget(this,
                    kit::Control::Action(kit::guard(weakSelf<VZPostVC>(),
                                                    [this](kit::Control& sender) {
                                                      // The cast holds because this action is registered
                                                      // only on the button made here.
                                                      handleSynchronousBtnAction(static_cast<kit::Button&>(sender));
                                                    })),
                    kit::ControlEventTouchUpInside);
  return button;
}

namespace {

// Titles sit at their place only where the screen leaves room for it.
kit::EdgeInsets titleInsetsFor(kit::EdgeInsets wide) {
  // A screen 320 wide or narrower gets no insets, so the title keeps the full width that is left
  // beside the icon.
  return kit::Screen::main().bounds().size.width > 320 ? wide : kit::EdgeInsets{};
}

}  // namespace

std::shared_ptr<kit::Button> VZPostVC::getShareToFriendsBtnWithFrame(const kit::Rect& frame) {
  return makeToggle(frame, "synchronous_weixin_unselected", "synchronous_weixin_selected", "微信好友", kFriendTag,
                    {0, 19, 0, frame.size.width - 45}, titleInsetsFor({0, 9, 0, 53}));
}

std::shared_ptr<kit::Button> VZPostVC::getShareToCircleBtnWithFrame(const kit::Rect& frame) {
  return makeToggle(frame, "synchronous_friends_unselected", "synchronous_friends_selected", "朋友圈", kCircleTag,
                    {0, 19, 0, frame.size.width - 44}, titleInsetsFor({0, 0, 0, 64}));
}

std::shared_ptr<kit::Button> VZPostVC::getShareToWeiboBtnWithFrame(const kit::Rect& frame) {
  return makeToggle(frame, "synchronous_weibo_unselected", "synchronous_weibo_selected", "新浪微博", kWeiboTag,
                    {0, 19, 0, frame.size.width - 45}, titleInsetsFor({0, 9, 0, 53}));
}

// Builds a toggle from given pictures and chooses the insets by comparing the title, so a changed
// circle title would get the other insets. Unlike the three above, it applies the title insets on
// every screen width.
std::shared_ptr<kit::Button> VZPostVC::getSynchronousBtnWithFrame(const kit::Rect& frame,
                                                                  const std::string& normalImgName,
                                                                  const std::string& selectedImgName,
                                                                  const std::string& title) {
  const bool circle = title == "朋友圈";
  return makeToggle(frame, normalImgName, selectedImgName, title, 0,
                    kit::EdgeInsets{0, 19, 0, frame.size.width - (circle ? 44 : 45)},
                    circle ? kit::EdgeInsets{0, 0, 0, 64} : kit::EdgeInsets{0, 9, 0, 53});
}

// Sets the toggles in a two by two grid under a caption 38 high. The rows lie at 38 to 83 and 84
// to 129, which uses up kToggleAreaHeight exactly.
void VZPostVC::createSynchronousView() {
  const double w = view()->bounds().size.width;
  auto area = vzview::filled({0, kBannerHeight + kTextAreaHeight, w, kToggleAreaHeight}, colorWithHex(kPageColour));
  auto label = vzlabel::make({16, 0, w, 38}, kit::Font::system(15), colorWithHex(kToggleTitleColour));
  label->setText("同步到");
  area->addSubview(label);

  // Leaves a line of one point between the columns: a width of 320 gives cells of 159.5, the
  // second starting at 160.5.
  const double h = (w - 1) * 0.5;
  synchronousToFiend_ = getShareToFriendsBtnWithFrame({0, 38, h, 45});
  synchronousToCircle_ = getShareToCircleBtnWithFrame({h + 1, 38, h, 45});
  synchronousToWeibo_ = getShareToWeiboBtnWithFrame({0, 84, h, 45});
  // Fills the fourth cell with the toggles' colour, so the grid does not end in a gap.
  auto filler = vzview::filled({h + 1, 84, h, 45}, colorWithHex(kToggleColour));
  for (const auto& v : std::initializer_list<std::shared_ptr<kit::View>>{synchronousToFiend_, synchronousToCircle_,
                                                                         synchronousToWeibo_, filler}) {
    area->addSubview(v);
  }
  view()->addSubview(area);
}

// Keeps at most one toggle selected. Tapping an unselected one moves the choice to it, and tapping
// the selected one clears it, which leaves none.
void VZPostVC::handleSynchronousBtnAction(kit::Button& button) {
  const long tag = button.tag();
  // Checked before anything changes, so a refused tap keeps the earlier choice. Both WeChat
  // targets need the app installed.
  if ((tag == kFriendTag || tag == kCircleTag) && !WXApi::isWXAppInstalled()) {
    showErrorTip(*this, "未安装微信客户端！");
    return;
  }
  if (tag == kWeiboTag && !WeiboSDK::isWeiboAppInstalled()) {
    showErrorTip(*this, "未安装微博客户端！");
    return;
  }
  button.setSelected(!button.isSelected());
  for (long other : {kFriendTag, kCircleTag, kWeiboTag}) {
    if (other == tag) continue;
    // Looked up by tag through the whole page, so no other view in it may use these three tags.
    // The cast passes over a view that is not a button.
    if (auto toggle = std::dynamic_pointer_cast<kit::Button>(view()->viewWithTag(other))) toggle->setSelected(false);
  }
}

void VZPostVC::createPostBtn() {
  const kit::Size size = view()->bounds().size;
  postButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // Placed from the bottom edge, so on taller pages the free space falls between the toggles and
  // this button.
  postButton_->setFrame({0, size.height - kPostButtonHeight, size.width, kPostButtonHeight});
  postButton_->setBackgroundColor(colorWithHex(0xBE51D6));
  postButton_->setTitle("发送", kit::ControlStateNormal);
  postButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  postButton_->titleLabel()->setFont(kit::Font::system(20));
  postButton_->addTarget(this,
                         std::function<void()>(kit::guard(weakSelf<VZPostVC>(), [this] { handleSendPostBtnAction(); })),
                         kit::ControlEventTouchUpInside);
  view()->addSubview(postButton_);
}

void VZPostVC::handleSendPostBtnAction() {
  handleConfirmBtnAction();
}

void VZPostVC::createSnsModel() {
  snsModel_ = VZSnsModel::shareInstance();
  // The sharing model is one shared instance, so this page takes its results over from whoever was
  // set before. The reference passed is weak and does not keep the page alive.
  snsModel_->setDelegate(std::weak_ptr<VZResultDelegate>(self<VZPostVC>()));
}

bool VZPostVC::shouldChangeTextInRange(kit::TextView& textView, kit::Range, const std::string& replacement) {
  // Only a replacement that is exactly one line break counts as the return key, so pasted text
  // that merely contains breaks is accepted.
  if (replacement != "\n") return true;
  textView.endEditing(true);
  // Refusing the change keeps the line break out of the text once the editing has ended.
  return false;
}
