/*
 * Builds the application form in a scroll view, checks what was typed and sends it to the user
 * service. viewDidLoad creates the scroll view before addNailerTextField, which adds every panel
 * to it and ends by restoring the rows kept from an earlier visit. A tap on the commit button runs
 * the checks, then one request guarded by `committing_`; success shows an alert leading back to
 * the store screen, failure frees the button for another try. goBack writes the rows through the
 * same key table that the restore reads.
 */
#include "certify/VZApproveNailerInfoVC.h"

#include <nlohmann/json.hpp>

#include "certify/VZCustomAgreeView.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/lists/ScrollView.h"
#include "kit/stores/Settings.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "kit/text/TextMeasurer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "lq/Convert.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/VZNailerFiles.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/controls/VZCustomTextFieldView.h"
#include "ui/routes/VZShopRoutes.h"

using json = nlohmann::json;

namespace {
// The positions 44, 45, 88 and 89 used for the identity panel are written out separately, as is
// the 44 tested in panel(); changing this value means changing them too.
constexpr double kRowHeight = 44;
constexpr const char* kReceivedMessage = "请耐心等待1-3天,我们会把审核结果发到您的甲漆坊APP的私信中。";
constexpr const char* kFifteenBlanks = "               ";

// Gives an empty string for a row not built yet, so goBack can run before the form exists.
std::string typed(const std::shared_ptr<VZCustomTextFieldView>& row) {
  return row && row->textField() ? row->textField()->text() : std::string();
}

std::shared_ptr<kit::View> line(const kit::Rect& frame) {
  return vzview::filled(frame, colorWithHex(0xCDCDCD));
}
}  // namespace

void VZApproveNailerInfoVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("美甲师申请");
  const kit::Rect screen = kit::Screen::main().bounds();
  backScrollView_ = kit::make<kit::ScrollView>();
  backScrollView_->initWithFrame({0, 0, screen.size.width, screen.size.height - 64});
  backScrollView_->setBackgroundColor(kit::Color::clearColor());
  const double inset = vzsystem::isSystem7OrLater() ? 64 : 44;
  backScrollView_->setContentInset({inset, 0, 0, 0});
  view()->addSubview(backScrollView_);

  std::weak_ptr<VZApproveNailerInfoVC> weak = weakSelf<VZApproveNailerInfoVC>();
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // The view holds the recognizer and the screen holds the view, so a strong capture here would
  // keep the screen alive for good.
  tap->initWithTarget(this, [weak](kit::GestureRecognizer&) {
    if (auto me = weak.lock()) me->closeKeyBoardAction();
  });
  // Lets the same tap still reach the buttons and fields under it, besides closing the keyboard.
  tap->setCancelsTouchesInView(false);
  view()->addGestureRecognizer(tap);

  addNailerTextField();
}

// Adds a white strip at `y` in the scroll content and returns it for the caller to fill; the
// positions in `lines` are relative to the strip.
std::shared_ptr<kit::View> VZApproveNailerInfoVC::panel(double y, double height, const std::vector<double>& lines) {
  const double W = kit::Screen::main().bounds().size.width;
  auto strip = vzview::filled({0, y, W, height}, kit::Color::whiteColor());
  // A line at exactly 44, the one between two rows, starts at x 15, and other lines run from the
  // left edge. The identity panel's 0, 44 and 88 thus give full, indented, full; the name panel's
  // 0 and 43.5 are both full.
  for (double at : lines) strip->addSubview(line({at == 44 ? 15.0 : 0.0, at, W, 0.5}));
  backScrollView_->addSubview(strip);
  return strip;
}

