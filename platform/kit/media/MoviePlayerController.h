#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/core/Make.h"
#include "kit/screens/ViewController.h"

namespace kit {

class View;

// Posted by a movie player (as the sender) when its playback ends.
inline constexpr const char* kMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";

enum class MovieSourceType : int { Unknown = 0, File = 1, Streaming = 2 };
enum class MovieControlStyle : int { None = 0, Embedded = 1, Fullscreen = 2, Default = 2 };

// The platform's movie player: what it plays and the view that shows the picture, whose frame,
// centre and transform its owner may set. It decodes nothing here: the desktop host may draw the
// frames into `view`, and a test ends the playback with finishPlaybackForTests.
class MoviePlayerController : public Object {
 public:
  MovieSourceType movieSourceType() const { return sourceType_; }
  void setMovieSourceType(MovieSourceType type) { sourceType_ = type; }
  const std::optional<std::string>& contentURL() const { return contentURL_; }
  void setContentURL(std::optional<std::string> url) { contentURL_ = std::move(url); }
  MovieControlStyle controlStyle() const { return controlStyle_; }
  void setControlStyle(MovieControlStyle style) { controlStyle_ = style; }
  // Made on first use: a black view that fills its player screen.
  const std::shared_ptr<View>& view();

  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  // The end of the movie (or the user's done): stops and posts the finish notification with this
  // player as sender.
  void finishPlayback();
  void finishPlaybackForTests() { finishPlayback(); }

 private:
  MovieSourceType sourceType_ = MovieSourceType::Unknown;
  std::optional<std::string> contentURL_;
  MovieControlStyle controlStyle_ = MovieControlStyle::Default;
  std::shared_ptr<View> view_;
  bool playing_ = false;
};

// A full-screen screen around one movie player; it starts playing when it appears. With the
// full-screen controls it shows a "完成" button that ends the playback.
class MoviePlayerViewController : public ViewController {
 public:
  const std::shared_ptr<MoviePlayerController>& moviePlayer();
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

 private:
  std::shared_ptr<MoviePlayerController> moviePlayer_;
  std::shared_ptr<View> doneButton_;
};

}  // namespace kit
