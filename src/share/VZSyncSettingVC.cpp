/*
 * Builds a page with two switch rows and carries each switch change to the shared social model.
 * viewDidLoad lays out the card first, then the switches, and only then makes the page the model's
 * delegate. A switch handler looks at the session flag: if it is set, the handler clears it and
 * signs the network out, otherwise it starts a binding. The outcome of a binding comes back
 * through onCancel, onLoginInFailed or onSuccess, which reset the switch or keep the returned
 * account data.
 */
#include "share/VZSyncSettingVC.h"

#include <nlohmann/json.hpp>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/Switch.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "service/session/GlobalDataModel.h"
#include "share/VZSnsData.h"
#include "share/VZSnsModel.h"
#include "umeng/MobClick.h"

namespace {

// Shared by the card's height, the separator at 44 and the second row, which starts at 45 just
// under the separator.
constexpr double kRowHeight = 44;

// atoi stops at the first character that is not a digit, so "7.1.2" gives 7 and "10.3" gives 10.
// Comparing numbers matters here, because as text "10" would sort before "7". A version without
// leading digits gives 0 and counts as older.
bool systemSevenOrLater() {
  return std::atoi(kit::Device::current().systemVersion().c_str()) >= 7;
}

}  // namespace

void VZSyncSettingVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("同步设置");
  auto session = GlobalDataModel::sharedInstance();
  const double width = view()->bounds().size.width;
  // From system 7 on the card lies 21 points below the navigation bar, which the page's view
  // extends under while the bar is translucent; before, at 65.
  double barBottom = 0;
  if (auto nav = navigationController();
      nav && !nav->isNavigationBarHidden() && nav->navigationBar()->isTranslucent()) {
    const auto bar = nav->navigationBar()->frame();
    barBottom = bar.origin.y + bar.size.height;
  }
  // With a translucent bar at y 20 and 44 high, barBottom is 64 and the card starts at 85. With a
  // hidden or opaque bar, barBottom stays 0 and the card starts at 21.
  const double top = systemSevenOrLater() ? barBottom + 21 : 65;

  // Two rows and a one-point separator make the card 89 high. It has to exist before makeRow and
  // createLineView run, since both take their width from it.
  backView_ = vzview::filled(kit::Rect{9, top, width - 18, 2 * kRowHeight + 1}, kit::Color::whiteColor());
  backView_->layer()->setCornerRadius(5);
  view()->addSubview(backView_);

  topView_ = makeRow(0, "sinaIcon", kit::Rect{14, 12, 24, 19}, "同步到新浪微博", kit::Rect{54, 12, 100, 19});
  backView_->addSubview(createLineView(kRowHeight));
  bottomView_ =
      makeRow(kRowHeight + 1, "qqSpaceIcon", kit::Rect{14, 10, 24, 22}, "同步到QQ空间", kit::Rect{54, 11, 100, 22});

  // The switches are children of the page, not of the card, so their y counts from the page's top.
  // The second row begins at top + 45, which puts its switch 7 points into the row. They are added
  // after the card and therefore lie above it.
  sinaBtn_ = makeSwitch(top + 8, session->isShareToSina(), &VZSyncSettingVC::sinaSwitchClick);
  qqBtn_ = makeSwitch(top + 52, session->isShareToQQ(), &VZSyncSettingVC::qqBtnClick);

  snsModel_ = VZSnsModel::shareInstance();
  // Comes after the switches are made, because the delegate methods use sinaBtn_ and qqBtn_
  // without a null check.
  snsModel_->setDelegate(std::dynamic_pointer_cast<VZResultDelegate>(self<VZSyncSettingVC>()));
  // These entries start with nothing but their site set here. onSuccess and loadSyncData replace
  // the whole object rather than fill it in.
  sinaSyncData_ = std::make_shared<VZSnsData>();
  sinaSyncData_->site = VZSupportSiteSina;
  qqSyncData_ = std::make_shared<VZSnsData>();
  qqSyncData_->site = VZSupportSiteQQZone;
}

// Adds a row to the card and returns it. The y is in the card's coordinates, while the icon and
// label frames are relative to the row, so the same small offsets work for either row.
std::shared_ptr<kit::View> VZSyncSettingVC::makeRow(double y, const char* icon, kit::Rect iconFrame, const char* text,
                                                    kit::Rect labelFrame) {
  auto row = kit::make<kit::View>();
  row->initWithFrame(kit::Rect{0, y, backView_->bounds().size.width, kRowHeight});
  auto image = vzview::picture(iconFrame, vzscreenscale::scaledResource(icon));
  row->addSubview(image);
  auto label = vzlabel::make(labelFrame, vzfont::appFont(14), kit::Color::blackColor());
  label->setText(text);
  label->setTextAlignment(kit::TextAlignment::Left);
  row->addSubview(label);
  backView_->addSubview(row);
  return row;
}