// Builds a new bar on each call, since a view can have only one superview and two fields need one.
std::shared_ptr<kit::View> VZApproveNailerInfoVC::keyboardBar() {
  const double W = kit::Screen::main().bounds().size.width;
  auto bar = vzview::filled({0, 0, W, 30}, colorWithHex(0xF8F8F8));
  auto done = kit::Button::buttonWithType(kit::ButtonType::Custom);
  done->setFrame({W - 50, 0, 50, 30});
  done->setTitle("完成", kit::ControlStateNormal);
  done->setTitleColor(kit::Color::blackColor(), kit::ControlStateNormal);
  std::weak_ptr<VZApproveNailerInfoVC> weak = weakSelf<VZApproveNailerInfoVC>();
  done->addTarget(
      this,
      [weak](kit::Control&) {
        if (auto me = weak.lock()) me->closeKeyBoardAction();
      },
      kit::ControlEventTouchUpInside);
  bar->addSubview(done);
  return bar;
}

void VZApproveNailerInfoVC::addNailerTextField() {
  const double W = kit::Screen::main().bounds().size.width;
  // As the delegate of all three fields, the screen receives their return key in
  // textFieldShouldReturn.
  auto delegate = std::dynamic_pointer_cast<kit::TextFieldDelegate>(self<VZApproveNailerInfoVC>());
  auto row = [&](const std::string& caption, const std::string& placeholder, double widthDeduction,
                 const kit::Rect& frame) {
    auto field = kit::make<VZCustomTextFieldView>();
    // The caption's column is as wide as its measured text, leading blanks included, less a
    // per-row deduction.
    field->initWithLeftStr(caption, placeholder, getWidthWithString(caption) - widthDeduction, frame, false);
    field->textField()->setBorderStyle(kit::TextBorderStyle::None);
    field->textField()->setDelegate(delegate);
    return field;
  };

  auto namePanel = panel(15, kRowHeight, {0, kRowHeight - 0.5});
  nailerNameTextField_ = row("  美甲师姓名:", "2-15字符", 5, {0, 0, W, kRowHeight});
  nailerNameTextField_->textField()->setReturnKeyType(kit::ReturnKeyType::Done);
  nailerNameTextField_->setBackgroundColor(kit::Color::clearColor());
  namePanel->addSubview(nailerNameTextField_);

  // Starts 20 below the name panel, which ends at 15 + 44 = 59. The height of 89 holds two 44 high
  // rows and the 1 point gap for the middle line, which is why the phone row starts at 45.
  auto identityPanel = panel(79, 89, {0, 44, 88});
  nailerNumberIDTextField_ = row("  身份证号码:", "请填写便于您尽快通过审核", 5, {0, 0, W, kRowHeight});
  nailerNumberIDTextField_->textField()->setInputAccessoryView(keyboardBar());
  identityPanel->addSubview(nailerNumberIDTextField_);
  nailerPhoneTextField_ = row("  手机号:", "请填写便于您尽快通过审核", 0, {0, 45, W, kRowHeight});
  nailerPhoneTextField_->textField()->setKeyboardType(kit::KeyboardType::NumberPad);
  // A number pad has no return key, so the bar's button is this field's own way to close the
  // keyboard.
  nailerPhoneTextField_->textField()->setInputAccessoryView(keyboardBar());
  identityPanel->addSubview(nailerPhoneTextField_);

  auto note = kit::make<kit::View>();
  note->initWithFrame({0, 175, 300, 30});
  auto star = vzview::picture({15, 12, 6, 6}, kit::Image::imageNamed("3tagStar@2x"));
  note->addSubview(star);
  auto required = kit::make<kit::Label>();
  required->initWithFrame({30, 5, 200, 20});
  required->setText("为必填内容");
  required->setFont(vzfont::appFont(12));
  note->addSubview(required);
  backScrollView_->addSubview(note);

  std::weak_ptr<VZApproveNailerInfoVC> weak = weakSelf<VZApproveNailerInfoVC>();
  agreeView_ = kit::make<VZCustomAgreeView>();
  agreeView_->initWithFrame({0, 210, 180, 20});
  agreeView_->agreeButton()->addTarget(
      this,
      [weak](kit::Control& c) {
        if (auto me = weak.lock()) me->customAgreeButtonAction(static_cast<kit::Button&>(c));
      },
      kit::ControlEventTouchUpInside);
  agreeView_->protocolButton()->addTarget(
      this,
      [weak](kit::Control&) {
        if (auto me = weak.lock()) me->customProtocolButtonAction();
      },
      kit::ControlEventTouchUpInside);
  backScrollView_->addSubview(agreeView_);
  // The agreement counts as accepted from the start; commitButtonAction refuses only after the
  // user has switched it off.
  isSelect_ = true;

  commitButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // Placed from the agreement row's lower edge: 210 + 20 + 37 puts the button at y 267.
  commitButton_->setFrame({15, agreeView_->frame().maxY() + 37, W - 30, 41});
  commitButton_->setTitle("提交", kit::ControlStateNormal);
  commitButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  commitButton_->setBackgroundColor(colorWithHex(0xFC2B5E));
  commitButton_->addTarget(
      this,
      [weak](kit::Control&) {
        if (auto me = weak.lock()) me->commitButtonAction();
      },
      kit::ControlEventTouchUpInside);
  backScrollView_->addSubview(commitButton_);

  // Must come last, because restoring writes into the three rows without checking that they exist.
  restoreFields();
}

