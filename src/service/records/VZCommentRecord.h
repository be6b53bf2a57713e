#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "service/records/VZModelItem.h"

class VZCommentChildrenItem;
class VZImageItem;

// What a floor's comment (VZCommentInfoItem) and a reply inside a floor (VZPostCommentItem)
// record alike. A status of 0 is a visible comment; any other status, or none, a deleted one.
class VZCommentRecord : public VZModelItem {
 public:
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
  std::optional<int64_t> comment_id;  // the comment's "id"
  std::optional<std::string> update_time;
  std::optional<std::vector<std::shared_ptr<VZImageItem>>> image_list;
  std::optional<std::vector<std::shared_ptr<VZCommentChildrenItem>>> children;
};
