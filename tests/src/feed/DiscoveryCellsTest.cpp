/*
 * Fills the discovery cells from hand-built records, with no service behind them, and compares
 * their texts, hidden flags and frames with worked-out values. Heights come from static functions
 * on the cell classes, so the topic row and the channel card are checked twice: first the computed
 * height, then a cell laid out in a frame of that height. Text sizes depend on a
 * FixedTextMeasuring object that has to be alive while heights are computed. The follow entry also
 * reads the signed-in user id from the shared GlobalDataModel, which therefore has to be set
 * before the cell is filled.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "feed/VZFeedItem.h"
#include "feed/VZFindCollectionCell.h"
#include "feed/VZFindFirstSectionCell.h"
#include "feed/VZFindInfoCell.h"
#include "feed/VZTopicListCell.h"
#include "foundation/values/VZStringUtil.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZTopicEntranceItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "src/ui/feed/FeedTestSupport.h"
#include "support/TestEnvironment.h"
#include "support/TextMeasuring.h"

namespace {

// Builds the least a follow entry needs here: where the news comes from and who posted it. The
// remaining fields keep their defaults.
std::shared_ptr<VZFeedItem> entry(const std::string& source, int64_t posterId) {
  auto e = kit::make<VZFeedItem>();
  e->source_type = source;
  e->feedSourceUserInfo = kit::make<VZUserInfoItem>();
  e->feedSourceUserInfo->user_id = posterId;
  return e;
}

TEST(FindCells, TheFollowEntryShowsTheAvatarAndDotOnlyForSomeoneElsesNews) {
  struct Row {
    const char* name;
    std::optional<std::string> signedIn;
    std::shared_ptr<VZFeedItem> item;
    bool shown;
  };
  // Id 42 appears both as a user and as a shop. Signed in as 42, the user's post is hidden but the
  // shop's news is shown, so equal numbers count as "own" only when the source is a user.
  const std::vector<Row> rows = {
      {"nobody signed in", std::nullopt, entry("user", 42), true},
      {"another user's post", std::string("7"), entry("user", 42), true},
      {"the user's own post", std::string("42"), entry("user", 42), false},
      {"a shop's news", std::string("42"), entry("store", 42), true},
      {"no news", std::string("42"), nullptr, false},
  };
  for (const auto& row : rows) {
    // The id sits in a shared object and would carry over from the row before, so each row writes
    // it, including the signed-out one.
    GlobalDataModel::sharedInstance()->setUserId(row.signedIn);
    auto cell = kit::make<VZFindFirstSectionCell>();
    cell->initWithFrame({0, 0, 375, 62});
    cell->assignmentFirstCellWithItem(row.item);
    EXPECT_EQ(cell->titleLabel()->text(), "我的关注") << row.name;
    EXPECT_EQ(!cell->rightIcon()->isHidden(), row.shown) << row.name;
    EXPECT_EQ(!cell->redPointImageView()->isHidden(), row.shown) << row.name;
  }
}

TEST(FindCells, TopicTilesMarkOnlyHotTopicsAndPlaceThePictureByScreenHeight) {
  // An absent is_hot has to behave like 0: the mark stays hidden unless the flag is 1.
  for (auto [hot, shown] : {std::pair{std::optional<int64_t>(1), true},
                            {std::optional<int64_t>(0), false},
                            {std::optional<int64_t>(), false}}) {
    auto topic = kit::make<VZTopicEntranceItem>();
    topic->topic_name = "法式";
    topic->is_hot = hot;
    auto cell = kit::make<VZFindCollectionCell>();
    cell->initWithFrame({0, 0, 111, 131});
    cell->assignmentFindCellWith(topic, std::nullopt);
    EXPECT_EQ(cell->titleLabel()->text(), "#法式#");
    EXPECT_EQ(!cell->hotImageView()->isHidden(), shown);
    EXPECT_FALSE(cell->topicImageView()->image()) << "no placeholder, no picture yet";
  }
  // A new cell that was never filled: the picture's place is already fixed by initWithFrame. For a
  // height of 667 it is (667 / 568 × 75 − 65) / 2, about 11.54.
  auto cell = kit::make<VZFindCollectionCell>();
  cell->initWithFrame({0, 0, 111, 131});
  EXPECT_NEAR(cell->topicImageView()->frame().origin.y, (667 / 568.0 * 75 - 65) / 2, 1e-9);
}

TEST(TopicListCell, RowHeightsFollowTheTextAndThePictures) {
  // Each character 20 × 15 points wide: the measured height is one line (18) or more.
  lqtest::FixedTextMeasuring measuring(1.0, 1.2);
  auto withText = [](const std::string& text, int pictures) {
    auto post = feedtest::post(1, 600, 900, text);
    for (int i = 0; i < pictures; ++i) post->image_list.push_back(kit::make<VZImageItem>());
    return post;
  };
  const double w = 375;
  const double oneLine = VZTopicListCell::textHeight(withText("短", 1), w);
  ASSERT_LE(oneLine, 32);
  // The row is a sum: 45 above the text, the text, 12, a 63 point picture strip and 25 below.
  EXPECT_DOUBLE_EQ(VZTopicListCell::rowHeightForPost(withText("短", 1), w), 45 + oneLine + 12 + 63 + 25);
  const std::string longText(60, 'a');
  EXPECT_DOUBLE_EQ(VZTopicListCell::textHeight(withText(longText, 1), w), 38) << "over 32 points: two lines";
  // With two lines of text this gives 45 + 38 + 12 + 63 + 25 = 183. Seven pictures cost no more
  // than one, as the strip keeps a single row.
  EXPECT_DOUBLE_EQ(VZTopicListCell::rowHeightForPost(withText(longText, 7), w), 183);
  // Without pictures only the 63 of the strip goes, 183 − 63 = 120; the gap of 12 stays.
  EXPECT_DOUBLE_EQ(VZTopicListCell::rowHeightForPost(withText(longText, 0), w), 120);

  auto cell = kit::make<VZTopicListCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "topicListIdentifier");
  auto post = withText(longText, 7);
  // A post without a comment count still has to show a number, "0", rather than an empty label.
  post->comment_num.reset();
  cell->fillTopicListCellWith(post);
  cell->setFrame({0, 0, w, 183});
  cell->layoutIfNeeded();
  EXPECT_EQ(cell->commentNumberLabel()->text(), "0");
  EXPECT_EQ(cell->numberOfItemsInSection(*cell->showImageCV(), 0), 4) << "four pictures at most";
  EXPECT_DOUBLE_EQ(cell->timeLabel()->frame().maxY() + 13, 183) << "the bottom line ends 13 points above the row";
  EXPECT_DOUBLE_EQ(cell->commentNumberLabel()->frame().maxX(), kit::Screen::main().bounds().size.width - 15);
}

std::shared_ptr<VZBannerItem> card(std::optional<int64_t> likes, int64_t width, int64_t height, std::string title) {
  auto item = kit::make<VZBannerItem>();
  item->belike_num = likes;
  // Large enough to be shortened if it were a like count, which lets the card test show that
  // comments are treated differently.
  item->comment_num = 123456;
  item->title = std::move(title);
  auto image = kit::make<VZImageItem>();
  image->width = width;
  image->height = height;
  item->image_list.push_back(image);
  return item;
}

TEST(ChannelCard, LikesAbbreviateFromSixDigitsAndHeightsFollowThePicture) {
  // The shortened form counts in units of 10000 and cuts after one decimal instead of rounding:
  // 1234567 / 10000 = 123.4567 gives 123.4, where rounding would give 123.5.
  for (auto [likes, shown] :
       {std::pair<int64_t, std::string>{99999, "99999"}, {123456, "12.3万"}, {1234567, "123.4万"}})
    EXPECT_EQ(VZFindInfoCell::likeText(card(likes, 1, 1, "")), shown);

  lqtest::FixedTextMeasuring measuring;
  auto item = card(5, 600, 300, "标题");
  const double title =
      std::ceil(VZStringUtil::getSizeWith("标题", kit::Font::named("FZLanTingHeiS-EL-GB", 15), {375 - 31, 1e9}).height);
  // The picture keeps its proportions at a width of 359, so 600 × 300 becomes 359 × 300 / 600 =
  // 179.5. The title is measured at 375 − 31 = 344 points wide and rounded up.
  EXPECT_DOUBLE_EQ(VZFindInfoCell::getCoureCellHeight(item), 179.5 + 45 + title);
  // A picture width of 0 leaves no proportion to scale by, so the picture adds nothing to the
  // height.
  auto noPicture = card(5, 0, 300, "标题");
  EXPECT_DOUBLE_EQ(VZFindInfoCell::getCoureCellHeight(noPicture), 45 + title);
  // A 40-character title is measured by its first 30.
  EXPECT_DOUBLE_EQ(VZFindInfoCell::getCoureCellHeight(card(5, 600, 300, std::string(40, 'x'))),
                   VZFindInfoCell::getCoureCellHeight(card(5, 600, 300, std::string(30, 'x'))));

  auto cell = kit::make<VZFindInfoCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "resultCell");
  cell->fillCoureCell(item);
  EXPECT_EQ(cell->lblCommentNum()->text(), "123456") << "comments are never abbreviated";
  cell->setIsVideo(true);
  cell->setFrame({0, 0, 375, VZFindInfoCell::getCoureCellHeight(item)});
  cell->layoutIfNeeded();
  const auto picture = cell->postImage()->frame();
  EXPECT_DOUBLE_EQ(cell->videoImage()->frame().size.width, 47);
  // The expected centre is half the picture's height with no origin added.
  EXPECT_DOUBLE_EQ(cell->videoImage()->frame().center().y, picture.size.height / 2);
}

}  // namespace
