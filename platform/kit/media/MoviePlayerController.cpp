#include "kit/media/MoviePlayerController.h"

#include "kit/controls/Button.h"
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

void MoviePlayerController::finishPlayback() {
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
  if (moviePlayer()->controlStyle() != MovieControlStyle::Fullscreen) return;
  auto done = make<Button>();
  done->initWithFrame({8, 24, 60, 32});
  done->setTitle(std::string("完成"), ControlStateNormal);
  done->setTitleColor(Color::whiteColor(), ControlStateNormal);
  std::weak_ptr<MoviePlayerController> player = moviePlayer();
  done->addTarget(
      this,
      [player] {
        if (auto p = player.lock()) p->finishPlayback();
      },
      ControlEventTouchUpInside);
  view()->addSubview(done);
  doneButton_ = done;
}

void MoviePlayerViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  moviePlayer()->play();
}

}  // namespace kit
