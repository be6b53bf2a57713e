/*
 * Builds one of three small forms, chosen by the type when the view loads, and hands the entered
 * value to the delegate. The nick and the introduction wait for a save button and are checked for
 * length there, while a tap on a sex row sends its value at once. In each case the page pops
 * itself when the delegate answers true and stays open otherwise. The save button sits in the
 * navigation bar, outside the page's own view, so the appear and disappear methods show and hide
 * it.
 */
#include "me/VZPersonEditViewController.h"

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/graphics/Image.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/text/Font.h"
#include "kit/text/Text.h"
#include "me/VZMeParts.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZBasetTextView.h"
#include "ui/controls/VZFeedViews.h"
#include "umeng/MobClick.h"

namespace {
kit::Font font(double size) {
  return vzfont::appFont(size);
}

std::shared_ptr<kit::View> whitePanel(const kit::Rect& frame) {
  return vzview::filled(frame, kit::Color::whiteColor());
}
}  // namespace

// The scroll view must exist before setUpView, which adds its panels to it. The form is built here
// once, so the type and the starting values have to be set before the view loads.
void VZPersonEditViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  const kit::Size size = view()->bounds().size;
  backScrollView_ = vzme::formScrollView(size);
  view()->addSubview(backScrollView_);
  setUpView();
}

// Gives null when the page is in no navigation controller; the appear and disappear methods
// therefore test the buttons before using them. The action is a member pointer, which lets the
// nick and the introduction share this code. In a bar of 320 by 44 the button lands at x 265, y 7
// and ends 15 points before the right edge.
std::shared_ptr<kit::Button> VZPersonEditViewController::saveButton(void (VZPersonEditViewController::*action)()) {
  auto nav = navigationController();
  if (!nav) return nullptr;
  auto bar = nav->navigationBar();
  const kit::Size barSize = bar->bounds().size;
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame({barSize.width - 55, (barSize.height - 30) / 2, 40, 30});
  button->setTitle(std::string("保存"), kit::ControlStateNormal);
  button->setTitleColor(kit::Color::blackColor(), kit::ControlStateNormal);
  button->titleLabel()->setFont(font(15));
  button->setBackgroundColor(kit::Color::clearColor());
  button->addTarget(this,
                    vzme::tapAction(weakSelf<VZPersonEditViewController>(), [this, action] { (this->*action)(); }),
                    kit::ControlEventTouchUpInside);
  bar->addSubview(button);
  return button;
}

std::shared_ptr<kit::Button> VZPersonEditViewController::sexRow(const std::string& text, double y,
                                                                void (VZPersonEditViewController::*action)()) {
  const double w = view()->bounds().size.width;
  auto row = kit::Button::buttonWithType(kit::ButtonType::Custom);
  row->setFrame({0, y, w, 44});
  row->setBackgroundColor(kit::Color::whiteColor());
  auto label = vzlabel::make({15, 7, 50, 20}, font(15), colorWithHex(0x3C3C3C));
  label->setText(text);
  row->addSubview(label);
  auto check = vzview::picture({w - 35, 12, 20, 20}, kit::Image::imageNamed("3tagSexRight"));
  check->setBackgroundColor(kit::Color::clearColor());
  // The tick shows on the row whose text equals the current sex. A text that is neither "男" nor
  // "女", such as a prompt to choose, leaves both rows without one.
  check->setHidden(sex_ != text);
  row->addSubview(check);
  row->addTarget(this, vzme::tapAction(weakSelf<VZPersonEditViewController>(), [this, action] { (this->*action)(); }),
                 kit::ControlEventTouchUpInside);
  return row;
}

