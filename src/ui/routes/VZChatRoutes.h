#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kit {
class ViewController;
}  // namespace kit
class VZBeginChatViewDelegate;

// The chat screens other areas open (src/chat/VZChatRoutes.cpp).
namespace VZRoutes {
// A conversation with the IM target ("b<user id>" for a store's service), titled as given.
std::shared_ptr<kit::ViewController> chat(int64_t conversationType, const std::string& targetId,
                                          const std::string& title);
// The user's chat conversations, the first page of the message list; the delegate opens a tapped
// conversation.
std::shared_ptr<kit::ViewController> chatList(std::weak_ptr<VZBeginChatViewDelegate> delegate);
}  // namespace VZRoutes
