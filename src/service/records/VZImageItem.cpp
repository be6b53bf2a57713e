/*
 * Builds picture addresses from the image base, an id and a size, for two records that hold the
 * same image fields. VZImageItem takes its id through setImageid, whether it comes from an answer,
 * a schema mapping or an archive, and so gets its thumbnail address along with it. Both records
 * share the fitting rule but differ in its limits: one follows the screen, the other uses fixed
 * widths.
 */
#include "service/records/VZImageItem.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "service/VZAnswer.h"
#include "service/VZInterface.h"

// Looked up at each call, so new addresses follow the current table, while a stored
// `littleImageUrl` keeps the base it was made with.
std::string imageBaseAddress() {
  return VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("(null)");
}

namespace {

std::string defaultAddress(const std::optional<std::string>& id, const std::optional<int64_t>& w,
                           const std::optional<int64_t>& h) {
  return imageBaseAddress() + id.value_or("(null)") + "_" + lq::convert::describe(w) + "_" + lq::convert::describe(h);
}

// The picture scaled by k: each side rounded to single precision, then cut to a whole number.
std::string fittedAddress(const std::optional<std::string>& id, const std::optional<int64_t>& width,
                          const std::optional<int64_t>& height, float limit, float target) {
  // A missing width counts as 0 and so takes the unscaled path, which also keeps the division
  // below away from zero.
  const float w = static_cast<float>(width.value_or(0));
  if (w <= limit) return defaultAddress(id, width, height);
  // With target 620, a picture of 1280 × 961 gives k = 0.484375 and the size 620 × 465 (465.48
  // cut). Keep the single precision: working in double could move a side by one and so change the
  // address.
  const float k = target / w;
  const auto rw = static_cast<long>(std::trunc(static_cast<float>(w * k)));
  const auto rh = static_cast<long>(std::trunc(static_cast<float>(static_cast<float>(height.value_or(0)) * k)));
  return imageBaseAddress() + id.value_or("(null)") + "_" + std::to_string(rw) + "_" + std::to_string(rh);
}

float screenWidth() {
  return static_cast<float>(kit::Screen::main().bounds().size.width);
}

}  // namespace

std::shared_ptr<VZImageItem> VZImageItem::fromAnswer(const nlohmann::json& object, const char* idKey) {
  auto image = kit::make<VZImageItem>();
  image->setImageid(vzanswer::memberText(object, idKey));
  image->width = lq::convert::integerOf(vzanswer::member(object, "width"));
  image->height = lq::convert::integerOf(vzanswer::member(object, "height"));
  return image;
}

// An absent id leaves the earlier id and its thumbnail address in place, so this cannot clear
// them. The id is stored first because getLittleImageURL reads it.
void VZImageItem::setImageid(std::optional<std::string> imageid) {
  if (!imageid) return;
  imageid_ = std::move(imageid);
  littleImageUrl = getLittleImageURL();
}

std::string VZImageItem::getDefaultImageUrlString() const {
  return defaultAddress(imageid_, width, height);
}

std::string VZImageItem::getLittleImageURL() const {
  return imageBaseAddress() + imageid_.value_or("(null)") + "_300_300";
}

// On a screen 320 wide, a picture up to 320 keeps its stored size and a wider one is scaled
// towards 304.
std::string VZImageItem::getImageUrlWithImageHeight(double, double) const {
  const float s = screenWidth();
  return fittedAddress(imageid_, width, height, s, s - 16);
}

std::string VZImageItem::getImageCacheImageWithHeight(double h, double w) const {
  return getImageUrlWithImageHeight(h, w);
}

const lq::ModelSchema* VZImageItem::schema() const {
  static const auto s = lq::ModelSchema::make<VZImageItem>({
      lq::property("height", &VZImageItem::height),
      lq::property("width", &VZImageItem::width),
      lq::property("imageid", &VZImageItem::setImageid),
      lq::property("filename", &VZImageItem::filename),
      lq::property("mime", &VZImageItem::mime),
  });
  return &s;
}

// Absent fields write no key. The keys must match the names in schema(), since initWithCoder reads
// the archive back through it.
void VZImageItem::encodeWithCoder(nlohmann::json& coder) const {
  auto put = [&](const char* key, const auto& v) {
    if (v) coder[key] = *v;
  };
  put("height", height);
  put("width", width);
  put("imageid", imageid_);
  put("filename", filename);
  put("mime", mime);
}

void VZImageItem::initWithCoder(const nlohmann::json& coder) {
  lq::mapInto(*this, coder);
  // Has to follow the mapping, which sets the id through setImageid and so fills this field again.
  // getLittleImageURL still gives the address on request.
  littleImageUrl.reset();  // not archived
}

std::string VZMantleImageItem::getDefaultImageUrlString() const {
  return defaultAddress(imageid, width, height);
}

std::string VZMantleImageItem::getLittleImageURL() const {
  return imageBaseAddress() + imageid.value_or("(null)") + "_300_300";
}

// The limits are fixed here: a width of 640 is kept, while anything wider is brought down to about
// 620, whatever the screen.
std::string VZMantleImageItem::getImageUrlWithImageHeight(double, double) const {
  return fittedAddress(imageid, width, height, 640, 620);
}

std::string VZMantleImageItem::getImageCacheImageWithHeight(double h, double w) const {
  return getImageUrlWithImageHeight(h, w);
}

const lq::ModelSchema* VZMantleImageItem::schema() const {
  static const auto s = lq::ModelSchema::make<VZMantleImageItem>({
      lq::property("height", &VZMantleImageItem::height),
      lq::property("width", &VZMantleImageItem::width),
      lq::property("imageid", &VZMantleImageItem::imageid),
      lq::property("filename", &VZMantleImageItem::filename),
  });
  return &s;
}
