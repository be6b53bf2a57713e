/*
 * Fills the title, picture and tag together; the banner model is left alone, so a new item has
 * none until setData.
 */
#include "ui/lists/SGFocusImageItem.h"

#include "service/records/VZBannerItem.h"

void SGFocusImageItem::initWithTitle(std::string title, std::string image, int64_t tag) {
  title_ = std::move(title);
  image_ = std::move(image);
  tag_ = tag;
}

std::shared_ptr<SGFocusImageItem> SGFocusImageItem::itemWithTitle(std::string title, std::string image, int64_t tag) {
  auto item = kit::make<SGFocusImageItem>();
  item->initWithTitle(std::move(title), std::move(image), tag);
  return item;
}
