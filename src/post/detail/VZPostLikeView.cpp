/*
 * Draws a strip of likers under a title and reports a tap on its band to the delegate. The frame
 * call builds the label, the band and its mask and must come first; each later data call then
 * empties the band and fills it again.
 */
#include "post/detail/VZPostLikeView.h"

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/graphics/Path.h"
#include "kit/views/ShapeLayer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/records/VZFansItem.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

// The band's outline with its two lower corners rounded.
kit::Path lowerRounded(const kit::Rect& r, double radius) {
  // With a 320 by 40 band and radius 5, the outline goes down the right side to (320, 35), curves
  // to (315, 40), runs left to (5, 40), curves up to (0, 35) and closes at the origin.
  kit::Path p;
  p.moveTo({r.minX(), r.minY()});
  p.addLineTo({r.maxX(), r.minY()});
  p.addArcToPoint({r.maxX(), r.maxY()}, {r.minX(), r.maxY()}, radius);
  p.addArcToPoint({r.minX(), r.maxY()}, {r.minX(), r.minY()}, radius);
  p.closeSubpath();
  return p;
}

}  // namespace

void VZPostLikeView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const double w = frame.size.width;
  nameLabel_ = vzfeed::child<kit::Label>(self<kit::View>(), {7, 10, w - 15, 25});
  nameLabel_->setBackgroundColor(kit::Color::clearColor());
  nameLabel_->setFont(vzfont::appFont(17));
  nameLabel_->setTextAlignment(kit::TextAlignment::Left);
  nameLabel_->setText("我们也喜欢Ta");
  scrollView_ = vzfeed::child<kit::ScrollView>(self<kit::View>(), {0, 45, w, 40});
  scrollView_->setDelegate(weakSelf<VZPostLikeView>());
  scrollView_->setUserInteractionEnabled(true);
  scrollView_->setBackgroundColor(colorWithHex(0x86D2C6));
  // The mask is cut to the band's bounds at this moment, so the view should be given its final
  // width here.
  auto mask = kit::make<kit::ShapeLayer>();
  mask->setFrame(scrollView_->bounds());
  mask->setPath(lowerRounded(scrollView_->bounds(), 5));
  scrollView_->layer()->setMask(mask);
}

void VZPostLikeView::setLikeData(const std::vector<std::shared_ptr<VZFansItem>>& likers) {
  // Walks a copy, because removing a view changes the list being walked.
  for (const auto& v : std::vector(scrollView_->subviews())) v->removeFromSuperview();
  if (likers.empty()) {
    auto label = vzfeed::child<kit::Label>(scrollView_, {5, 10, 200, 20});
    label->setBackgroundColor(kit::Color::clearColor());
    label->setFont(vzfont::appFont(12));
    label->setText("快来喜欢我的美图哦！~");
    return;
  }
  // The recognizer sits on the band itself and outlives the refills, so a second one would report
  // each tap twice. An empty list returns before this point and adds none.
  if (!tapAdded_) {
    tapAdded_ = true;
    auto tap = kit::make<kit::TapGestureRecognizer>();
    tap->initWithTarget(this,
                        kit::guard(weakSelf<VZPostLikeView>(), [this](kit::GestureRecognizer&) { onScrollTap(); }));
    scrollView_->addGestureRecognizer(tap);
  }
  // Five likers all fit without an ellipsis; six show five avatars and the ellipsis.
  const bool more = likers.size() > 5;
  const size_t n = more ? 5 : likers.size();
  for (size_t i = 0; i < n; ++i) {
    auto ring = vzfeed::child<kit::ImageView>(scrollView_, {7 + 50 * static_cast<double>(i), 3, 34, 34});
    ring->setBackgroundColor(kit::Color::clearColor());
    ring->layer()->setCornerRadius(17);
    ring->layer()->setBorderColor(kit::Color::whiteColor());
    ring->layer()->setBorderWidth(more ? 0.5 : 1);
    // Both insets centre the avatar in the 34 point ring: 3 + 28 + 3 or 2.5 + 29 + 2.5.
    const kit::Rect inner = more ? kit::Rect{3, 3, 28, 28} : kit::Rect{2.5, 2.5, 29, 29};
    auto avatar = vzfeed::child<kit::ImageView>(ring, inner);
    avatar->setBackgroundColor(kit::Color::clearColor());
    avatar->layer()->setCornerRadius(inner.size.height / 2);
    avatar->setClipsToBounds(true);
    // A missing liker or user still takes its place in the row, with the placeholder picture.
    const auto& user = likers[i] ? likers[i]->userInfo : nullptr;
    avatar->setImage(kit::Image::imageNamed("3tagBaseHeader.png"));
    imageWithUrlStr(avatar, user ? user->getUserImageURLWithSize(150) : std::nullopt,
                    kit::Image::imageNamed("3tagBaseHeader.png"));
  }
  if (more) {
    const auto band = scrollView_->bounds().size;
    // In a band 320 wide the dots start at x 281 and y 18. The fifth ring ends at 241, so they
    // stay clear of it down to a width of 280.
    auto dots = vzfeed::child<kit::ImageView>(scrollView_, {band.width - 39, (band.height - 4) / 2, 22, 4});
    dots->setImage(kit::Image::imageNamed("Detail_shenglve.png"));
  }
}

void VZPostLikeView::onScrollTap() {
  if (auto d = delegate()) d->onScrollViewClick();
}
