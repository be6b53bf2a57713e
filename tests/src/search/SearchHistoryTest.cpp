// The search history: the store's files and order, and the history list's rows, taps, swipe
// deletion and clearing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/controls/Alert.h"
#include "kit/controls/Label.h"
#include "kit/core/Singleton.h"
#include "kit/graphics/Renderer.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/views/Input.h"
#include "search/history/DBManager.h"
#include "search/history/VZHistoryCell.h"
#include "search/history/VZSearchHistoryView.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

using nlohmann::json;
using Texts = std::vector<std::string>;

// Looks the store up on each call instead of keeping a pointer, because one test resets the
// singletons halfway. A pointer taken before that reset would go on using the old instance, and
// the read-back would then prove nothing about the files.
std::shared_ptr<DBManager> store() {
  return DBManager::defaultDBManager();
}

// Turns "no history" into an empty list, so a missing file and a stored empty list look the same
// here. Tests that must tell them apart call getHistory and check the optional itself.
Texts historyOf(int64_t kind) {
  return store()->getHistory(kind).value_or(Texts{});
}

// Each row of the table sets the history to `before`, saves one text and compares the whole list,
// so order and length are checked together.
TEST(SearchHistoryStore, SaveSequences) {
  // The list runs from t20 down to t1. The newest text stands at the front, which makes t1 the
  // oldest and the one to go when a 21st text arrives.
  Texts twenty;
  for (int i = 20; i >= 1; --i) twenty.push_back("t" + std::to_string(i));
  // Becomes new, t20, ..., t2: still twenty entries, with t1 pushed out at the back.
  Texts twentyAfterNew = twenty;
  twentyAfterNew.insert(twentyAfterNew.begin(), "new");
  twentyAfterNew.pop_back();
  struct Row {
    const char* name;
    Texts before;
    std::string saved;
    Texts after;
  };
  const Row rows[] = {
      {"first text", {}, "A", {"A"}},
      {"new text goes first", {"A", "B"}, "C", {"C", "A", "B"}},
      {"a listed text moves to the front, the others keep their order", {"A", "B", "C"}, "C", {"C", "A", "B"}},
      {"the middle one", {"A", "B", "C"}, "B", {"B", "A", "C"}},
      {"the first stays", {"A", "B", "C"}, "A", {"A", "B", "C"}},
      {"the 21st drops the oldest", twenty, "new", twentyAfterNew},
      {"a listed text in a full list drops nothing", twenty, "t1",
       [&] {
         // t1 is taken from the back and put in front, giving t1, t20, ..., t2. The text was
         // already listed, so the list stays at twenty and no other entry is lost.
         Texts t = twenty;
         t.pop_back();
         t.insert(t.begin(), "t1");
         return t;
       }()},
      {"case and blanks are distinct", {"abc", "a bc"}, "ABC", {"ABC", "abc", "a bc"}},
      {"a blank differs from none", {"abc"}, "abc ", {"abc ", "abc"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clearing first keeps the rows independent of each other. For a row with an empty `before`
    // nothing is written afterwards, so its save starts from no stored history at all.
    store()->deleteAllHistory(DBManager::kShops);
    if (!row.before.empty()) {
      ASSERT_TRUE(store()->saveHistoryArray(DBManager::kShops, row.before));
    }
    store()->saveSearchHistory(DBManager::kShops, row.saved);
    EXPECT_EQ(historyOf(DBManager::kShops), row.after);
  }
}

TEST(SearchHistoryStore, OneFilePerKindReadBackAfterARestart) {
  store()->saveSearchHistory(DBManager::kShops, "A");
  store()->saveSearchHistory(DBManager::kStyles, "款");
  const std::string path = kit::fs::join(kit::Sandbox::caches(), "1.plist");
  EXPECT_EQ(store()->path(DBManager::kShops), path);
  auto file = kit::fs::readFile(path);
  ASSERT_TRUE(file);
  // The parsed JSON is compared, not the raw text, so spacing in the file does not matter. The
  // parentheses around the expected object keep the macro from splitting it at the commas inside
  // the braces.
  EXPECT_EQ(json::parse(*file), (json{{"1", {"A"}}})) << "one entry under the kind's key";

  // Stands in for a restart: what is read next has to come from the files, not from lists held in
  // memory by the earlier instance.
  kit::resetSingletonsForTests();
  EXPECT_EQ(historyOf(DBManager::kShops), Texts{"A"});
  EXPECT_EQ(historyOf(DBManager::kStyles), Texts{"款"});
  EXPECT_FALSE(store()->getHistory(DBManager::kUsers)) << "no file, no history";

  store()->deleteAllHistory(DBManager::kShops);
  // The second deletion finds no file any more and has to be harmless.
  store()->deleteAllHistory(DBManager::kShops);
  EXPECT_FALSE(store()->getHistory(DBManager::kShops));
  EXPECT_EQ(historyOf(DBManager::kStyles), Texts{"款"}) << "other kinds untouched";
}

// Each row puts one kind of damage in the place of the users' file, reads it, and then saves. The
// read must report no history and move the damaged item aside under a new name, and the save must
// then work as if there had been no file.
TEST(SearchHistoryStore, ADamagedFileIsKeptAsideAndASaveStartsAnew) {
  const std::string file = store()->path(DBManager::kUsers);
  // The text is 28 bytes in UTF-8, so its first half is 14: 7 bytes up to the opening quote, two
  // whole characters of 3 bytes, and 1 byte of the third. The cut leaves both an unclosed list and
  // a broken character.
  const std::string whole = R"({"2":["美甲店","法式"]})";
  // The random bytes are given with an explicit length of 5, since the string would otherwise end
  // before its closing zero byte. The oversized body is well-formed and names the right kind. It
  // is kFileBytes plus 10 bytes of wrapping long, so size is the one thing wrong with it.
  struct Row {
    const char* why;
    std::string body;  // written as the file, unless a folder takes its place
    bool folder;
  } rows[] = {
      {"zero bytes", "", false},
      {"half written", whole.substr(0, whole.size() / 2), false},
      {"random bytes", std::string("\x93\x01\xfe{\x00", 5), false},
      {"a folder", "", true},
      {"not the kind's list", R"({"2":"text"})", false},
      {"a list of no kind", R"(["x"])", false},
      {"another kind's list", R"({"1":["x"]})", false},
      {"oversized", R"({"2":[")" + std::string(DBManager::kFileBytes, 'x') + R"("]})", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    // Removes the whole folder, including the copy set aside by the row before. Without this the
    // count of kept files below would grow from row to row.
    ASSERT_TRUE(kit::fs::remove(kit::Sandbox::caches()));
    if (row.folder) {
      // Creating a folder below the file's path turns 2.plist itself into a folder, and one that
      // is not empty.
      ASSERT_TRUE(kit::fs::createDirectory(kit::fs::join(file, "inside")));
    } else {
      ASSERT_TRUE(kit::fs::writeFileAtomic(file, row.body));
    }
    EXPECT_FALSE(store()->getHistory(DBManager::kUsers));
    size_t kept = 0;
    // rfind with position 0 tests whether the name starts with the prefix, and the resulting bool
    // adds 0 or 1 to the count.
    for (const auto& name : kit::fs::list(kit::Sandbox::caches())) kept += name.rfind("2.plist.damaged-", 0) == 0;
    EXPECT_EQ(kept, 1u);
    EXPECT_TRUE(store()->saveSearchHistory(DBManager::kUsers, "u"));
    // Just the new text is listed: nothing is salvaged from the damaged file, even where parts of
    // it could be read.
    EXPECT_EQ(historyOf(DBManager::kUsers), Texts{"u"});
  }

  // A folder in the file's place when saving is set aside too; a folder that cannot be written fails.
  ASSERT_TRUE(kit::fs::remove(file));
  ASSERT_TRUE(kit::fs::createDirectory(kit::fs::join(file, "inside")));
  EXPECT_TRUE(store()->saveHistoryArray(DBManager::kUsers, {"v"}));
  EXPECT_EQ(historyOf(DBManager::kUsers), Texts{"v"});
  const std::string caches = kit::Sandbox::caches();
  ASSERT_TRUE(kit::fs::remove(caches));
  // A plain file now stands where the caches folder should be, so no file can be created below it
  // and the save has to return false.
  ASSERT_TRUE(kit::fs::writeFileAtomic(caches, "no folder"));
  EXPECT_FALSE(store()->saveSearchHistory(DBManager::kUsers, "w"));
  // Takes the blocking file away again, so that later tests can create their caches folder.
  ASSERT_TRUE(kit::fs::remove(caches));
}

// Records the callbacks of the list in the order they arrive. A selection is kept together with
// its kind, because the kind a list reports need not be the one its text was stored under.
class Delegate : public searchHistoryViewDelegate {
 public:
  std::vector<std::pair<std::string, int64_t>> selected;
  std::vector<int64_t> tabs;
  int clears = 0;
  void didSelectedHistory(const std::string& text, int64_t kind) override { selected.emplace_back(text, kind); }
  void didSelectedResultIndex(int64_t index) override { tabs.push_back(index); }
  void clearHistory() override { ++clears; }
};

class SearchHistoryList : public lqtest::WindowTest {
 protected:
  // The delegate and the kind are set before reloadData, which fills the rows for that kind. The
  // list joins the window because the tests reach its rows by taps and by swipes at window
  // positions.
  std::shared_ptr<VZSearchHistoryView> makeList(int64_t kind, bool header = false) {
    auto list = kit::make<VZSearchHistoryView>();
    list->initWithFrame({0, 64, 375, 603}, std::string("起"), header);
    list->setDelegate(delegate);
    list->setSearchType(kind);
    window->addSubview(list);
    list->reloadData();
    list->layoutIfNeeded();
    return list;
  }

  // The texts of the rows the table shows, the clear row as "[clear]".
  static Texts rows(VZSearchHistoryView& list) {
    auto& table = *list.resultTableView();
    table.layoutIfNeeded();
    Texts out;
    for (int64_t r = 0; r < table.numberOfRowsInSection(0); ++r) {
      auto cell = table.cellForRowAtIndexPath({0, r});
      if (auto history = std::dynamic_pointer_cast<VZHistoryCell>(cell)) {
        out.push_back(history->label()->text());
      } else {
        // A missing cell or one of another class becomes "?", so it shows up as a difference in
        // the compared list and does not crash the test.
        out.push_back(std::dynamic_pointer_cast<VZClearCell>(cell) ? "[clear]" : "?");
      }
    }
    return out;
  }

  // The row number counts the clear row too: with two texts listed, row 2 is the clear row.
  static void tapRow(VZSearchHistoryView& list, int64_t row) {
    kit::input::tap(list.resultTableView()->cellForRowAtIndexPath({0, row}));
  }

  // Presses the button with this title on the topmost alert and returns the alert, so a test can
  // still check its title and message after it was answered. Without an alert it records a failure
  // and returns null.
  static std::shared_ptr<kit::Alert> answer(const std::string& button) {
    auto alert = kit::Alert::top();
    EXPECT_TRUE(alert);
    if (!alert) return nullptr;
    for (long i = 0; i < alert->numberOfButtons(); ++i)
      if (alert->buttonTitleAtIndex(i) == button) alert->clickButtonAtIndex(i);
    return alert;
  }

  // GoogleTest builds a new fixture for each test, so every test starts with an empty record.
  std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
};

TEST_F(SearchHistoryList, RowsTheClearRowAndTheTutorialListWithItsVideos) {
  EXPECT_TRUE(rows(*makeList(DBManager::kShops)).empty()) << "no history, not even the clear row";

  store()->saveHistoryArray(DBManager::kShops, {"A", "B"});
  auto shops = makeList(DBManager::kShops);
  EXPECT_EQ(rows(*shops), (Texts{"A", "B", "[clear]"}));
  EXPECT_DOUBLE_EQ(shops->resultTableView()->rectForRowAtIndexPath({0, 1}).size.height, 42);
  auto cell = std::dynamic_pointer_cast<VZHistoryCell>(shops->resultTableView()->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_DOUBLE_EQ(cell->headView()->frame().origin.y, 15.5);
  EXPECT_DOUBLE_EQ(cell->label()->frame().size.width, 375 - 60);
  // That is 40.75, just above the lower edge of the 42-high row.
  EXPECT_DOUBLE_EQ(cell->lineImageView()->frame().origin.y, 42 - 1 - 0.25);

  store()->saveHistoryArray(DBManager::kTutorials, {"A", "B"});
  store()->saveHistoryArray(DBManager::kVideos, {"B", "C"});
  auto tutorials = makeList(DBManager::kTutorials);
  // The tutorial texts come first and the video texts follow. B is in both lists and appears once,
  // in its tutorial place.
  EXPECT_EQ(rows(*tutorials), (Texts{"A", "B", "C", "[clear]"}));
  tapRow(*tutorials, 2);
  ASSERT_EQ(delegate->selected.size(), 1u);
  // C was stored as a video text, yet it is reported with the kind of the list it was tapped in.
  EXPECT_EQ(delegate->selected[0], (std::pair<std::string, int64_t>{"C", DBManager::kTutorials}));

  tutorials->saveSearchHistory("D");
  // C is absent: saving adds to the stored tutorial list, not to the merged rows on screen.
  EXPECT_EQ(historyOf(DBManager::kTutorials), (Texts{"D", "A", "B"})) << "saved under the list's own kind";
}

TEST_F(SearchHistoryList, SwipeDeleteWritesTheRestAndTheLastEntryTakesTheClearRow) {
  store()->saveHistoryArray(DBManager::kTutorials, {"A"});
  store()->saveHistoryArray(DBManager::kVideos, {"V"});
  auto list = makeList(DBManager::kTutorials);
  auto& table = *list->resultTableView();
  // The swipe takes window positions, so the row's rectangle is converted from the table's own
  // coordinates first.
  const kit::Rect row = table.convertRect(table.rectForRowAtIndexPath({0, 0}), nullptr);
  // Moves 180 points to the left, starting 20 points inside the row's right edge.
  kit::input::swipe({row.maxX() - 20, row.midY()}, {row.maxX() - 200, row.midY()});
  ASSERT_EQ(table.indexPathForSwipedRowForTests(), (kit::IndexPath{0, 0}));
  EXPECT_EQ(list->titleForDeleteConfirmationButtonForRowAtIndexPath(table, {0, 0}), "删除");
  EXPECT_EQ(list->canEditRowAtIndexPath(table, {0, 2}), false) << "the clear row cannot be deleted";

  ASSERT_TRUE(table.commitEditingForTests({0, 0}));
  EXPECT_EQ(rows(*list), (Texts{"V", "[clear]"}));
  // The rows were A and V. Deleting A writes what is left on screen under the tutorial kind, so V
  // is now stored there although it came from the videos.
  EXPECT_EQ(historyOf(DBManager::kTutorials), Texts{"V"}) << "the merged rows become the tutorial list";

  ASSERT_TRUE(table.commitEditingForTests({0, 0}));
  EXPECT_TRUE(rows(*list).empty());
  EXPECT_EQ(historyOf(DBManager::kTutorials), Texts{});
}

TEST_F(SearchHistoryList, ClearingAsksFirstAndTheTutorialListClearsItsVideosToo) {
  store()->saveHistoryArray(DBManager::kTutorials, {"A"});
  store()->saveHistoryArray(DBManager::kVideos, {"V"});
  store()->saveHistoryArray(DBManager::kShops, {"S"});
  auto tutorials = makeList(DBManager::kTutorials);
  auto& list = tutorials;
  // Row 2 is the clear row, below A and V.
  tapRow(*list, 2);
  EXPECT_EQ(delegate->clears, 1) << "told before the question";
  auto alert = answer("取消");
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "删除历史记录");
  EXPECT_EQ(alert->message(), "确定要删除历史记录吗？");
  EXPECT_EQ(alert->transitionStyle(), kit::Alert::kTransitionBounce);
  EXPECT_EQ(rows(*list), (Texts{"A", "V", "[clear]"}));
  // Cancelling leaves both the rows and the stored list as they were, although the delegate has
  // already been told.
  EXPECT_EQ(historyOf(DBManager::kTutorials), Texts{"A"});

  tapRow(*list, 2);
  answer("确定");
  EXPECT_TRUE(rows(*list).empty());
  EXPECT_FALSE(store()->getHistory(DBManager::kTutorials));
  EXPECT_FALSE(store()->getHistory(DBManager::kVideos));
  EXPECT_EQ(historyOf(DBManager::kShops), Texts{"S"});
  tutorials->saveSearchHistory("再搜");
  EXPECT_EQ(historyOf(DBManager::kTutorials), Texts{"再搜"}) << "the next tutorial search is no video search";
  EXPECT_FALSE(store()->getHistory(DBManager::kVideos));

  // A list gone before the answer clears nothing.
  auto shops = makeList(DBManager::kShops);
  tapRow(*shops, 1);
  shops->removeFromSuperview();
  // Drops the test's last reference while the question is still open, so the answer arrives after
  // the list is gone.
  shops.reset();
  answer("确定");
  EXPECT_EQ(historyOf(DBManager::kShops), Texts{"S"});
}

TEST_F(SearchHistoryList, TwoTabHeaderSwitchesBetweenPostAndUserHistory) {
  store()->saveHistoryArray(DBManager::kPictures, {"图"});
  store()->saveHistoryArray(DBManager::kUsers, {"人", "友"});
  auto list = makeList(DBManager::kPictures, true);
  ASSERT_TRUE(list->headerView());
  EXPECT_EQ(list->headerView()->frame(), (kit::Rect{0, 0, 375, 44}));
  EXPECT_EQ(list->headerView()->titlesArray(), (Texts{"帖子", "个人"}));
  // The table starts at 59, which is 15 below the 44-high header, and takes the remaining 544 of
  // the list's 603.
  EXPECT_EQ(list->resultTableView()->frame(), (kit::Rect{0, 59, 375, 603 - 59}));
  EXPECT_EQ(rows(*list), (Texts{"图", "[clear]"}));

  // One tap on the second tab changes the index, the kind and the rows, and tells the delegate. A
  // later tap on a row then reports the new kind.
  kit::input::tap(list->headerView()->buttons()[1]);
  EXPECT_EQ(list->selectIndex(), 1);
  EXPECT_EQ(list->searchType(), DBManager::kUsers);
  EXPECT_EQ(rows(*list), (Texts{"人", "友", "[clear]"}));
  EXPECT_EQ(delegate->tabs, std::vector<int64_t>{1});
  tapRow(*list, 1);
  EXPECT_EQ(delegate->selected.back(), (std::pair<std::string, int64_t>{"友", DBManager::kUsers}));

  // Calls the tab callback directly, without a tap, and the list must go back to the picture
  // history in the same way.
  list->didSelectedItemIndex(0);
  EXPECT_EQ(list->searchType(), DBManager::kPictures);
  EXPECT_EQ(rows(*list), (Texts{"图", "[clear]"}));
  EXPECT_EQ(makeList(DBManager::kShops)->resultTableView()->frame().origin.y, 0) << "no header, no gap";
}

TEST_F(SearchHistoryList, DrawnWithItsClearRowAndASwipedRow) {
  window->setBackgroundColor(kit::Color::whiteColor());
  store()->saveHistoryArray(DBManager::kPictures, {"法式渐变", "猫眼", "樱花粉单色", "婚礼美甲"});
  auto list = makeList(DBManager::kPictures, true);
  auto& table = *list->resultTableView();
  const kit::Rect row = table.convertRect(table.rectForRowAtIndexPath({0, 1}), nullptr);
  kit::input::swipe({row.maxX() - 20, row.midY()}, {row.maxX() - 200, row.midY()});
  // The condition is never true, so this runs the loop for the full 0.2. The test clock is then
  // moved on and the window laid out, so that the swiped row has settled before the picture is
  // taken.
  lqtest::runUntil([] { return false; }, 0.2);
  lqtest::clock().advance(1);
  window->layoutIfNeeded();
  ASSERT_EQ(table.indexPathForSwipedRowForTests(), (kit::IndexPath{0, 1}));
  // If the picture cannot be written to the folder, drawing it in memory is enough, so the test
  // does not depend on a writable path.
  ASSERT_TRUE(kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-search-history.png") ||
              kit::Renderer::render(*window, 2));
  // The delete title belongs to the swiped row. That row's own text, 猫眼, is not asked for, because
  // the swipe has moved it.
  EXPECT_TRUE(
      lqtest::showsReadably(*window, {"帖子", "个人", "法式渐变", "樱花粉单色", "婚礼美甲", "清空历史记录", "删除"}));
}

}  // namespace
