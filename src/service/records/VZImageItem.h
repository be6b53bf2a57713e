#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/stores/Archiver.h"
#include "service/records/VZModelItem.h"

// An image as the service stores it: id, size in pixels, file name and type. Addresses are the
// image base ("onLineImageApi"), the id, "_", a width, "_", a height.
class VZImageItem : public VZModelItem, public kit::Archivable {
 public:
  std::optional<int64_t> height;
  std::optional<int64_t> width;
  std::optional<std::string> filename;
  std::optional<std::string> mime;
  std::optional<std::string> littleImageUrl;  // the 300 × 300 address, derived by setImageid

  // An image read from an answer's object: its id under `idKey` ("imageid", or "file_id" where a
  // post's files name it so) and its "width" and "height", as lq::convert reads them; JSON nulls
  // and a missing object leave its fields empty.
  static std::shared_ptr<VZImageItem> fromAnswer(const nlohmann::json& object, const char* idKey = "imageid");

  const std::optional<std::string>& imageid() const { return imageid_; }
  // Nothing is ignored; an id also derives littleImageUrl.
  void setImageid(std::optional<std::string> imageid);

  std::string getDefaultImageUrlString() const;
  std::string getDefaultImageURL() const { return getDefaultImageUrlString(); }
  std::string getLittleImageURL() const;
  // The address fitted to the main screen; the two sizes do not change it.
  std::string getImageUrlWithImageHeight(double height, double width) const;
  std::string getImageCacheImageWithHeight(double height, double width) const;

  const lq::ModelSchema* schema() const override;
  void encodeWithCoder(nlohmann::json& coder) const override;
  void initWithCoder(const nlohmann::json& coder) override;

 private:
  std::optional<std::string> imageid_;
};

// The same image record nested in the goods and booking-order models.
class VZMantleImageItem : public VZModelItem {
 public:
  std::optional<int64_t> height;
  std::optional<int64_t> width;
  std::optional<std::string> imageid;
  std::optional<std::string> filename;
  std::optional<std::string> imageUrl;  // kept for the model's users; never set here

  std::string getDefaultImageUrlString() const;
  std::string getDefaultImageURL() const { return getDefaultImageUrlString(); }
  std::string getLittleImageURL() const;
  std::string getImageUrlWithImageHeight(double height, double width) const;
  std::string getImageCacheImageWithHeight(double height, double width) const;

  const lq::ModelSchema* schema() const override;
};

// A post's tag (theme).
class VZTagImageItem : public kit::Object {
 public:
  std::optional<int64_t> theme_id;
  std::optional<std::string> theme_name;
};

// The image base of the current environment ("(null)" when the table has none).
std::string imageBaseAddress();
