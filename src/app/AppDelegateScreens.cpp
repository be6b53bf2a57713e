/*
 * Builds and configures the screens used for the tabs and for routes from pushes, links and
 * Spotlight, and passes payment results on. Each route function creates a new screen, initialises
 * it with a back button and then sets the ids or flags that it needs. Nothing is shown here: the
 * caller pushes or presents the result, and the setIsPresent value has to agree with that choice.
 * The payment functions keep no state and look up the pay model's current delegate at each call.
 */
#include "app/AppDelegateScreens.h"

#include <cctype>
#include <limits>

#include "album/VZUserCollectVC.h"
#include "app/VZWebViewController.h"
#include "feed/VZFindVC.h"
#include "feed/VZPrettyPicturesVC.h"
#include "goods/VZOrderGoodsDetailVC.h"
#include "home/VZHomeVC.h"
#include "kit/screens/ViewController.h"
#include "me/VZMeVC.h"
#include "pay/VZPayModel.h"
#include "people/VZOtherNewestViewController.h"
#include "people/VZUserMessageListVC.h"
#include "publish/VZPostController.h"
#include "service/VZUserInfoItem.h"
#include "tutorial/VZDetailImageTextViewController.h"
#include "wallet/VZSecurityVC.h"
#include "wallet/VZSetPayPasswordVC.h"

namespace {

// A text's integer value as the platform reads it: leading blanks, a sign, the digits that
// follow (saturating); 0 when there are none.
int64_t integerValue(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  // Records the sign and steps past it in one expression. For "-42x" the loop then reads 4 and 42,
  // stops at "x", and the result is -42.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t value = 0;
  // The negative range reaches one further than the positive one, hence the extra 1.
  const uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
  // The cast to unsigned char is required because std::isdigit is undefined for negative char
  // values.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + uint64_t(text[i] - '0');
    if (value >= limit) {
      value = limit;
      break;
    }
  }
  // The lowest value is returned directly, because its magnitude does not fit in int64_t and could
  // not be negated from there.
  if (negative) return value == limit ? std::numeric_limits<int64_t>::min() : -int64_t(value);
  return int64_t(value);
}

// T needs an initWithShowBackButton that can be called with one bool. Setters run after it, on an
// initialised screen.
template <class T>
std::shared_ptr<T> screenWithBackButton() {
  auto vc = kit::make<T>();
  vc->initWithShowBackButton(true);
  return vc;
}

}  // namespace

// The order is a contract with AppDelegate, which treats index 0 as home and index 4 as the member
// tab. Moving a screen means changing those indexes too.
std::vector<std::shared_ptr<kit::ViewController>> AppDelegateScreens::tabScreens() {
  auto home = kit::make<VZHomeVC>();
  home->initWithShowBackButton(false);
  auto pictures = kit::make<VZPrettyPicturesVC>();
  pictures->initWithShowBackButton(false);
  // The centre tab's stored screen is never shown: the tab bar opens a fresh one each time.
  auto publish = kit::make<VZPostController>();
  publish->initWithShowBackButton(false);
  auto find = kit::make<VZFindVC>();
  find->initWithShowBackButton(false, true, true);
  auto me = kit::make<VZMeVC>();
  me->init();
  return {home, pictures, publish, find, me};
}

std::shared_ptr<kit::ViewController> AppDelegateScreens::tutorial(const std::string& jumpId) {
  auto vc = screenWithBackButton<VZDetailImageTextViewController>();
  vc->setJumpId(jumpId);
  vc->setIsShowTabbar(true);
  return vc;
}

std::shared_ptr<kit::ViewController> AppDelegateScreens::album(const std::string& collectId) {
  auto vc = screenWithBackButton<VZUserCollectVC>();
  vc->setCollectId(collectId);
  return vc;
}

std::shared_ptr<kit::ViewController> AppDelegateScreens::userPage(const std::string& userIdText) {
  auto vc = screenWithBackButton<VZOtherNewestViewController>();
  auto user = kit::make<VZUserInfoItem>();
  // Only the id is filled in on this record here. Text without leading digits, such as "abc",
  // gives id 0.
  user->user_id = integerValue(userIdText);
  vc->setOtherUserInforItem(user);
  return vc;
}

std::shared_ptr<kit::ViewController> AppDelegateScreens::messageList() {
  return screenWithBackButton<VZUserMessageListVC>();
}

std::shared_ptr<kit::ViewController> AppDelegateScreens::setPayPassword(
    std::weak_ptr<VZSetPayPasswordVCDelegate> delegate) {
  auto vc = screenWithBackButton<VZSetPayPasswordVC>();
  vc->setSetPayPasswordType(0);
  // Matches AppDelegate, which wraps this screen in a navigation controller and presents it.
  vc->setIsPresent(true);
  vc->setDelegate(std::move(delegate));
  return vc;
}

std::shared_ptr<kit::ViewController> AppDelegateScreens::setSecurityQuestion() {
  auto vc = screenWithBackButton<VZSecurityVC>();
  vc->setSecurityType(1);
  vc->setIsPresent(true);
  return vc;
}

std::shared_ptr<kit::ViewController> AppDelegateScreens::webPage(const std::string& url) {
  auto vc = screenWithBackButton<VZWebViewController>();
  vc->setShowShare(false);
  vc->setUrl(url);
  // False because this page is pushed on a stack, unlike the two security screens above.
  vc->setIsPresent(false);
  return vc;
}

std::shared_ptr<kit::ViewController> AppDelegateScreens::goods(const std::string& goodsID, const std::string& storeID) {
  auto vc = screenWithBackButton<VZOrderGoodsDetailVC>();
  vc->setGoodsID(goodsID);
  vc->setStoreID(storeID);
  return vc;
}

void AppDelegateScreens::paySucceeded(int64_t payType) {
  // With no delegate set, the result is dropped silently.
  if (auto d = VZPayModel::shareInstance()->delegate()) d->paySucceed(payType);
}

void AppDelegateScreens::payFailed(const std::string& message) {
  if (auto d = VZPayModel::shareInstance()->delegate()) d->payFailed(message);
}
