/*
 * Shows the profile as tappable rows and saves what the user changes, in two modes. With type 0 it
 * is the step that completes a new profile: edits gather on the page until the complete button
 * sends them, and leaving by saving or skipping dismisses the step and announces the login. With
 * another type it edits an existing profile, and each accepted change starts a save at once.
 * Editors, the place chooser and the avatar upload write their results into row labels and a few
 * fields, and both save methods read them back from there, so a label has to be set before
 * completeAction runs.
 */
#include "me/VZPersonialInfoController.h"

#include <nlohmann/json.hpp>

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZPlaceText.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/graphics/Image.h"
#include "kit/lists/ScrollView.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"
#include "kit/text/Text.h"
#include "lq/Convert.h"
#include "me/VZMeParts.h"
#include "me/VZMePersonInfoCellView.h"
#include "me/VZPersonEditViewController.h"
#include "post/service/VZPostService.h"
#include "service/VZAnswer.h"
#include "service/VZInterface.h"
#include "service/VZServices.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/VZSessionNotifications.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/people/VZOtherInfoStatusView.h"
#include "ui/photo/VZEditingPicker.h"
#include "ui/photo/VZSelectImageTypeView.h"
#include "ui/routes/VZLocationRoutes.h"
#include "umeng/MobClick.h"

namespace {
constexpr uint32_t kRowHairline = 0xDFDFDF;

// Takes an optional, so plain strings, which convert to one, go through the same test as the
// record's optional fields.
bool real(const std::optional<std::string>& text) {
  return VZStringUtil::shareInstance()->isNONil(text);
}

std::shared_ptr<kit::View> hairline(const kit::Rect& frame) {
  return vzview::filled(frame, colorWithHex(kRowHairline));
}

std::shared_ptr<kit::ImageView> starAt(double x, double y) {
  return vzview::picture({x, y, 6, 6}, kit::Image::imageNamed("3tagStar"));
}

// One last character off a place name when it ends with one of the suffixes.
std::string stripped(const std::string& name, std::initializer_list<const char*> suffixes) {
  // The sizes are bytes, but a whole suffix is compared and cut, so no character is split: "广东省"
  // has 9 bytes in UTF-8, its suffix 3, and "广东" is left. The first suffix that fits ends the
  // search, so one at most is removed.
  for (const char* suffix : suffixes) {
    const std::string s(suffix);
    if (name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0)
      return name.substr(0, name.size() - s.size());
  }
  return name;
}

// The profile's place as one text: the parts it has, joined by blanks.
std::string storedPlace(const VZUserInfoItem& user) {
  return vzplace::placeText(user.province, user.city, user.district);
}

// A row that was not built reads as empty text.
std::string textOf(const std::shared_ptr<VZMePersonInfoCellView>& row) {
  return row ? row->contentLabel()->text() : std::string();
}
}  // namespace

VZPersonialInfoController::~VZPersonialInfoController() {
  // The observer is registered under this pointer in viewDidLoad, so the entry must not outlive
  // the page.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZPersonialInfoController::init() {
  initWithShowBackButton(true);
}

void VZPersonialInfoController::createModel() {
  // A user service that was set beforehand is kept; otherwise one is made and initialised here.
  if (!userService()) {
    setUserService(kit::make<VZUserService>());
    userService()->init();
  }
  vzservices::madeOnce(postService_);
}

