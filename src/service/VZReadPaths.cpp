/*
 * Decides by exact membership in a fixed set of texts whether a request path only reads. Nothing
 * is derived from the spelling of a path: "mapi/get_user_token", which VZUserService sends, begins
 * like many entries here but is not listed and so does not count as a read.
 */
#include "service/VZReadPaths.h"

#include <set>

// The whole text is compared, case included: "mapi/home" gives true, while "/mapi/home",
// "mapi/home/" and an empty path give false. Pass the bare path, without host or query.
bool VZReadPaths::isReadPath(const std::string& path) {
  // Built on the first call and then shared; being const, it can be searched without changing it.
  // List a path only if its request changes nothing on the server: an answer given back from the
  // cache means the request never got there, so a listed write could look done when it was not.
  // Order and repeated entries do not matter to a set.
  static const std::set<std::string> kReads = {
      // Home, banners, themes and discovery.
      "mapi/home", "mapi/get_banners", "mapi/get_activity_banners", "mapi/get_channels_image", "mapi/lotto",
      "mapi/get_theme_list", "mapi/get_topic_list", "mapi/get_topic_post", "mapi/get_hot_post_list",
      "mapi/get_hot_shows", "mapi/get_served_cities", "mapi/get_location_recommend", "mapi/get_start_ad_img",
      "mapi/get_list_show_time", "mapi/get_one_homepage_style", "mapi/get_style_list", "mapi/get_post_rank_top",
      "mapi/get_store_rank_top", "mapi/get_business_area_list", "mapi/app_config", "mapi/get_video_info",
      // Posts, comments, likes and albums.
      "mapi/get_feeds", "mapi/get_post_info", "mapi/get_post_list_by_user_id", "mapi/get_comments",
      "mapi/get_user_like_list", "mapi/get_collect_list", "mapi/get_one_collect", "mapi/show_collects",
      // People and messages.
      "mapi/get_follow_list", "mapi/get_fans_list", "mapi/pull_comment", "mapi/pull_like_relation",
      "mapi/pull_private_msg",
      // Shops, goods, deals, evaluations.
      "mapi/get_one_store", "mapi/get_store_show", "mapi/get_store_goods", "mapi/get_store_manicurists",
      "mapi/get_store_all_coupons", "mapi/get_store_distance", "mapi/local_shop", "mapi/get_goods_info",
      "mapi/get_goods_promotion_list", "mapi/get_goods_snapshot", "mapi/get_coupons_info", "mapi/get_coupons_list",
      "mapi/get_platform_coupons_store", "mapi/get_user_coupons_instance_list", "mapi/get_evaluation_info_of_a_coupons",
      "mapi/get_evaluation_info_of_a_goods", "mapi/get_evaluation_info_of_a_store", "mapi/get_evaluations_of_a_coupons",
      "mapi/get_evaluations_of_a_goods", "mapi/get_evaluations_of_a_store", "mapi/get_one_goods_evaluation",
      // Bookings and addresses.
      "mapi/timeplan/week", "mapi/get_subscribe_info", "mapi/get_subscribe_order_by_user_id",
      "mapi/get_subscribe_order_info", "mapi/get_user_subscribe_order_count", "mapi/get_common_address_list",
      "mapi/get_default_common_address",
      // Red packet and gift card lists (grabbing, sending and generating are writes).
      "mapi/get_red_packets_list", "mapi/get_user_red_packets", "mapi/get_shared_red_packets_list",
      "mapi/get_shared_red_packet_stats", "mapi/get_gift_card_list",
      // Search.
      "mapi/search", "mapi/search_goods", "mapi/search_home_goods", "mapi/search_home_store", "mapi/hot_search_tags",
      "mapi/hot_search_tags_goods", "mapi/hot_search_tags_store", "mapi/hot_search_tags_store_tohome",
      "mapi/hot_search_tags_user",
      // Checks.
      "mapi/check_new_msg", "mapi/check_new_style", "mapi/check_style_update", "mapi/check_tag_update",
      "mapi/check_manicurist_audit_status", "mapi/check_store_red_packets_status", "mapi/check_user_audit_store",
  };
  // An unlisted path falls on the cautious side: at worst a read is not available offline.
  return kReads.count(path) != 0;
}
