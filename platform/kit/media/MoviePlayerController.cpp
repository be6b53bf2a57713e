#include "kit/media/MoviePlayerController.h"

#include "kit/core/Notification.h"
#include "kit/views/View.h"

namespace kit {

const std::shared_ptr<View>& MoviePlayerController::view() {
  if (!view_) {
    view_ = make<View>();
    view_->initWithFrame({});
    view_->setBackgroundColor(Color::blackColor());
  }
  return view_;
}

void MoviePlayerController::finishPlaybackForTests() {
  playing_ = false;
  NotificationCenter::defaultCenter().post(kMoviePlayerPlaybackDidFinishNotification, {}, this);
}

const std::shared_ptr<MoviePlayerController>& MoviePlayerViewController::moviePlayer() {
  if (!moviePlayer_) moviePlayer_ = make<MoviePlayerController>();
  return moviePlayer_;
}

void MoviePlayerViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  view()->setBackgroundColor(Color::blackColor());
  const auto& picture = moviePlayer()->view();
  picture->setFrame(view()->bounds());
  view()->addSubview(picture);
}

void MoviePlayerViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  moviePlayer()->play();
}

}  // namespace kit
