// The address chooser against the loopback service: its pages, its mark, its right button, the
// editor's notification and the pick.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "account/VZLoginViewController.h"
#include "booking/VZEditCommonAddressVC.h"
#include "booking/VZMyCommonUseAddressVC.h"
#include "booking/VZSelectCommonAddressVC.h"
#include "booking/VZSelectCommonAddressVCDelegate.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/TableView.h"
#include "kit/system/Reachability.h"
#include "service/records/VZCommonAddressItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "src/ui/ScreenFixture.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "ui/booking/VZMyCommonUseAddressCell.h"

using json = nlohmann::json;

namespace {

// The count stands apart from the rows: it is 2 unless a test names another, even where three rows
// are sent. A list of one row is passed as json::array({...}), because braces round a single json
// value can copy that value instead of wrapping it in a list.
std::string answer(const json& content, const json& count = 2) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}, {"count", count}}.dump();
}

// The id also goes into the house number, so each row shows its own text: id 1 gives "1号". The
// coordinates are texts, as is the mobile number; only the id is a number.
json row(int64_t id, const std::string& name) {
  return {{"id", id},
          {"title", "望京SOHO"},
          {"common_address", "朝阳区望京街10号"},
          {"detail_address", std::to_string(id) + "号"},
          {"contact_name", name},
          {"contact_mobile", "13900001111"},
          {"profile_latitude", "39.99"},
          {"profile_longitude", "116.48"}};
}

// Keeps each pick in order, and keeps the pointer itself, so a test can check how often the
// delegate was called as well as which record it was handed.
struct Picker : VZSelectCommonAddressVCDelegate {
  std::vector<std::shared_ptr<VZCommonAddressItem>> picked;
  void selectAddressWith(const std::shared_ptr<VZCommonAddressItem>& item) override { picked.push_back(item); }
};

class AddressChooser : public lqtest::LoopbackScreenTest {
 protected:
  // Writes the shared session object, so it works for pages that are already open too: the
  // signed-out test calls it halfway, after its chooser has been pushed.
  static void logIn() {
    auto gdm = GlobalDataModel::sharedInstance();
    gdm->setUserId(std::string("501"));
    gdm->setUserSession(std::string("s"));
  }
  // An empty root goes in first, so the chooser has a screen to return to after a pick. The
  // current address and the delegate are set before the push, so that both are in place when the
  // page comes up; a null address stands for an opener that has none.
  void open(std::shared_ptr<VZCommonAddressItem> current) {
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    page = kit::make<VZSelectCommonAddressVC>();
    page->initWithShowBackButton(true, true, true);
    page->setCurrentAddressItem(std::move(current));
    page->setDelegate(picker);
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
  }
  // Waits for exactly n rows, not for at least n, so a page that is added twice fails the test
  // that waits here. The result has to be asserted by the caller, since running out of time only
  // returns false.
  bool rows(size_t n) {
    return lqtest::runUntil([&] { return page->addressDataArray().size() == n; }, 10);
  }
  // Row r of section 0. The cast gives null when the table has no cell there or one of another
  // class, and the callers use the result unchecked, so they wait for the rows and lay out the
  // window first.
  std::shared_ptr<VZMyCommonUseAddressCell> cell(int64_t r) {
    return std::dynamic_pointer_cast<VZMyCommonUseAddressCell>(page->tableView()->cellForRowAtIndexPath({0, r}));
  }
  std::shared_ptr<VZSelectCommonAddressVC> page;
  // GoogleTest builds a new fixture object for each test, so the list of picks starts empty every
  // time.
  std::shared_ptr<Picker> picker = std::make_shared<Picker>();
};

