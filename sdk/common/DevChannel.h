#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/Forward.h"

// The desktop's development stand-ins of the outside applications a stand-in hands the person to
// (pay, sign-in, share): a sheet drawn by kit, plainly marked as the development stand-in, on which
// the person chooses the outcome the real application would report. The stand-ins reach no
// network; what they need of the development service the desktop host lends them (Host). Without
// a host (tests) no sheet is shown and the stand-ins answer only what a test scripts.
namespace devchannel {

enum class Outcome { Success, Cancel, Failure };

// What became of a pay channel's notice to the service: the order is paid, the service refused
// the notice (its message is the refusal), or no answer came back, so the service may or may not
// have paid the order (it was paused or slow, or the connection was lost).
enum class Settlement { Paid, Refused, Unanswered };

// An order as a pay channel's page shows it; `fen` is what it asks for.
struct Order {
  std::string orderId, title;
  int64_t fen = 0;
};

// A place the development service knows (a shop's), as a map service names it: its name, its full
// address, its province, city and district, and its point in degrees.
struct Place {
  std::string name, address, province, city, district;
  double latitude = 0, longitude = 0;
};

// A private message of the signed-in user as the service keeps it: with whom (a messaging identity,
// "b" and the other user's id), its text, whether she sent it, and when (milliseconds since 1970).
struct ChatMessage {
  std::string peer, text;
  bool mine = false;
  int64_t sentTime = 0;
};

class Host {
 public:
  virtual ~Host() = default;
  // The order a WeChat Pay prepay id stands for; nothing when the service knows no unpaid one.
  virtual void orderOfPrepay(const std::string& prepayId, std::function<void(std::optional<Order>)> done) = 0;
  // Tells the service that the channel ("alipay", "weixin") was paid for the order, as the
  // channel's server notice does; done with what became of it, and the service's message when it
  // refused.
  virtual void settle(const std::string& channel, const Order& order,
                      std::function<void(Settlement settlement, const std::string& refusal)> done) = 0;
  // Sends a customer-service message; done with the desk's answer, or nothing when it failed.
  virtual void askService(const std::string& text, std::function<void(std::optional<std::string> answer)> done) = 0;
  // Sends the signed-in user's private message to another account (its messaging identity); done
  // with the service's automatic answer, or the refusal a person reads and no answer.
  virtual void sendChat(const std::string& peer, const std::string& text,
                        std::function<void(std::optional<std::string> answer, std::string refusal)> done) {
    (void)peer, (void)text;
    done(std::nullopt, {});
  }
  // The signed-in user's private messages, oldest first; done with nothing when it failed.
  virtual void chatMessages(std::function<void(std::optional<std::vector<ChatMessage>> messages)> done) {
    done(std::nullopt);
  }
  // The places the service knows, for the map's search stand-in; done with nothing when it failed.
  // A host that lends none knows no place.
  virtual void knownPlaces(std::function<void(std::optional<std::vector<Place>> places)> done) {
    done(std::vector<Place>{});
  }
  // Loads the picture at an address a share names (an image of the development service); done
  // with it, or with null when it could not be loaded. By default nothing loads.
  virtual void picture(const std::string& address, std::function<void(std::shared_ptr<const kit::Image>)> done) {
    (void)address;
    done(nullptr);
  }
};

// The desktop host's lender (null: no host, no sheets).
std::shared_ptr<Host> host();
void setHost(std::shared_ptr<Host> host);

// A choice of the sheet: its button's title and the outcome it reports.
using Choice = std::pair<std::string, Outcome>;

// Shows the sheet of a channel: the title "<channel>（开发环境）", the message (what the real
// channel would show) and one button per choice; `done` runs once, with the chosen outcome.
void showSheet(const std::string& channel, const std::string& message, const std::vector<Choice>& choices,
               std::function<void(Outcome)> done);

// The outside application returns to the application through a link, on the next turn of the main
// loop, as the real one does; the link reaches the application's link entry, which hands it back to
// its SDK.
void returnToApp(const std::string& link, const std::string& sourceApplication);

// The picture a share carries: its encoded bytes, or the address the channel loads it from.
struct SharedPicture {
  std::string data;
  std::string address;
};

// A share's sheet (a ShareSheet): the message with the picture the share carries, shown as the
// channel's own sheet shows it (an address is loaded through the host first; a picture that
// cannot be read or loaded is left out), and the outcome's code of the channel (sent, cancelled,
// failed).
void showShareSheet(const std::string& channel, const std::string& message, const SharedPicture& picture,
                    std::function<void(Outcome)> done);

// The title of a channel's sheet.
std::string sheetTitle(const std::string& channel);

}  // namespace devchannel
