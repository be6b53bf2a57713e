/*
 * Runs the security-question page in one of two modes, fixed by securityType_ when the view loads.
 * In set mode the question list is fetched, the picker stores a choice, and saving sends question,
 * answer and pay password together, with the password coming from the session or from the sheet.
 * In verify mode the user's own question is fetched, and the reply to the answer decides whether
 * the reset page opens. Only the form of the current mode exists, so code shared by both checks
 * the form pointers first.
 */
#include "wallet/security/VZSecurityVC.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "kit/text/Text.h"
#include "lq/Convert.h"
#include "service/VZAnswer.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/pay/VZBalancePayPasswordView.h"
#include "umeng/MobClick.h"
#include "wallet/VZWalletForms.h"
#include "wallet/password/VZSetPayPasswordVC.h"
#include "wallet/security/VZSecurityIssueItem.h"
#include "wallet/security/VZSelectIssueView.h"
#include "wallet/security/VZSetSecurityView.h"
#include "wallet/security/VZVerifySecurityView.h"

using json = nlohmann::json;

namespace {
constexpr double kArrowSeconds = 0.2;
// Compared as text with the code of a failed save; a match clears what was typed on the sheet.
constexpr char kWrongPayPassword[] = "91000";
}  // namespace

// The observer was registered under this object's address, so the registration has to go before
// the address becomes invalid.
VZSecurityVC::~VZSecurityVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

// Keeps a service that was set beforehand, so a second call changes nothing.
void VZSecurityVC::createModel() {
  if (!userService()) setUserService(kit::make<VZUserService>());
}

void VZSecurityVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle(securityType_ != 0 ? "设置密保" : "验证密保");
  // The service must exist before a form is built, because both branches end by sending a request
  // through it.
  createModel();
  const kit::Rect frame{0, 64, vzwallet::screenWidth(), vzwallet::screenHeight() - 64};
  if (securityType_ == 1) {
    setSecurityView_ = kit::make<VZSetSecurityView>();
    setSecurityView_->initWithFrame(frame);
    setSecurityView_->setDelegate(weakSelf<VZSecurityVC>());
    view()->addSubview(setSecurityView_);
    // Passing this field's address limits the observer to its own changes; text typed on the
    // pay-password sheet does not trigger it.
    observeAnswer(setSecurityView_->answerTextField().get());
    getSecurityIssueList();
  } else if (securityType_ == 0) {
    verifySecurityView_ = kit::make<VZVerifySecurityView>();
    verifySecurityView_->initWithFrame(frame);
    verifySecurityView_->setDelegate(weakSelf<VZSecurityVC>());
    view()->addSubview(verifySecurityView_);
    observeAnswer(verifySecurityView_->answerTextField().get());
    getUserSecurityIssue();
  }
}

// The handler holds the page weakly and does nothing once the page is gone, so the notification
// center does not keep it alive.
void VZSecurityVC::observeAnswer(const void* field) {
  auto weak = weakSelf<VZSecurityVC>();
  kit::NotificationCenter::defaultCenter().addObserver(
      this, kit::kTextFieldTextDidChangeNotification,
      [weak](const kit::Notification&) {
        if (auto self = weak.lock()) self->textFieldTextDidChanged();
      },
      field);
}

VZBaseVC::PageAppearance VZSecurityVC::pageAppearance() const {
  return {securityType_ != 0 ? "进入设置密保页面" : "进入验证密保页面",
          securityType_ != 0 ? "离开设置密保页面" : "离开验证密保页面"};
}

// The question is read from content.issue_content in the reply. The service sends it without a
// question mark, so one is added here; when no text can be read, the label shows just "?".
void VZSecurityVC::getUserSecurityIssue() {
  userService()->getFinanceUserIssueSuccess(
      kit::guard(weakSelf<VZSecurityVC>(),
                 [this](const std::string&, const json& response) {
                   const auto& issue = vzanswer::member(vzanswer::member(response, "content"), "issue_content");
                   verifySecurityView_->securityIssueLabel()->setText(lq::convert::textOf(issue).value_or("") + "?");
                 }),
      kit::guard(weakSelf<VZSecurityVC>(), [this](const std::optional<kit::Error>& error, const json& response) {
        showNetWrokError(error, response);
      }));
}

// Runs when the set form loads and again from clickSelectIssue while the list is still empty. The
// questions are appended, so a row number already shown by a picker keeps its meaning.
void VZSecurityVC::getSecurityIssueList() {
  userService()->getFinanceIssueListSuccess(
      kit::guard(weakSelf<VZSecurityVC>(),
                 [this](const std::string&, const VZUserService::IssueList& issues) {
                   issueArray_.insert(issueArray_.end(), issues.begin(), issues.end());
                 }),
      kit::guard(weakSelf<VZSecurityVC>(), [this](const std::optional<kit::Error>& error, const json& response) {
        showNetWrokError(error, response);
      }));
}

