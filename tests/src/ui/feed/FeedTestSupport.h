/*
 * Builds a filled-in post, with picture, author, time and like count, so that a feed test names
 * only the fields it is about.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/core/Make.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"

namespace feedtest {

// A post with a picture of the given size, a text, an author nick and an id.
inline std::shared_ptr<VZPostDetailItem> post(int64_t id, int64_t width = 600, int64_t height = 900,
                                              std::optional<std::string> text = "指甲",
                                              std::optional<std::string> nick = "小美",
                                              std::optional<std::string> imageid = "img1", std::string type = "post") {
  auto p = kit::make<VZPostDetailItem>();
  p->post_id = id;
  p->post_type = type;
  p->image_info = kit::make<VZImageItem>();
  p->image_info->width = width;
  p->image_info->height = height;
  // An empty id and no id at all are passed on as they are, which lets a test describe a deleted
  // picture.
  p->image_info->setImageid(imageid);
  p->setPost_content(text);
  p->setCreate_time(std::string("2026-12-17 08:00:00"));
  // The cell test expects this number as "12" in the like label.
  p->like_num = 12;
  p->user = kit::make<VZUserInfoItem>();
  // Each post gets an author of its own: post 1 belongs to user 101.
  p->user->user_id = 100 + id;
  p->user->setUser_nick(nick);
  p->user->setUser_image(std::string("avatar1"));
  return p;
}

}  // namespace feedtest
