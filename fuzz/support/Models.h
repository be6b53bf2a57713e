/*
 * Keeps the model classes as compile-time lists of types and walks them, so that a target states
 * its check once, as a generic lambda, and has it compiled for each class. The lists hold types
 * only; objects are made by the targets. What a class must offer depends on the list: the mapped
 * ones are created and filled from JSON, the archived ones are default-constructed, encoded,
 * archived and read back. A class may stand in both lists, as VZUserInfoItem does. One that lacks
 * an operation its list's target uses stops that target from compiling.
 */
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <tuple>

#include "album/VZSingleAlbumItem.h"
#include "album/VZUserFollowAlbumItem.h"
#include "chat/VZServiceItem.h"
#include "promo/redpackets/VZShareRedListItem.h"
#include "promo/redpackets/VZShareRedPacketStatusItem.h"
#include "service/orders/VZBalanceDetailsItem.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/VZOrderItem.h"
#include "service/orders/VZRechargebleCardItem.h"
#include "service/orders/VZSubscribeDetailItem.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/orders/VZSubscribeOrderInfo.h"
#include "service/orders/VZSubscribeOrderPayInfo.h"
#include "service/orders/consumeItem.h"
#include "service/orders/listOrderItem.h"
#include "service/orders/myCouponsItem.h"
#include "service/parsing/VZApiParser.h"
#include "service/records/VZActivityItem.h"
#include "service/records/VZAdInfoItem.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZCommonAddressItem.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZGoodsInfoItem.h"
#include "service/records/VZGoodsPromotionItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZImageTextItem.h"
#include "service/records/VZMantleStoreItem.h"
#include "service/records/VZRedPacketItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZSingleCollectItem.h"
#include "service/records/VZUserInfoItem.h"
#include "shop/VZManicuristsItem.h"
#include "wallet/security/VZSecurityIssueItem.h"

// The classes that outside data fills: a model that is mapped from the service's answers or
// read from an archive joins its list here, and every fuzz target that reads such data reaches it.
namespace lqfuzz {

// Every class with a model schema.
using MappedModels =
    std::tuple<VZUserInfoItem, UserExtInfo, VZMantleUserItem, VZImageItem, VZMantleImageItem, VZAdInfoItem,
               VZGoodsInfoItem, VZSubscribeListItem, store_subscribe_conf, VZShopProfileItem, VZMantleStoreItem,
               StoreExtInfo, VZCouponsItem, extinfo, VZEvalutionItem, evaluationCountItem, evaluationGradeItem,
               VZManicuristsItem, VZGoodsPromotionItem, VZBannerItem, VZActivityItem, ImageItem, Ext_info,
               Source_user_info, Extinfo, VZSubscribeOrderInfo, VZSubscribeOrderExtInfo, VZRedPacketItem, VZServiceItem,
               VZSingleCollectItem, VZSingleAlbumItem, VZUserFollowAlbumItem, consumeItem, myCouponsItem, VZOrderItem,
               VZCommonAddressItem, VZSubscribeOrderPayInfo, ListItem, listOrderItem, VZSubscribeDetailItem,
               VZRechargebleCardItem, VZBalanceDetailsItem, VZSecurityIssueItem, VZShareRedPacketStatusItem, Share_msg,
               VZShareRedListItem, User_info, VZImageTextItem, VZImageTextDetailItem, VZVideoItem,
               VZUrlOfDetailTextItem, VZGroupOfDetailTextItem>;
// Every archivable class.
using ArchivedModels = std::tuple<VZUserInfoItem, VZImageItem, VZApiItem, VZShopProfileItem>;

// Calls f.template operator()<M>() for every class M of the list.
template <class List, class F>
void forEachModel(F&& f) {
  // The null pointer only carries the tuple's type, from which M... is deduced; it is never
  // dereferenced, and passing a tuple itself would construct an object of every class. The comma
  // fold calls f in list order, so ArchivedModels gives four calls, VZUserInfoItem first. A return
  // inside f ends only that class's call. The same f serves all the calls, so what it captures by
  // reference carries over from class to class.
  [&]<class... M>(std::tuple<M...>*) { (f.template operator()<M>(), ...); }(static_cast<List*>(nullptr));
}

}  // namespace lqfuzz