void VZSecurityVC::textFieldTextDidChanged() {
  // The field takes no more than its hint says: what is typed or pasted past the limit is cut
  // once the input method has committed it.
  for (const auto& view : {setSecurityView_ ? setSecurityView_->answerTextField() : nullptr,
                           verifySecurityView_ ? verifySecurityView_->answerTextField() : nullptr}) {
    // Cutting comes before the length check below: 12 committed characters become 10 and the
    // button is enabled. While the input method is still composing, the same 12 are left alone,
    // and the button stays disabled because they exceed the limit.
    if (view && !view->markedTextRange() && kit::text::length(view->text()) > kMaxAnswerLength)
      view->setText(kit::text::prefix(view->text(), kMaxAnswerLength));
  }
  // An empty answer fails and 1 to 10 characters pass. Only the length counts, so spaces are
  // accepted as characters.
  auto fits = [](const std::string& answer) {
    const int64_t length = kit::text::length(answer);
    return length >= 1 && length <= kMaxAnswerLength;
  };
  if (verifySecurityView_)
    verifySecurityView_->setVerifyButtonAbilityWith(fits(verifySecurityView_->answerTextField()->text()));
  if (setSecurityView_) setSecurityView_->setSaveButtonAbilityWith(fits(setSecurityView_->answerTextField()->text()));
}

// With no questions loaded yet, the tap only asks for the list again; the picker opens on a later
// tap, once the list has arrived. Each opening builds a new picker from the current list.
void VZSecurityVC::clickSelectIssue() {
  if (issueArray_.empty()) {
    getSecurityIssueList();
    return;
  }
  selectIssueView_ = kit::make<VZSelectIssueView>();
  selectIssueView_->initWithFrame({0, 0, vzwallet::screenWidth(), vzwallet::screenHeight()}, issueArray_);
  selectIssueView_->setDelegate(weakSelf<VZSecurityVC>());
  selectIssueView_->show();
  auto arrow = setSecurityView_->rightArrowImageView();
  // A quarter turn marks the picker as open; clickBack turns the arrow back. The block holds the
  // arrow itself and so does not depend on the page.
  kit::View::animateWithDuration(kArrowSeconds,
                                 [arrow] { arrow->setTransform(kit::AffineTransform::rotation(M_PI / 2)); });
}

// The picker calls this before it closes, so clickBack follows. The row indexes issueArray_, the
// list the picker was built from; a row outside it leaves the earlier choice in place.
void VZSecurityVC::clickOkActionWith(int64_t row) {
  if (row < 0 || row >= int64_t(issueArray_.size())) return;
  selectIssueItem_ = issueArray_[size_t(row)];
  setSecurityView_->issueButton()->setTitle(selectIssueItem_->issue_content.value_or("") + "?",
                                            kit::ControlStateNormal);
  setSecurityView_->resetIssueButtonTitleEdgeInset();
}

// Reached on confirming as well as on cancelling, so it only resets the arrow and leaves
// selectIssueItem_ alone.
void VZSecurityVC::clickBack() {
  if (!setSecurityView_) return;
  auto arrow = setSecurityView_->rightArrowImageView();
  kit::View::animateWithDuration(kArrowSeconds, [arrow] { arrow->setTransform(kit::AffineTransform::identity()); });
}

// Checks the network first, then the choice of a question, then where the password comes from. The
// answer's length is not checked again here, since textFieldTextDidChanged enables the button only
// for a fitting answer.
void VZSecurityVC::clickSaveButton() {
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  if (!selectIssueItem_) {
    showErrorTip(*this, "请先选择密保问题");
    return;
  }
  // Right after a new pay password the session holds it; without one the sheet asks for it, so
  // no request goes out without a password.
  const auto& stored = gdm() ? gdm()->user_finance_password() : std::optional<std::string>{};
  // showPsdView_ wins over the session: when it is set, the sheet appears even if a password is
  // stored. When it is not set, a missing or empty stored password also leads to the sheet.
  if (showPsdView_ || !stored || stored->empty()) {
    showPasswordSheet();
    return;
  }
  setUserPaySecurity(*stored);
}