// The one table of keys for both saving and restoring, so the two cannot drift apart. Renaming a
// key makes values already stored under the old one be ignored.
std::vector<std::pair<const char*, std::shared_ptr<VZCustomTextFieldView>>> VZApproveNailerInfoVC::keptRows() const {
  return {{"nailerName", nailerNameTextField_},
          {"nailerID", nailerNumberIDTextField_},
          {"nailerPhone", nailerPhoneTextField_}};
}

void VZApproveNailerInfoVC::restoreFields() {
  const auto kept = vznailerfiles::read(vznailerfiles::kInfo);
  if (!kept) return;
  // Parsing with exceptions off turns malformed text into a discarded value, which fails the
  // object test below, so a damaged file just leaves the form empty.
  const json fields = json::parse(*kept, nullptr, false);
  if (!fields.is_object()) return;
  // A missing or null entry leaves its row untouched.
  for (const auto& [key, row] : keptRows())
    if (fields.contains(key) && !fields[key].is_null()) row->textField()->setText(lq::convert::describe(fields[key]));
}

double VZApproveNailerInfoVC::getWidthWithString(const std::string& text) {
  kit::TextLayoutOptions oneLine;
  oneLine.numberOfLines = 1;
  oneLine.maxSize = {0, 50};
  return kit::TextMeasurer::current().measure(text, vzfont::appFont(18), oneLine).size.width;
}

bool VZApproveNailerInfoVC::isTextNullWithStr(const std::string& text) {
  // Only the space character counts as blank: an empty text and "  " give true, while a tab or a
  // line break gives false.
  return text.find_first_not_of(' ') == std::string::npos;
}

bool VZApproveNailerInfoVC::textFieldShouldReturn(kit::TextField&) {
  closeKeyBoardAction();
  return true;
}

// Asks every row, as the screen does not track which one is being edited. Rows not built yet are
// skipped.
void VZApproveNailerInfoVC::closeKeyBoardAction() {
  for (const auto& row : {nailerNameTextField_, nailerNumberIDTextField_, nailerPhoneTextField_})
    if (row) row->textField()->resignFirstResponder();
}

void VZApproveNailerInfoVC::customAgreeButtonAction(kit::Button& button) {
  // The flag flips first, so the picture shows the new state; commitButtonAction reads the flag,
  // not the picture.
  isSelect_ = !isSelect_;
  button.setImage(kit::Image::imageNamed(isSelect_ ? "3tagAgreeBtnHit@2x" : "3tagAgreeBtnNormal@2x"),
                  kit::ControlStateNormal);
}

void VZApproveNailerInfoVC::customProtocolButtonAction() {
  // Read at each tap, so a changed setting applies the next time the page is opened.
  const std::string site = kit::Settings::shared().string("web_site").value_or("");
  auto page = VZRoutes::plainWebPage("甲漆坊协议", site + "/agreement.html", false);
  if (auto nav = navigationController()) nav->pushViewController(page, true);
}

