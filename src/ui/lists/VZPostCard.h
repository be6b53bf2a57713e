#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"

class VZCustomImageView;
class VZPostDetailItem;

// The post card that the waterfall feed's cell and the collection waterfalls' cell both draw: the
// picture with the share-order badge inside it, the text, the like icon and count with the time, a
// hairline and the author bar (avatar and nick), stacked as the post's row height is
// (VZPostDetailItem::getRowHeight), so that the card fills the row its list reserves. A cell
// builds the card into its own view and says how its look differs (Look); the addresses of the
// picture and the avatar are the cell's.
class VZPostCard {
 public:
  struct Look {
    // Every part on white (else the feed's clear avatar and nick).
    bool onWhite = false;
    // How far the like count stands above the like icon's top.
    double likeCountRise = 0;
    // How far the time ends from the card's right edge.
    double timeRightMargin = 8;
    // A post without text gives the text label an empty frame (else it keeps the one it had).
    bool emptyTextFrame = false;
  };

  // Builds the parts into `host`; a tap on the author bar calls `onAuthor`.
  void build(kit::View& host, const Look& look, std::function<void()> onAuthor);
  // Shows the post: the picture at the address, the time, the text, the like count, the badge, and
  // "图片已被删除" in the author bar for a post whose picture is gone.
  void fill(const VZPostDetailItem& post, const std::optional<std::string>& pictureAddress);
  // The author bar: the author's nick when there is one, the avatar at the address over the
  // placeholder.
  void fillAuthor(const VZPostDetailItem& post, const std::optional<std::string>& avatarAddress,
                  kit::ImagePtr placeholder);
  // Empties the texts and pictures for the next post.
  void clear();
  // Places the parts for the post in a card `width` wide.
  void layout(const VZPostDetailItem& post, double width);

  const std::shared_ptr<VZCustomImageView>& postImageView() const { return postImageView_; }
  const std::shared_ptr<kit::ImageView>& baskImageView() const { return baskImageView_; }
  const std::shared_ptr<kit::Label>& lblContent() const { return lblContent_; }
  const std::shared_ptr<kit::ImageView>& likeImageView() const { return likeImageView_; }
  const std::shared_ptr<kit::Label>& lblLikeNum() const { return lblLikeNum_; }
  const std::shared_ptr<kit::Label>& lblCreateTime() const { return lblCreateTime_; }
  const std::shared_ptr<kit::View>& lineView() const { return lineView_; }
  const std::shared_ptr<kit::View>& bottomView() const { return bottomView_; }
  const std::shared_ptr<kit::ImageView>& headImageView() const { return headImageView_; }
  const std::shared_ptr<kit::Label>& lblUserName() const { return lblUserName_; }

 private:
  Look look_;
  std::shared_ptr<VZCustomImageView> postImageView_;
  std::shared_ptr<kit::ImageView> baskImageView_, likeImageView_, headImageView_;
  std::shared_ptr<kit::Label> lblContent_, lblLikeNum_, lblCreateTime_, lblUserName_;
  std::shared_ptr<kit::View> lineView_, bottomView_;
};
