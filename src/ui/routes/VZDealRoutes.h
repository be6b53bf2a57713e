#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kit/Forward.h"

class VZCouponsItem;
class VZShopProfileItem;

// The group-deal screens other areas open (src/deal/VZDealRoutes.cpp).
namespace VZRoutes {
// The page of the deal with this id.
std::shared_ptr<kit::ViewController> voucher(std::optional<int64_t> couponsId);
// The page of a deal as the opener knows it (the id, when given, wins over the deal's own), with
// the shop the opener shows it under.
std::shared_ptr<kit::ViewController> voucher(const std::shared_ptr<VZCouponsItem>& deal,
                                             std::optional<int64_t> couponsId,
                                             const std::shared_ptr<VZShopProfileItem>& shop,
                                             std::vector<std::shared_ptr<VZCouponsItem>> otherVouchers = {});
// The page of a bought order, in the voucher state its list gave it (0 paid, 1 unpaid,
// 2 completed, 3 refund, 4 cancelled, 5 other).
std::shared_ptr<kit::ViewController> boughtVoucher(const std::shared_ptr<VZCouponsItem>& order, int64_t voucherState,
                                                   bool rePay);
// Whether the screen is the group-deal list.
bool isGroupons(const kit::ViewController& screen);
// Whether the screen is the page of a group deal.
bool isVoucherPage(const kit::ViewController& screen);
}  // namespace VZRoutes
