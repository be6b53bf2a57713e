/*
 * Builds the details page once, from top to bottom, out of the user set before the view loads.
 * Each block starts where the one above ends, so the order of the steps in setUpOtherViewCells
 * matters, and the scroll view's content size is taken last. The QR row opens a card over the key
 * window, with this page as the card's delegate: a tap fades the card out, and its save button
 * comes back through downImageToAlbumWithImage, which reports the result as a tip on the page.
 */
#include "people/VZOtherUserInfoVC.h"

#include <cfloat>

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZPlaceText.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/lists/ScrollView.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "kit/views/Window.h"
#include "lq/Convert.h"
#include "people/VZOtherPersonInfoCellView.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/people/VZOtherInfoStatusView.h"
#include "ui/shop/VZShopQRCodeView.h"

namespace {

constexpr double kTopBlockHeight = 94;
constexpr double kRowHeight = 44;
constexpr double kBandGap = 26;

std::shared_ptr<kit::Label> leftLabel(const std::shared_ptr<kit::View>& parent, const kit::Rect& frame, double size,
                                      int64_t color, const std::string& text) {
  auto label = vzfeed::label(parent, frame, size, color);
  label->setTextAlignment(kit::TextAlignment::Left);
  label->setText(text);
  return label;
}

// The province decides: without one the row stays empty, even if a city or district is set.
std::string locationText(const VZUserInfoItem& user) {
  if (!VZStringUtil::shareInstance()->isNONil(user.province)) return "";
  return vzplace::placeText(user.province, user.city, user.district);
}

}  // namespace

// User 57 gives the image base address followed by "image/qrcode/U57_400_400".
std::string VZOtherUserInfoVC::codeAddress(const std::string& userId) {
  return imageBaseAddress() + "image/qrcode" + "/U" + userId + "_400_400";
}

void VZOtherUserInfoVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("TA的资料");
  const kit::Size screen = kit::Screen::main().bounds().size;
  backScrollView_ = kit::make<kit::ScrollView>();
  if (vzsystem::isSystem7OrLater()) {
    backScrollView_->initWithFrame({0, 0, screen.width, screen.height});
    // The scroll view fills the screen here and runs under the bars, so the inset starts the
    // content below the 64 points of status and navigation bar. In the other branch the frame
    // itself starts lower and no inset is needed.
    backScrollView_->setContentInset({64, 0, 0, 0});
  } else {
    backScrollView_->initWithFrame({0, 44, screen.width, screen.height - 44});
  }
  view()->addSubview(backScrollView_);
  setUpOtherViewCells();
}

