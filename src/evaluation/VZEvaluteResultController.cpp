/*
 * Thanks the user for an evaluation, shows banners fetched for the last known city and offers the
 * evaluation for sharing. The caller hands over the share data and photos before the view loads;
 * without them the page works with an empty object. Loading requests the banners first and builds
 * the views next, and bannerArr_ carries the result between the two. A share combines the stored
 * data with a random text and passes it to the shared social model, which has this page as its
 * delegate.
 */
#include "evaluation/VZEvaluteResultController.h"

#include <nlohmann/json.hpp>
#include <random>

#include "evaluation/VZEvalutionResultShareView.h"
#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZClassName.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "post/service/VZPostService.h"
#include "service/VZHomeService.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZBannerItem.h"
#include "service/session/GlobalDataModel.h"
#include "share/VZShareData.h"
#include "share/VZSnsModel.h"
#include "ui/VZRoutes.h"
#include "ui/lists/VZPlazaCycleView.h"
#include "umeng/MobClick.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

using json = nlohmann::json;

namespace {

constexpr double kPanelWidth = 240;
constexpr double kLineWidth = 78;

std::shared_ptr<kit::Label> greyLabel(const kit::Rect& frame, const std::string& text) {
  auto label = vzlabel::clear(frame, 13, 0x666666);
  label->setTextAlignment(kit::TextAlignment::Center);
  label->setText(text);
  return label;
}

std::shared_ptr<kit::View> line() {
  return vzview::filled({0, 0, kLineWidth, 0.5}, colorWithHex(0xDFDFDF));
}

// A member as "%@" prints it.
std::string described(const json& object, const char* key) {
  const auto it = object.is_object() ? object.find(key) : object.end();
  return it == object.end() ? std::string("(null)") : lq::convert::describe(*it);
}

}  // namespace

void VZEvaluteResultController::setShareDic(const json& shareDic, std::vector<kit::ImagePtr> photos) {
  // Anything but an object is replaced by an empty one, so the later lookups by key find nothing
  // instead of failing.
  shareDic_ = std::make_shared<json>(shareDic.is_object() ? shareDic : json::object());
  photos_ = std::move(photos);
}

void VZEvaluteResultController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  if (!shareDic_) shareDic_ = std::make_shared<json>(json::object());
  setTitle("评价结果");
  postService_ = kit::make<VZPostService>();
  postService_->init();
  bannerArr_.clear();
  setupShareContent();
  // The views do not exist yet at this point. Banners that arrived this early would wait in
  // bannerArr_ until setUp hands them to the banner view.
  getEvalutionBanner();
  setUp();
}

VZBaseVC::PageAppearance VZEvaluteResultController::pageAppearance() const {
  return {"", "", TabBarOnAppear::Hidden};
}

void VZEvaluteResultController::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  VZRoutes::hidesTabBar(false, true);
}

void VZEvaluteResultController::setupShareContent() {
  // share picks an entry with a mask of 3, so this list has to hold four texts: with fewer it
  // shares nothing, and a fifth would not be picked.
  titleArray_ = {
      {"我害怕晒阳光，但不怕晒美甲",
       "漂亮的衣服和包包，这些永远买不够。有没有考虑过指甲的感受，已经多久没给“她”换新装了？"},
      {"最美的青春里，秀出最美的你", "这美甲一双，渲染了青春，雕刻了时光。"},
      {"每一个敢做美甲的菇凉，都是白富美",
       "美女们只是更会精心打扮像指甲这样的细节部位。在她们看来，美，绝不能有瑕疵。"},
      {"女人的双手，绝不该只属于一瓶指甲油", "说女人善变，那只是在说我的美甲而已。"},
  };
}

void VZEvaluteResultController::getEvalutionBanner() {
  if (!checkNetWork()) return;
  auto city =
      VZCityParse::sharedInstance()->getItemWithCityName(GlobalDataModel::sharedInstance()->last_location_city());
  json parameters = {{"channel", "channel_evaluation"}};
  // An unknown city is sent as the text "(null)", so the parameter is present either way.
  parameters["geoID"] = city && city->geo_id ? json(*city->geo_id) : json("(null)");
  auto home = kit::make<VZHomeService>();
  home->init();
  const auto weak = weakSelf<VZEvaluteResultController>();
  home->getEvalutionResultBanner(
      parameters,
      kit::guard(weak,
                 [this](const std::string&, const VZHomeService::BannerList& banners) {
                   // An empty list collapses the banner area just as a failed request does, so no
                   // blank strip stays above the share heading.
                   if (banners.empty()) {
                     frameChaged();
                     return;
                   }
                   bannerArr_ = banners;
                   if (bannerView_) bannerView_->fillAscrollData(bannerArr_);
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>&, const json&) { frameChaged(); }));
}

