// The common address list and the address editor against the loopback service.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "booking/VZEditCommonAddressVC.h"
#include "booking/VZMyCommonUseAddressVC.h"
#include "booking/VZOrderToHomeMarkLocationVC.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Notification.h"
#include "kit/lists/TableView.h"
#include "kit/system/Reachability.h"
#include "service/records/VZCommonAddressItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/HUDText.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "ui/booking/VZMyCommonUseAddressCell.h"
#include "ui/order/VZCommitOrderInfoCell.h"

using json = nlohmann::json;

namespace {

constexpr const char* kListPath = "mapi/get_common_address_list";
constexpr const char* kNotification = "OperationCommonAddressSuccessNotification";

// A null count leaves the key out of the answer altogether, which is how a test gets a reply that
// says nothing about the number of addresses.
std::string answer(const json& content, const json& count) {
  json a = {{"code", "1"}, {"msg", ""}, {"content", content}};
  if (!count.is_null()) a["count"] = count;
  return a.dump();
}

// The id is repeated in the door number, so row(7, name) reads "7号" and a test can tell which
// record a screen shows.
json row(int64_t id, const std::string& name) {
  return {{"id", id},
          {"title", "望京SOHO"},
          {"common_address", "朝阳区望京街10号"},
          {"detail_address", std::to_string(id) + "号"},
          {"contact_name", name},
          {"contact_mobile", "13900001111"},
          {"profile_latitude", "39.99000000"},
          {"profile_longitude", "116.48000000"}};
}

// Signs a user in, records each posted address notification, and opens either the list or the
// editor on the fixture's window. The tests script the service's answers first, drive the screens,
// then compare the requests sent and the notifications posted.
class CommonAddress : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    lqtest::LoopbackScreenTest::SetUp();
    auto gdm = GlobalDataModel::sharedInstance();
    // User id and session must be set before a screen opens: without a signed-in user the list
    // sends no request. The id 501 is also what the add form is expected to carry.
    gdm->setUserId(std::string("501"));
    gdm->setUserSession(std::string("s"));
    kit::NotificationCenter::defaultCenter().addObserver(this, kNotification, [this](const kit::Notification& n) {
      // Only a notification whose object is JSON is recorded, in the order of posting, so
      // posted[0] is the first change announced.
      if (auto object = n.objectAs<json>()) posted.push_back(*object);
    });
  }
  void TearDown() override {
    // The observer captures this fixture, so it has to go before the fixture does; otherwise a
    // later post would call into a destroyed object.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    lqtest::LoopbackScreenTest::TearDown();
  }
  void openList() {
    list = kit::make<VZMyCommonUseAddressVC>();
    list->initWithShowBackButton(true, true, true);
    show(list);
    window->layoutIfNeeded();
  }
  // Waits until the list holds exactly n records; false means the time limit passed first.
  bool rows(size_t n) {
    return lqtest::runUntil([&] { return list->addressDataArray().size() == n; }, 10);
  }
  // Opens the editor above an empty root page. Type 1 adds an address and is given no item, type 0
  // edits the item passed in. Both are set before the push, so that the page has them when its
  // view is built.
  std::shared_ptr<VZEditCommonAddressVC> openEditor(int64_t type, std::shared_ptr<VZCommonAddressItem> item) {
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    auto editor = kit::make<VZEditCommonAddressVC>();
    editor->initWithShowBackButton(true);
    editor->setManageType(type);
    editor->setEditAddressItem(item);
    nav->pushViewController(editor, false);
    window->layoutIfNeeded();
    return editor;
  }
  // Writes straight into the text field of row r, without going through the keyboard.
  static void type(VZEditCommonAddressVC& editor, int64_t r, const std::string& text) {
    editor.rowCell(r)->contentTextField()->setText(text);
  }
  // Fills rows 0, 1 and 3. Row 2 is left out because the tests set the place through clicktOkMark,
  // as the map page would.
  static void fill(VZEditCommonAddressVC& editor, const std::string& name, const std::string& mobile,
                   const std::string& door) {
    type(editor, 0, name);
    type(editor, 1, mobile);
    type(editor, 3, door);
  }
  std::shared_ptr<VZMyCommonUseAddressVC> list;
  std::vector<json> posted;
};

