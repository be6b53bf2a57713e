// The shop's QR-code card: the save button's first-tap flag and where the code and button sit.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/system/Device.h"
#include "support/TestEnvironment.h"
#include "ui/shop/VZShopQRCodeView.h"

namespace {

// The QR card's save button.
struct Saves : VZShopQRCodeViewDelegate {
  // Both lists grow in the same call, so equal positions in them belong to the same tap.
  std::vector<bool> firsts;
  std::vector<kit::ImagePtr> images;
  void downImageToAlbumWithImage(const kit::ImagePtr& image, bool isFirst) override {
    images.push_back(image);
    firsts.push_back(isFirst);
  }
};

TEST(QRCodeCard, TheFirstTapReportsFirstAndTheFlagDropsWithOrWithoutADelegate) {
  auto card = kit::make<VZShopQRCodeView>();
  card->initWithFrame(kit::Screen::main().bounds());
  auto saves = std::make_shared<Saves>();
  card->setDelegate(saves);
  // A small opaque black picture is enough, since the delegate must receive the very same image
  // object and its pixels are never compared.
  auto picture = kit::imageFromMat(cv::Mat(20, 20, CV_8UC4, cv::Scalar(0, 0, 0, 255)));
  card->codeImageView()->setImage(picture);
  EXPECT_TRUE(card->first());
  card->downloadButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  card->downloadButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  // The flag goes out as true with the first tap and is already false for the second, while the
  // picture is sent both times.
  EXPECT_EQ(saves->firsts, (std::vector<bool>{true, false}));
  EXPECT_EQ(saves->images, (std::vector<kit::ImagePtr>{picture, picture}));

  auto alone = kit::make<VZShopQRCodeView>();
  alone->initWithFrame(kit::Screen::main().bounds());
  // The tap handler is called directly with no delegate set. Nobody hears of this tap, yet it uses
  // up the flag, so a delegate that joins later gets false from its first call.
  alone->downloadTapped();
  EXPECT_FALSE(alone->first());
  alone->setDelegate(saves);
  alone->downloadTapped();
  EXPECT_EQ(saves->firsts.back(), false) << "the flag went with the first tap";
}

TEST(QRCodeCard, TheCodeIsCentredOnTheScreenAndTheButtonSitsInTheCardsCorner) {
  // The screen is 568 high and the card 500, so the frames below show which of the two each part
  // is placed by. The substitute screen must be in place before the card is built.
  kit::ScopedScreen screen({320, 568}, 2);
  auto card = kit::make<VZShopQRCodeView>();
  card->initWithFrame({0, 0, 320, 500});
  // The 200-point code is centred on the screen: (320 - 200) / 2 = 60 and (568 - 200) / 2 = 184.
  // The card's height would have given 150.
  EXPECT_EQ(card->codeImageView()->frame(), (kit::Rect{60, 184, 200, 200}));
  // The button ends at 455 + 31 = 486, which is 14 above the bottom of the 500-point card.
  EXPECT_EQ(card->downloadButton()->frame(), (kit::Rect{20, 455, 31, 31})) << "from the card's own height";
  EXPECT_TRUE(card->downloadButton()->imageForState(kit::ControlStateNormal));
  // The text starts 30 below the code, at 184 + 200 + 30 = 414, and so follows the screen too.
  EXPECT_EQ(card->scanLabel()->frame(), (kit::Rect{50, 414, 220, 20}));
  EXPECT_EQ(card->scanLabel()->text(), "扫一扫");
}

}  // namespace