void VZApproveNailerInfoVC::commitButtonAction() {
  // One application per tap: further taps wait for the answer.
  if (committing_) return;
  const std::string name = typed(nailerNameTextField_);
  const std::string identity = typed(nailerNumberIDTextField_);
  const std::string mobile = typed(nailerPhoneTextField_);
  // The checks run in order and the first that fails shows its message and ends the tap.
  // `committing_` is still false then, so the user can correct the row and tap again.
  if (!checkNetWork()) return showNoNetTip();
  // Both limits are inclusive: lengths 2 and 15 pass, 1 is too short and 16 too long.
  if (kit::text::length(name) > kNameMax) return showErrorTip(*this, "亲，姓名太长了哦!~");
  if (kit::text::length(name) < kNameMin) return showErrorTip(*this, "亲，姓名太短了哦!~");
  if (!VZStringUtil::validateIdentityCard(identity)) return showErrorTip(*this, "亲，身份证号格式有误！");
  if (!VZStringUtil::checkIsPhoneNumber(mobile)) return showErrorTip(*this, "亲，手机号格式有误！");
  if (!isSelect_) return showErrorTip(*this, "请勾选甲漆坊平台协议");

  const json parameters{{"store_id", store_id_},
                        {"id_image", imageFile_id_},
                        {"real_name", name},
                        {"mobilephone", mobile},
                        {"id_card", identity}};
  // Set only once all checks have passed and before the request starts. Both answer blocks must
  // clear it, otherwise the button would stay dead.
  committing_ = true;
  auto service = kit::make<VZUserService>();
  // The blocks keep the screen (and the service) until they have run.
  auto keep = self<VZApproveNailerInfoVC>();
  service->nailArtistIdentify(
      parameters,
      [keep, service](const std::string&, const json&) {
        keep->committing_ = false;
        keep->showReceived();
      },
      [keep, service](const std::optional<kit::Error>& error, const json& response) {
        keep->committing_ = false;
        auto nav = keep->navigationController();
        // The error is shown only while this screen is the visible one, so a late failure does not
        // disturb another screen. The flag above is cleared either way.
        if (nav && nav->visibleViewController() == keep) keep->showNetWrokError(error, response);
      });
}

void VZApproveNailerInfoVC::showReceived() {
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("您的提交我们已经收到了", std::string(kReceivedMessage) + kFifteenBlanks + "请及时查收哦！！！",
                       {}, std::nullopt, {});
  // Held weakly so that the open alert does not keep the navigation stack alive; if the stack is
  // gone, the button does nothing more.
  std::weak_ptr<kit::NavigationController> weakNav = navigationController();
  alert->addButtonWithTitle("确定", kit::AlertActionStyle::Default, [weakNav] {
    auto nav = weakNav.lock();
    if (!nav) return;
    // Pops to the first store screen in the stack's list. With none there, the loop ends and the
    // current screen stays.
    for (const auto& screen : nav->viewControllers()) {
      if (VZRoutes::isStore(*screen)) {
        nav->popToViewController(screen, true);
        return;
      }
    }
  });
  alert->show();
  // Outside the button's block, so the clearing does not depend on "确定" being tapped.
  removeNailerLocalData();
}

void VZApproveNailerInfoVC::goBack() {
  // Starts from an empty object instead of merging with the kept one, so a row the user has
  // cleared gets no entry. With nothing to keep, "{}" is written, and restoreFields then fills no
  // row.
  json fields = json::object();
  for (const auto& [key, row] : keptRows()) {
    const std::string text = typed(row);
    // A single character such as "李" is dropped, while two or more are kept as typed, without the
    // checks made on commit.
    if (kit::text::length(text) > 1) fields[key] = text;
  }
  vznailerfiles::write(vznailerfiles::kInfo, fields.dump());
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void VZApproveNailerInfoVC::removeNailerLocalData() {
  vznailerfiles::removeAll();
}
