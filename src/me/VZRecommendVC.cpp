/*
 * Shows a feedback form with a contact field and a text box, and posts what was entered through
 * the shared UMFeedback client. viewDidLoad connects the client first and then builds the
 * controls, with the page as delegate of all three. A tap on the submit button runs sendFeedback,
 * which checks the length, posts the record from feedbackRecord and leaves the page. The outcome
 * comes back separately through postFinishedWithError.
 */
#include "me/VZRecommendVC.h"

#include <nlohmann/json.hpp>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/graphics/Image.h"
#include "kit/screens/NavigationController.h"
#include "kit/text/Font.h"
#include "kit/text/Text.h"
#include "me/VZMeParts.h"
#include "service/session/GlobalDataModel.h"
#include "ui/controls/VZBasetTextView.h"
#include "umeng/MobClick.h"

namespace {
// Enforced only on submit; typing past it is not blocked.
constexpr int64_t kMostCharacters = 80;

// The text without spaces and tabs at either end.
std::string trimmedOfBlanks(const std::string& text) {
  // For "  ab " first is 2 and the last non-blank is 3, so substr(2, 2) gives "ab". Text of blanks
  // alone returns early, because substr at npos would throw. Line breaks are not trimmed.
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::shared_ptr<kit::View> hairline(double y, double width) {
  return vzview::filled({0, y, width, 0.5}, colorWithHex(vzme::kHairline));
}
}  // namespace

VZRecommendVC::~VZRecommendVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  // The client is a shared instance that outlives the page, so the page withdraws as its delegate.
  // feedBack_ is null if the view never loaded.
  if (feedBack_) feedBack_->setDelegate({});
}

void VZRecommendVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle("意见反馈");
  setFeedbackClient();
  const double w = view()->bounds().size.width;
  const kit::Font font = vzfont::appFont(15);

  auto panel = vzview::filled({0, 79, w, 194}, kit::Color::whiteColor());
  // The last line starts at 193.5 and is 0.5 high, so it ends exactly at the panel's bottom edge
  // of 194.
  for (double y : {0.0, 43.5, 193.5}) panel->addSubview(hairline(y, w));
  view()->addSubview(panel);

  phoneTextField_ = kit::make<kit::TextField>();
  phoneTextField_->initWithFrame({15, 7, w - 30, 30});
  phoneTextField_->setFont(font);
  phoneTextField_->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  phoneTextField_->setPlaceholder("请填写您的手机号或者邮箱,以便联系");
  phoneTextField_->setDelegate(std::dynamic_pointer_cast<kit::TextFieldDelegate>(self<VZRecommendVC>()));
  panel->addSubview(phoneTextField_);

  inputTextView_ = kit::make<VZBasetTextView>();
  // 58 + 135.5 = 193.5, so the text box stops where the panel's bottom line begins. Change these
  // heights together.
  inputTextView_->initWithFrame({12, 58, w - 30, 135.5});
  inputTextView_->setBackgroundColor(kit::Color::whiteColor());
  inputTextView_->setFont(font);
  inputTextView_->setScrollEnabled(true);
  inputTextView_->setShowsVerticalScrollIndicator(false);
  inputTextView_->setShowsHorizontalScrollIndicator(false);
  inputTextView_->setContentInset({0, 0, 0, 0});
  // The Done key arrives as a "\n" replacement, which shouldChangeTextInRange turns into closing
  // the keyboard.
  inputTextView_->setReturnKeyType(kit::ReturnKeyType::Done);
  inputTextView_->setPlaceholderColor(colorWithHex(0x999999));
  inputTextView_->setPlaceholder("请写下您的宝贵意见（最多80字）");
  inputTextView_->setDelegate(std::dynamic_pointer_cast<kit::TextViewDelegate>(self<VZRecommendVC>()));
  panel->addSubview(inputTextView_);

  auto submit = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // The panel ends at 79 + 194 = 273, which leaves a gap of 20 above the button.
  submit->setFrame({10, 293, w - 20, 41});
  submit->setBackgroundImage(kit::Image::imageNamed("3tagBtnBackGround"), kit::ControlStateNormal);
  submit->setTitle(std::string("提交"), kit::ControlStateNormal);
  submit->addTarget(this, vzme::tapAction(weakSelf<VZRecommendVC>(), [this] { sendFeedback(); }),
                    kit::ControlEventTouchUpInside);
  view()->addSubview(submit);
}

VZBaseVC::PageAppearance VZRecommendVC::pageAppearance() const {
  return {"进入意见反馈页面", "离开意见反馈页面"};
}

void VZRecommendVC::setFeedbackClient() {
  feedBack_ = UMFeedback::sharedInstance();
  feedBack_->setAppkey(vzme::setting("umeng_app_key"),
                       std::dynamic_pointer_cast<UMFeedbackDataDelegate>(self<VZRecommendVC>()));
}

nlohmann::json VZRecommendVC::feedbackRecord() const {
  auto session = GlobalDataModel::sharedInstance();
  // Made an object explicitly because a default json value is null; with neither user id nor name
  // the record then carries {} instead of null.
  nlohmann::json contact = nlohmann::json::object();
  if (session->userId()) contact["userID"] = *session->userId();
  if (session->userName()) contact["userName"] = *session->userName();
  // Only the feedback text is trimmed; the contact goes in as typed. Each inner pair starts with a
  // string, which is why nlohmann builds an object here and not an array.
  return {{"content", "联系方式：" + phoneTextField_->text() + "," + trimmedOfBlanks(inputTextView_->text())},
          {"contact", contact},
          {"age_group", "3"},
          {"gender", "1"}};
}

void VZRecommendVC::sendFeedback() {
  // Uses the kit's text length because std::string::size counts bytes: 80 Chinese characters take
  // 240 bytes in UTF-8. The untrimmed text is measured, so blanks at the ends count too; exactly
  // 80 passes.
  if (kit::text::length(inputTextView_->text()) > kMostCharacters) {
    showErrorTip(*this, "意见反馈最多80个字哦！");
    return;
  }
  // Popping may drop the navigation stack's reference to this page, so this one keeps it alive
  // until the method returns.
  auto keep = self<VZRecommendVC>();
  feedBack_->post(feedbackRecord());
  inputTextView_->resignFirstResponder();
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void VZRecommendVC::postFinishedWithError(const std::optional<kit::Error>& error) {
  showErrorTip(*this, error ? "发送失败,请重试!" : "发送成功,谢谢你的反馈!");
}

bool VZRecommendVC::shouldChangeTextInRange(kit::TextView& textView, kit::Range, const std::string& replacement) {
  // Matches only a replacement that is exactly one line break. Returning false keeps it out of the
  // text; pasted text with a line break among other characters is accepted.
  if (replacement == "\n") {
    textView.resignFirstResponder();
    return false;
  }
  return true;
}
