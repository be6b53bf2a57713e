#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <tuple>

#include "album/VZSingleAlbumItem.h"
#include "album/VZSingleCollectItem.h"
#include "album/VZUserFollowAlbumItem.h"
#include "chat/VZServiceItem.h"
#include "promo/VZRedPacketItem.h"
#include "promo/VZShareRedListItem.h"
#include "promo/VZShareRedPacketStatusItem.h"
#include "service/VZActivityItem.h"
#include "service/VZAdInfoItem.h"
#include "service/VZApiParser.h"
#include "service/VZBalanceDetailsItem.h"
#include "service/VZBannerItem.h"
#include "service/VZCommonAddressItem.h"
#include "service/VZCouponsItem.h"
#include "service/VZEvalutionItem.h"
#include "service/VZGoodsInfoItem.h"
#include "service/VZGoodsPromotionItem.h"
#include "service/VZImageItem.h"
#include "service/VZImageTextItem.h"
#include "service/VZMantleStoreItem.h"
#include "service/VZOrderItem.h"
#include "service/VZRechargebleCardItem.h"
#include "service/VZShopProfileItem.h"
#include "service/VZSubscribeDetailItem.h"
#include "service/VZSubscribeListItem.h"
#include "service/VZSubscribeOrderInfo.h"
#include "service/VZSubscribeOrderPayInfo.h"
#include "service/VZUserInfoItem.h"
#include "service/consumeItem.h"
#include "service/listOrderItem.h"
#include "service/myCouponsItem.h"
#include "shop/VZManicuristsItem.h"
#include "wallet/VZSecurityIssueItem.h"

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
  [&]<class... M>(std::tuple<M...>*) { (f.template operator()<M>(), ...); }(static_cast<List*>(nullptr));
}

}  // namespace lqfuzz
