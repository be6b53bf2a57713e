/*
 * Lays out the about page from top to bottom, fills its four-row table and acts on the taps. The
 * row index ties everything together: cellForRowAtIndexPath picks title and value by it, and
 * didSelectRowAtIndexPath picks the action. Row 0 opens the guide, row 2 composes a mail and row 3
 * dials through a hidden web view, while row 1 only shows its value. Adding or moving a row means
 * changing the count, both text arrays, the table height and the taps together.
 */
#include "me/VZAboutUsVC.h"

#include "foundation/values/NSString+NSStringEx.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/screens/NavigationBar.h"
#include "kit/stores/Bundle.h"
#include "kit/text/Font.h"
#include "kit/web/URLRequest.h"
#include "kit/web/WebView.h"
#include "me/VZMeParts.h"
#include "ui/me/VZSettingTableViewCell.h"

#include "ui/VZRoutes.h"
#include "umeng/MobClick.h"

namespace {
// Registration in viewDidLoad and dequeuing in cellForRowAtIndexPath must use the same identifier.
constexpr const char* kCellIdentifier = "aboutCell";
constexpr uint32_t kGrey = 0x959494;

std::shared_ptr<kit::View> blankView() {
  auto v = kit::make<kit::View>();
  v->initWithFrame({0, 0, 0, 0});
  return v;
}

std::shared_ptr<kit::Label> greyLabel(const kit::Rect& frame, const std::string& text, const kit::Font& font) {
  auto label = vzlabel::clear(frame, font, colorWithHex(kGrey));
  label->setText(text);
  label->setTextAlignment(kit::TextAlignment::Center);
  return label;
}
}  // namespace

void VZAboutUsVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("关于甲漆坊");
  const kit::Size size = view()->bounds().size;
  const double top = 64;
  auto icon = kit::make<kit::ImageView>();
  // Each frame starts from the one above it: the icon spans 111 to 168, the version label 180 to
  // 200, and the table begins at 219.
  icon->initWithFrame({(size.width - 57) / 2, top + 47, 57, 57});
  if (auto path = kit::Bundle::main().pathForResource("Icon@2x", "png"))
    icon->setImage(kit::Image::imageWithContentsOfFile(*path));
  view()->addSubview(icon);

  auto version = greyLabel({0, icon->frame().maxY() + 12, size.width, 20},
                           "甲漆坊 V" + kit::Bundle::main().shortVersion(), kit::Font::system(16));
  view()->addSubview(version);

  tableView_ = kit::make<kit::TableView>();
  // The height is exactly four rows of 44, 4 * 44 = 176; scrolling is off, so a further row would
  // need a taller table.
  tableView_->initWithFrame({0, version->frame().maxY() + 19, size.width, 176}, kit::TableViewStyle::Plain);
  tableView_->setBackgroundColor(kit::Color::whiteColor());
  tableView_->setSeparatorColor(colorWithHex(vzme::kHairline));
  tableView_->setScrollEnabled(false);
  tableView_->setShowsVerticalScrollIndicator(false);
  tableView_->setShowsHorizontalScrollIndicator(false);
  tableView_->setRowHeight(44);
  tableView_->registerClass<VZSettingTableViewCell>(kCellIdentifier);
  tableView_->setDelegate(std::dynamic_pointer_cast<kit::TableViewDelegate>(self<VZAboutUsVC>()));
  tableView_->setDataSource(std::dynamic_pointer_cast<kit::TableViewDataSource>(self<VZAboutUsVC>()));
  view()->addSubview(tableView_);

  const kit::Font small = vzfont::appFont(11);
  // The two lines hang from the bottom edge: in a view 480 high the company spans 439 to 451 and
  // the web address 455 to 467.
  auto company = greyLabel({(size.width - 200) / 2, size.height - 41, 200, 12}, vzme::setting("about_company"), small);
  view()->addSubview(company);
  view()->addSubview(
      greyLabel({0, company->frame().maxY() + 4, size.width, 12}, vzme::setting("about_web_address"), small));
}

VZBaseVC::PageAppearance VZAboutUsVC::pageAppearance() const {
  return {"进入关于页面", "离开关于页面"};
}

int64_t VZAboutUsVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return 4;
}

