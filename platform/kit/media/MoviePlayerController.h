#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/core/Make.h"
#include "kit/screens/ViewController.h"

namespace kit {

class ImageView;
class Timer;
class View;

// Posted by a movie player (as the sender) when its playback ends.
inline constexpr const char* kMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";

enum class MovieSourceType : int { Unknown = 0, File = 1, Streaming = 2 };
enum class MovieControlStyle : int { None = 0, Embedded = 1, Fullscreen = 2, Default = 2 };

// The platform's movie player: what it plays and the view that shows the picture, whose frame,
// centre and transform its owner may set. Playing reads the content: a file path or "file://"
// address at once, an http(s) address through the installed web loader (WebLoader), downloaded to
// the sandbox's tmp folder first. Its frames are decoded with OpenCV's video reader and shown in
// `view` at the file's own rate; after the last one the playback finishes. Without a web loader
// (the tests) a downloaded movie shows nothing, and a test ends the playback with
// finishPlaybackForTests. There is no sound.
class MoviePlayerController : public Object {
 public:
  ~MoviePlayerController() override;

  MovieSourceType movieSourceType() const { return sourceType_; }
  void setMovieSourceType(MovieSourceType type) { sourceType_ = type; }
  const std::optional<std::string>& contentURL() const { return contentURL_; }
  void setContentURL(std::optional<std::string> url) { contentURL_ = std::move(url); }
  MovieControlStyle controlStyle() const { return controlStyle_; }
  void setControlStyle(MovieControlStyle style) { controlStyle_ = style; }
  // Made on first use: a black view that fills its player screen.
  const std::shared_ptr<View>& view();

  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  // Frames shown so far of the current content.
  int64_t framesShown() const { return framesShown_; }
  // The end of the movie (or the user's done): stops and posts the finish notification with this
  // player as sender.
  void finishPlayback();
  void finishPlaybackForTests() { finishPlayback(); }

 private:
  MovieSourceType sourceType_ = MovieSourceType::Unknown;
  std::optional<std::string> contentURL_;
  MovieControlStyle controlStyle_ = MovieControlStyle::Default;
  struct Reader;
  void load();
  void open(const std::string& path);
  void showNextFrame();

  std::shared_ptr<View> view_;
  std::shared_ptr<ImageView> picture_;  // the frames, fitted into `view`
  std::shared_ptr<Reader> reader_;
  std::shared_ptr<Timer> timer_;
  std::string downloaded_;  // the downloaded file, removed with the player
  bool playing_ = false;
  bool loading_ = false;
  int64_t framesShown_ = 0;
};

// A full-screen screen around one movie player; it starts playing when it appears and stops when
// it disappears. With the full-screen controls it shows a "完成" button that ends the playback.
class MoviePlayerViewController : public ViewController {
 public:
  const std::shared_ptr<MoviePlayerController>& moviePlayer();
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 private:
  std::shared_ptr<MoviePlayerController> moviePlayer_;
  std::shared_ptr<View> doneButton_;
};

}  // namespace kit