void VZPersonialInfoController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("编辑资料");
  if (type_ == 0) {
    setTitle("完善资料");
    navigationItem()->setHidesBackButton(true);
  }
  // Starts as the stored picture's id, so saveEdit sees the avatar as unchanged until an upload
  // replaces it.
  filedId_ = userInfor_ ? userInfor_->user_image() : std::nullopt;
  // Has to precede setUpCells: filling the rows may fetch the account's picture, and its arrival
  // starts an upload through the post service.
  createModel();
  const kit::Size size = view()->bounds().size;
  backScrollView_ = vzme::formScrollView(size);
  backScrollView_->setShowsVerticalScrollIndicator(false);
  backScrollView_->setShowsHorizontalScrollIndicator(false);
  view()->addSubview(backScrollView_);
  setUpCells();
  kit::NotificationCenter::defaultCenter().addObserver(
      this, "mapi/update_user_name",
      kit::guard(weakSelf<VZPersonialInfoController>(), [this](const kit::Notification& n) {
        // The number comes as the notification's object; an object of another type gives null and
        // is passed over.
        if (const auto* number = n.objectAs<std::string>()) changeLqNumber(*number);
      }));
}

VZBaseVC::PageAppearance VZPersonialInfoController::pageAppearance() const {
  return {"进入资料完善页面", "离开资料完善页面", TabBarOnAppear::Hidden};
}

// ---- Layout ----

std::shared_ptr<VZMePersonInfoCellView> VZPersonialInfoController::row(const std::shared_ptr<kit::View>& group,
                                                                       double y, const std::string& title,
                                                                       void (VZPersonialInfoController::*action)()) {
  // The y is measured in the group's own coordinates: from the panel's top for the first group,
  // from the scroll view's top for the second. The returned cell matters beyond layout, since its
  // content label holds the value that is saved later.
  const double w = view()->bounds().size.width;
  auto cell = kit::make<VZMePersonInfoCellView>();
  cell->initWithFrame({0, y, w, 44});
  cell->setBackgroundColor(kit::Color::whiteColor());
  cell->nameLabel()->setText(title);
  // A null action makes a row that does not respond to taps, as for the account number.
  if (action)
    cell->backButton()->addTarget(
        this, vzme::tapAction(weakSelf<VZPersonialInfoController>(), [this, action] { (this->*action)(); }),
        kit::ControlEventTouchUpInside);
  group->addSubview(cell);
  return cell;
}

