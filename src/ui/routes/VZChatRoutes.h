#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kit {
class ViewController;
}  // namespace kit

// The chat screens other areas open (src/chat/VZChatRoutes.cpp).
namespace VZRoutes {
// A conversation with the IM target ("b<user id>" for a store's service), titled as given.
std::shared_ptr<kit::ViewController> chat(int64_t conversationType, const std::string& targetId,
                                          const std::string& title);
// Whether the screen is a chat page.
bool isChat(const kit::ViewController& screen);
}  // namespace VZRoutes
