#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The desktop's development stand-ins of the outside applications a stand-in hands the person to
// (pay, sign-in, share): a sheet drawn by kit, plainly marked as the development stand-in, on which
// the person chooses the outcome the real application would report. The stand-ins reach no
// network; what they need of the development service the desktop host lends them (Host). Without
// a host (tests) no sheet is shown and the stand-ins answer only what a test scripts.
namespace devchannel {

enum class Outcome { Success, Cancel, Failure };

// An order as a pay channel's page shows it; `fen` is what it asks for.
struct Order {
  std::string orderId, title;
  int64_t fen = 0;
};

class Host {
 public:
  virtual ~Host() = default;
  // The order a WeChat Pay prepay id stands for; nothing when the service knows no unpaid one.
  virtual void orderOfPrepay(const std::string& prepayId, std::function<void(std::optional<Order>)> done) = 0;
  // Tells the service that the channel ("alipay", "weixin") was paid for the order, as the
  // channel's server notice does; done with nothing once the order is paid, else with the refusal.
  virtual void settle(const std::string& channel, const Order& order,
                      std::function<void(std::optional<std::string> refusal)> done) = 0;
  // Sends a customer-service message; done with the desk's answer, or nothing when it failed.
  virtual void askService(const std::string& text, std::function<void(std::optional<std::string> answer)> done) = 0;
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

// A share's sheet: the message and the outcome's code of the channel (sent, cancelled, failed).
void showShareSheet(const std::string& channel, const std::string& message, std::function<void(Outcome)> done);

// The title of a channel's sheet.
std::string sheetTitle(const std::string& channel);

}  // namespace devchannel
