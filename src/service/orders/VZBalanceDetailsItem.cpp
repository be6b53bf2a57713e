/*
 * Binds the keys of a balance log entry to its members. The amounts use the plain binding because
 * they already arrive in whole fen.
 */
#include "service/orders/VZBalanceDetailsItem.h"

#include "lq/data/Model.h"

const lq::ModelSchema* VZBalanceDetailsItem::schema() const {
  using M = VZBalanceDetailsItem;
  // The three-part form names property and JSON key separately: "id" fills financeLog_id. The
  // other entries use one name for both.
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("financeLog_id", "id", &M::financeLog_id),
      lq::property("store_id", &M::store_id),
      lq::property("user_id", &M::user_id),
      lq::property("serial_number", &M::serial_number),
      lq::property("operate_type", &M::operate_type),
      lq::property("log_source", &M::log_source),
      lq::property("income", &M::income),
      lq::property("expenditure", &M::expenditure),
      lq::property("balance", &M::balance),
      lq::property("title", &M::title),
      lq::property("remark", &M::remark),
      lq::property("create_time", &M::create_time),
  });
  return &s;
}