// Lays the page out from top to bottom, with each block starting from the bottom of the one
// before. At completion the avatar block spans 16 to 110, the first group 130 to 218, the second
// 238 to 370, and the complete button 405 to 446. An identity band or the extra account row moves
// what follows down.
void VZPersonialInfoController::setUpCells() {
  const double w = view()->bounds().size.width;
  const bool complete = type_ == 0;
  auto weak = weakSelf<VZPersonialInfoController>();

  // The avatar block.
  firstBackView_ = vzview::filled({0, 16, w, 94}, kit::Color::whiteColor());
  firstBackView_->layer()->setBorderWidth(0.5);
  firstBackView_->layer()->setBorderColor(colorWithHex(kRowHairline));
  auto avatarButton = kit::Button::buttonWithType(kit::ButtonType::Custom);
  avatarButton->setFrame({0, 0, w, 94});
  avatarButton->setBackgroundColor(kit::Color::clearColor());
  avatarButton->addTarget(this, vzme::tapAction(weak, [this] { selectHeader(); }), kit::ControlEventTouchUpInside);
  firstBackView_->addSubview(avatarButton);
  headerIamgeView_ = kit::make<kit::ImageView>();
  headerIamgeView_->initWithFrame({30, 17, 64, 64});
  headerIamgeView_->layer()->setCornerRadius(32);
  headerIamgeView_->setClipsToBounds(true);
  // The picture lies above the button that covers the whole block, so it must let taps through to
  // it.
  headerIamgeView_->setUserInteractionEnabled(false);
  firstBackView_->addSubview(headerIamgeView_);
  auto change = vzlabel::make({150, 37, w - 187, 20}, 13, 0x333333);
  change->setTextAlignment(kit::TextAlignment::Right);
  change->setText(complete ? "上传头像" : "更换头像");
  firstBackView_->addSubview(change);
  auto arrow = vzview::picture({w - 30, 37, 20, 20}, kit::Image::imageNamed("3tagMeRightArrow"));
  firstBackView_->addSubview(arrow);
  backScrollView_->addSubview(firstBackView_);
  double bottom = firstBackView_->frame().maxY();

  // The identity band of a technician or a shopkeeper.
  if (!complete && userInfor_ && userInfor_->user_type().value_or(0) != 0) {
    auto band = kit::make<VZOtherInfoStatusView>();
    // The height goes in as 0 and the bottom is read back afterwards, so the band itself settles
    // how much room it takes.
    band->initWithFrame({0, bottom, w, 0}, userInfor_, 0);
    backScrollView_->addSubview(band);
    statusView_ = band;
    bottom = band->frame().maxY();
  }

  // The first group: nick, account number (edit mode), invitation code or QR card.
  nickBackView_ = vzview::filled({0, bottom + 20, w, 0}, kit::Color::whiteColor());
  nickBackView_->layer()->setBorderWidth(0.5);
  nickBackView_->layer()->setBorderColor(kit::Color{214 / 255.0, 214 / 255.0, 214 / 255.0, 1});
  double y = 0;
  nickView_ = row(nickBackView_, y, "昵称", &VZPersonialInfoController::nickAction);
  y += 44;
  if (!complete) {
    nickBackView_->addSubview(hairline({15, y, w - 15, 0.5}));
    lqNumberView_ = row(nickBackView_, y, "甲ID", nullptr);
    lqNumberView_->arrowImage()->setHidden(true);
    y += 44;
  }
  nickBackView_->addSubview(hairline({15, y, w - 15, 0.5}));
  inviteView_ = row(nickBackView_, y, complete ? "邀请码" : "二维码名片", &VZPersonialInfoController::inviteCodeAction);
  inviteView_->nameLabel()->setFrame({15, 12, 90, 20});
  if (complete) {
    swipBackView_ = vzview::filled({w - 75, 0, 40, 44}, kit::Color::clearColor());
    // Lies over the right part of the row; without this it would catch taps meant for the row's
    // button.
    swipBackView_->setUserInteractionEnabled(false);
    auto mark = vzview::picture({10, 5, 20, 20}, kit::Image::imageNamed("3tagPersonCode"));
    swipBackView_->addSubview(mark);
    auto scan = vzlabel::make({0, 25, 40, 14}, 11, 0x999999);
    scan->setText("扫一扫");
    scan->setTextAlignment(kit::TextAlignment::Center);
    swipBackView_->addSubview(scan);
    inviteView_->addSubview(swipBackView_);
  } else {
    auto mark = vzview::picture({w - 65, 12, 20, 20}, kit::Image::imageNamed("3tagPersonCode"));
    mark->setUserInteractionEnabled(false);
    inviteView_->addSubview(mark);
  }
  y += 44;
  nickBackView_->setFrame({0, bottom + 20, w, y});
  backScrollView_->addSubview(nickBackView_);
  if (complete) nickView_->addSubview(starAt(5, 19));

  // The second group: sex, place, introduction.
  const double second = nickBackView_->frame().maxY() + 20;
  auto group = backScrollView_;
  sexView_ = row(group, second, "性别", &VZPersonialInfoController::sexAction);
  addressView_ = row(group, second + 44, "所在地", &VZPersonialInfoController::toSelectAddress);
  introducView_ = row(group, second + 88, "个人简介", &VZPersonialInfoController::introducAction);
  // Added after the rows, whose white backgrounds would otherwise cover the lines.
  group->addSubview(hairline({15, second + 44, w - 15, 0.5}));
  group->addSubview(hairline({15, second + 88, w - 15, 0.5}));
  group->addSubview(hairline({0, second + 132, w, 0.5}));
  const double groupBottom = second + 132;
  if (complete) {
    backScrollView_->addSubview(starAt(11, groupBottom + 10));
    auto required = vzlabel::clear({25, groupBottom + 6, 60, 15}, 12, 0x999999);
    required->setText("为必填项");
    backScrollView_->addSubview(required);
  }

  completeButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  completeButton_->setFrame({12, groupBottom + 35, w - 24, 41});
  completeButton_->setBackgroundImage(kit::Image::imageNamed("3tagBtnBackGround"), kit::ControlStateNormal);
  completeButton_->setTitle(std::string("完成"), kit::ControlStateNormal);
  completeButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  completeButton_->addTarget(this, vzme::tapAction(weak, [this] { completeAction(); }), kit::ControlEventTouchUpInside);
  // The button is made in both modes because the content height below is worked out from its
  // frame; when editing it is merely hidden.
  completeButton_->setHidden(!complete);
  backScrollView_->addSubview(completeButton_);
  if (complete) {
    skipButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    skipButton_->setFrame({w - 100, completeButton_->frame().maxY() + 23, 80, 20});
    skipButton_->setTitle(std::string("跳过此步"), kit::ControlStateNormal);
    skipButton_->setTitleColor(kit::Color::blackColor(), kit::ControlStateNormal);
    skipButton_->titleLabel()->setFont(kit::Font::system(15));
    skipButton_->setBackgroundColor(kit::Color::clearColor());
    auto underline = vzview::filled({2, 19, 80 - 4, 1}, kit::Color::blackColor());
    skipButton_->addSubview(underline);
    skipButton_->addTarget(this, vzme::tapAction(weak, [this] { skipAction(); }), kit::ControlEventTouchUpInside);
    backScrollView_->addSubview(skipButton_);
  }
  backScrollView_->setContentSize({w, completeButton_->frame().maxY() + (complete ? 50 : 10)});
  // Comes last, as it writes into rows that must exist by then.
  fillCells();
}

