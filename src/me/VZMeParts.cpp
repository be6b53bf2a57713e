/*
 * Shared helpers for the Me pages: the system version decides how a form's scroll view is placed,
 * settings are read with an empty fallback, and a picked avatar is shrunk before upload.
 */
#include "me/VZMeParts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <opencv2/imgproc.hpp>

#include "kit/graphics/ImageCV.h"
#include "kit/lists/ScrollView.h"
#include "kit/stores/Settings.h"
#include "kit/system/Device.h"

namespace vzme {

bool systemSevenOrLater() {
  return std::atoi(kit::Device::current().systemVersion().c_str()) >= 7;
}

std::shared_ptr<kit::ScrollView> formScrollView(const kit::Size& size) {
  auto scroll = kit::make<kit::ScrollView>();
  if (systemSevenOrLater()) {
    scroll->initWithFrame({0, 0, size.width, size.height});
    scroll->setContentInset({64, 0, 0, 0});
  } else {
    scroll->initWithFrame({0, 44, size.width, size.height - 64});
  }
  return scroll;
}

std::string setting(const char* key) {
  return kit::Settings::shared().string(key).value_or("");
}

std::shared_ptr<const kit::Image> avatarForUpload(const std::shared_ptr<const kit::Image>& picture) {
  if (!picture || picture->isEmpty()) return picture;
  cv::Mat upright = kit::uprightBGRA(*picture);
  // The 1.0 in the list keeps small pictures from being enlarged. A 1280 by 960 picture gives k =
  // 0.5 and becomes 640 by 480.
  const double k = std::min({1.0, double(kAvatarSide) / upright.cols, double(kAvatarSide) / upright.rows});
  if (k >= 1.0) return picture;
  cv::Mat out;
  // The lower bound of 1 matters for very thin pictures: 6400 by 4 gives k = 0.1, and the height
  // of 0.4 would round to 0.
  cv::resize(upright, out,
             cv::Size(std::max(1, int(std::lround(upright.cols * k))), std::max(1, int(std::lround(upright.rows * k)))),
             0, 0, cv::INTER_AREA);
  return kit::imageFromMat(out, picture->scale());
}

}  // namespace vzme