TEST_F(CommonAddress, TheAddButtonFollowsTheCount) {
  // A count of 100 or more hides the button and 99 shows it, as text or as a number alike. Without
  // a count the button stays as it was, which takes two rows to prove: one starting hidden, one
  // starting shown.
  const struct {
    json count;
    bool startHidden;
    bool hidden;
  } cases[] = {
      {"100", false, true}, {"99", true, false}, {101, false, true}, {nullptr, true, true}, {nullptr, false, false}};
  for (const auto& c : cases) {
    service.onJson(kListPath, answer(json::array({row(1, "小美")}), c.count));
    openList();
    ASSERT_TRUE(rows(1));
    // The state is forced after the opening load has finished, so any difference seen later comes
    // from the explicit load below.
    list->rightButton()->setHidden(c.startHidden);
    // Forgets the request made on opening; otherwise the wait for one request would be met before
    // loadData has sent its own.
    service.clearRequests();
    list->loadData();
    ASSERT_TRUE(waitFor(kListPath, 1));
    // The condition is never true, so this just keeps the run loop going for a moment. The request
    // has been seen by now, but its answer still has to be handled.
    lqtest::runUntil([] { return false; }, 0.2);
    EXPECT_EQ(list->rightButton()->isHidden(), c.hidden) << c.count.dump() << " from " << c.startHidden;
  }
}

TEST_F(CommonAddress, ListShowsItsRowsOrTheEmptyTextAndReloadsOnEveryChange) {
  service.onJson(kListPath, answer(json::array(), 0));
  openList();
  ASSERT_TRUE(waitFor(kListPath, 1));
  // The label may be created only once the empty answer has arrived, hence the null check inside
  // the polled condition.
  EXPECT_TRUE(lqtest::runUntil([&] {
    return list->emptyLabel() && !list->emptyLabel()->isHidden() &&
           list->emptyLabel()->text() == "您还没有添加过地址哦！";
  }));
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"常用地址", "新增", "您还没有添加过地址哦！"}));

  // The three numbers are the ones the editor posts: "1" after adding, "3" after an update, "2"
  // after deleting. Each must make the list load again from page 0.
  for (const char* number : {"1", "3", "2"}) {
    service.onJson(kListPath, answer(json::array({row(1, "小美"), row(2, "小红")}), 2));
    // From the second number on the two rows are already there, so the cleared request count is
    // what shows that a new load took place.
    service.clearRequests();
    kit::NotificationCenter::defaultCenter().post(kNotification, json{{"operationNumber", number}});
    ASSERT_TRUE(waitFor(kListPath, 1)) << number;
    EXPECT_EQ(requestsTo(kListPath)[0].field("page_index"), "0");
    ASSERT_TRUE(rows(2));
  }
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"小美", "小红", "13900001111"}));

  // A tap on the row does nothing; its edit button opens the editor on a copy.
  list->tableView()->delegate()->didSelectRowAtIndexPath(*list->tableView(), {0, 0});
  // Allows enough time for a page to be pushed, so that finding the list still on top means the
  // tap was ignored.
  lqtest::runUntil([] { return false; }, 0.3);
  EXPECT_EQ(nav->topViewController(), list);
  // Row 1 of section 0 is the second record, 小红 with id 2.
  auto cell = std::dynamic_pointer_cast<VZMyCommonUseAddressCell>(list->tableView()->cellForRowAtIndexPath({0, 1}));
  ASSERT_TRUE(cell);
  cell->editButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  lqtest::runUntil([&] { return nav->topViewController() != list; }, 2);
  auto editor = std::dynamic_pointer_cast<VZEditCommonAddressVC>(nav->topViewController());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->manageType(), 0);
  ASSERT_TRUE(editor->editAddressItem());
  EXPECT_EQ(editor->editAddressItem()->common_address_id, 2);
  // Compares pointers, not contents: the same id in a different object shows that the editor works
  // on its own copy.
  EXPECT_NE(editor->editAddressItem(), list->addressDataArray()[1]);

  // Typing and going back without saving leaves the list's record as it was.
  window->layoutIfNeeded();
  // Both ways of changing the record are tried, a typed name and a place from the map, before
  // leaving without a save.
  type(*editor, 0, "改了");
  editor->clicktOkMark({31.2, 121.5}, "别处", "别处的地址");
  nav->popViewControllerAnimated(false);
  EXPECT_EQ(list->addressDataArray()[1]->contact_name, "小红");
  EXPECT_EQ(list->addressDataArray()[1]->common_title, "望京SOHO");

  // The add button opens the same editor class, told apart only by its type 1.
  list->rightButtonAction();
  lqtest::runUntil([&] { return nav->topViewController() != list; }, 2);
  auto adder = std::dynamic_pointer_cast<VZEditCommonAddressVC>(nav->topViewController());
  ASSERT_TRUE(adder);
  EXPECT_EQ(adder->manageType(), 1);
}

