// The album form's two modes, the choice card and the album header.
#include "AlbumFixture.h"
#include "album/VZMoveAlbumFeedCell.h"
#include "album/VZShopHeaderView.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "lq/images/ImageCache.h"
#include "lq/views/SpringAnimation.h"
#include "service/VZInterface.h"
#include "ui/album/VZAlbumFeedCell.h"
#include "ui/controls/VZBasetTextView.h"

namespace albumtest {
namespace {

// Keeps each confirmed pair of name and description in order and counts the presses of the second
// button. A form that closes with neither changed has closed silently.
class FormRecorder : public VZCustomAlbumeAlterViewDelegate {
 public:
  std::vector<std::pair<std::string, std::string>> oks;
  int cancels = 0;
  void clickOkButtonOfCustomTextField(const std::string& a, const std::string& b) override { oks.emplace_back(a, b); }
  void clickCancleButtonOfCustomTextField() override { ++cancels; }
};

class AlbumForm : public AlbumScreenTest {
 protected:
  void SetUp() override {
    AlbumScreenTest::SetUp();
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
  }
  // The flag also changes the meaning of the fifth text: in edit mode it is the description to
  // start from, in new mode the hint of an empty box. The delegate is set before the form is
  // shown, so no press can go unrecorded.
  std::shared_ptr<VZCustomAlbumeAlterView> open(bool edit) {
    auto form = kit::make<VZCustomAlbumeAlterView>();
    form->initWithTitle(edit ? "编辑相册" : "新建收藏", "保存", edit ? "删除相册" : "取消", "请输入相册名",
                        edit ? "旧的描述" : "请输入相册描述", edit);
    form->setDelegate(recorder);
    form->customTextFieldShow();
    return form;
  }
  // One recorder serves all forms of a test, so its pairs add up across them. That is why the
  // second form's result is read with back().
  std::shared_ptr<FormRecorder> recorder = std::make_shared<FormRecorder>();
};

TEST_F(AlbumForm, NewModeShowsAPlaceholderAndHandsOverBothTextsWithLineBreaks) {
  auto form = open(false);
  // The mode decides which of the two description views exists: here the one with a placeholder,
  // in edit mode the one holding text.
  ASSERT_TRUE(form->secondTextView());
  EXPECT_FALSE(form->secondTextViewForEditAlbum());
  EXPECT_TRUE(form->secondTextView()->isPlaceholderShowing());
  EXPECT_EQ(form->descriptionText(), "") << "an untouched description is empty";
  form->okAction();
  ASSERT_EQ(recorder->oks.size(), 1u);
  EXPECT_EQ(recorder->oks[0], (std::pair<std::string, std::string>{"", ""}));
  // The form leaves with an animation, so its absence can be checked only once that has run.
  settle(0.5);
  EXPECT_FALSE(shownForm());

  form = open(false);
  form->firstTextField()->setText("春");
  // The line break has to reach the delegate unchanged; it neither confirms the form nor turns
  // into a space.
  form->secondTextView()->setText("第一行\n第二行");
  form->okAction();
  EXPECT_EQ(recorder->oks.back(), (std::pair<std::string, std::string>{"春", "第一行\n第二行"}));
}

TEST_F(AlbumForm, EditModeStartsWithTheTextAndTheCancelButtonIsTold) {
  auto form = open(true);
  ASSERT_TRUE(form->secondTextViewForEditAlbum());
  EXPECT_EQ(form->secondTextViewForEditAlbum()->text(), "旧的描述");
  EXPECT_EQ(form->cancleButton()->titleForState(kit::ControlStateNormal), "删除相册");
  // The second button closes the form whatever its title. That it means deletion in edit mode is
  // for the delegate to decide.
  form->cancleAction();
  EXPECT_EQ(recorder->cancels, 1);
  settle(0.5);
  EXPECT_FALSE(shownForm());
}

TEST_F(AlbumForm, TheDimmerClosesSilentlyAndEditingRaisesTheCard) {
  auto form = open(false);
  const kit::Size s = kit::Screen::main().bounds().size;
  // This is checked right after showing, while the opening spring is still running. Settling first
  // would leave nothing for the editing below to stop.
  EXPECT_TRUE(lq::animationForKey(*form->backView(), VZCustomAlbumeAlterView::kSpringKey));
  form->textFieldShouldBeginEditing(*form->firstTextField());
  EXPECT_FALSE(lq::animationForKey(*form->backView(), VZCustomAlbumeAlterView::kSpringKey)) << "the spring stops";
  settle(0.5);
  // The card's centre rises 65 above the middle of the screen: at a height of 667 that is 333.5 −
  // 65 = 268.5.
  EXPECT_EQ(form->backView()->center().y, s.height / 2 - 65);
  // The point lies near the lower left corner, outside the raised card, so the dimmer receives the
  // tap.
  auto hit = kit::input::tap(kit::Point{20, 640});
  EXPECT_EQ(hit, form->blackView());
  settle(0.5);
  EXPECT_FALSE(shownForm());
  EXPECT_TRUE(recorder->oks.empty());
  EXPECT_EQ(recorder->cancels, 0);
}

TEST(AlbumCards, TheChoiceCardShowsANewEntryOrUpToThreeCovers) {
  auto grid = kit::make<lq::WaterfallGridView>();
  grid->initWithFrame({0, 0, 375, 600});
  EXPECT_EQ(VZMoveAlbumFeedCell::rowHeightForObject(nullptr, 300), 140);
  auto cell = kit::make<VZMoveAlbumFeedCell>();
  cell->initWithFrame({0, 0, 150, 140});
  cell->setUp();
  // A null object stands for the entry that creates an album: the add picture shows and the covers
  // hide.
  cell->fillCellWithObject(*grid, nullptr, 0);
  cell->layoutIfNeeded();
  EXPECT_EQ(cell->lblTitle()->text(), "  新建收藏");
  EXPECT_FALSE(cell->addAlbumImage()->isHidden());
  EXPECT_TRUE(cell->imageView1()->isHidden());
  // The picture is centred across the cell: (150 − 69) / 2 = 40.5.
  EXPECT_EQ(cell->addAlbumImage()->frame(), (kit::Rect{40.5, 24, 69, 69}));

  auto album = kit::make<VZMoveAlbumFeedCell>();
  album->initWithFrame({0, 0, 150, 140});
  album->setUp();
  // Four covers are given to a card with three image views, so the fourth has to be left out
  // without harm to the layout.
  album->fillCellWithObject(*grid, record(2, "法式", "", 4), 0);
  album->layoutIfNeeded();
  EXPECT_EQ(album->lblTitle()->text(), "  法式");
  // The top cover spans the cell less 5 on each side, 150 − 10 = 140. It ends at 55, and a gap of
  // 2.5 puts the lower row at 57.5. The same gap parts the lower two: 5 + 81 + 2.5 = 88.5.
  EXPECT_EQ(album->imageView1()->frame(), (kit::Rect{5, 5, 140, 50}));
  EXPECT_EQ(album->imageView2()->frame(), (kit::Rect{5, 57.5, 81, 54}));
  EXPECT_EQ(album->imageView3()->frame(), (kit::Rect{88.5, 57.5, 53, 54}));
  EXPECT_EQ(album->lblTitle()->frame(), (kit::Rect{0, 118.5, 150, 22}));
}

TEST(AlbumHeader, TheAlbumTypeShowsOneLineAndTheShopTypeReportsItsRows) {
  auto header = kit::make<VZShopHeaderView>();
  // The second argument picks the layout: 1 is the album header with its description line, 0 the
  // shop header with place and phone rows. The rows are not made for an album, so placeBtn() is
  // null there.
  header->initWithFrame({0, 10, 375, 45}, 1);
  ASSERT_TRUE(header->collectDes());
  EXPECT_EQ(header->collectDes()->frame(), (kit::Rect{15, 15, 290, 16}));
  EXPECT_EQ(header->collectDes()->numberOfLines(), 1);
  EXPECT_FALSE(header->placeBtn());

  struct Rows : HeaderViewDelegate {
    int place = 0, phone = 0;
    void onPlaceClick() override { ++place; }
    void onPhoneClick() override { ++phone; }
  };
  auto rows = std::make_shared<Rows>();
  auto shop = kit::make<VZShopHeaderView>();
  shop->initWithFrame({0, 0, 300, 90}, 0);
  shop->placeBtnAction();  // no delegate: nothing
  shop->setDelegate(rows);
  shop->placeBtnAction();
  shop->phoneBtnAction();
  // A tap on the header itself belongs to neither row, so both counts below stay at 1.
  shop->onUserHeaderTap();
  EXPECT_EQ(rows->place, 1);
  EXPECT_EQ(rows->phone, 1);
  EXPECT_EQ(shop->placeLabel()->frame().x(), 33);
  EXPECT_EQ(shop->phoneLabel()->frame().x(), 39);
}

}  // namespace
}  // namespace albumtest