TEST_F(AddressChooser, MarksTheOpenersAddressByIdAndPicksOnce) {
  logIn();
  service.onJson("mapi/get_common_address_list", answer({row(1, "小美"), row(2, "小红"), row(3, "小兰")}));
  // Built from the same values as row 1 but a separate object, so the chooser cannot find it in
  // its list by comparing pointers.
  auto current = lq::modelOfClass<VZCommonAddressItem>(row(2, "小红"));
  current->common_title = "改过的标题";  // the id alone decides
  open(current);
  ASSERT_TRUE(rows(3));
  const auto sent = requestsTo("mapi/get_common_address_list");
  // An assertion and not an expectation, because the lines below index into the list. One request
  // also shows that opening the page does not load twice.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].field("user_id"), "501");
  EXPECT_EQ(sent[0].field("page_index"), "0");
  EXPECT_EQ(sent[0].field("page_size"), "20");
  lqtest::clock().advance(1);
  // The condition never holds, which turns runUntil into a plain wait: the run loop keeps turning
  // for the given time, so work still pending can finish before the layout and the picture.
  lqtest::runUntil([] { return false; }, 0.2);
  window->layoutIfNeeded();
  kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-booking-address-chooser.png");
  // The ids 1, 2 and 3 lie in rows 0, 1 and 2, so the opener's id 2 must select row 1 and leave
  // the other two alone.
  for (int64_t r = 0; r < 3; ++r) EXPECT_EQ(cell(r)->selectButton()->isSelected(), r == 1) << r;
  EXPECT_EQ(page->rightButton()->titleForState(kit::ControlStateNormal), "管理");
  // The last text is the cell's address line for id 1: common address, title and detail address,
  // joined by single spaces.
  EXPECT_TRUE(
      lqtest::showsReadably(*window, {"常用地址", "管理", "小美", "13900001111", "朝阳区望京街10号 望京SOHO 1号"}));

  // Calls the table's selection handler directly for row 2, the record with id 3, which is not the
  // one marked.
  page->didSelectRowAtIndexPath(*page->tableView(), {0, 2});
  ASSERT_EQ(picker->picked.size(), 1u);
  // Compares pointers: the delegate receives the list's own record and not a copy of it.
  EXPECT_EQ(picker->picked[0], page->addressDataArray()[2]);
  // The page leaves the navigation stack after the pick. The wait's result is not used; the
  // expectation after it decides.
  lqtest::runUntil([&] { return nav->topViewController() != page; }, 2);
  EXPECT_NE(nav->topViewController(), page);
}

TEST_F(AddressChooser, OpenerWithoutContactMarksNothing) {
  logIn();
  // The list holds both ids that could be marked by mistake: 2, which the opener's address
  // carries, and 0, the id of the fresh record that replaces it.
  service.onJson("mapi/get_common_address_list", answer({row(0, "小美"), row(2, "小红")}));
  // The id matches the second row, so the empty contact name is all that keeps this address from
  // being marked as in the test above.
  auto current = lq::modelOfClass<VZCommonAddressItem>(row(2, ""));
  open(current);
  ASSERT_TRUE(rows(2));
  window->layoutIfNeeded();
  // The empty record's id 0 is no address: an unsaved row with id 0 is not marked either, since the
  // contact-less opener's address is replaced by a fresh record.
  EXPECT_EQ(page->selectAddressItem()->common_address_id, 0);
  // A mark has two parts, the selected button and the visible top stroke, and both must be absent
  // on both rows.
  for (int64_t r = 0; r < 2; ++r) {
    EXPECT_FALSE(cell(r)->selectButton()->isSelected()) << r;
    EXPECT_TRUE(cell(r)->topStrokeImageView()->isHidden()) << r;
  }
}