void VZPersonialInfoController::fillCells() {
  if (type_ == 0) {
    fillCellsOfActive();
  } else {
    fillCellsOfMe();
  }
}

void VZPersonialInfoController::fillCellsOfActive() {
  auto placeholder = kit::Image::imageNamed("3tagBaseHeader");
  headerIamgeView_->setImage(placeholder);
  // An address shorter than two units is taken as none, and the placeholder stays.
  if (urlString_ && kit::text::length(*urlString_) >= 2) {
    auto weak = weakSelf<VZPersonialInfoController>();
    imageWithUrlStr(headerIamgeView_, urlString_, placeholder, nullptr,
                    kit::guard(weak, [this](kit::ImagePtr image, std::optional<kit::Error>, lq::ImageCacheType, bool,
                                            const std::string&) {
                      // The account's picture is uploaded as soon as it loads, so that its new id
                      // can go out with the profile. A failed load brings no image and uploads
                      // nothing.
                      if (image) uploadAvatar(image, true);
                    }));
  }
  nickView_->contentLabel()->setText(nickName_.value_or(""));
  // A prompt, not a value: saveCompletion sends a sex only for "男" or "女", so an untouched row
  // adds nothing to the request.
  sexView_->contentLabel()->setText("请选择性别");
  addressView_->contentLabel()->setText("请选择所在地");
  inviteView_->contentLabel()->setText("");
  showIntroduction();
}

void VZPersonialInfoController::fillCellsOfMe() {
  // Without a profile the rows keep their empty state, and saveEdit will refuse to send.
  if (!userInfor_) return;
  const std::string base = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("");
  // The address is the configured base, the picture's id and a fixed ending: an id of "abc" asks
  // for the base followed by "abc_150_150".
  imageWithUrlStr(headerIamgeView_, base + userInfor_->user_image().value_or("(null)") + "_150_150",
                  kit::Image::imageNamed("3tagBaseHeader"));
  nickView_->contentLabel()->setText(userInfor_->user_nick().value_or(""));
  lqNumberView_->contentLabel()->setText(userInfor_->user_name.value_or(""));
  // Writes into the record itself, which is shared with whoever handed it over, and lets the next
  // line read the value without a test.
  if (!userInfor_->sex) userInfor_->sex = 0;
  sexView_->contentLabel()->setText(*userInfor_->sex == 1 ? "男" : "女");
  const std::string place = storedPlace(*userInfor_);
  if (real(place)) addressView_->contentLabel()->setText(place);
  // Kept apart from the label, which may show a placeholder instead. The saves read this field, so
  // the placeholder is never sent as an introduction.
  introduction_ = real(userInfor_->signature) ? *userInfor_->signature : std::string();
  showIntroduction();
}

