#pragma once

#include "common/DevChannel.h"
#include "kit/graphics/Image.h"

namespace apphost {

// What the desktop host lends the SDK stand-ins' development sheets: the development service's
// channel requests, sent through the application's own request road (signed, with the session of
// the signed-in user), so that a payment confirmed on a sheet is paid on the service before the
// application asks the service whether it is.
class DevChannelDesk : public devchannel::Host {
 public:
  void orderOfPrepay(const std::string& prepayId, std::function<void(std::optional<devchannel::Order>)> done) override;
  // A notice whose answer was lost (the service paused, slow or gone) is Unanswered: the service
  // may have paid the order.
  void settle(const std::string& channel, const devchannel::Order& order,
              std::function<void(devchannel::Settlement, const std::string& refusal)> done) override;
  void askService(const std::string& text, std::function<void(std::optional<std::string> answer)> done) override;
  void sendChat(const std::string& peer, const std::string& text,
                std::function<void(std::optional<std::string> answer, std::string refusal)> done) override;
  void chatMessages(std::function<void(std::optional<std::vector<devchannel::ChatMessage>> messages)> done) override;
  void knownPlaces(std::function<void(std::optional<std::vector<devchannel::Place>> places)> done) override;
  // Through the application's image loader and its caches.
  void picture(const std::string& address, std::function<void(kit::ImagePtr)> done) override;
};

// The merchant edition of the application, to which the shop page's 管理我的店铺 hands the shop's
// owner by its link ("<scheme>://lq&<login>&" or "<scheme>://third&<site>&<id>"): on the desktop a
// development sheet of it says what it opens, the owner's shop to manage under that account.
inline constexpr const char* kMerchantEdition = "甲漆坊商家版";
std::string merchantEditionMessage(const std::string& link);
void openMerchantEdition(const std::string& link);

}  // namespace apphost
