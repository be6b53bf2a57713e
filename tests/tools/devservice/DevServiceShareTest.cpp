/*
 * Shares a post and a goods through VZSnsModel, takes the requests recorded by WXApi and
 * QQApiInterface, and fetches the addresses in them from the running service. SetUp() points the
 * app's addresses at that service first, because fetch() expects each address to begin with its
 * base URL. The picture fetched for the QQ share is then put into the same payload for a second
 * WeChat share.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include "DevServiceFixture.h"
#include "kit/graphics/Image.h"
#include "service/orders/VZSubscribeListItem.h"
#include "share/VZShareData.h"
#include "share/VZSnsModel.h"
#include "tencent/QQApiInterface.h"
#include "wechat/WXApi.h"

namespace {

// What the share operations hand to the networks points at pages and pictures the service serves.
class DevServiceShare : public devtest::DevServiceTest {
 protected:
  void SetUp() override {
    DevServiceTest::SetUp();
    const std::string base = server.baseUrl();
    // The base URL ends in a slash, so paths are appended without one. Only onLineDetailShare
    // drops it, by cutting the last character, because the goods link adds a path that starts with
    // its own slash.
    lqtest::useEnvironment({{"onLineApi", base},
                            {"onLineSecureApi", base},
                            {"architectApi", base},
                            {"onLineImageApi", base + "image/getimage/"},
                            {"onLineShare", base + "detail.html?from_share=1&id="},
                            {"onLineDetailShare", base.substr(0, base.size() - 1)}});
  }
  // Cuts the base off the address and puts one slash back: base + "detail.html?id=1" is requested
  // as "/detail.html?id=1".
  httplib::Result fetch(const std::string& address) {
    const std::string base = server.baseUrl();
    EXPECT_TRUE(address.starts_with(base)) << address;
    httplib::Client client("127.0.0.1", server.port());
    return client.Get(("/" + address.substr(base.size())).c_str());
  }
  // Needs at least one recorded request, as back() has no meaning on an empty list. The cast gives
  // null when the last request is of another kind.
  std::shared_ptr<SendMessageToWXReq> lastWX() {
    return std::dynamic_pointer_cast<SendMessageToWXReq>(WXApi::sentRequestsForTests().back());
  }
};

TEST_F(DevServiceShare, APostAndAGoodsSharedToWeChatLinkToServedPagesAndPictures) {
  auto model = VZSnsModel::shareInstance();
  auto data = std::make_shared<VZShareData>();
  data->postId = "1";
  data->content = "好看的猫眼";
  data->imageId = "p11";
  data->imageWidth = 120;
  data->imageHeight = 60;
  model->sentToWX(data, true);
  auto page = std::dynamic_pointer_cast<WXWebpageObject>(lastWX()->message->mediaObject);
  ASSERT_TRUE(page);
  auto served = fetch(page->webpageUrl);
  ASSERT_TRUE(served);
  EXPECT_EQ(served->status, 200);

  // The picture of the payload's size is the one the image service cuts to that size.
  model->shareToQQZonePost(data, std::nullopt);
  auto request = std::dynamic_pointer_cast<SendMessageToQQReq>(QQApiInterface::sentRequestsForTests().back());
  auto news = std::dynamic_pointer_cast<QQApiNewsObject>(request->message);
  ASSERT_TRUE(news);
  auto picture = fetch(news->previewImageURL);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->status, 200) << news->previewImageURL;
  auto image = kit::Image::imageWithData(picture->body);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 120);
  EXPECT_EQ(image->pixelHeight(), 60);
  // Its thumbnail on WeChat is made from the same picture, fetched and shared again.
  data->shareImage = image;
  model->sentToWX(data, false);
  auto thumb = kit::Image::imageWithData(lastWX()->message->thumbData);
  ASSERT_TRUE(thumb);
  EXPECT_EQ(thumb->pixelWidth(), 120);

  auto goods = std::make_shared<VZSubscribeListItem>();
  goods->goods_title = "猫眼";
  model->shareDetailWith("1", 0, true, goods);
  auto goodsPage = std::dynamic_pointer_cast<WXWebpageObject>(lastWX()->message->mediaObject);
  ASSERT_TRUE(goodsPage);
  EXPECT_NE(goodsPage->webpageUrl.find("/style/styledetail.html?id=1"), std::string::npos);
  auto goodsServed = fetch(goodsPage->webpageUrl);
  ASSERT_TRUE(goodsServed);
  EXPECT_EQ(goodsServed->status, 200);
}

}  // namespace
