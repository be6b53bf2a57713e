#include "service/myCouponsItem.h"

#include "foundation/values/VZMoneyProperty.h"
#include "service/VZShopProfileItem.h"
#include "service/consumeItem.h"

const lq::ModelSchema* myCouponsItem::schema() const {
  using C = myCouponsItem;
  static const auto s = lq::ModelSchema::make<C>({
      lq::property("store_info", &C::store_info),
      lq::property("items_list", &C::items_list),
      vzmoney::property("pay_price", &C::pay_price),
      vzmoney::property("paying_price", &C::paying_price),
      vzmoney::property("order_price", &C::order_price),
  });
  return &s;
}