void VZPersonialInfoController::showIntroduction() {
  const char* placeholder = type_ == 0 ? kCompleteIntroductionPlaceholder : kIntroductionPlaceholder;
  introducView_->contentLabel()->setText(introduction_.empty() ? std::string(placeholder) : introduction_);
}

void VZPersonialInfoController::changeLqNumber(const std::optional<std::string>& number) {
  // The row exists only when an existing profile is edited, hence the test.
  if (lqNumberView_) lqNumberView_->contentLabel()->setText(number.value_or(""));
}

// ---- Avatar ----

void VZPersonialInfoController::selectHeader() {
  selectImageTypeView_ = VZSelectImageTypeView::showWithDelegate(
      std::dynamic_pointer_cast<VZSelectImageTypeViewDelegate>(self<VZPersonialInfoController>()));
}

void VZPersonialInfoController::clickCamera() {
  // Remembered until the picture comes back, when a photo just taken is also put in the photo
  // library and one from the album is not.
  isCamera_ = true;
  openPicker(kit::ImagePickerControllerSourceType::Camera);
}

void VZPersonialInfoController::clickAlbum() {
  isCamera_ = false;
  openPicker(kit::ImagePickerControllerSourceType::PhotoLibrary);
}

void VZPersonialInfoController::openPicker(kit::ImagePickerControllerSourceType source) {
  selectImageTypeView_.reset();
  // The picker is held in a field so that willShowViewController can tell its screens from those
  // of the page's own navigation controller.
  picker_ = vzpicker::editingPicker(
      source, std::dynamic_pointer_cast<kit::ImagePickerControllerDelegate>(self<VZPersonialInfoController>()));
  // The qualified call reaches the navigation controller's delegate setter, which the picker's own
  // setter of that name hides. The page then hears of the picker's screens as well as of its
  // picks.
  picker_->kit::NavigationController::setDelegate(
      std::dynamic_pointer_cast<kit::NavigationControllerDelegate>(self<VZPersonialInfoController>()));
  if (auto nav = navigationController()) nav->presentViewController(picker_, true);
}

void VZPersonialInfoController::willShowViewController(kit::NavigationController& nav, kit::ViewController& vc,
                                                       bool animated) {
  VZBaseVC::willShowViewController(nav, vc, animated);
  // Compared by address: the page may also be told about other navigation controllers, whose
  // screens must keep their buttons.
  if (picker_ && &nav == picker_.get()) vzpicker::retitleCancel(vc);
}

bool VZPersonialInfoController::didFinishPickingMediaWithInfo(kit::ImagePickerController& picker,
                                                              const kit::ImagePickerInfo& info) {
  auto keep = self<VZPersonialInfoController>();
  // The cropped picture wins over the original. With neither, the picker is still closed and
  // nothing is uploaded.
  const kit::ImagePtr image = info.editedImage ? info.editedImage : info.originalImage;
  if (image && isCamera_) kit::PhotoLibrary::shared().saveImageToSavedPhotosAlbum(image, nullptr);
  picker.dismissViewControllerAnimated(true);
  picker_.reset();
  if (image) uploadAvatar(image, false);
  return true;
}

bool VZPersonialInfoController::imagePickerControllerDidCancel(kit::ImagePickerController& picker) {
  VZRoutes::hidesTabBar(true, true);
  picker.dismissViewControllerAnimated(true);
  picker_.reset();
  return true;
}