TEST_F(AddressChooser, EmptyListOffersNewAndTheNotificationReloadsFromPageZero) {
  logIn();
  // The empty list needs json::array(), since a default json value would be sent as null.
  service.onJson("mapi/get_common_address_list", answer(json::array(), 0));
  open(nullptr);
  ASSERT_TRUE(waitFor("mapi/get_common_address_list", 1));
  // The request having arrived does not mean that its answer has been handled, so the button title
  // gets a wait of its own.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->rightButton()->titleForState(kit::ControlStateNormal) == "新增"; }));
  EXPECT_TRUE(lqtest::showsReadably(*window, {"您还没有添加过地址哦！", "新增"}));
  // What the right button does depends on the list: with no rows it pushes the editor with
  // manageType 1, with rows it pushes the management list, as the end of this test checks.
  page->rightButtonAction();
  lqtest::runUntil([&] { return nav->topViewController() != page; }, 2);
  auto editor = std::dynamic_pointer_cast<VZEditCommonAddressVC>(nav->topViewController());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->manageType(), 1);

  // The editor adds one; its notification refreshes the list under it.
  service.onJson("mapi/get_common_address_list", answer(json::array({row(4, "小美")}), 1));
  // Posted while the editor is still on top, so the reload comes from the notification and not
  // from the chooser showing again. The new answer has to be registered before the post, as the
  // post sets off the request.
  kit::NotificationCenter::defaultCenter().post("OperationCommonAddressSuccessNotification",
                                                json{{"operationNumber", "1"}});
  ASSERT_TRUE(rows(1));
  const auto sent = requestsTo("mapi/get_common_address_list");
  // The last request is the one the notification caused. It starts at page 0, so the list is
  // loaded afresh instead of being continued.
  EXPECT_EQ(sent.back().field("page_index"), "0");
  EXPECT_EQ(page->rightButton()->titleForState(kit::ControlStateNormal), "管理");
  // Without this pop the editor would still be on top, and the wait below would end at once
  // without the second press having pushed anything.
  nav->popToViewController(page, false);
  page->rightButtonAction();
  lqtest::runUntil([&] { return nav->topViewController() != page; }, 2);
  EXPECT_TRUE(std::dynamic_pointer_cast<VZMyCommonUseAddressVC>(nav->topViewController()));
}

TEST_F(AddressChooser, PagesMoveOnlyWhenTheyArriveAndAFailedRefreshKeepsTheRows) {
  logIn();
  json first = json::array();
  // Twenty rows fill one page at the page size of 20, and the count of 25 says that more are to
  // come.
  for (int i = 1; i <= 20; ++i) first.push_back(row(i, "人" + std::to_string(i)));
  service.onJson("mapi/get_common_address_list", answer(first, 25));
  open(nullptr);
  ASSERT_TRUE(rows(20));
  service.on("mapi/get_common_address_list", {500, "{}"});
  page->loadMoreData();
  ASSERT_TRUE(waitFor("mapi/get_common_address_list", 2));
  // Gives the failed answer time to be handled; only then does an unchanged row count mean
  // anything.
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(page->addressDataArray().size(), 20u);
  service.onJson("mapi/get_common_address_list", answer(json::array({row(21, "小美")}), 25));
  page->loadMoreData();
  ASSERT_TRUE(rows(21));
  // An empty page arrives without error: it adds no rows, but it is asked for as page 2, which
  // shows that the index moved on once page 1 had come in.
  service.onJson("mapi/get_common_address_list", answer(json::array(), 25));
  page->loadMoreData();
  ASSERT_TRUE(waitFor("mapi/get_common_address_list", 4));
  // The four requests so far ask for pages 0, 1, 1 and 2. Had the index moved when a request was
  // sent, the third would have asked for page 2 and the rows of page 1 would be missing.
  const auto sent = requestsTo("mapi/get_common_address_list");
  EXPECT_EQ(sent[1].field("page_index"), "1");
  EXPECT_EQ(sent[2].field("page_index"), "1");  // the failed page is asked for again
  EXPECT_EQ(sent[3].field("page_index"), "2");
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(page->addressDataArray().size(), 21u);

  // A refresh replaces the rows only when its answer arrives. Clearing them as the request goes
  // out would leave the user with an empty list after this failure.
  service.on("mapi/get_common_address_list", {500, "{}"});
  page->loadData();
  ASSERT_TRUE(waitFor("mapi/get_common_address_list", 5));
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(page->addressDataArray().size(), 21u);
}

