/*
 * Runs the evaluation form: four star rows, an optional text, a photo grid and the submit button.
 * The views are built from top to bottom, and each block reads the frame of the one above, so the
 * calls in viewDidLoad can't be reordered freely. postArray_ is the shared photo state: the
 * camera, the album notification and the editor change it, then call photosChanged and
 * reloadImage. reloadImage rebuilds the grid from it and moves what lies below.
 */
#include "evaluation/VZEditEvaluateController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "post/service/VZPostService.h"
#include "shop/VZShopService.h"
#include "ui/base/VZTPNVController.h"
#include "ui/controls/VZBasetTextView.h"
#include "ui/lists/VScrollView.h"
#include "ui/photo/VZSelectImageTypeView.h"
#include "ui/routes/VZPhotoRoutes.h"
#include "ui/routes/VZTryonRoutes.h"

namespace {

// The index is shared with stars_, scoreLabels_ and the result of grades(), so the order fixes
// which grade is which.
const char* const kRowNames[] = {"服务：", "效果：", "形象：", "守时："};
constexpr double kPanelHeight = 200;
constexpr double kGap = 5;
constexpr int64_t kColumns = 4;
constexpr long kCellTagBase = 500;

// The star view works with a fraction of the full score: 0.6 becomes "3.0分".
std::string gradeText(double fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f分", fraction * 5);
  return text;
}

// A grid cell's side: 70 points, scaled with the screen width on screens taller than 480 points.
double cellSide() {
  const auto screen = kit::Screen::main().bounds().size;
  // On a 375 × 667 screen the side is 70 × 375 / 320, about 82 points; on 320 × 480 it stays 70.
  return 70 * (screen.height > 480 ? screen.width / 320 : 1);
}

}  // namespace

// The observers and delayed calls are registered under this address, so they are withdrawn before
// it becomes invalid. observing_ stays false when the view was not loaded.
VZEditEvaluateController::~VZEditEvaluateController() {
  if (observing_) kit::NotificationCenter::defaultCenter().removeObserver(this);
  kit::RunLoop::main().cancelPerforms(this);
}

void VZEditEvaluateController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("评价");
  isCancel_ = true;
  createModel();
  postArray_.clear();
  // Registers once even if the view loads again; a second registration would append each album
  // selection twice.
  if (!observing_) {
    observing_ = true;
    auto& center = kit::NotificationCenter::defaultCenter();
    const auto weak = weakSelf<VZEditEvaluateController>();
    center.addObserver(this, "TakePhotoFromAlbumSucceed",
                       kit::guard(weak, [this](const kit::Notification& n) { addPhotos(n); }));
    center.addObserver(this, "CancelPostImageSuccessNotificationName",
                       kit::guard(weak, [this](const kit::Notification&) { cancelPostImage(); }));
  }
  const auto size = view()->bounds().size;
  conScrol_ = kit::make<VScrollView>();
  // From system 7 on, the scroll view takes the full height and is inset at the top instead;
  // earlier systems get 44 points less.
  conScrol_->initWithFrame({0, 0, size.width, vzsystem::isSystem7OrLater() ? size.height : size.height - 44});
  conScrol_->setShowsHorizontalScrollIndicator(false);
  conScrol_->setShowsVerticalScrollIndicator(false);
  conScrol_->setDelaysContentTouches(false);
  conScrol_->setCanCancelContentTouches(true);
  conScrol_->setBackgroundColor(colorWithHex(0xF2F2F2));
  if (vzsystem::isSystem7OrLater()) {
    // The content starts below the navigation bar.
    conScrol_->setContentInset({64, 0, 0, 0});
  }
  conScrol_->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self<VZEditEvaluateController>()));
  view()->addSubview(conScrol_);
  buildGradePanel();
  buildTextView();
  // The y of 0 is provisional, and the submit button below gets no frame at all here: reloadImage
  // places both.
  tipLabel_ = vzlabel::clear({15, 0, size.width - 30, 20}, vzfont::appFont(15), kit::Color::grayColor());
  tipLabel_->setText("点击缩略图，可以编辑美化图片哦~");
  conScrol_->addSubview(tipLabel_);
  summitBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  summitBtn_->setTitle(std::string("提交"), kit::ControlStateNormal);
  summitBtn_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  const auto background = resourceImage("3tag_summit_orderNor@2x", "png");
  summitBtn_->setBackgroundImage(background, kit::ControlStateNormal);
  summitBtn_->setBackgroundImage(background, kit::ControlStateHighlighted);
  summitBtn_->layer()->setCornerRadius(4);
  summitBtn_->setClipsToBounds(true);
  summitBtn_->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZEditEvaluateController>(), [this] { startUploadImages(); })),
      kit::ControlEventTouchUpInside);
  conScrol_->addSubview(summitBtn_);
  // Has to come last: it uses the text view's frame and sets those of the tip and the button, so
  // these must exist.
  reloadImage();
}

