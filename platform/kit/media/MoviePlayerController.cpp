/*
 * Plays a movie silently by decoding frames with OpenCV and showing them in an image view, paced
 * by a one-shot timer that is renewed after each frame. play() resumes an open reader or calls
 * load(), which opens a local path at once or downloads a web address to a temporary file first.
 * open() prepares the reader, and showNextFrame() runs until the frames end and finishPlayback()
 * posts the notification. The screen class at the end ties play and stop to its appearance.
 */
#include "kit/media/MoviePlayerController.h"

#include <atomic>
#include <opencv2/videoio.hpp>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Log.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/views/View.h"
#include "kit/web/WebLoader.h"

namespace kit {

namespace {

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool hasPrefix(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

// A download larger than this is not kept: the player reads whole files only.
constexpr size_t kLargestDownload = size_t{64} * 1024 * 1024;

}  // namespace

struct MoviePlayerController::Reader {
  cv::VideoCapture capture;
  // A fallback of 25 frames a second, 0.04 s each, for files whose reported rate is unusable.
  double frameSeconds = 1.0 / 25;
};

MoviePlayerController::~MoviePlayerController() {
  if (timer_) timer_->invalidate();
  // The reader is closed before the downloaded file it may be reading is removed.
  reader_.reset();
  if (!downloaded_.empty()) fs::remove(downloaded_);
}

void MoviePlayerController::play() {
  playing_ = true;
  if (reader_) {
    // A pending timer means frames are already running; showing one now would put the movie ahead
    // of its pace.
    if (!timer_ || !timer_->isValid()) showNextFrame();
    return;
  }
  load();
}

// The reader stays open, so a later play() continues with the next frame rather than from the
// beginning.
void MoviePlayerController::stop() {
  playing_ = false;
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void MoviePlayerController::load() {
  // While a download is under way, another play() does not start a second one.
  if (loading_ || !contentURL_ || contentURL_->empty()) return;
  const std::string& url = *contentURL_;
  if (hasPrefix(url, "file://")) return open(url.substr(7));
  if (!hasPrefix(url, "http://") && !hasPrefix(url, "https://")) return open(url);
  auto loader = WebLoader::shared();
  if (!loader) return;  // nothing reaches the network: the picture stays black
  loading_ = true;
  // The download may outlast the player, so the callback holds it weakly.
  std::weak_ptr<MoviePlayerController> weak = self<MoviePlayerController>();
  loader->fetch(WebFetch{url, {}, url, 60}, [weak, url](const WebFetchResult& result) {
    auto self = weak.lock();
    if (!self) return;
    // Cleared before the early returns below, so that a failed download can be tried again by the
    // next play().
    self->loading_ = false;
    if (self->contentURL_ != url) return;  // another movie was chosen meanwhile
    if (result.error || result.body.empty() || result.body.size() > kLargestDownload) {
      logWarning("movie player: cannot download " + url);
      return;
    }
    static std::atomic<int64_t> serial{0};
    const std::string path = fs::join(Sandbox::tmp(), "movie-" + std::to_string(++serial) + ".mp4");
    if (!fs::writeFileAtomic(path, result.body)) {
      logWarning("movie player: cannot keep the download of " + url);
      return;
    }
    if (!self->downloaded_.empty()) fs::remove(self->downloaded_);
    self->downloaded_ = path;
    self->open(path);
  });
}

void MoviePlayerController::open(const std::string& path) {
  // A file, read by the FFmpeg backend only: the text never becomes a pipeline or a device.
  auto reader = std::make_shared<Reader>();
  if (!fs::exists(path) || !reader->capture.open(path, cv::CAP_FFMPEG) || !reader->capture.isOpened()) {
    logWarning("movie player: cannot read the movie " + path);
    return;
  }
  const double fps = reader->capture.get(cv::CAP_PROP_FPS);
  // A rate of 30 gives about 0.033 s a frame; zero, negative or above 240 keeps the fallback.
  if (fps > 0 && fps <= 240) reader->frameSeconds = 1.0 / fps;
  reader_ = std::move(reader);
  framesShown_ = 0;
  if (!picture_) {
    picture_ = make<ImageView>();
    picture_->initWithFrame(view()->bounds());
    picture_->setContentMode(ContentMode::ScaleAspectFit);
    picture_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    view()->addSubview(picture_);
  }
  // If stop() came during the download, the movie stays ready at its first frame until play() is
  // called.
  if (playing_) showNextFrame();
}

// Shows one frame and schedules the next at the movie's rate; after the last one the playback
// finishes, as the player does at the end of a movie.
void MoviePlayerController::showNextFrame() {
  if (!reader_ || !playing_) return;
  cv::Mat frame;
  if (!reader_->capture.read(frame) || frame.empty()) {
    // Dropped before the notification goes out, so an observer that calls play() loads the movie
    // again from the start.
    reader_.reset();
    finishPlayback();
    return;
  }
  if (auto image = imageFromAnyMat(frame)) picture_->setImage(image);
  ++framesShown_;
  if (timer_) timer_->invalidate();
  std::weak_ptr<MoviePlayerController> weak = self<MoviePlayerController>();
  timer_ = Timer::scheduled(reader_->frameSeconds, false, [weak](Timer&) {
    if (auto self = weak.lock()) self->showNextFrame();
  });
}

const std::shared_ptr<View>& MoviePlayerController::view() {
  if (!view_) {
    view_ = make<View>();
    view_->initWithFrame({});
    view_->setBackgroundColor(Color::blackColor());
  }
  return view_;
}

void MoviePlayerController::finishPlayback() {
  // Stopping first means observers of the notification already see isPlaying() as false.
  stop();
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
  // Default has the same value as Fullscreen, so a player whose style was never set gets the
  // button too.
  if (moviePlayer()->controlStyle() != MovieControlStyle::Fullscreen) return;
  auto done = make<Button>();
  done->initWithFrame({8, 24, 60, 32});
  done->setTitle(std::string("完成"), ControlStateNormal);
  done->setTitleColor(Color::whiteColor(), ControlStateNormal);
  // The button's action holds the player weakly, so it does not prolong the player's life.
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

void MoviePlayerViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  moviePlayer()->stop();
}

}  // namespace kit
