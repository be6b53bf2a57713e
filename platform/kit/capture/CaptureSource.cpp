/*
 * Supplies camera frames from a webcam, a video file, a folder of pictures or pictures pushed by a
 * test, written as landscape BGRA rows into memory the caller owns. The first three sources share
 * one path: open settles the frame size, readFrame fetches a picture, and writeFrame either
 * converts it directly or hands it to writeDecoded to be turned and fitted. The factories return a
 * source only after its open has succeeded, so frameSize is settled before the first read. The
 * test source works the other way round: push calls the handler, and a readFrame made during that
 * call finds the picture.
 */
#include "kit/capture/CaptureSource.h"

#include <algorithm>
#include <filesystem>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <vector>

#include "kit/capture/FrameIntake.h"
#include "kit/capture/SensorTurn.h"
#include "kit/core/Log.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/PictureLimit.h"
#include "kit/stores/FileSystem.h"

namespace kit {
namespace {

constexpr const char* kCaptureErrorDomain = "kit.capture";

// The code tells which kind of source failed: 1 for a webcam, 2 for a video file, 3 for a picture
// folder.
Error sourceError(int code, const std::string& what) {
  return Error{kCaptureErrorDomain, code, what};
}

// Wraps the caller's rows without copying, so drawing into the returned Mat writes the caller's
// memory. The Mat does not own that memory and must not outlive it.
cv::Mat rowsOf(uint8_t* rows, size_t stride, Size size) {
  return cv::Mat(int(size.height), int(size.width), CV_8UC4, rows, stride);
}

// Writes a decoded grey, BGR or BGRA picture (any orientation) into the frame rows as the camera
// sees it (asCameraSees: reduced to the largest frame, what is transparent not seen), turning a
// portrait one and fitting one of another size into the frame (aspect kept, black bars).
void writeDecoded(const cv::Mat& decoded, uint8_t* rows, size_t stride, Size size) {
  cv::Mat dst = rowsOf(rows, stride, size);
  const cv::Mat bgra = asCameraSees(decoded);
  // With nothing to show, the frame still becomes opaque black, so the caller's rows never keep
  // old pixels.
  if (bgra.empty()) {
    dst.setTo(cv::Scalar(0, 0, 0, 255));
    return;
  }
  // The size is compared as the sensor would hold it, so a portrait picture that matches once
  // turned needs no scaling.
  if (sensorSizeOf(bgra.size()) == dst.size()) {
    writeAsSensorFrame(bgra, dst);
    return;
  }
  cv::Mat sensor;
  writeAsSensorFrame(bgra, sensor);
  // The smaller ratio keeps the whole picture inside the frame. A 1600x1200 picture in a 1920x1080
  // frame has ratios 1.2 and 0.9, so it becomes 1440x1080 with bars 240 pixels wide at the left
  // and right. The lower bound of 1 keeps a very thin picture from rounding to an empty rectangle.
  const double s = std::min(double(dst.cols) / sensor.cols, double(dst.rows) / sensor.rows);
  const int w = std::max(1, int(sensor.cols * s)), h = std::max(1, int(sensor.rows * s));
  dst.setTo(cv::Scalar(0, 0, 0, 255));
  // The region shares the memory of dst and already has the requested size, so resize fills it in
  // place.
  cv::Mat roi = dst(cv::Rect((dst.cols - w) / 2, (dst.rows - h) / 2, w, h));
  cv::resize(sensor, roi, roi.size(), 0, 0, cv::INTER_AREA);
}

// Decodes the frame straight into BGRA rows: the fast path of a landscape frame of the right size.
void writeFrame(const cv::Mat& bgr, uint8_t* rows, size_t stride, Size size) {
  // The conversion code accepts three channels only, and dst must already match in size: OpenCV
  // would otherwise allocate new memory and the caller's rows would stay unwritten.
  if (bgr.cols == int(size.width) && bgr.rows == int(size.height) && bgr.channels() == 3) {
    cv::Mat dst = rowsOf(rows, stride, size);
    cv::cvtColor(bgr, dst, cv::COLOR_BGR2BGRA);
    return;
  }
  writeDecoded(bgr, rows, stride, size);
}

// Takes its size and rate from what the device reports after a request, not from the request
// itself.
class WebcamSource : public CaptureSource {
 public:
  bool open(int index, Size preferred, Error* error) {
    index_ = index;
    if (!cap_.open(index, cv::CAP_V4L2)) {
      if (error) *error = sourceError(1, "cannot open the camera /dev/video" + std::to_string(index));
      return false;
    }
    setPreferredSize(preferred);
    // setPreferredSize leaves a zero size when the reported one cannot be taken, which serves here
    // as the test for a usable device.
    if (size_.width <= 0) {
      if (error) *error = sourceError(1, "the camera /dev/video" + std::to_string(index) + " gives no frames");
      return false;
    }
    return true;
  }
  std::string description() const override { return "/dev/video" + std::to_string(index_); }
  Size frameSize() const override { return size_; }
  double frameRate() const override { return rate_; }
  // The driver may settle on another size than the one asked for, so the values are read back
  // after setting them. This changes what readFrame writes, so rows must be sized from frameSize
  // after this call.
  void setPreferredSize(Size s) override {
    cap_.set(cv::CAP_PROP_FRAME_WIDTH, s.width);
    cap_.set(cv::CAP_PROP_FRAME_HEIGHT, s.height);
    const double w = cap_.get(cv::CAP_PROP_FRAME_WIDTH), h = cap_.get(cv::CAP_PROP_FRAME_HEIGHT);
    // Frames larger than a phone's camera gives are taken in reduced, as every picture is.
    const auto taken = takenFrameSize(int64_t(w), int64_t(h));
    const cv::Size sensor = taken ? sensorSizeOf(*taken) : cv::Size();
    size_ = Size{double(sensor.width), double(sensor.height)};
    const double fps = cap_.get(cv::CAP_PROP_FPS);
    // A device that reports no rate is taken to run at 30 frames a second.
    rate_ = fps > 0 ? fps : 30;
  }
  bool readFrame(uint8_t* rows, size_t stride) override {
    if (!cap_.read(frame_) || frame_.empty()) return false;
    writeFrame(frame_, rows, stride, size_);
    return true;
  }
  bool lastFrameOpaque() const override { return frame_.channels() != 4; }