void VZEditEvaluateController::createModel() {
  // Repeated calls keep the existing service.
  if (shopService_) return;
  shopService_ = kit::make<VZShopService>();
  shopService_->init();
}

void VZEditEvaluateController::buildGradePanel() {
  const double w = view()->bounds().size.width;
  starView_ = vzview::filled({0, 0, w, kPanelHeight}, kit::Color::whiteColor());
  starView_->layer()->setBorderWidth(0.5);
  starView_->layer()->setBorderColor(colorWithHex(0xCCCCCC));
  conScrol_->addSubview(starView_);
  headingLabel_ = vzlabel::clear({15, 17, w - 30, 20}, 15, 0x999999);
  // Type 2 gets the group-buying wording, and other values get the one for reservations.
  headingLabel_->setText(type_ == 2 ? "请为这次团购服务评价：" : "请为这次预约服务评价：");
  starView_->addSubview(headingLabel_);
  for (size_t i = 0; i < stars_.size(); ++i) {
    // Rows start at 46, 86, 126 and 166; the last ends at 186, inside the 200-point panel.
    const double y = 46 + 40 * static_cast<double>(i);
    auto name = vzlabel::clear({15, y, 45, 20}, 15, 0x999999);
    name->setText(kRowNames[i]);
    starView_->addSubview(name);
    stars_[i] = kit::make<lq::StarRatingView>();
    stars_[i]->initWithFrame({name->frame().maxX() + 5, y, 135, 20}, 5);
    // The full score is set before the delegate is attached, so this change can't reach the
    // controller and the label's "5.0分" is written by hand below.
    stars_[i]->setScorePercent(1);
    stars_[i]->setDelegate(std::weak_ptr<lq::StarRatingViewDelegate>(self<VZEditEvaluateController>()));
    starView_->addSubview(stars_[i]);
    scoreLabels_[i] = vzlabel::clear({stars_[i]->frame().maxX() + 10, y, 50, 20}, 15, 0xFF4770);
    scoreLabels_[i]->setText(gradeText(1));
    starView_->addSubview(scoreLabels_[i]);
  }
}

