/*
 * Flips a post's like by sending the request opposite to its present state, and reports the new
 * state only once that request succeeds.
 */
#include "post/detail/VZPostLikeToggle.h"

#include <nlohmann/json.hpp>

#include "post/service/VZPostService.h"
#include "umeng/MobClick.h"

namespace vzpostlike {

void toggle(VZPostService& service, bool liked, const nlohmann::json& parameters, const std::function<void()>& giving,
            std::function<void(bool likedNow)> done, VZBaseNetService::Failure failure) {
  // The new state is the opposite of the one passed in, not read from the answer: liked true
  // reports false.
  auto success = [done = std::move(done), likedNow = !liked](const std::string&, const nlohmann::json&) {
    if (done) done(likedNow);
  };
  if (liked) {
    MobClick::event("add_like");
    MobClick::event("add_like_success");
    service.sendPostUnLikeWithDictionary(parameters, success, std::move(failure));
  } else {
    MobClick::event("add_like_fail");
    if (giving) giving();
    service.sendPostLikeWithDictionary(parameters, success, std::move(failure));
  }
}

}  // namespace vzpostlike