 private:
  cv::VideoCapture cap_;
  cv::Mat frame_;
  int index_ = 0;
  Size size_;
  double rate_ = 30;
};

// Opening decodes one frame to prove the file readable and to learn its true size; that frame is
// kept and given out by the first readFrame.
class VideoFileSource : public CaptureSource {
 public:
  bool open(const std::string& path, Error* error) {
    path_ = path;
    if (!cap_.open(path, cv::CAP_FFMPEG)) {
      if (error) *error = sourceError(2, "cannot read the video " + path);
      return false;
    }
    // A video whose frames are past the picture limit is refused before a frame is decoded.
    const auto w = int64_t(cap_.get(cv::CAP_PROP_FRAME_WIDTH)), h = int64_t(cap_.get(cv::CAP_PROP_FRAME_HEIGHT));
    if (auto refusal = pictureSizeRefusal(w, h)) {
      if (error) *error = sourceError(2, "the video " + path + " is refused: " + *refusal);
      return false;
    }
    if (!cap_.read(frame_) || frame_.empty()) {
      if (error) *error = sourceError(2, "cannot read the video " + path);
      return false;
    }
    // The size comes from the decoded frame, not from the properties checked above, because it is
    // the decoded frame that gets written.
    const auto taken = takenFrameSize(frame_.cols, frame_.rows);
    if (!taken) {
      if (error)
        *error = sourceError(2, "the video " + path + " is refused: " + *pictureSizeRefusal(frame_.cols, frame_.rows));
      return false;
    }
    const cv::Size sensor = sensorSizeOf(*taken);
    size_ = Size{double(sensor.width), double(sensor.height)};
    const double fps = cap_.get(cv::CAP_PROP_FPS);
    // A rate that is zero, negative, or 1000 and above is replaced by 30.
    rate_ = fps > 0 && fps < 1000 ? fps : 30;
    frameCount_ = int64_t(cap_.get(cv::CAP_PROP_FRAME_COUNT));
    first_ = true;
    return true;
  }
  std::string description() const override { return path_; }
  Size frameSize() const override { return size_; }
  double frameRate() const override { return rate_; }
  bool readFrame(uint8_t* rows, size_t stride) override {
    // The frame decoded by open is still in frame_, and reading again here would lose the start of
    // the video.
    if (first_) {
      first_ = false;
    } else if (!cap_.read(frame_) || frame_.empty()) {
      // A video that breaks off before its announced length ends its frames; a whole one loops.
      if (frameCount_ > 0 && framesThisLoop_ + 1 < frameCount_) return false;
      // Looping reopens the file and decodes its first frame at once. The check above tolerates
      // one missing frame: of 100 announced, a stop after 99 loops, while a stop after 98 ends the
      // source. Without a positive count every stop loops.
      if (!cap_.open(path_, cv::CAP_FFMPEG) || !cap_.read(frame_) || frame_.empty()) return false;
      framesThisLoop_ = 0;
    }
    ++framesThisLoop_;
    writeFrame(frame_, rows, stride, size_);
    return true;
  }
  bool lastFrameOpaque() const override { return frame_.channels() != 4; }

