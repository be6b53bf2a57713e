/*
 * Maps the JSON of a recharge card onto its fields through one schema table shared by all cards;
 * the denomination and the value go through the money mapping, while the remaining numbers are
 * taken as plain integers.
 */
#include "service/orders/VZRechargebleCardItem.h"

#include "foundation/values/VZMoneyProperty.h"

const lq::ModelSchema* VZRechargebleCardItem::schema() const {
  using M = VZRechargebleCardItem;
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("gcard_id", "id", &M::gcard_id),
      lq::property("gcard_name", &M::gcard_name),
      vzmoney::property("gcard_deno", &M::gcard_deno),
      vzmoney::property("gcard_value", &M::gcard_value),
      lq::property("gcard_type", &M::gcard_type),
      lq::property("gcard_status", &M::gcard_status),
      lq::property("gcard_validity_period", &M::gcard_validity_period),
      lq::property("gcard_statement", &M::gcard_statement),
  });
  return &s;
}