TEST_F(AddressChooser, SendsNothingOfflineOrSignedOut) {
  // The path has a working answer, so a request sent by mistake would be served and counted
  // instead of failing for some other reason.
  service.onJson("mapi/get_common_address_list", answer(json::array({row(1, "小美")})));
  // Signed out: the login screen over the tabs instead of a request.
  auto first = kit::make<kit::ViewController>();
  first->init();
  // The login is presented by the tab controller, so this test builds its own tabs and window and
  // does not use open().
  auto [tabs, tabNav] = uitest::oneTabOver(first);
  window = lqtest::keyWindow(tabs);
  page = kit::make<VZSelectCommonAddressVC>();
  page->initWithShowBackButton(true, true, true);
  tabNav->pushViewController(page, false);
  lqtest::runUntil([&] { return tabs->presentedViewController() != nullptr; }, 2);
  auto login = std::dynamic_pointer_cast<kit::NavigationController>(tabs->presentedViewController());
  ASSERT_TRUE(login);
  EXPECT_TRUE(std::dynamic_pointer_cast<VZLoginViewController>(login->topViewController()));
  // Signed in from here on, so that being offline is the only thing left to hold back the two
  // loads.
  logIn();
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  page->loadData();
  page->loadMoreData();
  lqtest::runUntil([] { return false; }, 0.3);
  // Counts over the whole test, so the zero covers the signed-out opening as well as both offline
  // calls.
  EXPECT_EQ(service.requestCount("mapi/get_common_address_list"), 0u);
}

TEST_F(AddressChooser, OneMalformedAddressLeavesTheOthersAndCountIsText) {
  logIn();
  // Still an object with a usable id, but two of its texts have the wrong kind. Such a record
  // stays in the list, while the bare string further down is dropped: four elements give three
  // records.
  auto bad = row(2, "小红");
  bad["title"] = 5;
  bad["contact_name"] = json::array();
  service.onJson("mapi/get_common_address_list", answer({row(1, "小美"), bad, "not an address", row(3, "小兰")}, 35));
  auto userService = kit::make<VZUserService>();
  userService->init();
  // Empty until the success callback has run, so the wait can tell no answer yet from an answer
  // without a list.
  std::optional<VZUserService::CommonAddressPage> got;
  userService->getCommonAddressListWith(
      json{{"user_id", "501"}}, false,
      [&](const std::string&, const VZUserService::CommonAddressPage& page) { got = page; }, nullptr);
  ASSERT_TRUE(lqtest::runUntil([&] { return got.has_value(); }, 10));
  ASSERT_TRUE(got->array);
  ASSERT_EQ(got->array->size(), 3u);
  EXPECT_EQ((*got->array)[0]->common_address_id, 1);
  EXPECT_EQ((*got->array)[1]->common_address_id, 2);
  EXPECT_EQ((*got->array)[2]->common_address_id, 3);
  // The service sends the number 35 and the page carries it as text.
  EXPECT_EQ(got->count, "35");

  service.onJson("mapi/get_common_address_list", json{{"code", "1"}, {"content", {{"a", 1}}}}.dump());
  // Needed before the second call: with the first page still held, the wait would end at once and
  // the checks would look at the old answer.
  got.reset();
  userService->getCommonAddressListWith(
      json{{"user_id", "501"}}, false,
      [&](const std::string&, const VZUserService::CommonAddressPage& page) { got = page; }, nullptr);
  ASSERT_TRUE(lqtest::runUntil([&] { return got.has_value(); }, 10));
  EXPECT_FALSE(got->array);  // a content that is not a list gives no list
  // This answer has no count at all, and the missing value comes out as the text "(null)", not as
  // an empty string.
  EXPECT_EQ(got->count, "(null)");
}

}  // namespace
