#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "service/VZBaseNetService.h"

class VZActivityItem;
class VZAdInfoItem;
class VZBannerItem;
class VZHomeTagItem;
class VZHotCityItem;
class VZImageTextItem;
class VZPostDetailItem;

// The home page's network service.
class VZHomeService : public VZBaseNetService {
 public:
  using AdInfoSuccess = Reply<std::shared_ptr<VZAdInfoItem>>;
  using PostList = std::vector<std::shared_ptr<VZPostDetailItem>>;
  using BannerList = std::vector<std::shared_ptr<VZBannerItem>>;
  using PostsSuccess = Reply<PostList>;
  using BannersSuccess = Reply<BannerList>;
  using BannerSuccess = Reply<std::shared_ptr<VZBannerItem>>;
  using ActivityList = std::vector<std::shared_ptr<VZActivityItem>>;
  // No list when the answer's content cannot be mapped.
  using ActivitiesSuccess = Reply<std::optional<ActivityList>>;
  using TagList = std::vector<std::shared_ptr<VZHomeTagItem>>;
  using TagsSuccess = Reply<TagList>;
  using ImageTextSuccess = Reply<std::shared_ptr<VZImageTextItem>>;
  using CityList = std::vector<std::shared_ptr<VZHotCityItem>>;
  using CitiesSuccess = Reply<CityList>;

  // The picture lists. A first page (`loadMore` false) asks for page 0; a next page for the page
  // after the last one that arrived (a failed page is asked for again).
  void getHomeHot(const nlohmann::json& parameters, bool loadMore, PostsSuccess success, Failure failure);
  void getNewest(const nlohmann::json& parameters, bool loadMore, PostsSuccess success, Failure failure);
  // "mapi/lotto", with "top" 1 for the first load only; no page counter.
  void getHomeMeet(const nlohmann::json& parameters, bool isFirst, PostsSuccess success, Failure failure);
  // "mapi/get_banners" with the caller's "banner_type" and "channel"; the page size by `type`
  // (0: 5, 1: 10, 2: 1, others none). Nothing is sent for an empty dictionary.
  void getHomeBanner(const nlohmann::json& parameters, bool loadMore, BannersSuccess success, Failure failure);
  // "mapi/get_channels_image": the Find tab's channels.
  void getReferBanner(const nlohmann::json& parameters, BannersSuccess success, Failure failure);
  // "mapi/get_banners" with the caller's "page_index", "page_size" and "banner_type"; only the
  // first banner of the answer goes on, and neither block runs when there is none. Nothing is sent
  // for an empty dictionary.
  void getBoutiqueRecommend(const nlohmann::json& parameters, BannerSuccess success, Failure failure);
  // "mapi/get_activity_banners" with every entry of the dictionary: the Home tab's activities.
  void getHomeActivity(const nlohmann::json& parameters, ActivitiesSuccess success, Failure failure);
  // "mapi/get_activity_banners" with every entry of the dictionary, answered as banners (the
  // result pages' activities).
  void getEvalutionResultBanner(const nlohmann::json& parameters, BannersSuccess success, Failure failure);
  // "mapi/get_hot_shows" of the caller's "theme_id", three posts a page; nothing without it.
  void getSpectialTag(const nlohmann::json& parameters, bool loadMore, PostsSuccess success, Failure failure);
  // "mapi/get_theme_list": the themes.
  void getHomeTag(const nlohmann::json& parameters, TagsSuccess success, Failure failure);
  // "mapi/get_post_info" of the caller's "post_id": one image-text post; nothing without it.
  void getHomeImageText(const nlohmann::json& parameters, ImageTextSuccess success, Failure failure);
  // "mapi/get_served_cities": the cities the service serves, as items of the city table. Each
  // answer text is "name_geoid"; a text without "_" is skipped, a geo id not in the table is
  // looked up by its name.
  void getServedCities(const nlohmann::json& parameters, CitiesSuccess success, Failure failure);
  // "mapi/get_location_recommend", the user's position report, with every entry of the dictionary.
  void getLocationRecommend(const nlohmann::json& parameters, Success success, Failure failure);

  // The reply's posts of the kinds "post", "slide", "plot" and "topic", with their heights at
  // colWidth.
  PostList convertToPostResult(const nlohmann::json& content) const;
  static BannerList converToBannerArray(const nlohmann::json& content);
  static BannerList converToRefer(const nlohmann::json& content);
  // The themes; the theme 55133 is left out.
  static TagList converToTagArray(const nlohmann::json& content);
  // One image-text post with its blocks; never fails (missing keys leave fields unset).
  static std::shared_ptr<VZImageTextItem> converToImageTextItem(const nlohmann::json& content);

  double colWidth() const { return colWidth_; }
  void setColWidth(double w) { colWidth_ = w; }
  int32_t type() const { return type_; }
  void setType(int32_t t) { type_ = t; }
  // The last page of each list that arrived (-1 before any).
  int64_t bannerIndex() const { return bannerIndex_; }

  // "mapi/get_one_homepage_style" with the given form; the whole reply goes to `success`.
  void getHomePageStyle(const nlohmann::json& parameters, Success success, Failure failure);
  // The advertising-activation report "adj/adactive": copies "openudid" and "idfa" from the
  // dictionary when present. Sends nothing for an empty dictionary.
  void getAD(const nlohmann::json& dictionary, Success success, Failure failure);
  // "mapi/get_start_ad_img" as a GET; the record is mapped from the reply's "content" (nothing
  // when it is not an object). The first argument is not read.
  void getStartAdInfo(const nlohmann::json& unused, AdInfoSuccess success, Failure failure);

 private:
  void sendPosts(const char* path, int64_t* counter, bool loadMore, PostsSuccess success, Failure failure);
  // Copies every entry of an object into the form.
  void copyForm(const nlohmann::json& parameters);

  double colWidth_ = 0;
  int32_t type_ = 0;
  int64_t hotIndex_ = -1, newestIndex_ = -1, bannerIndex_ = -1, tagIndex_ = -1;
};