 private:
  cv::VideoCapture cap_;
  cv::Mat frame_;
  std::string path_;
  Size size_;
  double rate_ = 30;
  bool first_ = false;
  int64_t frameCount_ = 0, framesThisLoop_ = 0;
};

// A picture file decoded as every picture is (its header's size judged against the limit first,
// its EXIF orientation applied), as the camera sees it; empty, with the reason, when it is not a
// picture that can be taken.
cv::Mat readPicture(const std::string& path, std::string* why) {
  const auto bytes = fs::readFile(path);
  if (!bytes) {
    *why = "cannot be read";
    return {};
  }
  // A header that yields no size is not refused here; the decoding below decides.
  if (const auto size = encodedPixelSize(*bytes))
    if (auto refusal = pictureSizeRefusal(size->width, size->height)) {
      *why = *refusal;
      return {};
    }
  const auto picture = Image::imageWithData(*bytes);
  const cv::Mat seen = picture ? asCameraSees(uprightBGRA(*picture), knownOpaque(*picture)) : cv::Mat();
  if (seen.empty()) *why = "not a picture";
  return seen;
}

// Shows each picture for a fixed number of frames, working out which one is due from the running
// frame counter and decoding it only when the index changes.
class PictureFolderSource : public CaptureSource {
 public:
  bool open(const std::string& path, double holdSeconds, Error* error) {
    path_ = path;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(path, ec)) {
      // Files are not filtered by extension; what is not a picture shows up when it is read.
      if (e.is_regular_file()) files_.push_back(e.path().string());
    }
    // Directory iteration has no defined order. Paths sort by character, so "10.jpg" comes before
    // "2.jpg".
    std::sort(files_.begin(), files_.end());
    cv::Mat first;
    std::string why;
    // Unreadable files at the front are removed, so that index 0 is the picture that sets the
    // frame size. Later ones stay in the list and are passed over in readFrame.
    while (!files_.empty() && (first = readPicture(files_.front(), &why)).empty()) {
      logWarning("capture: skipping " + files_.front() + " (" + why + ")");
      files_.erase(files_.begin());
    }
    if (ec || files_.empty()) {
      if (error) *error = sourceError(3, "no pictures in the folder " + path);
      return false;
    }
    const cv::Size s = sensorSizeOf(first.size());
    size_ = Size{double(s.width), double(s.height)};
    current_ = first;
    // Marks the picture just decoded as loaded, so the first readFrame does not decode it again.
    loaded_ = 0;
    // Rounded to the nearest frame: 2 seconds give 60, and 0.01 seconds would give 0. The minimum
    // of 1 matters because readFrame divides by this value.
    framesPerPicture_ = std::max(1, int(holdSeconds * 30 + 0.5));
    return true;
  }
  std::string description() const override { return path_; }
  Size frameSize() const override { return size_; }
  double frameRate() const override { return 30; }
  bool readFrame(uint8_t* rows, size_t stride) override {
    // One try per file bounds the search, so a folder whose files have all become unreadable ends
    // the frames instead of looping forever.
    for (size_t tries = 0; tries < files_.size(); ++tries) {
      // With 30 frames a picture and 3 files, frame 95 gives 95 / 30 = 3, and 3 % 3 = 0, the first
      // picture again.
      const size_t index = (frame_ / framesPerPicture_) % files_.size();
      if (index != loaded_ || current_.empty()) {
        std::string why;
        current_ = readPicture(files_[index], &why);
        if (current_.empty()) logWarning("capture: skipping " + files_[index] + " (" + why + ")");
        loaded_ = index;
      }
      if (!current_.empty()) break;
      // Jumps to the first frame of the next picture, for example from 30 to 60 at 30 frames each,
      // so that one gets its full hold.
      frame_ = (frame_ / framesPerPicture_ + 1) * framesPerPicture_;  // an unreadable one is skipped
    }
    if (current_.empty()) return false;
    ++frame_;
    writeFrame(current_, rows, stride, size_);
    return true;
  }
  bool lastFrameOpaque() const override { return true; }  // seen as the camera sees it

