#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"

class VZBeginChatViewDelegate;
class GlobalDataModel;

// The chat screens other areas open (src/chat/VZChatRoutes.cpp).
namespace VZRoutes {
// A conversation with the IM target ("b<user id>" for a store's service), titled as given.
std::shared_ptr<kit::ViewController> chat(int64_t conversationType, const std::string& targetId,
                                          const std::string& title);
// The user's chat conversations, the first page of the message list; the delegate opens a tapped
// conversation.
std::shared_ptr<kit::ViewController> chatList(std::weak_ptr<VZBeginChatViewDelegate> delegate);
// The customer-service desk's screens: chatting with an agent (the right-hand navigation button
// hidden when asked), a new ticket for the session, and the user's tickets.
std::shared_ptr<kit::ViewController> serviceChat(bool hideRightBarButton);
std::shared_ptr<kit::ViewController> serviceRequest(const std::shared_ptr<GlobalDataModel>& gdm);
std::shared_ptr<kit::ViewController> serviceTickets();
// Whether the screen is a chat page.
bool isChat(const kit::ViewController& screen);
}  // namespace VZRoutes
