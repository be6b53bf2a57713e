#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "lq/data/Model.h"

// The key paths the floor comment and the reply comment share. Lists arrive as arrays of
// objects; a missing list stays nothing, an empty array is an empty list.
namespace vzcomment {

template <class M, class Sub>
lq::PropertyBinding list(const char* name, const char* key,
                         std::optional<std::vector<std::shared_ptr<Sub>>> M::*field) {
  return lq::property<M, std::vector<std::shared_ptr<Sub>>>(
      name, key,
      std::function<void(M&, std::vector<std::shared_ptr<Sub>>)>(
          [field](M& m, std::vector<std::shared_ptr<Sub>> v) { m.*field = std::move(v); }));
}

// Every field but `post_user_id` and the nested users, which differ between the two classes.
template <class M>
std::vector<lq::PropertyBinding> sharedFields() {
  return {
      lq::property("post_id", &M::post_id),
      lq::property("comment_status", &M::comment_status),
      lq::property("discuss_comment_id", &M::discuss_comment_id),
      lq::property("discuss_user_id", &M::discuss_user_id),
      lq::property("user_id", &M::user_id),
      lq::property("comment_type", &M::comment_type),
      lq::property("position", &M::position),
      lq::property("main_comment_id", &M::main_comment_id),
      lq::property("comment_content", &M::comment_content),
      lq::property("comment_id", "id", &M::comment_id),
      lq::property("update_time", &M::update_time),
      list("image_list", "image_list", &M::image_list),
      list("children", "children", &M::children),
  };
}

}  // namespace vzcomment
