/*
 * Builds and runs the page on which a new post is written, with its title, body, tags, shop and
 * picture grid. The text views report to one helper object, while the tag picker, the shop search
 * and the sharing model report to another; the page owns both. The body is kept as a draft file,
 * read when the views are built and written on going back and on a memory warning, so the views
 * can be dropped and built again. The picker keeps the chosen tags, and a chosen shop is also
 * archived with the session.
 */
#include "publish/VZPostNewController.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Log.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Archiver.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"
#include "publish/VZPostFlagController.h"
#include "publish/VZPostNewReplies.h"
#include "publish/VZPostNewTextRules.h"
#include "publish/VZPostSearchVC.h"
#include "service/records/VZShopProfileItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/VZSessionNotifications.h"
#include "share/VZSnsModel.h"
#include "ui/VZRoutes.h"
#include "ui/controls/VZBasetTextView.h"
#include "ui/lists/VScrollView.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

namespace {

constexpr double kGridDelay = 0.45;
constexpr uint32_t kHintColor = 0xCCCCCC;
// The title's left edge, where the body's text begins too.
constexpr double kBodyMargin = 15;

std::shared_ptr<VZBasetTextView> makeTextView(const kit::Rect& frame, const std::string& placeholder) {
  auto view = kit::make<VZBasetTextView>();
  view->initWithFrame(frame);
  view->setFont(vzfont::appFont(15));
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

}  // namespace

// The observers and the delayed grid build are registered under the bare this pointer, so they are
// withdrawn before that address can be reused.
VZPostNewController::~VZPostNewController() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  kit::RunLoop::main().cancelPerforms(this);
}

std::string VZPostNewController::draftPath(const std::string& name) {
  return kit::fs::join(kit::Sandbox::documents(), name);
}

// Made on first use and held here because the views take it as a weak delegate: without this
// member it would vanish at once.
const std::shared_ptr<VZPostNewTextRules>& VZPostNewController::textRules() {
  if (!textRules_) {
    textRules_ = kit::make<VZPostNewTextRules>();
    textRules_->initWithScreen(self<VZPostNewController>());
  }
  return textRules_;
}

const std::shared_ptr<VZPostNewReplies>& VZPostNewController::replies() {
  if (!replies_) {
    replies_ = kit::make<VZPostNewReplies>();
    replies_->initWithScreen(self<VZPostNewController>());
  }
  return replies_;
}

void VZPostNewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  snsModel_ = VZSnsModel::shareInstance();
  snsModel_->setDelegate(std::weak_ptr<VZResultDelegate>(replies()));
  // viewDidLoad runs again after dropViews has discarded the views. The flag keeps the observers
  // from being added a second time, which would handle one photo notification twice.
  if (!observing_) {
    observing_ = true;
    auto& center = kit::NotificationCenter::defaultCenter();
    center.addObserver(
        this, "TakePhotoFromAlbumSucceed",
        kit::guard(weakSelf<VZPostNewController>(), [this](const kit::Notification& n) { addPhotos(n); }));
    center.addObserver(
        this, vzsession::kLoginSuccess,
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

// Stacks the blocks from the top: title 0 to 41, body 41 to 162, tags 172 to 215, sharing 225 to
// 271. The body's start is a fixed 41 that must match the title's height; the blocks below it are
// computed from its lower edge.
void VZPostNewController::buildPage() {
  setTitle(isTopical_ ? "话题" : "发新帖");
  const double w = view()->bounds().size.width;
  const bool modern = vzsystem::isSystem7OrLater();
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
    // The button sits on the navigation bar, not in the page's view. Hiding, showing and removing
    // it therefore have to be done by hand, in viewWillDisappear, viewWillAppear and dropViews.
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
  if (modern) baseScro_->setContentSize({w, h + 5});
  baseScro_->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(textRules()));
  view()->addSubview(baseScro_);
  const std::weak_ptr<kit::TextViewDelegate> textDelegate = textRules();

  postTitleView_ = vzview::filled({0, 0, w, 41}, kit::Color::whiteColor());
  baseScro_->addSubview(postTitleView_);
  if (isTopical_) {
    titleHeader_ = vzview::picture({15, 10, 20, 20}, kit::Image::imageNamed("title_header"));
    postTitleView_->addSubview(titleHeader_);
  }
  // On a topical page the title starts at 40, clear of the icon that ends at 15 + 20 = 35. In both
  // cases it ends 5 points before the right edge.
  titleTextView_ = makeTextView(isTopical_ ? kit::Rect{40, 0, w - 45, 40} : kit::Rect{15, 0, w - 20, 40}, "标题");
  titleTextView_->setContentInset({4, 0, 0, 0});
  titleTextView_->setDelegate(textDelegate);
  postTitleView_->addSubview(titleTextView_);
  auto line = vzview::filled({15, 40.5, w - 30, 0.5}, kit::Color::white(214.0 / 255));
  postTitleView_->addSubview(line);

  inputTextView_ = makeTextView(
      {0, 41, w, 121}, isTopical_ ? " 填写内容正文（不少于十个字）" : "  怎么做的,什么颜色...对其它MM很有帮助哦");
  inputTextView_->setContentInset({-3, 0, 3, 0});
  // The body spans the page's width: its text keeps the title's margin from the edges.
  const kit::EdgeInsets inset = inputTextView_->textContainerInset();
  inputTextView_->setTextContainerInset({inset.top, kBodyMargin, inset.bottom, kBodyMargin});
  inputTextView_->setDelegate(textDelegate);
  // Also brings back the body that didReceiveMemoryWarning saved before the views were dropped.
  if (auto draft = readDescribe(kDraftName)) inputTextView_->setText(*draft);
  baseScro_->addSubview(inputTextView_);
  const double bodyBottom = inputTextView_->frame().maxY();
  inputCountLabel_ = vzlabel::clear({w - 50, bodyBottom - 20, 50, 20}, 10, kHintColor);
  inputCountLabel_->setTextAlignment(kit::TextAlignment::Center);
  baseScro_->addSubview(inputCountLabel_);
  // Comes after the draft is set, so that restored text is counted too.
  textRules()->updateBodyCounter();

  flagView_ = vzview::filled({0, bodyBottom + 10, w, 43}, kit::Color::whiteColor());
  baseScro_->addSubview(flagView_);
  auto flagIcon = vzview::picture({15, 12, 20, 20}, kit::Image::imageNamed("flag_icon.png"));
  flagView_->addSubview(flagIcon);
  flagScroll_ = kit::make<VScrollView>();
  flagScroll_->initWithFrame({40, 0, w - 40, 44});
  flagScroll_->setBackgroundColor(kit::Color::clearColor());
  flagScroll_->setShowsHorizontalScrollIndicator(false);
  flagScroll_->setShowsVerticalScrollIndicator(false);
  flagScroll_->setContentInset({});
  flagView_->addSubview(flagScroll_);
  // A topical page's tags are fixed: they are drawn at once and the row gets no tap recognizer.
  // Otherwise the row shows a hint and a tap on it opens the picker.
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

  shareView_ = vzview::filled({0, flagView_->frame().maxY() + 10, w, 46}, kit::Color::whiteColor());
  baseScro_->addSubview(shareView_);
  auto syncLabel = vzlabel::clear({15, 10, 60, 26}, 15, 0x666666);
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
    flagTipLabel_ = vzlabel::clear({39, 0, row.width - 35, row.height}, 15, 0x999999);
    flagTipLabel_->setText("添加标签(会有助于别人找到您的帖子哦)");
  }
  return flagTipLabel_;
}