void VZPersonialInfoController::uploadAvatar(const kit::ImagePtr& picked, bool social) {
  // Sent at the avatar's size, as post pictures are sent at the screen's: a camera's picture
  // would otherwise go up whole.
  const kit::ImagePtr image = vzme::avatarForUpload(picked);
  // Shown before the upload is answered; a failure brings a tip but does not put the former
  // picture back.
  headerIamgeView_->setImage(image);
  // Must come before the send, which is given no dictionary and relies on the data set here. A
  // picture that cannot be encoded counts as empty data.
  postService_->setImageDataForUpLoading(kit::jpegRepresentation(*image, 0.8).value_or(std::string()));
  auto weak = weakSelf<VZPersonialInfoController>();
  // Captures the page by plain pointer, so it is run only inside the two guarded callbacks below.
  auto failed = [this, social] { showErrorTip(*this, social ? "第三方账号头像获取失败" : "头像上传失败"); };
  postService_->sendImageWithDictionary(
      nullptr,
      kit::guard(weak,
                 [this, social, failed](const std::string&, const nlohmann::json& response) {
                   const nlohmann::json* content = vzanswer::contentObject(response);
                   const nlohmann::json id = content ? vzanswer::member(*content, "file_id") : nlohmann::json();
                   // An answer without the stored picture's id is no upload.
                   if (!VZStringUtil::shareInstance()->isNONil(id)) return failed();
                   // The id may arrive as a number or as text and is kept as text. From here on it
                   // differs from the stored one, which makes saveEdit see a change.
                   filedId_ = lq::convert::describe(id);
                   if (social) {
                     showSuccessTip(*this, "第三方账号头像获取成功");
                     return;
                   }
                   showErrorTip(*this, "头像上传成功");
                   // When editing, the new avatar is saved to the profile right away. At
                   // completion the id waits for the complete button.
                   if (type_ != 0) completeAction();
                 }),
      kit::guard(weak, [failed](const std::optional<kit::Error>&, const nlohmann::json&) { failed(); }));
}

// ---- Fields ----

void VZPersonialInfoController::pushEditor(int64_t editorType) {
  auto editor = kit::make<VZPersonEditViewController>();
  editor->initWithShowBackButton(true);
  editor->setDelegate(std::dynamic_pointer_cast<VZPersonEditViewControllerDelegate>(self<VZPersonialInfoController>()));
  editor->setType(editorType);
  if (editorType == 0) editor->setNickName(textOf(nickView_));
  if (editorType == 1) editor->setSex(textOf(sexView_));
  if (editorType == 2) editor->setUserInfor(userInfor_);
  pushVC(editor);
}

void VZPersonialInfoController::nickAction() {
  pushEditor(0);
}

void VZPersonialInfoController::sexAction() {
  pushEditor(1);
}

void VZPersonialInfoController::introducAction() {
  pushEditor(2);
}

// Called by the editor with a nick that has passed its checks. The label is set first because the
// save reads it from there; answering true makes the editor close.
bool VZPersonialInfoController::clickSaveButton(const std::string& nick) {
  nickView_->contentLabel()->setText(nick);
  if (type_ != 0) completeAction();
  return true;
}

bool VZPersonialInfoController::clickSexButton(const std::string& sex) {
  sexView_->contentLabel()->setText(sex);
  if (type_ != 0) completeAction();
  return true;
}

bool VZPersonialInfoController::clickIntroduct(const std::string& introduction) {
  introduction_ = introduction;
  // Marks a deliberate change, so that an introduction the user emptied is sent as "" and not
  // mistaken for one that was never there.
  introductionChanged_ = true;
  showIntroduction();
  if (type_ != 0) completeAction();
  return true;
}

// ---- Location ----

