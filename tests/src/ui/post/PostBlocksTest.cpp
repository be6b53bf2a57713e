// The blocks of a post's page that other pages show too: the tags and shop block, the likes row
// and the action bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/lists/CollectionView.h"
#include "kit/lists/ScrollView.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZFansItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "support/TestEnvironment.h"
#include "ui/controls/VZContentEvatuationView.h"
#include "ui/lists/VScrollView.h"
#include "ui/post/VZContentLikeView.h"
#include "ui/post/VZContentTabBar.h"
#include "ui/post/VZContentTagView.h"

namespace {

template <class V>
std::shared_ptr<V> makeView(const kit::Rect& frame) {
  auto v = kit::make<V>();
  v->initWithFrame(frame);
  return v;
}

// Sets the type alone; tags, shop, price and the share flag are added by the test that needs them.
std::shared_ptr<VZNewPostDetail1Item> post(const std::string& type = "post") {
  auto p = kit::make<VZNewPostDetail1Item>();
  p->post_type = type;
  return p;
}

// Serves as delegate for both the tag block and the likes row, so a test reads just the counters
// of the view it built.
class Recorder : public VZContenTagViewDelegate, public VZContentLikeViewDelegate {
 public:
  void onTagTapped(const std::string& tag) override { tags.push_back(tag); }
  void onShareClick() override { ++shares; }
  void onLikeListClick() override { ++likeLists; }
  std::vector<std::string> tags;
  int shares = 0, likeLists = 0;
};

// Tags take 50, a shop row 51 and a share order 150, with 10 between tags and share order: 50 + 51
// = 101 and 50 + 10 + 150 = 210. A share order displaces the shop row, so adding a shop leaves 210
// unchanged. Each row has a price, and the last one still gives 0, so a price alone takes no
// space.
TEST(PostTagBlock, HeightTable) {
  struct Row {
    bool tags, shareOrder, shop;
    double height;
  } rows[] = {{true, true, false, 210},  {true, true, true, 210},  {true, false, true, 101}, {true, false, false, 50},
              {false, true, false, 150}, {false, false, true, 51}, {false, false, false, 0}};
  for (const auto& row : rows) {
    auto p = post();
    if (row.tags) p->tagArray = {"法式"};
    p->is_share_order = row.shareOrder;
    if (row.shop) p->shopProfileItem = kit::make<VZShopProfileItem>();
    p->price = "68";
    // The flags print as digits, so "101" in a failure means tags and shop without a share order.
    EXPECT_EQ(VZContentTagView::detailTagViewHeight(p), row.height) << row.tags << row.shareOrder << row.shop;
  }
  EXPECT_EQ(VZContentTagView::detailTagViewHeight(kit::make<VZUserInfoItem>()), 0) << "not a post";
}

TEST(PostTagBlock, ChipsShopRowAndPrice) {
  auto p = post();
  p->tagArray = {"法式", "红色渐变"};
  p->shopProfileItem = kit::make<VZShopProfileItem>();
  p->shopProfileItem->store_name = "小美美甲";
  p->price = "68";
  auto view = makeView<VZContentTagView>({0, 0, 375, VZContentTagView::detailTagViewHeight(p)});
  auto recorder = std::make_shared<Recorder>();
  view->setDelegate(recorder);
  view->fillDetailTagItem(p);
  // Frames are read after this call, so that they belong to the item just filled in.
  view->layoutIfNeeded();

  const auto chips = view->tagScrollView()->subviews();
  ASSERT_EQ(chips.size(), 2u);
  // Repeats the expected chip width: the text measured without a width limit, rounded up, plus 5.
  // If a title measured 30.2, its chip would be 31 + 5 = 36 wide and the next one would start at 5
  // + 36 + 5 = 46.
  auto width = [](const std::string& t) {
    return std::ceil(VZStringUtil::getSizeWith(t, vzfont::appFont(15), {DBL_MAX, 24}).width) + 5;
  };
  EXPECT_EQ(chips[0]->frame(), (kit::Rect{5, 10, width("法式"), 20}));
  EXPECT_EQ(chips[1]->frame().origin.x, chips[0]->frame().maxX() + 5);
  EXPECT_EQ(view->tagScrollView()->contentSize(), (kit::Size{5 + width("法式") + 5 + width("红色渐变"), 20}));
  // The chip passes its own title on, so pressing the second one must not report the first.
  std::static_pointer_cast<kit::Button>(chips[1])->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(recorder->tags, std::vector<std::string>{"红色渐变"});

  // Begins below the 50 points of tags and a 1-point gap, and ends at 101, the height the view was
  // given.
  EXPECT_EQ(view->bottomView()->frame(), (kit::Rect{0, 51, 375, 50}));
  EXPECT_EQ(view->lblPlace()->text(), "店铺");
  EXPECT_EQ(view->placeLabel()->text(), "小美美甲");
  EXPECT_EQ(view->priceLabel()->text(), "68.00");
  EXPECT_FALSE(view->priceLabel()->isHidden());
  EXPECT_EQ(view->priceLabel()->frame().maxX(), 375 - 15);
  EXPECT_EQ(view->priceImage()->frame().maxX(), view->priceLabel()->frame().origin.x - 2);

  // The same view is filled again without a price: label and icon must disappear, while the shop
  // name stays.
  p->price.reset();
  view->fillDetailTagItem(p);
  view->layoutIfNeeded();
  EXPECT_TRUE(view->priceLabel()->isHidden());
  EXPECT_TRUE(view->priceImage()->isHidden());
  EXPECT_FALSE(view->placeLabel()->isHidden());
}

TEST(PostTagBlock, ShareOrderShowsTheEvaluation) {
  for (bool tags : {false, true}) {
    auto p = post();
    if (tags) p->tagArray = {"法式"};
    p->is_share_order = true;
    p->evalutionItem = kit::make<VZEvalutionItem>();
    p->evalutionItem->title = "法式美甲";
    auto view = makeView<VZContentTagView>({0, 0, 375, VZContentTagView::detailTagViewHeight(p)});
    auto recorder = std::make_shared<Recorder>();
    view->setDelegate(recorder);
    view->fillDetailTagItem(p);
    view->layoutIfNeeded();
    // With tags the evaluation starts at 50 + 10 = 60 and ends at 210; without them it starts at
    // the top. Both match the height from detailTagViewHeight.
    EXPECT_EQ(view->evatuationView()->frame(), (kit::Rect{0, tags ? 60.0 : 0.0, 375, 150}));
    EXPECT_EQ(view->evatuationView()->lblGoodsTitle()->text(), "法式美甲");
    EXPECT_TRUE(view->bottomView()->isHidden());
    if (tags) {
      EXPECT_EQ(view->blankView()->frame(), (kit::Rect{0, 50, 375, 10}));
    }
    view->onEvaClick();
    EXPECT_EQ(recorder->shares, 1);
  }
}

// Gives each liker a different image name, "a0", "a1" and so on; the tests look at frames and
// counts, not at the pictures.
std::vector<std::shared_ptr<VZFansItem>> likers(int n) {
  std::vector<std::shared_ptr<VZFansItem>> out;
  for (int i = 0; i < n; ++i) {
    auto fan = kit::make<VZFansItem>();
    fan->userInfo = kit::make<VZUserInfoItem>();
    fan->userInfo->setUser_image(std::string("a") + std::to_string(i));
    out.push_back(fan);
  }
  return out;
}

TEST(PostLikesRow, AvatarsCountsAndTheEmptyLine) {
  auto row = makeView<VZContentLikeView>({0, 0, 375, 116});
  auto recorder = std::make_shared<Recorder>();
  row->setDelegate(recorder);
  // The height does not shrink for an empty list, because the line for no likes needs the row too.
  EXPECT_EQ(VZContentLikeView::contentLikeViewHeight({}), 116);

  row->fillLikeContent({});
  EXPECT_TRUE(row->lblLikeNum()->isHidden()) << "no count for 0 likes";
  EXPECT_FALSE(row->lblNoLike()->isHidden());
  EXPECT_EQ(row->lblNoLike()->text(), "还没有人喜欢我哦,快来喜欢我吧!~");
  EXPECT_TRUE(row->likeRightView()->isHidden());
  EXPECT_TRUE(row->lblCommentNum()->isHidden());

  // Avatars are 32 wide with 5 between them, so they start at 5, 42, 79 and so on. Ten likers give
  // seven avatars, the last at 5 + 6 * 37 = 227. The flag says whether an avatar has a visible
  // background.
  struct Case {
    int count;
    std::vector<double> xs;
    bool white;
  } cases[] = {{3, {5, 42, 79}, true}, {10, {5, 42, 79, 116, 153, 190, 227}, false}};
  for (const auto& c : cases) {
    // The number is set apart from the list and before it is filled in: with ten likers the label
    // reads 10 although seven avatars are shown.
    row->setLikeNum(c.count);
    row->fillLikeContent(likers(c.count));
    const auto avatars = row->likeScrollView()->subviews();
    ASSERT_EQ(avatars.size(), c.xs.size());
    for (size_t i = 0; i < avatars.size(); ++i) {
      EXPECT_EQ(avatars[i]->frame(), (kit::Rect{c.xs[i], 9, 32, 32}));
      // The colour is optional, so has_value() is asked before it is read; a fully transparent
      // colour counts as none.
      EXPECT_EQ(avatars[i]->backgroundColor().has_value() && avatars[i]->backgroundColor()->alpha > 0, c.white);
    }
    EXPECT_TRUE(row->lblNoLike()->isHidden());
    EXPECT_EQ(row->likeRightView()->frame(), (kit::Rect{375 - 55, 17, 16, 16}));
    EXPECT_EQ(row->lblLikeNum()->text(), std::to_string(c.count));
  }
  EXPECT_EQ(recorder->likeLists, 0);
  row->onLikeBtnClick();
  EXPECT_EQ(recorder->likeLists, 1);

  // The number was last set to 10, so the line for no likes follows the list and not the number.
  // Avatars from the earlier fill must be gone.
  row->fillLikeContent({});
  EXPECT_TRUE(row->likeScrollView()->subviews().empty());
  EXPECT_FALSE(row->lblNoLike()->isHidden());
  row->fillCommentNum(5);
  EXPECT_FALSE(row->lblCommentNum()->isHidden());
  EXPECT_EQ(row->lblCommentNum()->text(), " 5");
}

// Overrides like and share and leaves the other operations to the base class.
class BarRecorder : public VZContentTabBarDelegate {
 public:
  void onContentLikeClick() override { taps.push_back("like"); }
  void onContentShareClick() override { taps.push_back("share"); }
  std::vector<std::string> taps;
};

// 375 / 4 is 93.75, cut to 93, so the buttons start at 0, 93, 186 and 279 and the last ends at
// 372.
TEST(PostActionBar, FourButtonsOf93PointsWithCentredIcons) {
  auto bar = makeView<VZContentTabBar>({0, 618, 375, 49});
  std::vector<std::shared_ptr<kit::Button>> buttons;
  // The bar may hold other subviews, so buttons are picked out by type; their order among the
  // subviews is the order checked below.
  for (const auto& v : bar->subviews())
    if (auto b = std::dynamic_pointer_cast<kit::Button>(v)) buttons.push_back(b);
  ASSERT_EQ(buttons.size(), 4u);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(buttons[i]->frame(), (kit::Rect{93.0 * static_cast<double>(i), 0, 93, i == 0 ? 49.0 : 40.0}));
  EXPECT_EQ(buttons[0], bar->likeBtn());
  // 21 wide in a button of 93 gives (93 - 21) / 2 = 36, and 35 high in a bar of 49 gives (49 - 35)
  // / 2 = 7.
  for (const auto& icon : {bar->likeBtnImage(), bar->commentBtnImage(), bar->collectBtnImage(), bar->shareBtnImage()})
    EXPECT_EQ(icon->frame(), (kit::Rect{36, 7, 21, 35}));

  buttons[0]->sendActionsForControlEvents(kit::ControlEventTouchUpInside);  // no delegate: nothing
  auto recorder = std::make_shared<BarRecorder>();
  bar->setDelegate(recorder);
  for (const auto& b : buttons) b->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(recorder->taps, (std::vector<std::string>{"like", "share"}))
      << "a delegate without an operation ignores it";
}

}  // namespace
