#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>

class GlobalDataModel;

// What the base screen reaches outside itself besides the screens it opens (ui/VZRoutes.h): the
// IM client, the message check's notice and the caches, and the reading of link targets. Kept
// apart so the base screen reads as its own behaviour.
namespace vzbase {

// "link_2" targets: the key between the first "?" and the first "=", and the text after that
// "="; nothing when either mark is missing or the "=" comes before the "?".
std::optional<std::pair<std::string, std::string>> linkQuery(const std::string& detail);

// The IM portrait address of an image id: the image base, the id and "_150_150"; the empty text
// for a blank id.
std::string portraitAddress(const std::optional<std::string>& imageId);
// Makes the session's user the IM client's current user and connects with the stored token;
// `failed` runs on the main loop after a connection error or a rejected token (true), never
// after a success.
void connectIM(const GlobalDataModel& session, std::function<void(bool tokenRejected)> failed);
// Posts "UserHasMessageNotificationName" with the sum of the unread counts of an answer of the
// message check, when the sum is not zero.
void announceMessages(const nlohmann::json& response);

// Frees the image memory cache. The disk cache trims itself on the warning, once, off the main
// thread, however many screens hear it.
void freeImageMemory();

}  // namespace vzbase