void VZEvaluteResultController::setUp() {
  const auto size = view()->bounds().size;
  const double w = kit::Screen::main().bounds().size.width;
  scrollView_ = kit::make<kit::ScrollView>();
  scrollView_->initWithFrame({0, 0, size.width, size.height});
  scrollView_->setBackgroundColor(kit::Color::whiteColor());
  view()->addSubview(scrollView_);
  const double top = vzsystem::isSystem7OrLater() ? 96 : 32;
  evaSuccessImage_ = vzview::picture({(w - 44) / 2, top, 44, 44}, resourceImage("evalutionSuccess@2x", "png"));
  scrollView_->addSubview(evaSuccessImage_);
  evaSuccessLabel_ = greyLabel({0, evaSuccessImage_->frame().maxY() + 15, w, 15}, "评价成功，感谢您的支持！");
  scrollView_->addSubview(evaSuccessLabel_);
  if (!bannerView_) {
    bannerView_ = kit::make<VZPlazaCycleView>();
    bannerView_->initWithFrame({0, evaSuccessLabel_->frame().maxY() + 36, w, 133});
    bannerView_->setUserInteractionEnabled(true);
    bannerView_->setDelegate(std::weak_ptr<VZPlazaCycleViewDelegate>(self<VZEvaluteResultController>()));
    scrollView_->addSubview(bannerView_);
    if (!bannerArr_.empty()) bannerView_->fillAscrollData(bannerArr_);
  }
  leftLine_ = line();
  rightLine_ = line();
  // Leaves the heading what the two lines and their gaps of 7 do not use. On a screen 320 wide,
  // headingX is 40 + 78 + 7 = 125 and the width 320 - 250 = 70, so the row runs from 40 to 280.
  const double headingX = (w - kPanelWidth) / 2 + kLineWidth + 7;
  evaShareTitleLabel_ = greyLabel({headingX, 0, w - 2 * headingX, 15}, "马上分享到");
  scrollView_->addSubview(leftLine_);
  scrollView_->addSubview(evaShareTitleLabel_);
  scrollView_->addSubview(rightLine_);
  shareView_ = kit::make<VZEvalutionResultShareView>();
  shareView_->initWithFrame({0, 0, w, 172});
  shareView_->setDelegate(std::weak_ptr<EvalutionResultShareViewDelegate>(self<VZEvaluteResultController>()));
  scrollView_->addSubview(shareView_);
  // Has to come last, as it moves the heading, both lines and the share panel. With top at 96 the
  // thanks end at 170, the banner spans 206 to 339 and the heading starts at 364.
  placeShareArea(bannerView_->frame().maxY() + 25);
}

// Lays out everything below the banner from one y, for both the open and the collapsed state. For
// 364 the lines sit at 364 + 7.5 - 0.25 = 371.25, the middle of the heading; the panel starts at
// 408 and the content ends at 580.
void VZEvaluteResultController::placeShareArea(double headingY) {
  const double w = kit::Screen::main().bounds().size.width;
  auto heading = evaShareTitleLabel_->frame();
  heading.origin.y = headingY;
  evaShareTitleLabel_->setFrame(heading);
  const double lineY = heading.origin.y + heading.size.height / 2 - 0.25;
  leftLine_->setFrame({(w - kPanelWidth) / 2, lineY, kLineWidth, 0.5});
  rightLine_->setFrame({heading.maxX() + 7, lineY, kLineWidth, 0.5});
  shareView_->setFrame({0, heading.maxY() + 29, w, 172});
  scrollView_->setContentSize({w, shareView_->frame().maxY()});
}

// Measures from the thanks label and not from the current positions, so a repeated call changes
// nothing more. With the label ending at 170 the heading moves from 364 to 219.
void VZEvaluteResultController::frameChaged() {
  if (!bannerView_) return;
  kit::View::animateWithDuration(0.3, [this] {
    bannerView_->setFrame({});
    placeShareArea(evaSuccessLabel_->frame().maxY() + 49);
  });
}