void VZSecurityVC::showPasswordSheet() {
  // An earlier sheet is hidden before its pointer is replaced; afterwards the page could no longer
  // reach it to close it.
  if (balancePayPasswordView_) balancePayPasswordView_->hidenBalancePayPasswordView();
  balancePayPasswordView_ = kit::make<VZBalancePayPasswordView>();
  balancePayPasswordView_->initWithFrame({0, 0, vzwallet::screenWidth(), vzwallet::screenHeight()}, std::nullopt,
                                         std::nullopt);
  balancePayPasswordView_->setDelelgate(weakSelf<VZSecurityVC>());
  balancePayPasswordView_->showBalancePayPasswordView();
}

// The sheet delivers the typed password here. This method does not close the sheet:
// setUserPaySecurity hides it once the save succeeds, so after a failure the user can try again on
// it. The result is true on both paths, also when nothing was sent.
bool VZSecurityVC::verificationBalancePayPasswordWith(const std::string& password) {
  if (!checkNetWork()) {
    showNoNetTip();
    return true;
  }
  setUserPaySecurity(password);
  return true;
}

// Both password sources meet here. The method is public, so it checks for a chosen question and a
// set form itself and sends nothing without them.
void VZSecurityVC::setUserPaySecurity(const std::string& password) {
  if (!selectIssueItem_ || !setSecurityView_) return;
  json parameters = {{"password", password}, {"issue_password", setSecurityView_->answerTextField()->text()}};
  // A question without a number is sent with issue_no as JSON null, so the key is present either
  // way.
  parameters["issue_no"] = selectIssueItem_->issue_no ? json(*selectIssueItem_->issue_no) : json();
  showLoadingView(*this, "正在设置密保");
  userService()->setFinanceUserIssueSetWith(
      parameters,
      kit::guard(weakSelf<VZSecurityVC>(),
                 [this](const std::string&, const json&) {
                   hidLoadingView(*this);
                   showErrorTip(*this, "密保设置成功");
                   if (balancePayPasswordView_) balancePayPasswordView_->hidenBalancePayPasswordView();
                   // Records in the session that a security question now exists, before goBack
                   // leaves the page.
                   if (gdm()) gdm()->setUser_finance_issue_status(true);
                   goBack();
                 }),
      kit::guard(weakSelf<VZSecurityVC>(), [this](const std::optional<kit::Error>& error, const json& response) {
        hidLoadingView(*this);
        // Only this code clears the sheet's input; after other errors the typed password is left
        // as it is. Saving with the session's password may involve no sheet, hence the pointer
        // check. The error itself is shown in every case.
        if (error && std::to_string(error->code) == kWrongPayPassword && balancePayPasswordView_)
          balancePayPasswordView_->clearInputPassWord();
        showNetWrokError(error, response);
      }));
}

// A successful request does not yet mean a right answer: the verdict is inside the reply's
// content, and alertUserWith reads it.
void VZSecurityVC::clickVerifyButton() {
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  userService()->verifyFinancePasswordIssueWith(
      {{"issue_password", verifySecurityView_->answerTextField()->text()}},
      kit::guard(
          weakSelf<VZSecurityVC>(),
          [this](const std::string&, const json& response) { alertUserWith(vzanswer::member(response, "content")); }),
      kit::guard(weakSelf<VZSecurityVC>(), [this](const std::optional<kit::Error>& error, const json& response) {
        showNetWrokError(error, response);
      }));
}

// Takes err_code as text. With "91005" and a chance of 2, the tip says the answer is wrong and the
// label reads "您今天还有2次验证机会"; "91006" updates the label in the same way under a different tip. "1"
// opens the reset page, and other codes change nothing.
void VZSecurityVC::alertUserWith(const json& content) {
  const std::string code = vzanswer::textForm(content, "err_code");
  const std::string chance = lq::convert::textOf(vzanswer::member(content, "chance")).value_or("");
  if (code == "91005" || code == "91006") {
    showErrorTip(*this, code == "91005" ? "密保错误" : "密码输入次数过多");
    verifySecurityView_->chanceLabel()->setText("您今天还有" + chance + "次验证机会");
  } else if (code == "1") {
    showErrorTip(*this, "验证成功");
    auto reset = kit::make<VZSetPayPasswordVC>();
    reset->initWithShowBackButton(true);
    // Type and answer are set before the push, so the page has them when it loads; type 1 needs
    // the answer for its own request.
    reset->setSetPayPasswordType(1);
    reset->setIssue_content(verifySecurityView_->answerTextField()->text());
    pushVC(reset);
  }
}

// Also the last step of a successful save. A presented page is dismissed through its navigation
// controller when it has one, since that is what was presented around it.
void VZSecurityVC::goBack() {
  if (isPresent_) {
    if (auto nav = navigationController())
      nav->dismissViewControllerAnimated(true);
    else
      dismissViewControllerAnimated(true);
    return;
  }
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
