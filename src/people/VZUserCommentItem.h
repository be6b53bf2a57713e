#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/core/Make.h"

class VZPostDetailItem;
class VZUserInfoItem;

// One received comment, like or private message. `sourceUserInfo` is who acted (the commenter,
// the liker, the writer), `acceptUserInfo` who received it, `postInfo` the post concerned.
// `createTime` is in seconds since 1970 UTC.
class VZUserCommentItem : public kit::Object {
 public:
  std::shared_ptr<VZUserInfoItem> sourceUserInfo;
  std::shared_ptr<VZUserInfoItem> acceptUserInfo;
  std::shared_ptr<VZPostDetailItem> postInfo;
  std::optional<std::string> imageId;
  std::optional<std::string> commentContent;
  std::optional<std::string> commetnType;
  std::optional<int64_t> commentId;
  std::optional<int64_t> createTime;
};
