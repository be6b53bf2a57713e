/*
 * Shows one evaluation in a reusable table row. Filling stores the evaluation, sets the texts and
 * starts the picture loads; layoutSubviews then derives the frames from the stored evaluation. The
 * static height method repeats that geometry without a cell, so spacing has to be changed in both
 * places. A tap on a thumbnail's button leads to selectImage, which looks up the owning page and
 * pushes the photo browser there.
 */
#include "ui/evaluation/VZEvalutionCell.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZClassName.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "lq/views/PhotoBrowser.h"
#include "service/records/VZEvalutionItem.h"

namespace {

// heightForEvalutionListCell holds these heights as plain numbers with the gap of 10 added: 56 +
// 10 = 66 for several photos and 112 + 10 = 122 for a single one.
constexpr double kThumb = 56;
constexpr double kThumbGap = 7;
constexpr double kBigThumbWidth = 109, kBigThumbHeight = 112;

// Shared by the height and the layout, so both agree on whether a text block takes up space.
bool hasText(const VZEvalutionItem& item) {
  return VZStringUtil::shareInstance()->isNONil(item.evaluation_content);
}

// The text's height, measured at 13 points for the screen width less 70 (10 points wider than the
// label, which draws it at 12).
double textHeight(const VZEvalutionItem& item) {
  return VZStringUtil::getLabelHeight(item.evaluation_content.value_or(""), vzfont::appFont(13),
                                      kit::Screen::main().bounds().size.width - 55 - 15);
}

// An entry without the key gives the text "(null)" rather than being dropped, so each photo keeps
// its position in the list.
std::string fileId(const nlohmann::json& entry) {
  return entry.is_object() && entry.contains("file_id") ? lq::convert::describe(entry["file_id"]) : "(null)";
}

}  // namespace

void VZEvalutionCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setBackgroundColor(kit::Color::clearColor());
  const auto& content = contentView();
  content->setBackgroundColor(kit::Color::whiteColor());
  // Widths come from the screen, not from the cell, so the right edges only line up when the row
  // spans the screen.
  const double w = kit::Screen::main().bounds().size.width;
  userHeader_ = kit::make<kit::ImageView>();
  userHeader_->initWithFrame({15, 11, 40, 40});
  // Half of the 40 side, which makes the portrait a circle; the clipping cuts the picture to it.
  userHeader_->layer()->setCornerRadius(20);
  userHeader_->setClipsToBounds(true);
  content->addSubview(userHeader_);
  lblUserName_ = vzlabel::clear({}, 13, 0x333333);
  lblUserName_->setFrame({65, 11, 148, 16});
  content->addSubview(lblUserName_);
  lblTimeLabel_ = vzlabel::clear({}, 11, 0x999999);
  lblTimeLabel_->setFrame({w - 127, 11, 112, 16});
  lblTimeLabel_->setTextAlignment(kit::TextAlignment::Right);
  content->addSubview(lblTimeLabel_);
  lblContent_ = vzlabel::clear({}, 12, 0x666666);
  lblContent_->setNumberOfLines(0);
  lblContent_->setLineBreakMode(kit::LineBreakMode::WordWrap);
  content->addSubview(lblContent_);
  imageContent_ = vzview::filled({}, kit::Color::clearColor());
  content->addSubview(imageContent_);
  // All thumbnail and button pairs are created up front with empty frames; layoutSubviews sizes
  // and shows as many as the evaluation needs. Each button is added after its picture, so it lies
  // on top and receives the tap.
  for (size_t i = 0; i < imageArr_.size(); ++i) {
    imageArr_[i] = kit::make<kit::ImageView>();
    imageArr_[i]->initWithFrame({});
    imageArr_[i]->setContentMode(kit::ContentMode::ScaleAspectFill);
    imageArr_[i]->setClipsToBounds(true);
    imageContent_->addSubview(imageArr_[i]);
    imageBtn_[i] = kit::Button::buttonWithType(kit::ButtonType::Custom);
    imageBtn_[i]->setTag(static_cast<long>(i));
    // The handler is attached to this very button, so it takes the button as a raw pointer and the
    // cell as a weak one; strong captures could form an ownership cycle.
    const auto* button = imageBtn_[i].get();
    imageBtn_[i]->addTarget(
        this,
        [weak = std::weak_ptr<kit::View>(self<kit::View>()), button] {
          if (auto me = std::dynamic_pointer_cast<VZEvalutionCell>(weak.lock())) me->selectImage(*button);
        },
        kit::ControlEventTouchUpInside);
    imageContent_->addSubview(imageBtn_[i]);
  }
  // A label serving as the separator: it never gets a text, and layoutSubviews makes it 0.5 high.
  verLine_ = vzlabel::clear({}, 12, 0x666666);
  verLine_->setBackgroundColor(colorWithHex(0xE5E5E5));
  content->addSubview(verLine_);
}

