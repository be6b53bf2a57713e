#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kit/Forward.h"

class VZPostDetailItem;

// The posts of a list that the paged post pages show: those of the kinds "post", "plot" and
// "topic", in list order, and where the tapped one stands among them (none when it is of another
// kind). The lists that open the pager on a tap share this rule.
namespace vzpageable {

struct Pageable {
  std::vector<std::shared_ptr<VZPostDetailItem>> posts;
  std::optional<uint64_t> position;
};

Pageable pageablePosts(const std::vector<std::shared_ptr<kit::Object>>& items,
                       const std::shared_ptr<VZPostDetailItem>& tapped);

}  // namespace vzpageable