void VZPersonEditViewController::setUpView() {
  const double w = view()->bounds().size.width;
  if (type_ == 0) {
    setTitle("名字");
    nickRightButton_ = saveButton(&VZPersonEditViewController::rightButtonAction);
    auto row = whitePanel({0, 16, w, 44});
    nickTextField_ = kit::make<kit::TextField>();
    nickTextField_->initWithFrame({15, 7, w - 30, 30});
    nickTextField_->setText(nickName_);
    nickTextField_->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
    nickTextField_->setFont(font(15));
    row->addSubview(nickTextField_);
    backScrollView_->addSubview(row);
  } else if (type_ == 1) {
    setTitle("性别");
    // Two rows of 44 points with a gap of one between them, 89 in sum; the second row therefore
    // starts at 45.
    auto panel = whitePanel({0, 16, w, 89});
    maleButton_ = sexRow("男", 0, &VZPersonEditViewController::maleButtonAction);
    womanButton_ = sexRow("女", 45, &VZPersonEditViewController::womanButtonAction);
    panel->addSubview(maleButton_);
    panel->addSubview(womanButton_);
    auto line = vzfeed::strip(panel, {0, 44, w, 0.5}, 0xCDCDCD);
    backScrollView_->addSubview(panel);
  } else if (type_ == 2) {
    setTitle("个人简介");
    introductRightButton_ = saveButton(&VZPersonEditViewController::introductSave);
    auto panel = whitePanel({0, 16, w, 120});
    introductTextView_ = kit::make<VZBasetTextView>();
    introductTextView_->initWithFrame({15, 0, w - 30, 100});
    introductTextView_->setScrollEnabled(true);
    introductTextView_->setShowsVerticalScrollIndicator(false);
    introductTextView_->setShowsHorizontalScrollIndicator(false);
    introductTextView_->setPlaceholderColor(colorWithHex(0x999999));
    introductTextView_->setFont(font(15));
    introductTextView_->setReturnKeyType(kit::ReturnKeyType::Done);
    // Makes the page answer shouldChangeTextInRange for this text view, which is how the Done key
    // gets to close the keyboard.
    introductTextView_->setDelegate(
        std::dynamic_pointer_cast<kit::TextViewDelegate>(self<VZPersonEditViewController>()));
    // A stored introduction is put in as editable text. Without one the view shows a placeholder,
    // whose wording depends on whether a profile was given at all.
    if (userInfor_ && VZStringUtil::shareInstance()->isNONil(userInfor_->signature)) {
      introductTextView_->setText(userInfor_->signature);
    } else {
      introductTextView_->setPlaceholder(userInfor_ ? "这家伙太懒，什么也没有留下哦！" : "请填写简介");
    }
    panel->addSubview(introductTextView_);
    auto hint = vzlabel::make({w - 165, 100, 150, 20}, font(13), colorWithHex(0x999999));
    hint->setText("最多40个字");
    hint->setTextAlignment(kit::TextAlignment::Right);
    panel->addSubview(hint);
    backScrollView_->addSubview(panel);
  }
}

void VZPersonEditViewController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入编辑资料页面");
  // At most one of the two buttons exists, depending on the type, and neither does for the sex
  // form.
  if (nickRightButton_) nickRightButton_->setHidden(false);
  if (introductRightButton_) introductRightButton_->setHidden(false);
}

void VZPersonEditViewController::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开编辑资料页面");
  // The bar is shared with the other pages of the navigation controller, so a button left visible
  // would show above them too.
  if (nickRightButton_) nickRightButton_->setHidden(true);
  if (introductRightButton_) introductRightButton_->setHidden(true);
}

void VZPersonEditViewController::close() {
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void VZPersonEditViewController::rightButtonAction() {
  const std::string nick = nickTextField_->text();
  // Checked at saving, not while typing: 16 units pass and 17 are refused. As the length comes
  // first, a nick of 17 blanks gets the message about length, not the one about being empty.
  if (kit::text::length(nick) > kNickMost) {
    showErrorTip(*this, "昵称不能超过16个字");
    return;
  }
  if (VZStringUtil::isBlankString(nick)) {
    showErrorTip(*this, "昵称不能为空");
    return;
  }
  // Holds the page alive through the delegate's call and the pop, either of which may let go of
  // the last other reference to it.
  auto keep = self<VZPersonEditViewController>();
  // The delegate is held weakly. If it is gone, or answers false, the editor stays open with the
  // text still in it.
  if (auto d = delegate(); d && d->clickSaveButton(nick)) close();
}

void VZPersonEditViewController::maleButtonAction() {
  auto keep = self<VZPersonEditViewController>();
  if (auto d = delegate(); d && d->clickSexButton("男")) close();
}

void VZPersonEditViewController::womanButtonAction() {
  auto keep = self<VZPersonEditViewController>();
  if (auto d = delegate(); d && d->clickSexButton("女")) close();
}

void VZPersonEditViewController::introductSave() {
  const std::string text = introductTextView_->text();
  // An empty introduction passes, unlike an empty nick, so that a user can clear the old one.
  if (kit::text::length(text) > kIntroductionMost) {
    showErrorTip(*this, "简介最多40个字");
    return;
  }
  auto keep = self<VZPersonEditViewController>();
  if (auto d = delegate(); d && d->clickIntroduct(text)) close();
}

bool VZPersonEditViewController::shouldChangeTextInRange(kit::TextView& textView, kit::Range,
                                                         const std::string& replacement) {
  // The Return key arrives as a lone line break: it closes the keyboard and is kept out of the
  // text. A longer replacement that merely contains a line break is let through.
  if (replacement == "\n") {
    textView.resignFirstResponder();
    return false;
  }
  return true;
}