TEST_F(CommonAddress, ListSendsNothingOfflineOrSignedOut) {
  service.onJson(kListPath, answer(json::array({row(1, "小美")}), 1));
  // The status belongs to a shared object, so it is put back further down, before the signed-out
  // half. From then on only the missing user can hold a request back.
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  openList();
  list->loadData();
  list->loadMoreData();
  lqtest::runUntil([] { return false; }, 0.3);
  EXPECT_EQ(service.requestCount(kListPath), 0u);
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);

  GlobalDataModel::sharedInstance()->loginOut();
  list->loadData();
  list->loadMoreData();
  // A notification is a third way to start a load and has to respect the missing sign-in as well.
  kit::NotificationCenter::defaultCenter().post(kNotification, json{{"operationNumber", "1"}});
  lqtest::runUntil([] { return false; }, 0.3);
  EXPECT_EQ(service.requestCount(kListPath), 0u);
}

// The checks run in the order name, mobile, door, place, and the first that fails gives the tip.
// The third case has a bad mobile, no door and no place, yet only the mobile is named.
TEST_F(CommonAddress, EditorChecksInOrderAndTellsTheFirstFailure) {
  // Fifteen characters is the longest name accepted; with 六 added it has sixteen and is refused.
  const std::string fifteen = "一二三四五六七八九十一二三四五";
  const struct {
    std::string name, mobile, door;
    bool placed;
    const char* tip;
  } cases[] = {
      {"美", "13900001111", "1号", true, "姓名需要2~15个字符"},
      {fifteen + "六", "13900001111", "1号", true, "姓名需要2~15个字符"},
      {"小美", "abcdefghijk", "", false, "请检查手机号格式"},
      {"小美", "13900001111", "", false, "请填写您的楼号和门牌号"},
      {"小美", "13900001111", "1号", false, "请选择您的详细地址"},
      {"😀", "13900001111", "1号", true, nullptr},  // two UTF-16 units
      {fifteen, "13900001111", "1号", true, nullptr},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh editor, so no text or place is carried over from the case before.
    auto editor = openEditor(1, nullptr);
    if (c.placed) editor->clicktOkMark({39.99, 116.48}, "望京SOHO", "朝阳区望京街10号");
    fill(*editor, c.name, c.mobile, c.door);
    const bool passed = editor->judgeEnableSave();
    EXPECT_EQ(passed, c.tip == nullptr) << c.name;
    if (c.tip) {
      // The leading colons reach the free function window(); inside the fixture the plain name
      // means its member.
      EXPECT_EQ(lqtest::hudText(*::window(*editor), kTipViewTag), c.tip) << c.name;
      // A refused check must leave the record alone: the typed texts are copied into it only once
      // all the checks have passed.
      EXPECT_FALSE(editor->currentAddressItem()->contact_name);
    } else {
      EXPECT_EQ(editor->currentAddressItem()->contact_name, c.name);
      EXPECT_EQ(editor->currentAddressItem()->common_detail_address, "1号");
    }
  }
}

