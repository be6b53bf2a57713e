#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {
class Object;
class ViewController;
}  // namespace kit
class VZEditEvaluateControllerDelegate;
class VZOrderPayMoneyVCDelegate;
class VZPostDetailItem;
class VZSetPayPasswordVCDelegate;

// The one table of the screens the application opens: by kind and id, from a push payload, a
// banner, a link, a Spotlight item, a web page's bridge call or a base screen; and the root tab
// bar they are shown over. Declared here, below every area, so that any screen can open any
// other without knowing its area; defined once by the application (src/app/VZRoutes.cpp), where
// every area is known. A screen is made as its area makes it; null when it cannot be made.
namespace VZRoutes {
  // The five tab screens in tab order: Home, Pictures, publish, Find, Me.
  std::vector<std::shared_ptr<kit::ViewController>> tabScreens();

  // ---- By kind and id ----
  // The tutorial (image-text post) page of a post id; by default leaving it shows the tab bar
  // again.
  std::shared_ptr<kit::ViewController> tutorial(const std::optional<std::string>& jumpId,
                                                       bool showsTabBar = true);
  std::shared_ptr<kit::ViewController> album(const std::string& collectId);
  // Another user's page; the id text is read as an integer (0 when it has no leading digits).
  std::shared_ptr<kit::ViewController> userPage(const std::string& userIdText);
  // A store's page for the store whose id is the text read as an integer.
  std::shared_ptr<kit::ViewController> storeProfile(const std::string& storeIdText);
  // The search screen showing the results for a text.
  std::shared_ptr<kit::ViewController> search(const std::string& text);
  std::shared_ptr<kit::ViewController> messageList();
  // Setting a new pay password, shown modally, with the delegate given.
  std::shared_ptr<kit::ViewController> setPayPassword(std::weak_ptr<VZSetPayPasswordVCDelegate> delegate);
  // Setting a security question, shown modally.
  std::shared_ptr<kit::ViewController> setSecurityQuestion();
  // A pushed web page without the share button.
  std::shared_ptr<kit::ViewController> webPage(const std::string& url);
  std::shared_ptr<kit::ViewController> goods(const std::string& goodsID, const std::string& storeID);
  // A store's page by the store's id.
  std::shared_ptr<kit::ViewController> store(const std::string& storeId);
  // The pictures of an order's finished work.
  std::shared_ptr<kit::ViewController> orderShot(const std::string& orderId);
  std::shared_ptr<kit::ViewController> voucher(int64_t couponsId);
  std::shared_ptr<kit::ViewController> rechargeableCards();
  // A conversation with the IM target ("b<user id>" for a store's service), titled as given.
  std::shared_ptr<kit::ViewController> chat(int64_t conversationType, const std::string& targetId,
                                                   const std::string& title);
  // The try-on camera as the root of a navigation controller, shown modally.
  std::shared_ptr<kit::ViewController> tryOnCamera();
  // The pay page of a booking opened from a web page; the delegate hears of the verified payment.
  std::shared_ptr<kit::ViewController> bookingPayment(const std::string& subscribeId,
                                                             std::weak_ptr<VZOrderPayMoneyVCDelegate> delegate);
  // Writing an evaluation of an order (type 2: a group-deal order; 1: a booking); the delegate
  // hears of the submission.
  std::shared_ptr<kit::ViewController> evaluation(const std::string& orderId, const std::string& storeName,
                                                         const std::string& storeLogo, int64_t type,
                                                         std::weak_ptr<VZEditEvaluateControllerDelegate> delegate);

  // ---- Links and banners ----
  // The screen of a "link_2" target ("…?key=value"): "user", "collect", "store", "post" and
  // "search" open the user page, album, store page, tutorial and search; null for anything else.
  std::shared_ptr<kit::ViewController> link(const std::string& detail);
  // The screen a banner opens (after the analytics events it reports), or null.
  std::shared_ptr<kit::ViewController> banner(const std::shared_ptr<kit::Object>& banner);

  // ---- What a base screen presents ----
  // The login screen (isChangeTab as given) as the root of the application's navigation
  // controller.
  std::shared_ptr<kit::ViewController> login(bool isChangeTab);
  // The registration screen, presented, as the root of a navigation controller.
  std::shared_ptr<kit::ViewController> registration();
  // The account activation screen as the root of a navigation controller.
  std::shared_ptr<kit::ViewController> activation();
  // The detail page of the post at `index` of `posts`, paging through all of them.
  std::shared_ptr<kit::ViewController> postDetail(const std::vector<std::shared_ptr<VZPostDetailItem>>& posts,
                                                         uint64_t index, bool showTabbar);

  // ---- The root tab bar ----
  // The root tab bar controller (the application delegate's), or null before there is one.
  std::shared_ptr<kit::ViewController> rootTabBarController();
  void setTabBarButtonsEnabled(bool enabled);
  void hidesTabBar(bool hide, bool animated);
  void setTabBarTransparent(bool transparent);
}  // namespace VZRoutes