void VZEditEvaluateController::buildTextView() {
  const double w = view()->bounds().size.width;
  inputTextView_ = kit::make<VZBasetTextView>();
  inputTextView_->initWithFrame({0, starView_->frame().maxY() + 10, w, 120});
  inputTextView_->setBackgroundColor(kit::Color::whiteColor());
  inputTextView_->setFont(vzfont::appFont(15));
  inputTextView_->setPlaceholder("  表扬一下OR吐槽一下（选填）");
  inputTextView_->setPlaceholderColor(colorWithHex(0xCCCCCC));
  inputTextView_->setScrollEnabled(true);
  inputTextView_->setShowsVerticalScrollIndicator(false);
  inputTextView_->setShowsHorizontalScrollIndicator(false);
  inputTextView_->setReturnKeyType(kit::ReturnKeyType::Done);
  inputTextView_->setContentInset({-3, 0, 3, 0});
  inputTextView_->setDelegate(std::weak_ptr<kit::TextViewDelegate>(self<VZEditEvaluateController>()));
  conScrol_->addSubview(inputTextView_);
  // A child of the text view, so the position is relative to it: y 95 to 115 of its 120 points,
  // ending 10 points from the right edge.
  inputCountLabel_ = vzlabel::clear({w - 10 - 50, 95, 50, 20}, vzfont::appFont(10),
                                    kit::Color::rgb(210 / 255.0, 200 / 255.0, 200 / 255.0));
  inputCountLabel_->setTextAlignment(kit::TextAlignment::Center);
  inputTextView_->addSubview(inputCountLabel_);
  updateCounter();
}

void VZEditEvaluateController::starRateViewScorePercentDidChange(lq::StarRatingView& view, double newScorePercent) {
  for (size_t i = 0; i < stars_.size(); ++i) {
    // The callback doesn't say which row it is for, so the row is found by comparing addresses.
    if (stars_[i].get() != &view) continue;
    // A grade is a whole number from 1 to 5.
    if (newScorePercent < 0.2) {
      // Leaves before the label is written; a report of 0.2 coming back through this method would
      // then show "1.0分". The strict comparison lets 0.2 itself pass, so such a report doesn't
      // start a loop.
      view.setScorePercent(0.2);
      return;
    }
    scoreLabels_[i]->setText(gradeText(std::min(newScorePercent, 1.0)));
  }
}

// A row whose star view isn't built yet counts as 5. Otherwise the fraction is limited and scaled:
// 0.6 gives 3, and 0.1 is raised to 0.2 and gives 1.
std::array<double, 4> VZEditEvaluateController::grades() const {
  std::array<double, 4> out{5, 5, 5, 5};
  for (size_t i = 0; i < stars_.size(); ++i)
    if (stars_[i]) out[i] = std::clamp(stars_[i]->scorePercent(), 0.2, 1.0) * 5;
  return out;
}

// Returning true lets the text view make the edit itself; false means the edit was dropped or
// already applied here.
bool VZEditEvaluateController::shouldChangeTextInRange(kit::TextView& textView, kit::Range range,
                                                       const std::string& replacement) {
  // The return key serves as Done: it closes the keyboard and adds no line break. Pasted text that
  // merely contains a line break isn't caught here.
  if (replacement == "\n") {
    textView.resignFirstResponder();
    return false;
  }
  const std::string current = inputTextView_ ? inputTextView_->text() : textView.text();
  const std::string proposed = kit::text::replace(current, range, replacement);
  // The test is on the text after the edit, so replacing a selection still works when the text is
  // full.
  if (kit::text::length(proposed) <= kTextLimit) return true;
  // As an example, with a limit of 100, 98 characters present and 5 pasted at the end, the room is
  // 2 and the first two go in.
  const int64_t room = kTextLimit - kit::text::length(current);
  // The text is already over the limit, so there is no room to measure the insertion by; the whole
  // proposed text is cut instead.
  if (room < 0) {
    textView.setText(kit::text::prefix(proposed, kTextLimit));
  } else {
    // Cut on a character boundary: never half of a surrogate pair.
    const std::string inserted = kit::text::prefix(replacement, room);
    const std::string result = kit::text::replace(current, range, inserted);
    if (kit::text::length(result) <= kTextLimit) {
      textView.resignFirstResponder();
      textView.setText(result);
      // The whole text was replaced, so the caret is put back behind the inserted part: 2
      // characters added at 10 leave it at 12.
      textView.setSelectedRange({range.location + kit::text::length(inserted), 0});
    }
  }
  // The edit is refused on return, so the counter is brought up to date here.
  updateCounter();
  return false;
}

