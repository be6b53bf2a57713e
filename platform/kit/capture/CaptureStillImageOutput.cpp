/*
 * Turns still requests into JPEG sample buffers. A request on the output's own video connection
 * waits in a list until the next frame arrives; that frame is copied, encoded once on the serial
 * queue and handed to every waiting completion. Requests with a scripted result or an unsuitable
 * connection skip the list and are answered on the same queue. The mutex guards the waiting list
 * and the script, which callers and the frame path touch from different places.
 */
#include "kit/capture/CaptureStillImageOutput.h"

#include <nlohmann/json.hpp>

#include "kit/capture/CaptureFrame.h"
#include "kit/core/Log.h"
#include "kit/core/Queue.h"
#include "kit/graphics/ImageCV.h"

namespace kit {
namespace {

std::shared_ptr<const CaptureSampleBuffer> stillOf(std::string jpeg, int width, int height) {
  // A braced list of pairs that start with strings becomes a JSON object, so the attachment is a
  // dictionary and not an array.
  auto att = std::make_shared<nlohmann::json>();
  (*att)[kImagePropertyExifDictionary] = {
      {"PixelXDimension", width}, {"PixelYDimension", height}, {"ColorSpace", 1}, {"LensMake", "kit"}};
  return CaptureSampleBuffer::withJPEG(std::move(jpeg), std::move(att));
}

}  // namespace

CaptureStillImageOutput::CaptureStillImageOutput() : queue_(Queue::serial("com.kit.capture.still")) {}

// The setting is not stored: another codec is only logged, and shots stay JPEG.
void CaptureStillImageOutput::setOutputSettingsCodec(const std::string& codec) {
  if (codec != "jpeg") logWarning("CaptureStillImageOutput: only JPEG is offered, not " + codec);
}

void CaptureStillImageOutput::setNextShotForTests(ShotForTests shot) {
  std::lock_guard lock(mu_);
  script_ = std::move(shot);
}

std::optional<std::string> CaptureStillImageOutput::jpegStillImageNSDataRepresentation(const CaptureSampleBuffer& b) {
  return b.jpegData();
}

void CaptureStillImageOutput::captureStillImageAsynchronouslyFromConnection(
    const std::shared_ptr<CaptureConnection>& connection, Completion shot) {
  // The shot is a frame owed until its completion has run, as a frame the screen is still taking.
  Completion completion = [owed = std::make_shared<OwedFrame>(), shot = std::move(shot)](
                              std::shared_ptr<const CaptureSampleBuffer> buffer, std::optional<Error> error) {
    shot(std::move(buffer), std::move(error));
  };
  std::optional<ShotForTests> script;
  {
    std::lock_guard lock(mu_);
    // Swapping with an empty optional uses the script up, so it serves one shot only.
    script.swap(script_);
  }
  if (script || !connection || connection != connectionWithMediaType(kMediaTypeVideo)) {
    // Even a failure known at once is reported through the queue, so a completion never runs
    // inside the call that asked for it.
    queue_->async([script = std::move(script), completion = std::move(completion)] {
      if (!script) return completion(nullptr, Error{"AVFoundationErrorDomain", -11803, "no active video connection"});
      // An error wins over data, and data over a picture, when a script sets more than one.
      if (script->error) return completion(nullptr, script->error);
      // The given bytes are not decoded, so their size is unknown and recorded as 0 by 0.
      if (script->data) return completion(stillOf(*script->data, 0, 0), std::nullopt);
      const auto jpeg = script->picture ? jpegRepresentation(*script->picture, 0.9) : std::nullopt;
      if (!jpeg) return completion(nullptr, Error{"AVFoundationErrorDomain", -11800, "no picture"});
      completion(stillOf(*jpeg, script->picture->pixelWidth(), script->picture->pixelHeight()), std::nullopt);
    });
    return;
  }
  std::lock_guard lock(mu_);
  pending_.push_back(std::move(completion));
}

void CaptureStillImageOutput::frameArrived(const CaptureFrame& frame) {
  std::vector<Completion> shots;
  {
    std::lock_guard lock(mu_);
    // Taking the whole list under the lock gives each shot exactly one frame; a request made after
    // this waits for the next.
    shots.swap(pending_);
  }
  if (shots.empty()) return;
  // The encoding happens later on the queue, so it needs its own copy of the pixels. The copy is
  // made only when a shot is waiting.
  const cv::Mat pixels = frame.rows.clone();
  // Read as the frame arrives, so a later change of orientation does not affect this shot.
  const ImageOrientation orientation = imageOrientationForVideoOrientation(int(connection_->videoOrientation()));
  queue_->async([pixels, orientation, shots = std::move(shots)] {
    const auto jpeg = jpegRepresentation(*imageFromMat(pixels, 1, orientation), 0.9);
    for (const auto& done : shots) {
      if (jpeg) {
        // The recorded dimensions are those of the unturned landscape pixels; the turn is carried
        // by the orientation alone.
        done(stillOf(*jpeg, pixels.cols, pixels.rows), std::nullopt);
      } else {
        done(nullptr, Error{"AVFoundationErrorDomain", -11800, "the frame could not be encoded"});
      }
    }
  });
}

}  // namespace kit
