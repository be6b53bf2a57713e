/*
 * Binds the advertisement's fields to JSON keys through one static table, which is built on the
 * first call and shared by all records.
 */
#include "service/records/VZAdInfoItem.h"

const lq::ModelSchema* VZAdInfoItem::schema() const {
  static const auto s = lq::ModelSchema::make<VZAdInfoItem>({
      lq::property("ad_name", &VZAdInfoItem::ad_name),
      lq::property("file_id", &VZAdInfoItem::file_id),
      lq::property("url", &VZAdInfoItem::url),
      lq::property("height", &VZAdInfoItem::height),
      lq::property("width", &VZAdInfoItem::width),
  });
  return &s;
}
