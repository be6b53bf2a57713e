#include "ui/lists/VZCourseCell.h"

#include <cmath>
#include <limits>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/lists/TableView.h"
#include "kit/system/Device.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

constexpr double kContentFont = 14;
constexpr double kCountFont = 12;

// The cover's height at a width: the picture's proportion, 0 without a size.
double coverHeight(const std::shared_ptr<VZPostDetailItem>& item, double width) {
  const auto& image = item ? item->image_info : nullptr;
  if (!image || !image->width || !image->height) return 0;
  const auto w = static_cast<float>(*image->width), h = static_cast<float>(*image->height);
  if (w <= 0 || h <= 0) return 0;
  return width * h / w;
}

std::shared_ptr<kit::Label> countLabel(const std::shared_ptr<kit::View>& parent) {
  return vzfeed::label(parent, {}, kCountFont, 0x999999);
}

}  // namespace

void VZCourseCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  backView_ = vzfeed::child<kit::View>(contentView());
  vzview::panel(*backView_);
  backView_->layer()->setCornerRadius(2);
  backView_->setClipsToBounds(true);
  lblContent_ = vzfeed::label(backView_, {}, kContentFont, 0x333333);
  lblContent_->setNumberOfLines(0);
  // The text shows what fits above the count line, cut at its end.
  lblContent_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
  postImage_ = vzfeed::child<kit::ImageView>(backView_);
  postImage_->setContentMode(kit::ContentMode::ScaleAspectFit);
  postImage_->setClipsToBounds(true);
  videoImage_ = vzfeed::child<kit::ImageView>(postImage_);
  lblLikeNum_ = countLabel(backView_);
  likeIcon_ = vzfeed::child<kit::ImageView>(backView_);
  likeIcon_->setImage(vzscreenscale::scaledResource("3tagCustomLike"));
  msgIcon_ = vzfeed::child<kit::ImageView>(backView_);
  msgIcon_->setImage(resourceImage("3tag_comment@2x", "png"));
  lblCommentNum_ = countLabel(backView_);
  lblTime_ = countLabel(backView_);
  lblTime_->setTextAlignment(kit::TextAlignment::Right);
}

std::shared_ptr<VZCourseCell> VZCourseCell::cellFor(kit::TableView& table, const std::string& reuseIdentifier,
                                                    const std::shared_ptr<VZPostDetailItem>& post) {
  auto cell = vzcells::reusable<VZCourseCell>(table, reuseIdentifier);
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  if (!post) return cell;
  cell->setIsVideo(post->post_type == "video");
  cell->fillCoureCell(post);
  return cell;
}

std::string VZCourseCell::likeText(int64_t likes) {
  const std::string whole = std::to_string(likes);
  if (whole.size() < 6) return whole;
  return VZStringUtil::backNewStrWithOldStr(whole).value_or(whole);
}

void VZCourseCell::fillCoureCell(const std::shared_ptr<VZPostDetailItem>& item) {
  item_ = item;
  if (!item) return;
  if (item->image_info) {
    const double width = kit::Screen::main().bounds().size.width - 16;
    const double height = coverHeight(item, width);
    imageWithUrlStr(postImage_, item->image_info->getImageUrlWithImageHeight(height, width), nullptr, nullptr, nullptr);
  }
  videoImage_->setImage(kit::Image::imageNamed("3tagDetailVideo"));
  lblCommentNum_->setText(std::to_string(item->comment_num.value_or(0)));
  lblLikeNum_->setText(likeText(item->like_num.value_or(0)));
  lblContent_->setText(item->post_content().value_or(""));
  if (VZStringUtil::shareInstance()->isNONil(item->create_time()))
    lblTime_->setText(VZTimeParser::shareInstance()->parserTime(item->create_time()));
  setNeedsLayout();
}

double VZCourseCell::getCoureCellHeight(const std::shared_ptr<VZPostDetailItem>& item) {
  return coverHeight(item, kit::Screen::main().bounds().size.width - 16) + kBelowCover;
}

void VZCourseCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  setBackgroundColor(kit::Color::clearColor());
  contentView()->setBackgroundColor(kit::Color::clearColor());
  const auto size = bounds().size;
  backView_->setFrame({8, 0, size.width - 16, size.height - 13});
  const auto card = backView_->bounds().size;
  const double cover = coverHeight(item_, card.width);
  postImage_->setFrame({0, 0, card.width, cover});
  const auto text = VZStringUtil::getSizeWith(lblContent_->text(), vzfont::appFont(kContentFont),
                                              {card.width - 15, std::numeric_limits<float>::max()});
  likeIcon_->setFrame({10, card.height - 8 - 12, 12, 10});
  const double countY = likeIcon_->frame().origin.y - 3;
  const double textY = cover + 7.5;
  // Only as much text as fits above the count line is shown.
  lblContent_->setFrame({10, textY, card.width - 15, std::max(0.0, std::min(text.height, countY - textY))});
  if (isVideo_) {
    videoImage_->setHidden(false);
    videoImage_->setFrame({(card.width - 47) / 2, (cover - 47) / 2, 47, 47});
  } else {
    videoImage_->setHidden(true);
    videoImage_->setFrame({});
  }
  // Whole points, so that the measured text is not cut by a fraction.
  const double likeWidth = std::ceil(VZStringUtil::getSizeWith(lblLikeNum_->text(), vzfont::appFont(kCountFont),
                                                               {std::numeric_limits<float>::max(), 16})
                                         .width);
  lblLikeNum_->setFrame({likeIcon_->frame().origin.x + 12 + 2, countY, likeWidth, 16});
  msgIcon_->setFrame({lblLikeNum_->frame().maxX() + 10, likeIcon_->frame().origin.y, 12, 10});
  lblCommentNum_->setFrame({msgIcon_->frame().origin.x + 12 + 2, countY, 50, 16});
  lblTime_->setFrame({card.width - 15 - 80, countY, 80, 16});
}

void VZCourseCell::prepareForReuse() {
  kit::TableViewCell::prepareForReuse();
  postImage_->setImage(nullptr);
  videoImage_->setImage(nullptr);
  for (const auto& l : {lblLikeNum_, lblContent_, lblCommentNum_, lblTime_}) l->setText("");
}
