#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "service/VZBaseNetService.h"

class VZShopProfileItem;

// The shops service.
class VZShopService : public VZBaseNetService {
 public:
  using ShopList = std::vector<std::shared_ptr<VZShopProfileItem>>;
  using ShopsSuccess = std::function<void(const std::string& path, const ShopList& shops)>;

  // Shops by distance ("mapi/get_store_distance", 12 a page): a first page asks for page 0, a
  // next page for the page after the last one that arrived. Nothing is sent for an empty
  // dictionary.
  void getSearchShop(const nlohmann::json& parameters, bool loadMore, ShopsSuccess success, Failure failure);

  // What the shop lists send of a caller's parameters: "city" without its suffix with the
  // "geoID" of that city when the city table knows one, the `copied` keys as they are, and the
  // `flags` as "1".
  static void addShopQuery(nlohmann::json& form, const nlohmann::json& parameters,
                           std::initializer_list<const char*> copied, std::initializer_list<const char*> flags);
  // Shop records (the service's "id" is the shop's id).
  static ShopList convertShops(const nlohmann::json& records);

  int64_t shopIndex() const { return shopIndex_; }

 private:
  int64_t shopIndex_ = -1;
};
