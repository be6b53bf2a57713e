#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "service/VZBaseNetService.h"

class VZPostService;

// What a post's like button does on the post pages and the tutorial page alike.
namespace vzpostlike {

// A tap on the like of a post the user likes (`liked`) or not, with the request's parameters:
// the analytics events ("add_like" and "add_like_success" to take the like back, "add_like_fail"
// to give it, then `giving`), then the request; `done` gets whether the post is liked now.
void toggle(VZPostService& service, bool liked, const nlohmann::json& parameters, const std::function<void()>& giving,
            std::function<void(bool likedNow)> done, VZBaseNetService::Failure failure);

}  // namespace vzpostlike
