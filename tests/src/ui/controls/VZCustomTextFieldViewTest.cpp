/*
 * Checks the form row view, which is built by one of several initialisers either around a text
 * field with a caption or around a button that opens a choice. The tests call each initialiser
 * with fixed strings and a frame, then walk the resulting subviews to compare frames, fonts,
 * colours, images and visibility. Subview order matters, because the star and the caption are
 * found by their position among their siblings.
 */
#include <gtest/gtest.h>

#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Label.h"
#include "kit/core/Make.h"
#include "kit/system/Device.h"
#include "ui/controls/VZCustomTextFieldView.h"

namespace {

const kit::Font kFont = kit::Font::named("FZLanTingHeiS-EL-GB", 15);

// Returns the direct subviews that are a T or derive from it, in their stacking order; views
// nested deeper are not searched.
template <class T>
std::vector<std::shared_ptr<T>> subviewsOf(const kit::View& v) {
  std::vector<std::shared_ptr<T>> out;
  for (auto& s : v.subviews())
    if (auto t = std::dynamic_pointer_cast<T>(s)) out.push_back(t);
  return out;
}

TEST(TextFieldFormRow, TextFieldArrangements) {
  struct Row {
    bool variant;  // the initialiser with showRed
    bool showRed;
    size_t leftViews;
    kit::Rect caption;
    kit::TextFieldViewMode clear;
  };
  // The first row uses the initialiser without showRed, so its true is not passed on and only
  // records that a star is expected. With a star the caption gives up 5 of the 70 asked for;
  // without one it keeps all 70 and moves left to 9.
  const Row rows[] = {
      {false, true, 2, {15, 0, 65, 30}, kit::TextFieldViewMode::WhileEditing},
      {true, true, 2, {15, 0, 65, 30}, kit::TextFieldViewMode::Never},
      {true, false, 1, {9, 0, 70, 30}, kit::TextFieldViewMode::Never},
  };
  for (const Row& row : rows) {
    auto r = kit::make<VZCustomTextFieldView>();
    if (row.variant) {
      r->initWithLeftStr("姓名", "请输入姓名", 70, {0, 0, 320, 44}, row.showRed);
    } else {
      r->initWithLeftStr("姓名", "请输入姓名", 70, {0, 0, 320, 44});
    }
    auto& field = r->textField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->frame(), (kit::Rect{0, 0, 320, 44}));
    EXPECT_EQ(field->placeholder(), "请输入姓名");
    EXPECT_EQ(field->font(), kFont);
    EXPECT_EQ(field->clearButtonMode(), row.clear);
    EXPECT_EQ(field->leftViewMode(), kit::TextFieldViewMode::Always);
    auto left = field->leftView();
    ASSERT_TRUE(left);
    // The holder is 5 wider than the 70 asked for and centred in the row: (44 - 30) / 2 = 7.
    EXPECT_EQ(left->frame(), (kit::Rect{0, 7, 75, 30}));
    ASSERT_EQ(left->subviews().size(), row.leftViews);
    // The caption is the last subview with or without a star, so back() finds it in both
    // arrangements.
    auto caption = std::dynamic_pointer_cast<kit::Label>(left->subviews().back());
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->frame(), row.caption);
    EXPECT_EQ(caption->text(), "姓名");
    EXPECT_EQ(caption->font(), kFont);
    EXPECT_EQ(caption->textColor(), colorWithHex(0x333333));
    if (row.leftViews == 2) {
      auto star = std::dynamic_pointer_cast<kit::ImageView>(left->subviews().front());
      ASSERT_TRUE(star && star->image());
      EXPECT_EQ(star->frame(), (kit::Rect{10, 12, 6, 6}));
    }
  }
}

TEST(TextFieldFormRow, ButtonArrangementsAndImagesByScreen) {
  for (double width : {375.0, 414.0}) {
    kit::ScopedScreen screen({width, 736}, width > 375 ? 3 : 2);
    // Both flags get the same value, so this loop shows that together they hide the star and the
    // arrow, not which flag hides which.
    for (bool flags : {false, true}) {
      auto r = kit::make<VZCustomTextFieldView>();
      r->initWithContentStr("选择城市", flags, flags, {0, 0, width, 44});
      auto& button = r->contentButton();
      ASSERT_TRUE(button);
      EXPECT_EQ(button->frame(), (kit::Rect{15, 0, width - 30, 44}));
      EXPECT_EQ(button->titleForState(kit::ControlStateNormal), "选择城市");
      EXPECT_EQ(button->titleColorForState(kit::ControlStateNormal), colorWithHex(0x333333));
      EXPECT_EQ(button->contentHorizontalAlignment(), kit::ControlContentHorizontalAlignment::Left);
      // Frames inside the button count from its own left edge, and its width is the row's less 30.
      // At 375 the button is 345 wide, which puts this picture at 280 and the arrow at 325.
      EXPECT_EQ(r->contImageView()->frame(), (kit::Rect{width - 30 - 65, 2, 40, 40}));
      EXPECT_TRUE(r->contImageView()->clipsToBounds());
      auto star = subviewsOf<kit::ImageView>(*r);
      ASSERT_EQ(star.size(), 1u);
      EXPECT_EQ(r->subviews().back(), star[0]) << "the star lies above the button";
      EXPECT_EQ(star[0]->frame(), (kit::Rect{10, 19, 6, 6}));
      EXPECT_EQ(star[0]->isHidden(), flags) << "true flags hide";
      EXPECT_EQ(star[0]->image()->scale(), 2) << "the star is the @2x file everywhere";
      std::shared_ptr<kit::ImageView> arrow;
      // The button holds several image views; leaving out the content picture and the button's own
      // image view leaves the arrow.
      for (auto& v : subviewsOf<kit::ImageView>(*button))
        if (v != r->contImageView() && v != button->imageView()) arrow = v;
      ASSERT_TRUE(arrow);
      EXPECT_EQ(arrow->frame(), (kit::Rect{width - 30 - 20, 12, 20, 20}));
      EXPECT_EQ(arrow->isHidden(), flags);
      EXPECT_EQ(arrow->image()->scale(), width > 375 ? 3 : 2) << width;
    }
  }

  auto r = kit::make<VZCustomTextFieldView>();
  // This initialiser puts a caption beside the button and takes the flags apart: false for the
  // first and true for the second, with the star shown.
  r->initWithLeftStr("所在城市", 70, "请选择", false, true, {0, 0, 320, 44});
  ASSERT_EQ(r->subviews().size(), 3u);
  EXPECT_FALSE(r->subviews()[0]->isHidden()) << "star first, shown";
  auto caption = std::dynamic_pointer_cast<kit::Label>(r->subviews()[1]);
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->frame(), (kit::Rect{16, 12, 70, 20}));
  EXPECT_EQ(r->subviews()[2], r->contentButton());
  // The button begins where the caption ends, 16 + 70 = 86, and stops 15 short of the right edge:
  // 320 - 86 - 15 = 219.
  EXPECT_EQ(r->contentButton()->frame(), (kit::Rect{86, 0, 219, 44}));
  EXPECT_EQ(r->contentButton()->titleColorForState(kit::ControlStateNormal), colorWithHex(0xCCCCCC));
  EXPECT_FALSE(r->contImageView());
}

}  // namespace
