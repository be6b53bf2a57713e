// The service's answers: an HTTP answer read by the client's JSON reader, the envelope rule, then
// the content mapped into every model class and read by the readers that fill records by hand.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "album/VZAlbumService.h"
#include "lq/HTTPClient.h"
#include "lq/data/Model.h"
#include "pay/VZPayService.h"
#include "service/VZAnswer.h"
#include "service/VZBaseNetService.h"
#include "service/VZHomeService.h"
#include "service/records/VZImageTextItem.h"
#include "service/session/VZThemeManager.h"
#include "service/users/VZUserService.h"
#include "shop/VZShopService.h"
#include "support/FuzzEnvironment.h"
#include "support/Models.h"
#include "tryon/designs/VZNailItem.h"

namespace {

using nlohmann::json;

// Every model class from the value: the object itself, and each object and list among its members.
void mapEverywhere(const json& value) {
  // The body runs once per class in the list and is compiled for each, so a class added there is
  // covered here as soon as the mapping calls accept it.
  lqfuzz::forEachModel<lqfuzz::MappedModels>([&]<class M>() {
    auto whole = kit::make<M>();
    lq::mapInto(*whole, value);
    (void)lq::modelsOfClass<M>(value);
    // A second object, because fillByName would otherwise start from the fields mapInto has
    // already set.
    auto byName = kit::make<M>();
    lq::fillByName(*byName, value);
    (void)lq::modelsByName<M>(value);
    // This return ends the body for the current class only; forEachModel goes on with the next. An
    // array stops here too: items() could walk it, but the list readers above have already been
    // given it whole.
    if (!value.is_object()) return;
    for (const auto& [key, member] : value.items()) {
      (void)lq::modelOfClass<M>(member);
      (void)lq::modelsOfClass<M>(member);
      (void)lq::modelByName<M>(member);
    }
  });
}

// The records filled by hand.
void readByHand(const json& value) {
  (void)VZThemeManager::idsFromJSON(value);
  // Goes one level down, for ids that sit under a key as in {"list": [1, 2]}; deeper values are
  // not passed on their own.
  if (value.is_object()) {
    for (const auto& [key, member] : value.items()) (void)VZThemeManager::idsFromJSON(member);
  }
  // The shop service's converters, on the value and on each of its members.
  static const auto shops = kit::make<VZShopService>();
  // The lambda needs no capture for the service object, which is static: it is built on the first
  // input and reused by the later ones.
  auto shopConverters = [](const json& v) {
    (void)shops->convertToShopProfileItem(v);
    (void)shops->convertToDistanceData(v);
    (void)shops->convertToRankListData(v);
    (void)shops->convertToShopPostItemArray(v);
    (void)shops->converToPostItemArray(v);
    (void)shops->convertToShopPost(v);
    (void)shops->convertToStoreAllGoods(v);
    (void)shops->convertToStoreNail(v);
    (void)shops->getGoodsItem(v);
    (void)VZShopService::convertShops(v);
  };
  shopConverters(value);
  if (value.is_object()) {
    for (const auto& [key, member] : value.items()) shopConverters(member);
  }
  // The pay service's conversions, likewise.
  static const auto pay = kit::make<VZPayService>();
  auto payConverters = [](const json& v) {
    (void)pay->convertCouponsObject(v);
    (void)pay->convertObject(v);
    (void)pay->convertMyCouponsGroupWith(v);
    (void)pay->getCouponsItem1(v);
    (void)pay->getCouponsItem2(v);
    (void)pay->convertToUserOrderItem(v);
    (void)pay->convertToUserOrder(v);
    (void)pay->getSubscribeItem(v);
  };
  payConverters(value);
  if (value.is_object()) {
    for (const auto& [key, member] : value.items()) payConverters(member);
  }
  (void)VZUserService::convertUserInfoItem(value);
  (void)VZUserService::convertToLikeList(value);
  // The kind is an argument and not part of the JSON, so the same value is read once under each of
  // the three.
  for (int64_t kind : {0, 1, 2}) (void)VZUserService::convetToFansList(value, kind);
  (void)VZUserService::converToCommentList(value);
  (void)VZUserService::converToUserCenterLikeList(value);
  (void)VZUserService::converToUserMessageList(value);
  (void)VZUserService::convertToCollectListInfo(value);
  (void)VZAlbumService::converToAlbumItem(value);
  (void)VZAlbumService::converToUserAlbumItem(value);
  (void)VZAlbumService::convertToCollectListItem(value);
  // A tutorial and its blocks, as the tutorial page reads them.
  if (auto tutorial = VZHomeService::converToImageTextItem(value); tutorial && tutorial->detailArray)
    lqfuzz::require(tutorial->videoArray.size() <= tutorial->detailArray->size(), "more videos than blocks");
  auto item = VZNailItem::vzNailItemWithDictionary(value, std::string("/nails"));
  if (item) {
    (void)item->fullPathForThumb();
    (void)item->fullPathFor2D();
    (void)item->fullPathFor3D();
    (void)item->fullPathForGIF();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lqfuzz::Input in(data, size);
  static const char* const kTypes[] = {"application/json", "text/json; charset=utf-8", "text/javascript", "text/html",
                                       ""};
  // One byte steers the answer: the top bit says whether a status byte follows, the low seven bits
  // pick the content type. For 0x87 a status byte is read, and 7 % 5 = 2 picks text/javascript.
  const uint8_t flags = in.byte();
  lq::HTTPResponse response;
  // A status byte of 152 gives 100 + 304 = 404; the range is 100 to 610 in even steps. Without the
  // top bit nothing is consumed, and the body starts right after the flags.
  response.statusCode = (flags & 0x80) ? 100 + in.byte() * 2 : 200;
  response.headers = {{"content-type", kTypes[(flags & 0x7f) % 5]}};
  response.body = in.rest();

  lq::HTTPResult result = lq::HTTPClient::read(response, lq::ResponseReader::json());
  if (!result.ok()) return 0;
  lqfuzz::require(result.object != nullptr, "a read answer without its JSON");
  // A reference into result, which therefore has to stay alive until the last reader is done.
  const json& answer = *result.object;

  auto error = VZBaseNetService::answerError(answer, "user/info", true);
  // Searching from position 0, rfind can match only at the front, so this is a prefix test: the
  // domain may carry more text after the path.
  if (error) lqfuzz::require(error->domain.rfind("user/info", 0) == 0, "the error's domain lost the path");

  // The answer is mapped whether or not it counted as an error, so the readers also meet the
  // content of failed answers.
  mapEverywhere(answer);
  readByHand(answer);
  if (const json* content = vzanswer::contentObject(answer)) {
    mapEverywhere(*content);
    readByHand(*content);
  }
  return 0;
}
