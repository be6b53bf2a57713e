#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "kit/Forward.h"
#include "kit/core/Error.h"
#include "kit/core/IndexPath.h"

class VZBaseVC;
class VZOrderResultCell;
class VZOrderResultSectionHeaderView;
class VZShopProfileItem;
class VZSubscribeDetailItem;

// What the two order result pages (the paid booking's and the paid add-item order's) share: no
// way back but their own button on the right, the grouped table under the navigation bar, one
// cell per index path, the order footer, and the shop and chat taps of the section header.
namespace vzresult {

// Takes the back button away and puts `title` on the right in the pages' grey 15-point text; a
// tap runs `action`.
void setUpLeaveButton(VZBaseVC& page, const std::string& title, std::function<void()> action);
// On appearing: hides the tab bar and gives the swipe-back gesture to `delegate`.
void takeSwipeBack(VZBaseVC& page, std::weak_ptr<kit::GestureRecognizerDelegate> delegate);
// False for the navigation's swipe-back gesture: only the page's button leaves it.
bool gestureMayBegin(VZBaseVC& page, kit::GestureRecognizer& gesture);
// Back to the root screen of the navigation.
void leaveToRoot(VZBaseVC& page);
// A failed load is reported only while the page is on top.
void reportLoadError(VZBaseVC& page, const std::optional<kit::Error>& error, const nlohmann::json& response);

// The grouped table below the navigation bar, with `header` above its sections and 60 points
// below them, added to the page's view.
std::shared_ptr<kit::TableView> addResultTable(VZBaseVC& page, std::weak_ptr<kit::TableViewDataSource> dataSource,
                                               std::weak_ptr<kit::TableViewDelegate> delegate,
                                               std::shared_ptr<kit::View> header);
// The cell of `ip`: each index path has its own, under `prefix` followed by section and row.
std::shared_ptr<VZOrderResultCell> resultCell(kit::TableView& table, const std::string& prefix,
                                              const kit::IndexPath& ip);
// The footer of a result page's last section: the order number and the order time (local).
std::shared_ptr<kit::View> orderFooter(const std::shared_ptr<VZSubscribeDetailItem>& item);

// The shop of the order.
void openShop(VZBaseVC& page, const std::shared_ptr<VZSubscribeDetailItem>& order);
// True when the signed-in user owns the shop.
bool isOwnShop(const std::shared_ptr<VZShopProfileItem>& shop);
// The section header offers "联系客服" unless the shop is the user's own.
void offerChat(VZOrderResultSectionHeaderView& header, const std::shared_ptr<VZShopProfileItem>& shop);
// Runs `offer` whenever the user signs in or out while `page` lives, so that the button follows
// the login.
void followLogin(VZBaseVC& page, std::function<void()> offer);
// A chat with the shop's owner under the shop's name, once the shop has arrived; the login page
// when logged out; nothing on the user's own shop.
void chatWithOwner(VZBaseVC& page, const std::shared_ptr<VZShopProfileItem>& shop);

}  // namespace vzresult