std::optional<double> VZAboutUsVC::heightForHeaderInSection(kit::TableView&, int64_t) {
  return 0.5;
}

std::optional<double> VZAboutUsVC::heightForFooterInSection(kit::TableView&, int64_t) {
  return 0.5;
}

// Header and footer are thin strips of 0.5, and an empty view stands in each so that no text or
// default styling is needed.
std::shared_ptr<kit::View> VZAboutUsVC::viewForHeaderInSection(kit::TableView&, int64_t) {
  return blankView();
}

std::shared_ptr<kit::View> VZAboutUsVC::viewForFooterInSection(kit::TableView&, int64_t) {
  return blankView();
}

std::shared_ptr<kit::TableViewCell> VZAboutUsVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                       const kit::IndexPath& ip) {
  auto cell =
      std::dynamic_pointer_cast<VZSettingTableViewCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  static constexpr const char* kTitles[] = {"功能介绍", "官方交流群：", "电子邮箱：", "咨询电话："};
  static constexpr const char* kValues[] = {nullptr, "about_chat_group", "about_mailbox", "about_hotline"};
  // A negative row turns into a huge size_t, so anything outside 0 to 3 falls back to row 0 and
  // the arrays are not read past their ends.
  const size_t row = size_t(ip.row) < 4 ? size_t(ip.row) : 0;
  cell->nameLabel()->setText(kTitles[row]);
  // Cells are reused, so hidden state and text are set for every row, also where there is no
  // value; otherwise a cell could keep those of its former row.
  cell->contentLabel()->setHidden(kValues[row] == nullptr);
  cell->contentLabel()->setText(kValues[row] ? vzme::setting(kValues[row]) : std::string());
  // Row 1, the chat group, has no action in didSelectRowAtIndexPath and so goes without the image
  // on the right.
  cell->rightImage()->setHidden(row == 1);
  return cell;
}

void VZAboutUsVC::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  table.deselectRowAtIndexPath(ip, true);
  if (ip.row == 0) VZRoutes::showGuide();
  if (ip.row == 2) btn4Click();
  if (ip.row == 3) btn3Click();
}

void VZAboutUsVC::btn4Click() {
  // The composer can only be used where mail is set up, so this check comes before one is made;
  // without mail the user gets a tip and nothing is presented.
  if (!kit::MailComposeViewController::canSendMail()) {
    showErrorTip(*this, "您还没有设置邮箱");
    return;
  }
  auto mail = kit::make<kit::MailComposeViewController>();
  mail->init();
  // The composer does not close itself: mailComposeController, called through this delegate,
  // dismisses it.
  mail->setMailComposeDelegate(std::dynamic_pointer_cast<kit::MailComposeViewControllerDelegate>(self<VZAboutUsVC>()));
  mail->setSubject("与甲漆坊客服联系");
  mail->setMessageBody("与甲漆坊客服联系", false);
  mail->setToRecipients({vzme::setting("about_mailbox")});
  mail->navigationBar()->setTintColor(kit::Color{226 / 255.0, 33 / 255.0, 33 / 255.0, 1});
  presentViewController(mail, true);
}

// The result and the error are not looked at; sent, saved, cancelled and failed mails all close
// the composer alike.
void VZAboutUsVC::mailComposeController(kit::MailComposeViewController&, kit::MailComposeResult,
                                        const std::optional<kit::Error>&) {
  if (auto nav = navigationController()) nav->dismissViewControllerAnimated(true);
}

void VZAboutUsVC::btn3Click() {
  // The first dial makes the web view and later dials reuse it.
  if (!webView_) {
    webView_ = kit::make<kit::WebView>();
    webView_->initWithFrame(view()->bounds());
    webView_->setBackgroundColor(kit::Color::clearColor());
  }
  webView_->setHidden(false);
  // The hot line is percent-encoded because the setting may hold characters a URL does not allow,
  // such as spaces.
  const auto request =
      kit::URLRequest::requestWithURL("tel://" + urlEncode(vzme::setting("about_hotline")).value_or(""));
  view()->addSubview(webView_);
  webView_->loadRequest(request);
  // Shown and hidden again within one call, the view does not get drawn in between; it serves only
  // to load the tel address.
  webView_->setHidden(true);
}