TEST_F(CommonAddress, EditorAddsUpdatesAndDeletesWithTheirFormsAndNotifications) {
  const std::string ok = json{{"code", "1"}, {"msg", ""}, {"content", json::object()}}.dump();
  for (const char* path : {"mapi/add_common_address", "mapi/update_common_address", "mapi/delete_common_address"})
    service.onJson(path, ok);

  auto adder = openEditor(1, nullptr);
  // A new address has nothing to delete yet, so the button is not even created.
  EXPECT_FALSE(adder->deleteButton());
  // Ten decimals are given on purpose. Coordinates are sent as text with eight, so 39.9912345678
  // is rounded to 39.99123457 and 116.48 is padded to 116.48000000.
  adder->clicktOkMark({39.9912345678, 116.48}, "望京SOHO", "朝阳区望京街10号");
  fill(*adder, "小美", "13900001111", "T1-1201");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"新增地址", "保存", "望京SOHO", "朝阳区望京街10号", "T1-1201"}));
  adder->saveAction();
  ASSERT_TRUE(waitFor("mapi/add_common_address", 1));
  // The notification follows the service's answer, so seeing the request alone is not enough; this
  // waits for the post itself.
  ASSERT_TRUE(lqtest::runUntil([&] { return posted.size() == 1; }, 10));
  auto sent = requestsTo("mapi/add_common_address")[0];
  // A record that has never been saved goes out with id 0, together with the user it belongs to.
  EXPECT_EQ(sent.field("id"), "0");
  EXPECT_EQ(sent.field("user_id"), "501");
  EXPECT_EQ(sent.field("title"), "望京SOHO");
  EXPECT_EQ(sent.field("detail_address"), "T1-1201");
  EXPECT_EQ(sent.field("profile_latitude"), "39.99123457");
  EXPECT_EQ(sent.field("profile_longitude"), "116.48000000");
  EXPECT_EQ(posted[0], (json{{"operationNumber", "1"}}));

  auto original = lq::modelOfClass<VZCommonAddressItem>(row(7, "小红"));
  auto editor = openEditor(0, original);
  ASSERT_TRUE(editor->deleteButton());
  EXPECT_TRUE(lqtest::showsReadably(*window, {"编辑地址", "小红", "7号", "删除地址"}));
  // Only the door is changed, so the other fields of the form come from the record that was passed
  // in.
  type(*editor, 3, "8号");
  editor->saveAction();
  ASSERT_TRUE(lqtest::runUntil([&] { return posted.size() == 2; }, 10));
  sent = requestsTo("mapi/update_common_address")[0];
  EXPECT_EQ(sent.field("id"), "7");
  EXPECT_FALSE(sent.hasField("user_id"));
  EXPECT_EQ(sent.field("detail_address"), "8号");
  // An update posts the id and the whole edited record under its service keys. A deletion, checked
  // below, posts no content, and adding posts the number alone.
  EXPECT_EQ(posted[1]["operationNumber"], "3");
  EXPECT_EQ(posted[1]["common_address_id"], 7);
  EXPECT_EQ(posted[1]["content"]["detail_address"], "8号");
  EXPECT_EQ(posted[1]["content"]["id"], 7);
  EXPECT_EQ(original->common_detail_address, "7号");  // the opener's record is untouched

  auto deleter = openEditor(0, original);
  deleter->deleteAddress();
  ASSERT_TRUE(lqtest::runUntil([&] { return posted.size() == 3; }, 10));
  sent = requestsTo("mapi/delete_common_address")[0];
  EXPECT_EQ(sent.field("id"), "7");
  // Compares the whole object, so an extra key such as "content" would fail here too.
  EXPECT_EQ(posted[2], (json{{"operationNumber", "2"}, {"common_address_id", 7}}));

  // A refused save keeps the editor open with its texts; nothing is posted.
  service.onJson("mapi/update_common_address", json{{"code", "9"}, {"msg", "地址不存在"}}.dump());
  auto refused = openEditor(0, original);
  type(*refused, 3, "9号");
  refused->saveAction();
  // Two, because the successful update above still counts; the requests are not cleared in this
  // test.
  ASSERT_TRUE(waitFor("mapi/update_common_address", 2));
  lqtest::runUntil([] { return false; }, 0.3);
  EXPECT_EQ(posted.size(), 3u);
  // The editor stays on top, so the user can correct the refused address and try again.
  EXPECT_EQ(nav->topViewController(), refused);
  EXPECT_EQ(refused->rowCell(3)->contentTextField()->text(), "9号");
}

TEST_F(CommonAddress, EditorOpensTheMapOnItsPlaceAndKeepsTypedTexts) {
  auto adder = openEditor(1, nullptr);
  adder->openMapPin();
  // The push may take a few turns of the run loop, so the top page is polled before it is cast.
  lqtest::runUntil([&] { return nav->topViewController() != adder; }, 2);
  auto map = std::dynamic_pointer_cast<VZOrderToHomeMarkLocationVC>(nav->topViewController());
  ASSERT_TRUE(map);
  EXPECT_FALSE(map->isOldAddress());  // no previous place
  nav->popViewControllerAnimated(false);

  // Name and mobile are typed before the map opens. Coming back with a place refreshes the rows,
  // and these unsaved texts must not be overwritten by the record's old ones.
  auto editor = openEditor(0, lq::modelOfClass<VZCommonAddressItem>(row(7, "小红")));
  type(*editor, 0, "小兰");
  type(*editor, 1, "13700001111");
  editor->openMapPin();
  lqtest::runUntil([&] { return nav->topViewController() != editor; }, 2);
  map = std::dynamic_pointer_cast<VZOrderToHomeMarkLocationVC>(nav->topViewController());
  ASSERT_TRUE(map);
  EXPECT_TRUE(map->isOldAddress());
  // The editor is itself the map's delegate, so calling clicktOkMark through it takes the path a
  // confirmed pin takes.
  ASSERT_EQ(map->delegate(), editor);
  map->delegate()->clicktOkMark({31.2, 121.4737}, "人民广场", "黄浦区人民大道");
  nav->popViewControllerAnimated(false);
  window->layoutIfNeeded();
  EXPECT_EQ(editor->currentAddressItem()->common_title, "人民广场");
  EXPECT_EQ(editor->currentAddressItem()->common_address, "黄浦区人民大道");
  // The map hands over numbers while the record keeps text with eight decimals: 31.2 becomes
  // "31.20000000".
  EXPECT_EQ(editor->currentAddressItem()->profile_latitude, "31.20000000");
  EXPECT_EQ(editor->currentAddressItem()->profile_longitude, "121.47370000");
  EXPECT_EQ(editor->rowCell(0)->contentTextField()->text(), "小兰");
  EXPECT_EQ(editor->rowCell(1)->contentTextField()->text(), "13700001111");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"人民广场", "黄浦区人民大道"}));
}

}  // namespace