void VZPersonialInfoController::toSelectAddress() {
  auto chooser =
      VZRoutes::selectLocation(self<kit::ViewController>(),
                               std::dynamic_pointer_cast<seleectLocationDelegate>(self<VZPersonialInfoController>()));
  // Nothing opens when there is no navigation controller or no chooser was made.
  if (auto nav = navigationController(); nav && chooser) nav->pushViewController(chooser, true);
}

void VZPersonialInfoController::selectedCity(const std::string& province, const std::string& city,
                                             const std::string& district) {
  onCitySelect(province, city, district);
}

void VZPersonialInfoController::onCitySelect(const std::string& province, const std::string& city,
                                             const std::string& district) {
  // "广东省", "深圳市", "南山区" become "广东", "深圳", "南山", and a municipality such as "北京市" given as
  // province becomes "北京". Endings outside a part's list stay: "内蒙古自治区" as province is left whole.
  province_ = stripped(province, {"省", "市"});
  city_ = stripped(city, {"市"});
  district_ = stripped(district, {"县", "区"});
  addressView_->contentLabel()->setText(vzplace::placeText(province_, city_, district_));
  if (type_ != 0) completeAction();
}

// ---- Saving ----

void VZPersonialInfoController::completeAction() {
  if (type_ == 0) {
    saveCompletion();
  } else {
    saveEdit();
  }
}

void VZPersonialInfoController::saveCompletion() {
  auto session = gdm();
  // Without a signed-in user there is nobody to save for, and the tap ends without a message.
  if (!session || !session->userId()) return;
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  // The nick is the one required field, the row marked with a star. The fields below are added
  // just when they hold something.
  const std::string nick = textOf(nickView_);
  if (nick.empty()) {
    showErrorTip(*this, "请填写您的昵称");
    return;
  }
  nlohmann::json dic = {{"user_id", *session->userId()}, {"nick_name", nick}};
  if (real(province_)) dic["province"] = *province_;
  if (real(city_)) dic["city"] = *city_;
  if (real(district_)) dic["district"] = *district_;
  if (introductionChanged_) dic["signature"] = introduction_;
  if (filedId_ && kit::text::length(*filedId_) > 1) dic["user_image"] = *filedId_;
  const std::string code = textOf(inviteView_);
  if (real(code)) dic["qrcode"] = code;
  // The sex she chose on the page; none when she chose none.
  const std::string sex = textOf(sexView_);
  // Sent as 1 for "男" and 2 for "女".
  if (sex == "男" || sex == "女") dic["sex"] = sex == "男" ? 1 : 2;
  auto weak = weakSelf<VZPersonialInfoController>();
  userService()->getUpdateUserInfo(
      dic,
      kit::guard(weak,
                 [this](const std::string&, const nlohmann::json&) {
                   showSuccessTip(*this, "个人资料完善成功");
                   // Goes through the override below, which in this mode dismisses the step and
                   // posts the login notifications.
                   goBack();
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        // The answer may come after another page was pushed or this one was left; the error is
        // shown only while this page is on top.
        auto nav = navigationController();
        if (nav && nav->topViewController().get() == this) showNetWrokError(error, response);
      }));
}

// Builds the whole profile, not just the changed fields. It reads the record without a test, so
// the caller must make sure that userInfor_ is set, as saveEdit does.
nlohmann::json VZPersonialInfoController::editDictionary(int64_t sexValue) const {
  nlohmann::json dic = nlohmann::json::object();
  // The introduction she changed goes as it stands; one she left goes when it says something.
  if (introductionChanged_ || kit::text::length(introduction_) > 1) dic["signature"] = introduction_;
  // Pairs what was chosen on this page with what the record holds. Before a place is chosen the
  // first halves are empty, so a save made for a new nick sends the stored place again.
  const std::pair<const char*, std::pair<const std::optional<std::string>*, const std::optional<std::string>*>>
      places[] = {{"province", {&province_, &userInfor_->province}},
                  {"district", {&district_, &userInfor_->district}},
                  {"city", {&city_, &userInfor_->city}}};
  for (const auto& [key, values] : places) {
    const auto& chosen = *values.first;
    const auto& stored = *values.second;
    if (real(chosen)) {
      if (kit::text::length(*chosen) > 1) dic[key] = *chosen;
    } else if (stored) {
      dic[key] = *stored;
    }
  }
  const std::string nick = textOf(nickView_);
  if (real(nick)) dic["nick_name"] = nick;
  if (real(filedId_) && kit::text::length(*filedId_) > 1) dic["user_image"] = *filedId_;
  // The id comes from the record here, whereas saveCompletion takes it from the session.
  if (userInfor_->user_id) dic["user_id"] = *userInfor_->user_id;
  dic["sex"] = sexValue;
  return dic;
}