void VZEvalutionCell::fillEvalutionListCellData(const std::shared_ptr<VZEvalutionItem>& item) {
  if (!item) return;
  // Stored because layoutSubviews and selectImage both read the evaluation from here later.
  item_ = item;
  imageWithUrlStr(userHeader_, item->userHeadUrl(), kit::Image::imageNamed("3tagBaseHeader"));
  lblUserName_->setText(item->user_nick.value_or(""));
  lblTimeLabel_->setText(VZTimeParser::shareInstance()->parserTime(item->update_time));
  lblContent_->setText(item->evaluation_content.value_or(""));
  const auto photos = item->photos();
  const size_t n = photos.size();
  imageContent_->setHidden(n == 0);
  // A single photo asks for its address with the flag set, the others without; layoutSubviews
  // likewise gives a single photo the bigger frame.
  if (n == 1) {
    imageWithUrlStr(imageArr_[0], VZEvalutionItem::imageContentUrl(fileId(photos[0]), true), nullptr);
  } else {
    // Photos beyond the fourth get no thumbnail and can be reached only through the browser.
    for (size_t i = 0; i < std::min<size_t>(n, imageArr_.size()); ++i)
      imageWithUrlStr(imageArr_[i], VZEvalutionItem::imageContentUrl(fileId(photos[i]), false), nullptr);
  }
  // The text height and the number of photos may differ from the previous evaluation, so the
  // frames have to be worked out again.
  setNeedsLayout();
}

void VZEvalutionCell::prepareForReuse() {
  kit::TableViewCell::prepareForReuse();
  userHeader_->setImage(nullptr);
  lblUserName_->setText("");
  lblTimeLabel_->setText("");
  lblContent_->setText("");
}

// With text this equals the separator's position in layoutSubviews. For a text 30 high and three
// photos: 30 + 47 + 66 = 143; there the text runs from 32 to 67, the photos from 77 to 133, and
// the line lies at 143. No evaluation counts like one without text and photos.
double VZEvalutionCell::heightForEvalutionListCell(const std::shared_ptr<VZEvalutionItem>& item) {
  if (!item) return 42;
  const size_t n = item->photos().size();
  const double photos = n == 0 ? 0 : n == 1 ? 122 : 66;
  if (!hasText(*item)) return 42 + photos;
  return textHeight(*item) + 47 + photos;
}

void VZEvalutionCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const double w = kit::Screen::main().bounds().size.width;
  const double nickBottom = lblUserName_->frame().maxY();
  const bool text = item_ && hasText(*item_);
  if (text)
    lblContent_->setFrame({65, nickBottom + 5, w - 65 - 15, textHeight(*item_) + 5});
  else
    lblContent_->setFrame({});
  const double areaY = text ? lblContent_->frame().maxY() + 10 : nickBottom + 10;
  imageContent_->setFrame({65, areaY, w - 65 - 15, kThumb});
  // Everything is hidden first, because a reused row may have shown more photos than this
  // evaluation has.
  for (size_t i = 0; i < imageArr_.size(); ++i) {
    imageArr_[i]->setHidden(true);
    imageBtn_[i]->setHidden(true);
  }
  const size_t n = item_ ? item_->photos().size() : 0;
  const double textBottom = text ? lblContent_->frame().maxY() : nickBottom - 5;
  if (n == 0) {
    imageContent_->setHidden(true);
    imageContent_->setFrame({});
    verLine_->setFrame({15, text ? textBottom + 10 : 10, w - 15, 0.5});
    return;
  }
  imageContent_->setHidden(false);
  const size_t shown = n == 1 ? 1 : std::min<size_t>(n, imageArr_.size());
  // Several photos stand side by side in steps of 56 + 7 = 63, so the third starts at x 126; a
  // single one takes the big frame at the origin.
  for (size_t i = 0; i < shown; ++i) {
    const kit::Rect frame = n == 1 ? kit::Rect{0, 0, kBigThumbWidth, kBigThumbHeight}
                                   : kit::Rect{(kThumb + kThumbGap) * static_cast<double>(i), 0, kThumb, kThumb};
    imageArr_[i]->setFrame(frame);
    imageBtn_[i]->setFrame(frame);
    imageArr_[i]->setHidden(false);
    imageBtn_[i]->setHidden(false);
    imageBtn_[i]->setTag(static_cast<long>(i));
  }
  // The area was set to the small thumbnail's height above; it has to grow before the separator is
  // placed from its bottom edge.
  if (n == 1) {
    auto area = imageContent_->frame();
    area.size.height = kBigThumbHeight;
    imageContent_->setFrame(area);
  }
  verLine_->setFrame({15, imageContent_->frame().maxY() + 10, w - 15, 0.5});
}

// Climbs from the cell's superview and tests each view's next responder, which for a page's root
// view is its controller. Pages are recognised by class name as text, so renaming one of them, or
// showing the cell on a new page, needs a change here; otherwise the result is none and taps do
// nothing.
std::shared_ptr<kit::ViewController> VZEvalutionCell::viewControllerOfSuperView(const kit::View&) const {
  for (auto v = superview(); v; v = v->superview()) {
    auto next = v->nextResponder();
    if (!next) continue;
    const auto owner = vzclassname::of(*next);
    if (owner == "VZEvalutionVC" || owner == "VZOrderGoodsDetailVC")
      return std::dynamic_pointer_cast<kit::ViewController>(next);
  }
  return nullptr;
}

void VZEvalutionCell::selectImage(const kit::Button& button) {
  // A negative tag is raised to 0 first, since converting it to the unsigned index would give a
  // huge number.
  const size_t index = static_cast<size_t>(std::max<long>(button.tag(), 0));
  // A copy, so the browser shows the photos of the evaluation that was tapped even if the row is
  // refilled meanwhile.
  const auto photos = item_ ? item_->photos() : nlohmann::json::array();
  auto owner = viewControllerOfSuperView(*this);
  if (!owner) return;
  auto browser = kit::make<lq::PhotoBrowser>();
  browser->initWithPhotos(
      [photos, row = self<kit::View>()] {
        std::vector<lq::BrowserPhoto> out;
        // Each entry yields exactly one photo, even when its ids are missing, so `index` still
        // points at the tapped one.
        for (const auto& entry : photos) {
          lq::BrowserPhoto photo;
          photo.photoId =
              entry.is_object() && entry.contains("meta_id") ? lq::convert::describe(entry["meta_id"]) : "(null)";
          photo.largeImageURL = VZEvalutionItem::imageContentUrlString(fileId(entry));
          out.push_back(std::move(photo));
        }
        return out;
      },
      index);
  browser->showFromViewController(owner, lq::PhotoBrowser::Presentation::Push);
}