void VZEditEvaluateController::textViewDidChange(kit::TextView&) {
  updateCounter();
}

void VZEditEvaluateController::updateCounter() {
  if (!inputCountLabel_ || !inputTextView_) return;
  inputCountLabel_->setText(std::to_string(kit::text::length(inputTextView_->text())) + "/" +
                            std::to_string(kTextLimit));
}

// Builds the grid anew from postArray_ instead of patching cells, so it has to run after each
// change to the photos.
void VZEditEvaluateController::reloadImage() {
  // Sources such as the album append without checking the limit; the surplus is dropped from the
  // end here.
  if (static_cast<int64_t>(postArray_.size()) > kMaxPhotos) postArray_.resize(kMaxPhotos);
  const double w = view()->bounds().size.width;
  const auto n = static_cast<int64_t>(postArray_.size());
  // While there is room for another photo, one extra cell holds the add button; a full grid has
  // none.
  imagesCount_ = n < kMaxPhotos ? n + 1 : n;
  if (imagesView_) imagesView_->removeFromSuperview();
  const double side = cellSide();
  // Rounds up: 5 cells give (5 + 3) / 4 = 2 rows. With a side of 70 the grid is then 2 × 75 + 5 =
  // 155 points high.
  const int64_t rows = (imagesCount_ + kColumns - 1) / kColumns;
  imagesView_ = kit::make<kit::View>();
  imagesView_->initWithFrame(
      {0, inputTextView_->frame().maxY() + 10, w, static_cast<double>(rows) * (side + kGap) + kGap});
  imagesView_->setBackgroundColor(kit::Color::whiteColor());
  conScrol_->addSubview(imagesView_);
  // Centres the four columns: at width 320 and side 70 they take 4 × 70 + 3 × 5 = 295, which
  // leaves 12.5 on each side.
  const double left = (w - (kColumns * side + (kColumns - 1) * kGap)) / 2;
  const auto weak = weakSelf<VZEditEvaluateController>();
  for (int64_t i = 0; i < imagesCount_; ++i) {
    auto cell = kit::Button::buttonWithType(kit::ButtonType::Custom);
    cell->setFrame({left + static_cast<double>(i % kColumns) * (side + kGap),
                    kGap + static_cast<double>(i / kColumns) * (side + kGap), side, side});
    cell->setTag(kCellTagBase + static_cast<long>(i));
    cell->setClipsToBounds(true);
    if (i < n) {
      cell->setImage(postArray_[static_cast<size_t>(i)], kit::ControlStateNormal);
      // The captured index stays right because the cells are replaced whenever the photo list is
      // reloaded.
      cell->addTarget(this, std::function<void()>(kit::guard(weak, [this, i] { editImageAtIndex(i); })),
                      kit::ControlEventTouchUpInside);
    } else {
      cell->setImage(resourceImage("3tag_addimage@2x", "png"), kit::ControlStateNormal);
      cell->addTarget(this, std::function<void()>(kit::guard(weak, [this] { addImage(); })),
                      kit::ControlEventTouchUpInside);
    }
    imagesView_->addSubview(cell);
  }
  auto tip = tipLabel_->frame();
  tip.origin.y = imagesView_->frame().maxY() + 11;
  tipLabel_->setFrame(tip);
  summitBtn_->setFrame({15, tipLabel_->frame().maxY() + 15, w - 30, 44});
  // The 70 points below the tip are the gap of 15, the button's 44 and a margin of 11.
  conScrol_->setContentSize({w, tipLabel_->frame().maxY() + 70});
}

void VZEditEvaluateController::addImage() {
  if (inputTextView_) inputTextView_->resignFirstResponder();
  // The sheet is kept so that openCamera and clickAlbum can hide it later.
  selectImageTypeView_ = VZSelectImageTypeView::showWithDelegate(
      std::weak_ptr<VZSelectImageTypeViewDelegate>(self<VZEditEvaluateController>()));
}

