#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/stores/Settings.h"
#include "share/VZSnsModel.h"
#include "support/ServiceFixture.h"
#include "wechat/WXApi.h"

namespace {

// A page shared with its own picture: the message waits for the picture, fetched off the main
// thread, and leaves without a thumbnail when the fetch fails.
class PageShare : public svc::ServiceTest {
 protected:
  void share(const std::string& picture) {
    // Must be read before sharing, or a message already recorded by then would not be seen as new.
    before = WXApi::sentRequestsForTests().size();
    auto dic = std::make_shared<const nlohmann::json>(
        nlohmann::json{{"url", "https://m.example/p"}, {"imgurl", picture}, {"descContent", "描述"}});
    VZSnsModel::shareInstance()->shareBannerWithUrl("https://m.example/p", "标题", true, dic);
  }
  std::shared_ptr<SendMessageToWXReq> sent() {
    // The fetch is real work off the main thread, so this waits with a limit of 10 rather than for
    // a single pass of the loop.
    EXPECT_TRUE(lqtest::runUntil([&] { return WXApi::sentRequestsForTests().size() > before; }, 10));
    return std::dynamic_pointer_cast<SendMessageToWXReq>(WXApi::sentRequestsForTests().back());
  }
  size_t before = 0;
};

TEST_F(PageShare, TheMessageCarriesThePagesPictureOnceItArrived) {
  // A real PNG, 60 wide and 30 high, small enough to be carried as the thumbnail byte for byte.
  const std::string png =
      kit::pngRepresentation(*kit::imageFromMat(cv::Mat(30, 60, CV_8UC4, cv::Scalar(1, 2, 3, 255)))).value_or("");
  service.on("pic.png", {200, png, "image/png"});
  share(service.baseUrl() + "pic.png");
  // Checked before sent() first runs the loop.
  EXPECT_EQ(WXApi::sentRequestsForTests().size(), before) << "nothing leaves before the picture";
  auto req = sent();
  EXPECT_EQ(req->message->thumbData, png);
  EXPECT_EQ(req->message->title, "标题");
  EXPECT_EQ(req->message->description, "描述") << "the dictionary's description, not the title";
  EXPECT_EQ(req->scene, WXSceneTimeline);

  service.on("missing.png", {404, "", "text/plain"});
  share(service.baseUrl() + "missing.png");
  EXPECT_TRUE(sent()->message->thumbData.empty());
}

TEST_F(PageShare, ASlowPictureTimesOutAndTheMessageGoesWithoutIt) {
  // Set before share() so that the fetch uses it, and far below the limit in sent(), so the
  // message leaves before that wait gives up.
  kit::Settings::shared().setForTests("request_timeout", 0.3);
  service.on("slow.png", {200, "late", "image/png", {}, 3});
  share(service.baseUrl() + "slow.png");
  auto req = sent();
  EXPECT_TRUE(req->message->thumbData.empty());
  EXPECT_EQ(req->message->description, "描述");
}

}  // namespace
