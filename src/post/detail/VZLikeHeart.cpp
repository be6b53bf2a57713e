/*
 * Plays the like animation with a temporary image view: the spring and the delayed fade are both
 * set up in one call, and the end of the fade removes the view.
 */
#include "post/detail/VZLikeHeart.h"

#include "kit/controls/ImageView.h"
#include "lq/views/SpringAnimation.h"
#include "ui/controls/VZFeedViews.h"

void vzlikeheart::show(const std::shared_ptr<kit::View>& view, kit::Point centre) {
  if (!view) return;
  auto heart = vzfeed::child<kit::ImageView>(view, {centre.x, centre.y, 0, 0});
  heart->setImage(kit::Image::imageNamed("likehongxinpop@2x.png"));
  view->bringSubviewToFront(heart);
  // Grows out of its centre on a spring, then fades away.
  auto spring = lq::SpringAnimation::animationWithPropertyNamed("bounds");
  spring->setToValue(kit::Rect{0, 0, 75, 75});
  spring->setSpringBounciness(25);
  spring->setSpringSpeed(25);
  lq::addAnimation(*heart, spring, "changesizeheart");
  heart->setCenter(centre);
  // The blocks hold the heart weakly, so they do not keep it alive if its superview lets go of it
  // before the fade ends.
  std::weak_ptr<kit::ImageView> weakHeart = heart;
  kit::View::animateWithDuration(
      1.0, 0.8, kit::ViewAnimationOptionCurveEaseOut,
      [weakHeart] {
        if (auto h = weakHeart.lock()) h->setAlpha(0);
      },
      [weakHeart](bool) {
        if (auto h = weakHeart.lock()) h->removeFromSuperview();
      });
}
