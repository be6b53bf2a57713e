#include "ui/post/VZCommentFirstLevelCell.h"

#include <cfloat>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/lists/CollectionViewFlowLayout.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/VZInterface.h"
#include "service/records/VZCommentChildrenItem.h"
#include "service/records/VZCommentInfoItem.h"
#include "service/records/VZNewCommentItem.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/post/VZCommentSecondLevelCell.h"
#include "ui/post/VZCommentSelecedImageCell.h"

namespace {

double textHeight(const std::string& text, double width) {
  return VZStringUtil::getSizeWith(text, vzfont::appFont(14), {width, DBL_MAX}).height;
}

double textWidth(const std::string& text, double size, double height) {
  return VZStringUtil::getSizeWith(text, vzfont::appFont(size), {DBL_MAX, height}).width;
}

// Three columns of 56-point pictures: 61 points a row.
double gridHeight(size_t count) {
  return static_cast<double>(VZStringUtil::getHangNumberWith(int64_t(count))) * 61;
}

template <class List>
size_t sizeOf(const std::optional<List>& list) {
  return list ? list->size() : 0;
}

}  // namespace

bool VZCommentFirstLevelCell::isVisible(const VZNewCommentItem& comment) {
  return comment.comment_info && comment.comment_info->comment_status == 0;
}

std::string VZCommentFirstLevelCell::replyText(const VZNewCommentItem& comment, size_t index) {
  const auto& reply = (*comment.comment_info->children)[index];
  return reply ? VZCommentSecondLevelCell::replyLine(*reply) : "";
}

double VZCommentFirstLevelCell::rowHeight(const std::shared_ptr<VZNewCommentItem>& comment, double width) {
  if (!comment || !isVisible(*comment)) return kDeletedHeight;
  const auto& info = *comment->comment_info;
  double h = 10 + 40 + 10 + textHeight(info.comment_content.value_or(""), width - 75) + 10;
  if (sizeOf(info.image_list) > 0) h += gridHeight(sizeOf(info.image_list)) + 10;
  for (size_t i = 0; i < sizeOf(info.children); ++i) {
    h += VZCommentSecondLevelCell::replyRowHeight((*info.children)[i], width - 80);
  }
  return h + 19;
}

std::shared_ptr<kit::ViewController> VZCommentFirstLevelCell::viewControllerOfSuperView(const kit::View& view) {
  return VZCommentSelecedImageCell::viewControllerOfSuperView(view);
}

void VZCommentFirstLevelCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setBackgroundColor(kit::Color::white(1));
  const auto& content = contentView();
  auto weak = weakSelf<VZCommentFirstLevelCell>();
  fengeImageView_ = vzfeed::child<kit::ImageView>(content);
  headerImageView_ = vzfeed::child<kit::ImageView>(content);
  headerImageView_->setUserInteractionEnabled(true);
  headerImageView_->setContentMode(kit::ContentMode::ScaleAspectFill);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, kit::guard(weak, [this](kit::GestureRecognizer&) { headerTap(); }));
  headerImageView_->addGestureRecognizer(tap);
  nameLabel_ = vzfeed::label(content, {}, 15, 0xFF4770);
  floorAndTimeLabel_ = vzfeed::label(content, {}, 11, 0x999999);
  contentOfCommentLabel_ = vzfeed::label(content, {}, 14, 0x333333);
  contentOfCommentLabel_->setNumberOfLines(0);
  contentOfCommentLabel_->setLineBreakMode(kit::LineBreakMode::WordWrap);
  reportButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  reportButton_->setBackgroundColor(kit::Color::clearColor());
  reportButton_->titleLabel()->setFont(vzfont::appFont(13));
  reportButton_->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Left);
  reportButton_->setTitleColor(colorWithHex(0x999999), kit::ControlStateNormal);
  reportButton_->setTitleColor(colorWithHex(0x666666), kit::ControlStateHighlighted);
  reportButton_->addTarget(this, std::function<void()>(kit::guard(weak, [this] { reportAction(); })),
                           kit::ControlEventTouchUpInside);
  content->addSubview(reportButton_);
  reportImageView_ = vzfeed::child<kit::ImageView>(reportButton_);

  flowLayout_ = kit::make<kit::CollectionViewFlowLayout>();
  flowLayout_->init();
  flowLayout_->setItemSize({56, 56});
  flowLayout_->setMinimumLineSpacing(5);
  flowLayout_->setMinimumInteritemSpacing(5);
  flowLayout_->setSectionInset({0, 0, 5, 5});
  commentImageCollecView_ = kit::make<kit::CollectionView>();
  commentImageCollecView_->initWithFrame({}, flowLayout_);
  commentImageCollecView_->setBackgroundColor(kit::Color::white(1));
  commentImageCollecView_->setScrollEnabled(false);
  commentImageCollecView_->setShowsHorizontalScrollIndicator(false);
  commentImageCollecView_->setShowsVerticalScrollIndicator(false);
  commentImageCollecView_->registerClass<VZCommentSelecedImageCell>(kImageIdentifier);
  commentImageCollecView_->setDataSource(weak);
  commentImageCollecView_->setDelegate(weak);
  addSubview(commentImageCollecView_);

  replyTableView_ = kit::make<kit::TableView>();
  replyTableView_->initWithFrame({}, kit::TableViewStyle::Plain);
  replyTableView_->setBackgroundColor(kit::Color::clearColor());
  replyTableView_->setScrollEnabled(false);
  replyTableView_->setShowsHorizontalScrollIndicator(false);
  replyTableView_->setShowsVerticalScrollIndicator(false);
  replyTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
  replyTableView_->setUserInteractionEnabled(true);
  replyTableView_->setClipsToBounds(false);
  replyTableView_->setDataSource(weak);
  replyTableView_->setDelegate(weak);
  addSubview(replyTableView_);
  topArrow_ = vzfeed::child<kit::ImageView>(replyTableView_);

  replyLabel_ = vzfeed::label(content, {}, 13, 0x999999);
  replyLabel_->setBackgroundColor(kit::Color::white(1));
  replyLabel_->setTextAlignment(kit::TextAlignment::Right);
  replyImageView_ = vzfeed::child<kit::ImageView>(content);
  replyImageView_->setBackgroundColor(kit::Color::clearColor());

  deleBackView_ = vzfeed::strip(content, {}, 0xFFFFFF);
  deleBackView_->layer()->setBorderWidth(0.5);
  deleBackView_->layer()->setBorderColor(colorWithHex(0xF2F2F2));
  deleBackView_->setHidden(true);
  leftView_ = vzfeed::strip(deleBackView_, {}, 0xF2F2F2);
  leftImageView_ = vzfeed::child<kit::ImageView>(deleBackView_);
  deleteLabel_ = vzfeed::label(deleBackView_, {}, 14, 0xACACAC);
}

