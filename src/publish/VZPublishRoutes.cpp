/*
 * Builds the pages on which a post is written and hands them back unshown, so the caller decides
 * how to present them. Two routes set up a VZPostNewController, one from pictures and a store, the
 * other for a topic, while the try-on route fills a VZPostVC with images, nails, points and
 * angles. Each page is initialised first and gets its values through setters afterwards.
 */
#include "ui/routes/VZPublishRoutes.h"

#include "publish/VZPostNewController.h"
#include "publish/VZPostVC.h"

std::shared_ptr<kit::ViewController> VZRoutes::newPost(int64_t imageFrom, const std::vector<kit::ImagePtr>& pictures,
                                                       const std::optional<std::string>& storeId,
                                                       const std::optional<std::string>& storeName) {
  auto post = kit::make<VZPostNewController>();
  post->initWithShowBackButton(true);
  post->setImageFrom(imageFrom);
  post->setPostArray(pictures);
  post->setStore_id(storeId);
  post->setStore_name(storeName);
  return post;
}

std::shared_ptr<kit::ViewController> VZRoutes::newTopicPost(const std::optional<std::string>& tagName) {
  auto publish = kit::make<VZPostNewController>();
  publish->initWithShowBackButton(true);
  publish->setImageFrom(0);
  publish->setPostArray({});
  publish->setIsTopical(true);
  // The optional tag becomes a list: "gel" gives {"gel"}, and no tag gives an empty list rather
  // than a list holding an empty word.
  publish->setTopicalFlags(tagName ? std::vector<std::string>{*tagName} : std::vector<std::string>{});
  return publish;
}

std::shared_ptr<kit::ViewController> VZRoutes::tryOnPost(const kit::ImagePtr& thumb, const kit::ImagePtr& photo,
                                                         const kit::ImagePtr& blurred,
                                                         std::vector<std::string> background,
                                                         std::vector<std::string> gifNails,
                                                         std::vector<VZNailRecord> nails,
                                                         std::vector<kit::Point> points, std::vector<double> angles) {
  auto post = kit::make<VZPostVC>();
  post->initWithShowBackButton(false);
  post->setThumbImage(thumb);
  post->setPhotoImage(photo);
  post->setGuassImage(blurred);
  // The lists came in by value, so they can be moved on to the page without another copy here.
  post->setBackGifGdArray(std::move(background));
  post->setGifNailArray(std::move(gifNails));
  post->setNailsInfoArray(std::move(nails));
  post->setSavePointArray(std::move(points));
  post->setSaveAngleArray(std::move(angles));
  return post;
}