std::shared_ptr<kit::Switch> VZSyncSettingVC::makeSwitch(double y, bool on, void (VZSyncSettingVC::*handler)()) {
  auto control = kit::make<kit::Switch>();
  control->initWithFrame(kit::Rect{230, y, 75, 27});
  control->setBackgroundColor(kit::Color::clearColor());
  // The starting state is set before the handler is attached, so it cannot set off a binding or a
  // sign-out.
  control->setOn(on);
  // The page owns the switch and the switch keeps this closure. A strong reference here would form
  // a cycle that keeps both alive, so the page is locked just for the length of the call.
  std::weak_ptr<VZSyncSettingVC> weak = self<VZSyncSettingVC>();
  control->addTarget(
      this,
      [weak, handler] {
        if (auto page = weak.lock()) ((*page).*handler)();
      },
      kit::ControlEventValueChanged);
  view()->addSubview(control);
  return control;
}

// Without a card the line gets zero width instead of reading a null view.
std::shared_ptr<kit::View> VZSyncSettingVC::createLineView(double y) {
  auto line =
      vzview::filled(kit::Rect{0, y, backView_ ? backView_->bounds().size.width : 0, 1}, colorWithHex(0xC8C3CC));
  return line;
}

VZBaseVC::PageAppearance VZSyncSettingVC::pageAppearance() const {
  return {"进入同步设置页面", "离开同步设置页面"};
}

// The session flag, not the switch's position, decides the direction. The flag is cleared before
// the model signs out. When a binding starts, the flag is left as it is, since the outcome is not
// known yet.
void VZSyncSettingVC::sinaSwitchClick() {
  MobClick::event("syntosina");
  auto session = GlobalDataModel::sharedInstance();
  if (session->isShareToSina()) {
    session->setIsShareToSina(false);
    showTextTip(*this, "您取消了新浪微博的同步设置");
    snsModel_->loginOut(VZSupportSiteSina);
    return;
  }
  snsModel_->initSnsEngineWithSupportSite(VZSupportSiteSina, false);
}

void VZSyncSettingVC::qqBtnClick() {
  MobClick::event("synqq");
  auto session = GlobalDataModel::sharedInstance();
  if (session->isShareToQQ()) {
    showTextTip(*this, "您取消了QQ空间的同步设置");
    session->setIsShareToQQ(false);
    snsModel_->loginOut(VZSupportSiteQQZone);
    return;
  }
  snsModel_->setIsOauthSina(true);
  snsModel_->initSnsEngineWithSupportSite(VZSupportSiteQQZone, true);
}

// The user's tap has already moved the switch to on, so it is put back here. A site other than
// these two changes nothing.
bool VZSyncSettingVC::onCancel(int64_t site) {
  if (site == VZSupportSiteSina) sinaBtn_->setOn(false);
  if (site == VZSupportSiteQQZone) qqBtn_->setOn(false);
  return true;
}

bool VZSyncSettingVC::onLoginInFailed(int64_t site, const nlohmann::json& object) {
  onFail(object, site);
  return true;
}

// The error object is not used; the tip depends on the site alone. An unknown site leaves both
// switches as they are.
void VZSyncSettingVC::onFail(const nlohmann::json&, int64_t site) {
  if (site == VZSupportSiteSina) {
    sinaBtn_->setOn(false);
    showErrorTip(*this, "新浪微博绑定失败");
  } else if (site == VZSupportSiteQQZone) {
    qqBtn_->setOn(false);
    showErrorTip(*this, "QQ空间绑定失败");
  } else {
    showErrorTip(*this, "");
  }
}

// A null result is ignored. Otherwise the result is stored first and the model's list is read
// afterwards, so an entry in that list for the same site replaces the object just received.
void VZSyncSettingVC::onSuccess(const std::shared_ptr<VZSnsData>& data) {
  if (!data) return;
  if (data->site == VZSupportSiteSina) sinaSyncData_ = data;
  if (data->site == VZSupportSiteQQZone) qqSyncData_ = data;
  loadSyncData();
}

// If the list holds several entries for one site, the last one wins. A site that is not in the
// list keeps the data it had.
void VZSyncSettingVC::loadSyncData() {
  for (const auto& data : snsModel_->getSnsDatas()) {
    if (data->site == VZSupportSiteSina) sinaSyncData_ = data;
    if (data->site == VZSupportSiteQQZone) qqSyncData_ = data;
  }
}

void VZSyncSettingVC::goBack() {
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
