/*
 * Holds the data of one reply, with its writer, pictures and further replies as linked records.
 * Each field can be absent: numbers, texts and lists are optional, and a linked user is null when
 * missing, so readers must check before use.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "service/records/VZModelItem.h"

class VZCommentChildrenItem;
class VZImageItem;
class VZUserInfoItem;

// The comment of a reply inside a floor. `post_user_id` is never read from the answer.
class VZPostCommentItem : public VZModelItem {
 public:
  std::shared_ptr<VZUserInfoItem> user;
  std::optional<int64_t> post_id;
  std::optional<int64_t> comment_status;
  std::optional<int64_t> discuss_comment_id;
  std::optional<int64_t> discuss_user_id;
  std::optional<int64_t> post_user_id;
  std::optional<int64_t> user_id;
  std::optional<int64_t> comment_type;
  std::optional<int64_t> position;
  std::optional<int64_t> main_comment_id;
  std::optional<std::string> comment_content;
  std::optional<int64_t> comment_id;  // the reply's "id"
  std::optional<std::string> update_time;
  // An absent list and an empty one are different states here, and single entries are pointers
  // that can be null.
  std::optional<std::vector<std::shared_ptr<VZImageItem>>> image_list;
  std::optional<std::vector<std::shared_ptr<VZCommentChildrenItem>>> children;
  std::shared_ptr<VZUserInfoItem> user_info;

  const lq::ModelSchema* schema() const override;
};