 private:
  std::string path_;
  std::vector<std::string> files_;
  Size size_;
  int framesPerPicture_ = 30;
  size_t frame_ = 0, loaded_ = size_t(-1);
  cv::Mat current_;
};

}  // namespace

std::shared_ptr<CaptureSource> CaptureSource::webcam(int index, Size preferred, Error* error) {
  auto s = std::make_shared<WebcamSource>();
  return s->open(index, preferred, error) ? s : nullptr;
}

std::shared_ptr<CaptureSource> CaptureSource::videoFile(const std::string& path, Error* error) {
  auto s = std::make_shared<VideoFileSource>();
  return s->open(path, error) ? s : nullptr;
}

std::shared_ptr<CaptureSource> CaptureSource::pictureFolder(const std::string& path, double holdSeconds, Error* error) {
  auto s = std::make_shared<PictureFolderSource>();
  return s->open(path, holdSeconds, error) ? s : nullptr;
}

// The handler runs on the caller's thread with mu_ held, so it must not call push or
// setPushHandler itself. A setPushHandler from another thread waits until the push has finished.
bool TestCaptureSource::push(const Image& picture) {
  std::lock_guard lock(mu_);
  const cv::Size s = sensorSizeOf(uprightBGRA(picture).size());
  if (!handler_ || s.width != int(size_.width) || s.height != int(size_.height)) return false;
  // Only borrowed for the length of the handler call, and cleared afterwards so that no later
  // readFrame can reach a picture the caller may have destroyed.
  pending_ = &picture;
  pendingOpaque_ = knownOpaque(picture);
  handler_();
  pending_ = nullptr;
  return true;
}

// Takes no lock, since push already holds mu_ while the handler reads the frame.
bool TestCaptureSource::readFrame(uint8_t* rows, size_t stride) {
  if (!pending_) return false;
  cv::Mat dst = rowsOf(rows, stride, size_);
  writeAsSensorFrame(uprightBGRA(*pending_), dst);
  return true;
}

void TestCaptureSource::setPushHandler(std::function<void()> handler) {
  std::lock_guard lock(mu_);
  handler_ = std::move(handler);
}

}  // namespace kit