std::shared_ptr<VZShareData> VZEvaluteResultController::shareData() const {
  static const json kNone = json::object();
  const json& dic = shareDic_ ? *shareDic_ : kNone;
  auto data = std::make_shared<VZShareData>();
  data->postId = described(dic, "post_id");
  data->userName = lq::convert::describe(
      GlobalDataModel::sharedInstance()->userName() ? json(*GlobalDataModel::sharedInstance()->userName()) : json());
  data->imageId = described(dic, "store_logo");
  data->shareImage = postImage();
  data->contentImage.assign(photos_.begin(), photos_.end());
  // The key is checked before it is read, because operator[] on a const object must not be given a
  // missing key. If there is an entry, its file id replaces the shop's logo set above.
  const auto entries = dic.contains("post_arr") && dic["post_arr"].is_array() ? dic["post_arr"] : json::array();
  if (!entries.empty()) {
    data->imageId = described(entries[0], "file_id");
    data->imageHeight = lq::convert::integerOf(entries[0].value("height", json()));
    data->imageWidth = lq::convert::integerOf(entries[0].value("width", json()));
  }
  return data;
}

bool VZEvaluteResultController::share(long index) {
  auto sns = VZSnsModel::shareInstance();
  sns->setDelegate(std::weak_ptr<VZResultDelegate>(self<VZEvaluteResultController>()));
  auto data = shareData();
  if (titleArray_.size() < 4) return true;
  static std::mt19937 random{std::random_device{}()};
  // The mask keeps the two lowest bits, giving 0 to 3: a random 14 picks entry 2, the third text.
  const auto& text = titleArray_[random() & 3];
  data->postTitle = text.title;
  data->content = text.content;
  // Recording is sent without callbacks, so the share does not wait for it. Each case calls it
  // after its app check, so a share stopped by a missing app is not recorded.
  const auto record = [this] { postService_->sendToRecordUserSharedOrder(json::object(), nullptr, nullptr); };
  switch (index) {
    case 0:
      if (!WeiboSDK::isWeiboAppInstalled()) {
        showErrorTip(*this, "您当前没有安装微博!~");
        return true;
      }
      record();
      sns->shareToSinaPost(data);
      MobClick::event("syntosina");
      break;
    case 1:
    // Both WeChat targets take the same path; the flag passed to sentToWX tells index 2 from index
    // 1.
    case 2:
      if (!WXApi::isWXAppInstalled()) {
        showErrorTip(*this, "您当前没有安装微信!~");
        return true;
      }
      record();
      sns->sentToWX(data, index == 2);
      break;
    case 3:
      record();
      sns->shareToQQFriend(data, std::nullopt);
      MobClick::event("syntoqq");
      break;
    case 4:
      record();
      sns->shareToQQZone(data, std::nullopt);
      break;
    case 5:
      record();
      sns->shareTOFaceBook(data);
      break;
    // An unknown index neither records nor shares, yet the method still returns true.
    default:
      break;
  }
  return true;
}

bool VZEvaluteResultController::evalutionShareSuccess() {
  showSuccessTip(*this, "分享成功");
  postService_->getPostRewardRedPacket(json::object(), nullptr, nullptr);
  return true;
}

// A negative index counts as the first banner, and one past the end is ignored: with three
// banners, -1 opens the first and 3 opens none.
void VZEvaluteResultController::onPlazaCycleViewClick(long index) {
  if (bannerArr_.empty()) return;
  if (index < 0) index = 0;
  if (index >= static_cast<long>(bannerArr_.size())) return;
  showBannerVC(bannerArr_[static_cast<size_t>(index)]);
}

// Searches the navigation stack by class name and pops to the first web page found, skipping the
// screens in between, such as the evaluation form. Without a navigation controller it does
// nothing.
void VZEvaluteResultController::goBack() {
  auto nav = navigationController();
  if (!nav) return;
  for (const auto& screen : nav->viewControllers()) {
    if (screen && vzclassname::of(*screen) == "VZWebViewController") {
      nav->popToViewController(screen, true);
      return;
    }
  }
  // Without a web page below, back pops one screen.
  VZBaseVC::goBack();
}