const std::shared_ptr<kit::Label>& VZPostNewController::tipLabel() {
  if (!tipLabel_) {
    tipLabel_ = vzlabel::clear({8, 0, view()->bounds().size.width, 20}, vzfont::appFont(15), kit::Color::grayColor());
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

// Saves the body before the views may go, since the latest typing is in the text view alone.
// Without a text view there is nothing to save.
void VZPostNewController::didReceiveMemoryWarning() {
  // A body that could not be kept as the draft keeps its page's views, and her text with them.
  if (inputTextView_ && !saveDescribe(inputTextView_->text(), kDraftName)) {
    clearMemory();
    return;
  }
  // Settled before the base class runs, as that may already release the view. isViewLoaded is
  // asked first because, as in UIKit, asking for view() may create it.
  const bool offScreen = isViewLoaded() && !view()->window();
  VZBaseVC::didReceiveMemoryWarning();
  if (offScreen) dropViews();
}

// Discards the views but keeps what the user has chosen: the tag picker, the shop and the helper
// objects stay. The next viewDidLoad builds the page anew.
void VZPostNewController::dropViews() {
  // A grid build still waiting would otherwise run on a page without views.
  kit::RunLoop::main().cancelPerforms(this, "setupGrideView");
  // Clearing the view does not reach the navigation bar, and buildPage would add a second button
  // on top of this one.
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
  // The first failed save shows a tip and stays; the next back leaves even if saving fails again.
  // A save that succeeds in between rearms the tip.
  if (inputTextView_ && !saveDescribe(inputTextView_->text(), kDraftName)) {
    // The page stays with her text, once: going back again leaves it unsaved, as she was told.
    if (!draftNotSavedShown_) {
      draftNotSavedShown_ = true;
      showErrorTip(*this, kDraftNotSaved);
      return;
    }
  }
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Archives an object with the text under the key kDraftName; name chooses the file, not the key.
// Missing text counts as saved and leaves the file alone, whereas empty text is written and
// replaces the old draft.
bool VZPostNewController::saveDescribe(const std::optional<std::string>& text, const std::string& name) {
  if (!text) return true;
  const std::string data = kit::Archiver::archivedData(json{{kDraftName, *text}});
  // An empty archive is taken as a failure, so it never overwrites an earlier draft.
  if (!data.empty() && kit::fs::writeStoredFile(draftPath(name), data)) {
    draftNotSavedShown_ = false;
    return true;
  }
  kit::logWarning("the draft could not be written to " + draftPath(name));
  return false;
}

// Tells three cases apart. No file gives nothing. A file that unpacks to an object with a string
// under kDraftName gives that string, even an empty one. A failed read or another shape sets the
// file aside and gives nothing.
std::optional<std::string> VZPostNewController::readDescribe(const std::string& name) {
  const std::string path = draftPath(name);
  std::string data;
  const auto read = kit::fs::readStoredFile(path, kDraftBytes, data);
  if (read == kit::fs::StoredRead::Missing) return std::nullopt;
  if (read == kit::fs::StoredRead::Read) {
    const auto draft = kit::Archiver::unarchive(data);
    if (draft && draft->is_object()) {
      const auto text = draft->find(kDraftName);
      if (text != draft->end() && text->is_string()) return text->get<std::string>();
    }
  }
  // Set aside rather than left, because the next saveDescribe writes to the same path and would
  // replace it.
  if (const auto kept = kit::fs::setAside(path)) kit::logWarning("the draft could not be read; kept as " + *kept);
  return std::nullopt;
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
  // The picker is kept after it closes, since its chips are the post's tags: postTags reads them
  // there, and reopening starts from the earlier choice. Its navigation controller is kept with
  // it.
  if (!flagVC_) {
    flagVC_ = kit::make<VZPostFlagController>();
    flagVC_->initWithShowBackButton(true);
    flagVC_->setDelegate(std::weak_ptr<VZPostFlagSelectedDelegate>(replies()));
    flagNVC_ = kit::make<kit::NavigationController>();
    flagNVC_->initWithRootViewController(flagVC_);
  }
  presentViewController(flagNVC_, true);
}

// The argument is ignored: after back as after confirm the row shows the chips the picker holds at
// that moment.
void VZPostNewController::confirmToback(bool) {
  if (!flagVC_) return;
  std::vector<Flag> flags(flagVC_->selectedflags().begin(), flagVC_->selectedflags().end());
  createFlags(flags);
}

void VZPostNewController::createFlags(const std::vector<Flag>& flags) {
  if (!flagScroll_) return;
  // Walks a copy, because removeFromSuperview changes the list of subviews during the loop. Labels
  // alone are taken out, as the chips are labels; other subviews stay.
  for (const auto& sub : std::vector<std::shared_ptr<kit::View>>(flagScroll_->subviews())) {
    if (std::dynamic_pointer_cast<kit::Label>(sub)) sub->removeFromSuperview();
  }
  if (flagTipLabel_) flagTipLabel_->setHidden(!flags.empty());
  const kit::Font font = vzfont::appFont(12);
  double x = 5;
  for (const auto& flag : flags) {
    const std::string text = flagTitle(flag);
    // The chip is 10 points wider than its text, with 5 between chips: a text 40 wide makes a chip
    // from 5 to 55, and the next starts at 60.
    const double width = VZStringUtil::getLabelLength(text, font, 26);
    auto chip = vzlabel::clear({x, 9, width + 10, 26}, vzfont::appFont(12), kit::Color::whiteColor());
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

// Asks the picker at the time of the call, so there is no second list to keep in step. A picker
// that was never opened gives no tags; repeated titles stay repeated.
std::vector<std::string> VZPostNewController::postTags() const {
  if (isTopical_) return topicalFlags_;
  std::vector<std::string> tags;
  if (flagVC_) {
    for (const auto& flag : flagVC_->selectedflags()) tags.push_back(flagTitle(flag));
  }
  return tags;
}

// ---- Shop ----

void VZPostNewController::selectStoreArea() {
  if (!searchShopVC_) {
    searchShopVC_ = kit::make<VZPostSearchVC>();
    searchShopVC_->initWithShowBackButton(true);
    searchShopVC_->setIsPost(true);
    searchShopVC_->setDelegate(std::weak_ptr<VZPostSearchDelegate>(replies()));
    shopNav_ = kit::make<kit::NavigationController>();
    shopNav_->initWithRootViewController(searchShopVC_);
  }
  // Passed at each opening, because the shop may have been chosen or cleared since the screen was
  // made.
  searchShopVC_->setStore_id(store_id_);
  if (auto nav = navigationController()) nav->presentViewController(shopNav_, true);
}

// A null shop withdraws the choice. Otherwise the page keeps the name and the id as text, and the
// session gets the fuller set of fields.
void VZPostNewController::onTableViewCellSelected(const std::shared_ptr<VZShopProfileItem>& shop) {
  if (!shop) {
    clearStoreName();
    return;
  }
  store_id_ = shop->store_id ? std::optional<std::string>(std::to_string(*shop->store_id)) : std::nullopt;
  store_name_ = shop->store_name;
  auto session = GlobalDataModel::sharedInstance();
  session->setLast_storeDic(std::make_shared<const json>(shopDictionary(*shop)));
  // Archives after the new dictionary is set; in the other order the stored session would still
  // hold the previous shop.
  session->archive();
}

// Clears the shop in both places, the page and the archived session, so that the session does not
// keep a shop the page has dropped.
void VZPostNewController::clearStoreName() {
  store_id_.reset();
  store_name_.reset();
  auto session = GlobalDataModel::sharedInstance();
  session->setLast_storeDic(nullptr);
  session->archive();
}
