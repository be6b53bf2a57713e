// The key maps of the recommendation programme's records.
#include <nlohmann/json.hpp>

#include "foundation/values/VZMoney.h"
#include "lq/Convert.h"
#include "lq/data/ModelText.h"
#include "promo/redpackets/VZShareRedListItem.h"
#include "promo/redpackets/VZShareRedPacketStatusItem.h"

namespace {

using json = nlohmann::json;

// An amount sent in yuan (a number or a decimal text), kept in fen; 0 for anything else.
template <class M>
lq::PropertyBinding fen(const std::string& name, int64_t M::*field) {
  // Takes the value as raw JSON so that one setter can handle both forms: 12.5 and "12.5" are both
  // stored as 1250.
  return lq::property<M, std::shared_ptr<json>>(
      name, name, std::function<void(M&, std::shared_ptr<json>)>([field](M& m, std::shared_ptr<json> v) {
        // A null pointer and an unreadable amount both write 0, so the field never keeps an
        // earlier value.
        m.*field = v ? vzmoney::fenOf(*v).value_or(0) : 0;
      }));
}

}  // namespace

const lq::ModelSchema* Share_msg::schema() const {
  using M = Share_msg;
  // Built on the first call and shared by every instance; being static, it outlives the call, so
  // the returned pointer stays valid.
  static const auto s =
      lq::ModelSchema::make<M>({lq::textOrNumber("title", &M::title), lq::textOrNumber("content", &M::content)});
  return &s;
}

const lq::ModelSchema* VZShareRedPacketStatusItem::schema() const {
  using M = VZShareRedPacketStatusItem;
  // The quoted names are the JSON keys: a member can be renamed freely, but a changed key reads a
  // different field.
  static const auto s = lq::ModelSchema::make<M>({
      lq::textOrNumber("msg", &M::msg),
      lq::textOrNumber("recommend_tip", &M::recommend_tip),
      lq::textOrNumber("shared_tip", &M::shared_tip),
      fen("total", &M::total),
      lq::property("share_msg", &M::share_msg),
      lq::textOrNumber("share_url", &M::share_url),
      fen("money", &M::money),
  });
  return &s;
}

const lq::ModelSchema* User_info::schema() const {
  using M = User_info;
  static const auto s = lq::ModelSchema::make<M>({
      lq::textOrNumber("user_image", &M::user_image),
      lq::textOrNumber("user_mobile", &M::user_mobile),
      lq::textOrNumber("user_nick", &M::user_nick),
  });
  return &s;
}

const lq::ModelSchema* VZShareRedListItem::schema() const {
  using M = VZShareRedListItem;
  // Since value goes through fen, a 0 can mean either nothing earned or an amount that could not
  // be read.
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("used", &M::used),
      fen("value", &M::value),
      lq::property("user_info", &M::user_info),
  });
  return &s;
}
