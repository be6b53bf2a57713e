#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/CollectionView.h"
#include "kit/lists/TableView.h"
#include "kit/lists/TableViewCell.h"
#include "ui/post/VZCommentFirstLevelCellDelegate.h"

class VZNewCommentItem;

// One floor of a post's comments: avatar, nick, floor number and time, "回复" and "举报", the
// text, up to nine pictures (opening in the photo browser) and every reply nested below in a table
// of its own. A deleted floor shows only its header line and the panel "该楼内容已被删除!".
class VZCommentFirstLevelCell : public kit::TableViewCell,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate,
                                public kit::CollectionViewDataSource,
                                public kit::CollectionViewDelegate {
 public:
  static constexpr const char* kImageIdentifier = "commentImageReuse";
  static constexpr const char* kReplyIdentifier = "SecondCell";
  static constexpr double kDeletedHeight = 112;

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void fillCellWith(const std::shared_ptr<VZNewCommentItem>& comment);
  void prepareForReuse() override;
  void layoutSubviews() override;
  void headerTap();
  void reportAction();

  // Whether a floor is shown: its status printed as text is exactly "0".
  static bool isVisible(const VZNewCommentItem& comment);
  // The floor row-height rule in a table W points wide: 112 for a deleted floor; else 60, the
  // text's height within W − 75 + 10, picture rows × 61 + 10, each reply's row within W − 80, 19.
  static double rowHeight(const std::shared_ptr<VZNewCommentItem>& comment, double width);
  // "<replier>回复<answered> ：<text>" of reply i.
  static std::string replyText(const VZNewCommentItem& comment, size_t index);
  // The screen that shows a view (the search up its superviews).
  static std::shared_ptr<kit::ViewController> viewControllerOfSuperView(const kit::View& view);

  // Reply table.
  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  // Picture grid.
  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t section) override;
  std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) override;
  void didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) override;

  std::shared_ptr<VZCommentFirstLevelCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZCommentFirstLevelCellDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::ImageView>& fengeImageView() const { return fengeImageView_; }
  const std::shared_ptr<kit::ImageView>& headerImageView() const { return headerImageView_; }
  const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<kit::Label>& replyLabel() const { return replyLabel_; }
  const std::shared_ptr<kit::Button>& reportButton() const { return reportButton_; }
  const std::shared_ptr<kit::Label>& contentOfCommentLabel() const { return contentOfCommentLabel_; }
  const std::shared_ptr<kit::CollectionView>& commentImageCollecView() const { return commentImageCollecView_; }
  const std::shared_ptr<kit::TableView>& replyTableView() const { return replyTableView_; }
  const std::shared_ptr<kit::View>& deleBackView() const { return deleBackView_; }
  const std::shared_ptr<kit::Label>& deleteLabel() const { return deleteLabel_; }

 private:
  size_t replyCount() const;
  size_t pictureCount() const;
  std::weak_ptr<VZCommentFirstLevelCellDelegate> delegate_;
  std::shared_ptr<kit::ImageView> fengeImageView_, headerImageView_, replyImageView_, reportImageView_, topArrow_,
      leftImageView_;
  std::shared_ptr<kit::Label> nameLabel_, floorAndTimeLabel_, replyLabel_, contentOfCommentLabel_, deleteLabel_;
  std::shared_ptr<kit::Button> reportButton_;
  std::shared_ptr<kit::CollectionView> commentImageCollecView_;
  std::shared_ptr<kit::CollectionViewFlowLayout> flowLayout_;
  std::shared_ptr<kit::TableView> replyTableView_;
  std::shared_ptr<kit::View> deleBackView_, leftView_;
  std::shared_ptr<VZNewCommentItem> commItem_;
};