void VZPersonialInfoController::saveEdit() {
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  // Also guards editDictionary, which reads the record directly.
  if (!userInfor_) return;
  const std::string nick = textOf(nickView_);
  const std::string place = textOf(addressView_);
  const int64_t sexValue = textOf(sexView_) == "男" ? 1 : 2;
  const std::string stored = storedPlace(*userInfor_);
  // The label is compared with the stored parts joined in the same way. When neither says anything
  // they count as equal, even if one is a blank text and the other is missing.
  const bool samePlace = place == stored || (!real(place) && !real(stored));
  // No id at all also counts as unchanged, since there is no new picture to send.
  const bool sameAvatar = !real(filedId_) || filedId_ == userInfor_->user_image();
  if (nick == userInfor_->user_nick().value_or("") && samePlace && sexValue == userInfor_->sex.value_or(0) &&
      introduction_ == userInfor_->signature.value_or("") && sameAvatar) {
    showErrorTip(*this, "您还没做任何修改哦！");
    return;
  }
  // The editor has checked typed values already, but the label may hold the nick loaded from the
  // profile, so a stored one of more than 16 units stops here too.
  if (kit::text::length(nick) > VZPersonEditViewController::kNickMost) {
    showErrorTip(*this, "昵称太长,昵称最好在8个字左右!~");
    return;
  }
  if (kit::text::length(introduction_) > VZPersonEditViewController::kIntroductionMost) {
    showErrorTip(*this, "个人简介太长了!~");
    return;
  }
  auto weak = weakSelf<VZPersonialInfoController>();
  userService()->getUpdateUserInfo(
      editDictionary(sexValue),
      kit::guard(weak,
                 [this](const std::string&, const nlohmann::json&) {
                   // Tells other parts of the program that the profile changed. The page stays
                   // open after the save.
                   kit::NotificationCenter::defaultCenter().post("UserUpdateSuccessNotificationName");
                   showErrorTip(*this, "修改成功");
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        showNetWrokError(error, response);
      }));
}

// ---- Leaving ----

void VZPersonialInfoController::goBack() {
  // A page shown as the completion step is dismissed, not popped, so going back does the same as
  // skipping.
  if (type_ == 0) {
    skipAction();
    return;
  }
  VZBaseVC::goBack();
}

void VZPersonialInfoController::skipAction() {
  finishCompletionStep();
}

// Shared end of saving, skipping and going back at completion. The navigation controller does the
// dismissing when there is one, otherwise the page itself.
void VZPersonialInfoController::finishCompletionStep() {
  auto nav = navigationController();
  std::shared_ptr<kit::ViewController> from =
      nav ? std::static_pointer_cast<kit::ViewController>(nav) : self<kit::ViewController>();
  const bool complete = type_ == 0;
  // The notifications wait until the dismissal is done, so that listeners do not act while the
  // step is still on screen. The mode is copied into the callback instead of the page, which may
  // be gone by then.
  from->dismissViewControllerAnimated(true, [complete] {
    if (!complete) return;
    auto& center = kit::NotificationCenter::defaultCenter();
    center.post(vzsession::kLoginSuccess);
    center.post("UserUpdateSuccessNotificationName");
  });
}
