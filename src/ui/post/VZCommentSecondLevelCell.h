#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"
#include "kit/lists/CollectionView.h"
#include "kit/lists/TableViewCell.h"

class VZCommentChildrenItem;

// One reply inside a floor: "<writer>回复<answered> ：<text>" with both names in the accent
// colour, up to nine pictures that open in the photo browser, and the reply's time at the right.
class VZCommentSecondLevelCell : public kit::TableViewCell,
                                 public kit::CollectionViewDataSource,
                                 public kit::CollectionViewDelegate {
 public:
  static constexpr const char* kImageIdentifier = "ImageCollectionReuseItem";

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void fillSecondCellWith(const std::shared_ptr<VZCommentChildrenItem>& reply);
  void prepareForReuse() override;
  void layoutSubviews() override;

  // "%@回复%@ ：%@" of the writer's nick, the answered nick and the text (a missing value empty).
  static std::string replyLine(const VZCommentChildrenItem& reply);
  // The line coloured in four runs: the writer, "回复", the answered nick, the rest.
  static kit::AttributedString colouredReplyLine(const VZCommentChildrenItem& reply);
  // The height of a reply's row within width w: its line's height + 20, plus its picture rows
  // × 61 + 10, or 15 without pictures.
  static double replyRowHeight(const std::shared_ptr<VZCommentChildrenItem>& reply, double width);
  // The thin line between comments, stretched.
  static kit::ImagePtr separatorImage();

  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t section) override;
  std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) override;
  void didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) override;

  const std::shared_ptr<kit::ImageView>& fengeImageView() const { return fengeImageView_; }
  const std::shared_ptr<kit::Label>& replyOfContentLable() const { return replyOfContentLable_; }
  const std::shared_ptr<kit::CollectionView>& imageCollecView() const { return imageCollecView_; }
  const std::shared_ptr<kit::Label>& replyTimeLabel() const { return replyTimeLabel_; }

 private:
  std::shared_ptr<kit::ImageView> fengeImageView_;
  std::shared_ptr<kit::Label> replyOfContentLable_;
  std::shared_ptr<kit::CollectionView> imageCollecView_;
  std::shared_ptr<kit::Label> replyTimeLabel_;
  std::shared_ptr<VZCommentChildrenItem> childItem_;
  std::shared_ptr<kit::CollectionViewFlowLayout> layout_;
};
