#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/stores/Archiver.h"
#include "service/records/VZModelItem.h"

// A user as the service sends it.
class GlobalDataModel;

class VZUserInfoItem : public VZModelItem, public kit::Archivable {
 public:
  using Text = std::optional<std::string>;
  using Number = std::optional<int64_t>;

  Number user_id;
  Text user_name;
  std::optional<std::string> headerUrl;  // the 150 × 150 avatar address, derived by setUser_image
  Text cover, user_mobile, user_email, signature;
  Number sex;
  Text birth_year, birth_month, birth_day, province, city, district, real_name, user_real_name, user_identity_number;
  Number user_store_type, verify_status, can_share, follow_type, following, fans_num, post_num, like_num, be_liked_num,
      be_commented_num, collect_num, subscribe_num, coupons_num_all, coupons_num_willOut, red_num_all, red_num_willOut,
      msg_num, order_num;
  Text store_id, store_name, store_lati, store_lonti, store_address, store_logo;
  std::shared_ptr<const nlohmann::json> latest_posts;  // the array as the service sends it
  bool user_finance_password_status = false;
  bool user_finance_issue_status = false;

  // A user object of an answer, read by the keys named: each key into the field of its name, a text
  // as lq::convert::textOf reads it and a number as lq::convert::integerOf does ("user_nick",
  // "user_image" and "user_type" through their setters); a key the object lacks leaves its field
  // empty. Every key is one of the record's own fields.
  static std::shared_ptr<VZUserInfoItem> fromAnswer(const nlohmann::json& user,
                                                    std::initializer_list<const char*> keys);

  const Text& user_nick() const { return user_nick_; }
  void setUser_nick(Text nick);  // nothing is ignored
  const Text& user_image() const { return user_image_; }
  void setUser_image(Text image);  // nothing is ignored; an id derives headerUrl
  const Number& user_type() const { return user_type_; }
  void setUser_type(Number type) { user_type_ = type; }
  // What the services' own converters hand over: a JSON null becomes 0.
  void setUser_typeFromJSON(const nlohmann::json& value);

  // The avatar at n × n points (2n × 2n pixels); nothing for a blank avatar id.
  std::optional<std::string> getUserImageURLWithSize(int64_t n) const;
  // A round avatar of n × n points: a clipped container with a thin white border and, inset by
  // 3.5 points, an image view loading the avatar (the placeholder "3tagBaseHeader.png" until then).
  std::shared_ptr<kit::View> getUserImageView(int64_t n) const;

  // The signed-in user's own profile into the session: the four shop fields when it has a shop
  // name, the portrait when it has one, the nick, the type as decimal text, the two finance
  // flags and the place (province, city and district joined by single blanks, missing parts
  // left out). The session is not written back.
  void copyToSession(GlobalDataModel& session) const;

  const lq::ModelSchema* schema() const override;
  void encodeWithCoder(nlohmann::json& coder) const override;
  void initWithCoder(const nlohmann::json& coder) override;

 private:
  Text user_nick_;
  Text user_image_;
  Number user_type_;
};

// Two token texts attached to a nested user record.
class UserExtInfo : public VZModelItem {
 public:
  std::optional<std::string> token;
  std::optional<std::string> stoken;
  // The signed-in user's own profile into the session: the four shop fields when it has a shop
  // name, the portrait when it has one, the nick, the type as decimal text, the two finance
  // flags and the place (province, city and district joined by single blanks, missing parts
  // left out). The session is not written back.
  void copyToSession(GlobalDataModel& session) const;

  const lq::ModelSchema* schema() const override;
};

// The smaller user record nested in the shop models.
class VZMantleUserItem : public VZModelItem {
 public:
  std::optional<int64_t> user_id;
  std::optional<int64_t> user_name;
  std::optional<std::string> user_nick, user_image, user_mobile, user_email;
  std::optional<int64_t> user_type, sex;
  std::optional<std::string> signature, province, city, district;
  std::shared_ptr<UserExtInfo> extinfo;
  // The signed-in user's own profile into the session: the four shop fields when it has a shop
  // name, the portrait when it has one, the nick, the type as decimal text, the two finance
  // flags and the place (province, city and district joined by single blanks, missing parts
  // left out). The session is not written back.
  void copyToSession(GlobalDataModel& session) const;

  const lq::ModelSchema* schema() const override;
};