void VZEditEvaluateController::clickCamera() {
  if (auto nav = navigationController()) nav->navigationBar()->setUserInteractionEnabled(true);
  if (!VZRoutes::hasCamera()) {
    showErrorTip(*this, "设备没有摄像头");
    return;
  }
  if (vzsystem::isSystem7OrLater() && kit::CaptureDevice::authorizationStatusForMediaType(kit::kMediaTypeVideo) ==
                                          kit::AuthorizationStatus::NotDetermined) {
    auto alert = kit::make<kit::AlertView>();
    alert->initWithTitle("授权请求", "访问相册需要授权。请在系统-设置-相机中打开甲漆坊", {}, std::nullopt, {});
    alert->setCancelButtonIndex(alert->addButtonWithTitle("取消", kit::AlertActionStyle::Cancel));
    alert->addButtonWithTitle("确定", kit::AlertActionStyle::Default);
    alert->show();
  }
  openCamera();
}

void VZEditEvaluateController::openCamera() {
  auto camera =
      VZRoutes::takePicture(false, true, std::weak_ptr<takePictureDelegate>(self<VZEditEvaluateController>()));
  auto stack = kit::make<VZTPNVController>();
  stack->initWithRootViewController(camera);
  // Hidden once the camera is presented; the weak reference keeps the completion from prolonging
  // the sheet's life.
  std::weak_ptr<VZSelectImageTypeView> sheet = selectImageTypeView_;
  presentViewController(stack, true, [sheet] {
    if (auto s = sheet.lock()) s->hide();
  });
}

// Returns true in each case, even when the picture is refused because the grid is full. A null
// image adds nothing, but the grid is still rebuilt.
bool VZEditEvaluateController::didTokenPickure(const std::shared_ptr<const kit::Image>& image) {
  if (static_cast<int64_t>(postArray_.size()) >= kMaxPhotos) {
    showErrorTip(*this, "图片已经够了哦~");
    return true;
  }
  if (image) {
    postArray_.push_back(image);
    photosChanged();
  }
  reloadImage();
  return true;
}

void VZEditEvaluateController::clickAlbum() {
  if (auto nav = navigationController()) nav->navigationBar()->setUserInteractionEnabled(true);
  // Posted to the run loop instead of called here, so that this method can hide the sheet first;
  // the guard covers a controller that has gone by then.
  kit::RunLoop::main().post(kit::guard(weakSelf<VZEditEvaluateController>(), [this] { goToLibrary(); }));
  if (selectImageTypeView_) selectImageTypeView_->hide();
}

void VZEditEvaluateController::goToLibrary() {
  // Passes along how many photos the form already holds.
  auto library = VZRoutes::photoLibrary(0, static_cast<int64_t>(postArray_.size()), false, true);
  auto stack = kit::make<kit::NavigationController>();
  stack->initWithRootViewController(library);
  presentViewController(stack, true);
}

void VZEditEvaluateController::addPhotos(const kit::Notification& notification) {
  // A notification without an image list, or with an empty one, leaves the photos unchanged.
  if (const auto* images = notification.objectAs<ImageList>(); images && !images->empty()) {
    postArray_.insert(postArray_.end(), images->begin(), images->end());
    photosChanged();
  }
  reloadImage();
}

// The editor gets the whole list and the tapped position, not just one picture.
void VZEditEvaluateController::editImageAtIndex(int64_t index) {
  auto stack =
      VZRoutes::photoEditing(postArray_, index, std::weak_ptr<photoEditingDelegate>(self<VZEditEvaluateController>()));
  presentViewController(stack, true);
}

void VZEditEvaluateController::completeEdit(const ImageList& targetArray) {
  // The edited list replaces the old one outright, so photos missing from it disappear from the
  // form and a new order is kept.
  postArray_ = targetArray;
  photosChanged();
  reloadImage();
}
