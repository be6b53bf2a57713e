/*
 * Carries the development sheets' requests to the service and turns its JSON answers into
 * devchannel values. Each service method gives request() a path, a form and a callback, and
 * request() picks the base and reports either the answer's content or a null pointer with a
 * message. The callbacks check the content's shape and give nothing, or a refusal, where it cannot
 * be used. Pictures go through the image loader instead, and the merchant edition's sheet is
 * worked out from its link alone.
 */
#include "app/DevChannelDesk.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "kit/core/Make.h"
#include "kit/core/Money.h"
#include "lq/Convert.h"
#include "lq/images/WebImageManager.h"
#include "service/VZAnswer.h"
#include "service/VZBaseNetService.h"

namespace apphost {

namespace {

using nlohmann::json;

// Sends one request: "api/…" to the secure base, any other to the API base. `done` gets the
// answer's content, or nothing and the message a person reads; `lost` (when given) hears instead a
// failure that may have left the request carried out without an answer.
void request(const std::string& path, const json& form,
             std::function<void(const json* content, const std::string& message)> done,
             std::function<void()> lost = nullptr) {
  auto service = kit::make<VZBaseNetService>();
  service->init();
  service->query()["requestMethod"] = path;
  service->queryDictionary() = form;
  // The content points into the answer, so a callback must read what it needs before it returns.
  auto success = [done](const std::string&, const json& response) { done(&vzanswer::member(response, "content"), ""); };
  auto failure = [done, lost](const std::optional<kit::Error>& error, const json& response) {
    // Exactly one of the two is called: when lost takes the failure, done hears nothing.
    if (lost && VZBaseNetService::answerLost(error, response)) return lost();
    std::string message = lq::convert::textOf(vzanswer::member(response, "message")).value_or("");
    // Without words from the service the message is made here: an error with code -5 gives
    // "网络错误（-5）", no error just "网络错误".
    if (message.empty()) message = error ? "网络错误（" + std::to_string(error->code) + "）" : "网络错误";
    done(nullptr, message);
  };
  // Searching backwards from position 0 tests the start only, so "mapi/dev_places" does not match
  // although it contains "api/".
  if (path.rfind("api/", 0) == 0) {
    service->payToSeriviceWithSuccess(success, failure);
  } else {
    service->sendToSeriviceWithSuccess(success, failure);
  }
}

}  // namespace

void DevChannelDesk::orderOfPrepay(const std::string& prepayId,
                                   std::function<void(std::optional<devchannel::Order>)> done) {
  request("api/dev_channel_order", {{"prepayid", prepayId}}, [done](const json* content, const std::string&) {
    if (!content || !content->is_object()) return done(std::nullopt);
    // The amount goes through text, so a number and a string are both read; 12.5 yuan become 1250
    // fen.
    const auto fen = kit::money::fenOfYuan(lq::convert::describe(vzanswer::member(*content, "total_fee")));
    const auto id = lq::convert::textOf(vzanswer::member(*content, "order_id"));
    // An order cannot be settled without its id and amount, so either one missing means no order.
    // A missing title is just left empty.
    if (!fen || !id) return done(std::nullopt);
    done(devchannel::Order{*id, lq::convert::textOf(vzanswer::member(*content, "title")).value_or(""), *fen});
  });
}

void DevChannelDesk::settle(const std::string& channel, const devchannel::Order& order,
                            std::function<void(devchannel::Settlement, const std::string&)> done) {
  // The one request that passes a lost callback: an unanswered payment must not be reported as
  // refused, since the service may have carried it out.
  request(
      "api/dev_channel_settle",
      {{"third_party", channel}, {"order_id", order.orderId}, {"total_fee", kit::money::yuanOfFen(order.fen)}},
      [done](const json* content, const std::string& message) {
        // Any successful answer means paid; what the content holds is not looked at.
        if (content) return done(devchannel::Settlement::Paid, {});
        done(devchannel::Settlement::Refused, message);
      },
      [done] { done(devchannel::Settlement::Unanswered, {}); });
}

void DevChannelDesk::askService(const std::string& text, std::function<void(std::optional<std::string> answer)> done) {
  request("mapi/dev_service_chat", {{"content", text}}, [done](const json* content, const std::string&) {
    if (!content) return done(std::nullopt);
    // An answer without text gives nothing, just as a failed request does.
    done(lq::convert::textOf(vzanswer::member(*content, "answer")));
  });
}

void DevChannelDesk::sendChat(const std::string& peer, const std::string& text,
                              std::function<void(std::optional<std::string>, std::string)> done) {
  request("mapi/dev_chat_send", {{"target_id", peer}, {"content", text}},
          [done](const json* content, const std::string& message) {
            if (!content) return done(std::nullopt, message);
            // The message was sent even if no answer text came back, so that case is an empty
            // text; nothing at all is kept for a refusal.
            done(vzanswer::memberText(*content, "answer").value_or(""), {});
          });
}

void DevChannelDesk::chatMessages(std::function<void(std::optional<std::vector<devchannel::ChatMessage>>)> done) {
  request("mapi/dev_chat_messages", json::object(), [done](const json* content, const std::string&) {
    // Nothing stands for a failed or malformed answer, so an empty list means that there are no
    // messages.
    if (!content || !content->is_array()) return done(std::nullopt);
    std::vector<devchannel::ChatMessage> messages;
    for (const auto& m : *content) {
      auto peer = vzanswer::memberText(m, "peer");
      // A message that names no peer belongs to no conversation and is left out; the others are
      // still returned.
      if (!peer) continue;
      // Only the number 1 marks a message as the user's own. A missing mark or time counts as 0.
      messages.push_back({*peer, vzanswer::memberText(m, "content").value_or(""),
                          lq::convert::integerOf(vzanswer::member(m, "mine")).value_or(0) == 1,
                          lq::convert::integerOf(vzanswer::member(m, "sent_time")).value_or(0)});
    }
    done(std::move(messages));
  });
}

void DevChannelDesk::knownPlaces(std::function<void(std::optional<std::vector<devchannel::Place>>)> done) {
  request("mapi/dev_places", json::object(), [done](const json* content, const std::string&) {
    if (!content || !content->is_array()) return done(std::nullopt);
    std::vector<devchannel::Place> places;
    auto text = [](const json& place, const char* key) { return vzanswer::memberText(place, key).value_or(""); };
    for (const auto& p : *content) {
      const json& latitude = vzanswer::member(p, "latitude");
      const json& longitude = vzanswer::member(p, "longitude");
      // A place without numeric coordinates is skipped, not put at 0, 0, which is a real point.
      // Coordinates sent as text are skipped too.
      if (!latitude.is_number() || !longitude.is_number()) continue;
      places.push_back({text(p, "name"), text(p, "address"), text(p, "province"), text(p, "city"), text(p, "district"),
                        latitude.get<double>(), longitude.get<double>()});
    }
    done(std::move(places));
  });
}

void DevChannelDesk::picture(const std::string& address, std::function<void(kit::ImagePtr)> done) {
  lq::WebImageManager::sharedManager()->downloadImageWithURL(
      address, 0, nullptr,
      [done](kit::ImagePtr image, std::optional<kit::Error>, lq::ImageCacheType, bool finished, const std::string&) {
        // Calls before the final one are passed over. The loader's error is dropped, so the caller
        // judges by the picture alone.
        if (finished) done(std::move(image));
      });
}

namespace {

// A part of a link, its %XX escapes read back.
std::string unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    // Both digits must be there, so a "%" or "%4" at the end stays as written. "%E7%94%B2" becomes
    // three bytes, the UTF-8 form of 甲.
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) && hex(text[i + 2])) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      // Skips the two digits; the loop's own step skips the percent sign.
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string merchantEditionMessage(const std::string& link) {
  const size_t start = link.find("://");
  const std::string account = start == std::string::npos ? std::string() : link.substr(start + 3);
  std::vector<std::string> parts;
  // Splits before unescaping, so an escaped "&" inside a name does not cut it. "lq&ann&" gives
  // "lq", "ann" and an empty part; with no "&" left the end is the text's size, and the next start
  // lies beyond it, which ends the loop.
  for (size_t at = 0; at <= account.size();) {
    const size_t amp = std::min(account.find('&', at), account.size());
    parts.push_back(unescaped(account.substr(at, amp - at)));
    at = amp + 1;
  }
  std::string who = "未带账号，请在商家版中登录";
  // Without a usable account the text above stays and asks the person to sign in.
  if (parts.size() >= 2 && parts[0] == "lq" && !parts[1].empty()) who = "账号：" + parts[1];
  // "third&site&42" gives "第三方账号：site 42"; the id must not be empty, while the site is shown as it
  // came.
  if (parts.size() >= 3 && parts[0] == "third" && !parts[2].empty()) who = "第三方账号：" + parts[1] + " " + parts[2];
  return "管理我的店铺\n" + who + "\n店铺的预约、团购、红包和美甲师在商家版中管理。";
}

void openMerchantEdition(const std::string& link) {
  // The sheet has a single button, which just closes it, so the outcome is not used.
  devchannel::showSheet(kMerchantEdition, merchantEditionMessage(link), {{"返回甲漆坊", devchannel::Outcome::Cancel}},
                        [](devchannel::Outcome) {});
}

}  // namespace apphost
