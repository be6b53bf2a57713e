#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/DevChannel.h"
#include "common/ShareSheet.h"
#include "kit/controls/Alert.h"
#include "kit/controls/ImageView.h"
#include "kit/graphics/Image.h"

// A desktop host for the stand-ins' sheets that answers what the test sets and records the notices.
namespace lqtest::deskchannel {

struct FakeHost : devchannel::Host {
  std::optional<devchannel::Order> prepayOrder;
  // The notice's answer: a refusal's message, or none at all when `unanswered`.
  std::optional<std::string> refusal;
  bool unanswered = false;
  std::optional<std::string> answer = std::string("已收到");
  std::vector<std::string> asked, settled;
  void orderOfPrepay(const std::string& prepayId, std::function<void(std::optional<devchannel::Order>)> done) override {
    asked.push_back(prepayId);
    done(prepayOrder);
  }
  void settle(const std::string& channel, const devchannel::Order& order,
              std::function<void(devchannel::Settlement, const std::string&)> done) override {
    settled.push_back(channel + " " + order.orderId + " " + std::to_string(order.fen));
    if (unanswered) return done(devchannel::Settlement::Unanswered, {});
    if (refusal) return done(devchannel::Settlement::Refused, *refusal);
    done(devchannel::Settlement::Paid, {});
  }
  void askService(const std::string& text, std::function<void(std::optional<std::string>)> done) override {
    asked.push_back(text);
    done(answer);
  }
  // Private chat: the texts sent ("peer text"), the service's answer or refusal, the kept messages.
  std::vector<std::string> chats;
  std::optional<std::string> chatAnswer = std::string("消息已送达");
  std::string chatRefusal;
  std::optional<std::vector<devchannel::ChatMessage>> kept;
  void sendChat(const std::string& peer, const std::string& text,
                std::function<void(std::optional<std::string>, std::string)> done) override {
    chats.push_back(peer + " " + text);
    done(chatAnswer, chatRefusal);
  }
  void chatMessages(std::function<void(std::optional<std::vector<devchannel::ChatMessage>>)> done) override {
    done(kept);
  }
  // The pictures at the addresses the test names; any other address loads nothing.
  std::map<std::string, kit::ImagePtr> pictures;
  void picture(const std::string& address, std::function<void(kit::ImagePtr)> done) override {
    auto it = pictures.find(address);
    done(it == pictures.end() ? nullptr : it->second);
  }
};

// The picture the share sheet in front shows, or null.
inline kit::ImagePtr shownPicture() {
  auto sheet = std::dynamic_pointer_cast<devchannel::ShareSheet>(kit::Alert::top());
  if (!sheet || !sheet->pictureView() || sheet->pictureView()->isHidden()) return nullptr;
  return sheet->pictureView()->image();
}

// Chooses the button of the sheet in front by its title; false when there is none.
inline bool choose(const std::string& title) {
  auto sheet = kit::Alert::top();
  if (!sheet) return false;
  for (long i = 0; i < sheet->numberOfButtons(); ++i) {
    if (sheet->buttonTitleAtIndex(i) != title) continue;
    sheet->clickButtonAtIndex(i);
    return true;
  }
  return false;
}

}  // namespace lqtest::deskchannel