void VZOtherUserInfoVC::setUpOtherViewCells() {
  // An empty user stands in for a missing one, so the code below can read fields without null
  // checks and falls back to its defaults.
  auto user = otherUserInfo_ ? otherUserInfo_ : kit::make<VZUserInfoItem>();
  const double w = kit::Screen::main().bounds().size.width;

  firstBackView_ = vzfeed::child<kit::View>(backScrollView_, {0, 0, w, kTopBlockHeight});
  firstBackView_->setBackgroundColor(kit::Color::clearColor());
  firstBackView_->layer()->setBorderWidth(0.5);
  firstBackView_->layer()->setBorderColor(kit::Color::rgb(214 / 255.0, 214 / 255.0, 214 / 255.0, 1));
  vzfeed::strip(backScrollView_, {0, kTopBlockHeight, w, 0.5}, 0xDFDFDF);
  headerIamgeView_ = vzfeed::child<kit::ImageView>(firstBackView_, {15, 19, 64, 64});
  headerIamgeView_->layer()->setCornerRadius(32);
  headerIamgeView_->layer()->setBorderWidth(0.5);
  headerIamgeView_->layer()->setBorderColor(colorWithHex(0xCDCDCD));
  // Needed for the round avatar: the radius of 32 is half of the 64 point side, and without
  // clipping the picture would keep its square corners.
  headerIamgeView_->setClipsToBounds(true);
  imageWithUrlStr(headerIamgeView_, imageBaseAddress() + user->user_image().value_or("(null)") + "_150_150",
                  kit::Image::imageNamed("3tagBaseHeader"));
  leftLabel(firstBackView_, {94, 30, w - 140, 20}, 15, 0x333333, user->user_nick().value_or(""));
  leftLabel(firstBackView_, {94, 52.5, w - 140, 20}, 12, 0x666666, "甲ID：" + user->user_name.value_or(""));

  double y = kTopBlockHeight;
  // A missing type counts as 0, an ordinary user: no band is made, statusView_ stays empty and the
  // rows start right under the top block.
  if (user->user_type().value_or(0) != 0) {
    auto band = kit::make<VZOtherInfoStatusView>();
    // The height passed is 0, and the band's frame is read back afterwards to place the rows. A
    // band ending at 154 would put them at 180.
    band->initWithFrame({0, kTopBlockHeight, w, 0}, user, 1);
    backScrollView_->addSubview(band);
    statusView_ = band;
    y = band->frame().maxY() + kBandGap;
  }

  // The introduction's row follows its text: one line gives 44, a text past 55 points is cut
  // to 45 points and three lines.
  const std::string signature = VZStringUtil::shareInstance()->isNONil(user->signature) ? *user->signature : "";
  // Measured at the width the content label gets below, with no limit on the height.
  double introHeight = VZStringUtil::getSizeWith(signature, vzfont::appFont(15), {w - 95, FLT_MAX}).height;
  if (introHeight <= 20) introHeight = 14;
  if (introHeight > 55) introHeight = 45;

  struct Row {
    const char* name;
    std::string content;
    double height;
  };
  // The order is fixed: the code below picks the QR row as index 0 and the introduction as index
  // 3. The 30 added to the introduction is 15 points above and below its text, so a text of 36
  // gives a row of 66.
  const Row rows[] = {
      {"二维码名片", "", kRowHeight},
      {"性别", user->sex.value_or(0) == 1 ? "男" : "女", kRowHeight},
      {"所在地", locationText(*user), kRowHeight},
      {"个人简介", signature, introHeight + 30},
  };
  // Summed before the container is made, because its frame needs the full height: 3 * 44 + 44 =
  // 176 with a one-line introduction.
  double blockHeight = 0;
  for (const auto& row : rows) blockHeight += row.height;
  rowsView_ = vzfeed::child<kit::View>(backScrollView_, {0, y, w, blockHeight});
  rowsView_->setBackgroundColor(kit::Color::whiteColor());
  rows_.clear();
  double top = 0;
  for (const auto& row : rows) {
    auto cell = kit::make<VZOtherPersonInfoCellView>();
    cell->initWithFrame({0, top, w, row.height}, row.name, row.content);
    rowsView_->addSubview(cell);
    // Each row draws only its top line; the bottom edge of the block is added to the last row
    // further down.
    vzfeed::strip(cell, {0, 0, w, 0.5}, 0xDFDFDF);
    rows_.push_back(cell);
    top += row.height;
  }
  auto code = rows_[0];
  vzfeed::child<kit::ImageView>(code, {w - 15 - 34, 13, 34, 18})->setImage(kit::Image::imageNamed("3tagMeCode"));
  code->backButton()->addTarget(
      this,
      kit::Control::Action(kit::guard(weakSelf<VZOtherUserInfoVC>(), [this](kit::Control&) { codeCardViewAction(); })),
      kit::ControlEventTouchUpInside);
  auto intro = rows_[3];
  // Replaces the centred 20 point line the row was built with, so that up to three lines fit from
  // 15 points down.
  intro->contentLabel()->setFrame({95, 15, w - 95, introHeight});
  intro->contentLabel()->setNumberOfLines(3);
  intro->contentLabel()->setLineBreakMode(kit::LineBreakMode::TruncateTail);
  vzfeed::strip(intro, {0, intro->frame().size.height - 0.5, w, 0.5}, 0xDFDFDF);
  // For an ordinary user with a one-line introduction the content ends at 94 + 176 = 270.
  backScrollView_->setContentSize({w, rowsView_->frame().maxY()});
}

void VZOtherUserInfoVC::codeCardViewAction() {
  auto window = kit::Window::keyWindow();
  if (!window) return;
  // A card still on screen is taken off first, so repeated taps do not stack cards.
  if (codeView_) codeView_->removeFromSuperview();
  const std::string address =
      codeAddress(lq::convert::describe(otherUserInfo_ ? otherUserInfo_->user_id : std::nullopt));
  codeView_ =
      VZShopQRCodeView::showOn(*window, kit::Screen::main().bounds(),
                               std::dynamic_pointer_cast<VZShopQRCodeViewDelegate>(self<VZOtherUserInfoVC>()), address,
                               kit::guard(weakSelf<VZOtherUserInfoVC>(), [this] { codeTapGesture(); }));
  // Each opened card starts with fresh save state.
  codeSave_ = VZShopQRCodeSave();
}

void VZOtherUserInfoVC::codeTapGesture() {
  // The local copy keeps the card alive until its fade has ended, even if codeView_ is replaced
  // meanwhile.
  auto card = codeView_;
  if (!card) return;
  card->fadeOut(kit::guard(weakSelf<VZOtherUserInfoVC>(), [this, card] {
    // A new card may have been opened during the fade; the member is cleared only if it still
    // holds the card that was closed.
    if (codeView_ == card) codeView_.reset();
  }));
}

void VZOtherUserInfoVC::downImageToAlbumWithImage(const kit::ImagePtr& image, bool isFirst) {
  // The save rule of every QR card decides; the card's own first-tap flag does not.
  (void)isFirst;
  codeSave_.save(image, kit::guard(weakSelf<VZOtherUserInfoVC>(),
                                   [this](const std::string& tip, bool) { showErrorTip(*this, tip); }));
}