void VZCommentFirstLevelCell::fillCellWith(const std::shared_ptr<VZNewCommentItem>& comment) {
  commItem_ = comment;
  if (!comment) return;
  const auto& user = comment->user_info;
  const std::string base = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("(null)");
  imageWithUrlStr(headerImageView_, base + (user ? user->user_image().value_or("(null)") : "(null)") + "_150_150",
                  resourceImage("3tagBaseHeader@2x", "png"));
  if (user && VZStringUtil::shareInstance()->isNONil(user->user_nick())) nameLabel_->setText(*user->user_nick());
  const auto& info = comment->comment_info;
  const std::string floor = info && info->position ? std::to_string(*info->position) : "";
  floorAndTimeLabel_->setText(floor + "楼 " +
                              VZTimeParser::shareInstance()->parserTime(info ? info->update_time : std::nullopt));
  fengeImageView_->setImage(VZCommentSecondLevelCell::separatorImage());
  if (isVisible(*comment)) {
    replyLabel_->setText("回复");
    replyImageView_->setImage(resourceImage("3tagDetailCommentIcon@2x", "png"));
    reportButton_->setTitle("举报", kit::ControlStateNormal);
    reportImageView_->setImage(resourceImage("3_1tagReportIcon@2x", "png"));
    contentOfCommentLabel_->setText(info->comment_content.value_or(""));
    replyTableView_->setHidden(false);
    commentImageCollecView_->setHidden(false);
    deleBackView_->setHidden(true);
  } else {
    commentImageCollecView_->setHidden(true);
    replyTableView_->setHidden(true);
    deleteLabel_->setText("该楼内容已被删除!");
    leftImageView_->setImage(resourceImage("3_1tagTanhao@2x", "png"));
    deleBackView_->setHidden(false);
  }
  replyTableView_->reloadData();
  commentImageCollecView_->reloadData();
  setNeedsLayout();
}

void VZCommentFirstLevelCell::prepareForReuse() {
  kit::TableViewCell::prepareForReuse();
  for (const auto& v :
       {fengeImageView_, headerImageView_, replyImageView_, reportImageView_, leftImageView_, topArrow_})
    v->setImage(nullptr);
  for (const auto& l : {nameLabel_, floorAndTimeLabel_, replyLabel_, contentOfCommentLabel_}) l->setText("");
  reportButton_->setTitle(std::nullopt, kit::ControlStateNormal);
  commItem_ = nullptr;
  deleBackView_->setHidden(true);
}

size_t VZCommentFirstLevelCell::replyCount() const {
  return commItem_ && commItem_->comment_info ? sizeOf(commItem_->comment_info->children) : 0;
}

size_t VZCommentFirstLevelCell::pictureCount() const {
  return commItem_ && commItem_->comment_info ? sizeOf(commItem_->comment_info->image_list) : 0;
}

void VZCommentFirstLevelCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const double s = kit::Screen::main().bounds().size.width, c = bounds().size.width;
  fengeImageView_->setFrame({15, 0, s - 15, 1});
  headerImageView_->setFrame({15, 10, 32, 32});
  headerImageView_->layer()->setCornerRadius(16);
  headerImageView_->setClipsToBounds(true);
  nameLabel_->setFrame({52, 10, s - 167, 20});
  floorAndTimeLabel_->setFrame({52, 35, textWidth(floorAndTimeLabel_->text(), 11, 10), 10});
  if (!commItem_ || !isVisible(*commItem_)) {
    deleBackView_->setFrame({52, 55, s - 67, 33});
    leftView_->setFrame({0, 0, 5, 33});
    leftImageView_->setFrame({15, (33 - 14) / 2.0, 14, 14});
    deleteLabel_->setFrame({34, (33 - 20) / 2.0, textWidth("该楼内容已被删除!", 14, 20), 20});
    return;
  }
  const double rw = textWidth("回复", 13, 15);
  replyLabel_->setFrame({c - 15 - 15 - 61 - rw, 12, rw, 15});
  replyImageView_->setFrame({replyLabel_->frame().maxX() + 5, 14, 15, 13});
  reportButton_->setFrame({replyImageView_->frame().maxX() + 10, 12, 66, 16});
  reportImageView_->setFrame({66 - 20 - 15, 0, 13, 16});
  const double cw = s - 67;
  const double ch = textHeight(contentOfCommentLabel_->text(), cw);
  contentOfCommentLabel_->setFrame({52, 55, cw, ch});
  const size_t pictures = pictureCount();
  const double gh = pictures > 0 ? gridHeight(pictures) : 0;
  commentImageCollecView_->setFrame({52, 55 + ch + 10, 183, gh});
  double table = 0;
  for (size_t i = 0; i < replyCount(); ++i)
    table += VZCommentSecondLevelCell::replyRowHeight((*commItem_->comment_info->children)[i], cw - 5);
  replyTableView_->setFrame({52, (pictures > 0 ? 55 + ch + 10 + gh : 55 + ch) + 10, cw, table});
  topArrow_->setHidden(replyCount() == 0);
  topArrow_->setImage(replyCount() > 0 ? resourceImage("3_1tagShangSanjiao@2x", "png") : nullptr);
  topArrow_->setFrame({15, -5, 9, 6});
}

int64_t VZCommentFirstLevelCell::numberOfRowsInSection(kit::TableView&, int64_t) {
  return int64_t(replyCount());
}

std::shared_ptr<kit::TableViewCell> VZCommentFirstLevelCell::cellForRowAtIndexPath(kit::TableView& table,
                                                                                   const kit::IndexPath& ip) {
  auto cell =
      std::dynamic_pointer_cast<VZCommentSecondLevelCell>(table.dequeueReusableCellWithIdentifier(kReplyIdentifier));
  if (!cell) {
    cell = kit::make<VZCommentSecondLevelCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, kReplyIdentifier);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  }
  cell->setBackgroundColor(colorWithHex(0xF4F4F5));
  const size_t r = static_cast<size_t>(ip.row);
  if (r < replyCount()) cell->fillSecondCellWith((*commItem_->comment_info->children)[r]);
  cell->fengeImageView()->setHidden(r + 1 == replyCount());
  return cell;
}

std::optional<double> VZCommentFirstLevelCell::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  const size_t r = static_cast<size_t>(ip.row);
  if (r >= replyCount()) return 0.0;
  const double cw = kit::Screen::main().bounds().size.width - 67;
  return VZCommentSecondLevelCell::replyRowHeight((*commItem_->comment_info->children)[r], cw - 5);
}

void VZCommentFirstLevelCell::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  auto d = delegate();
  if (!commItem_ || !d) return;
  d->replySecondaryCommentWithCommentItem(commItem_, ip.row);
}

int64_t VZCommentFirstLevelCell::numberOfItemsInSection(kit::CollectionView&, int64_t) {
  return int64_t(pictureCount());
}

std::shared_ptr<kit::CollectionViewCell> VZCommentFirstLevelCell::cellForItemAtIndexPath(kit::CollectionView& cv,
                                                                                         const kit::IndexPath& ip) {
  auto cell = std::dynamic_pointer_cast<VZCommentSelecedImageCell>(
      cv.dequeueReusableCellWithReuseIdentifier(kImageIdentifier, ip));
  const size_t i = static_cast<size_t>(ip.row);
  if (cell && i < pictureCount()) cell->fillCollectionCellWith((*commItem_->comment_info->image_list)[i]);
  return cell;
}

void VZCommentFirstLevelCell::didSelectItemAtIndexPath(kit::CollectionView& cv, const kit::IndexPath& ip) {
  if (pictureCount() == 0) return;
  VZCommentSelecedImageCell::showPhotoBrowser(*commItem_->comment_info->image_list, cv, static_cast<size_t>(ip.row),
                                              *this);
}

void VZCommentFirstLevelCell::headerTap() {
  if (auto d = delegate(); d && commItem_) d->commentCellHeaderTapWithCommentItem(commItem_);
}

void VZCommentFirstLevelCell::reportAction() {
  if (auto d = delegate(); d && commItem_) d->reportOfCommentFirstLevelWithCommentItem(commItem_);
}
