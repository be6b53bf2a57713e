/*
 * Starts remote picture loads on image views, in a plain form and one with callbacks. Both return
 * early on a missing URL and install the User-Agent before starting the load, so that the request
 * can go out with it.
 */
#include "foundation/images/UIImageView+WebImage.h"

#include "foundation/images/ImageDownloader+UserAgent.h"
#include "lq/images/WebImageViews.h"

void imageWithUrlStr(const std::shared_ptr<kit::ImageView>& view, const std::optional<std::string>& url,
                     const kit::ImagePtr& phImage) {
  if (!url) return;
  installImageDownloaderUserAgent();
  lq::setImageWithURL(view, *url, phImage);
}

void imageWithUrlStr(const std::shared_ptr<kit::ImageView>& view, const std::optional<std::string>& url,
                     const kit::ImagePtr& phImage, lq::ImageDownloader::Progress progressBlock,
                     lq::WebImageManager::Completed completedBlock) {
  if (!url) return;
  installImageDownloaderUserAgent();
  lq::setImageWithURL(view, *url, phImage, lq::WebImageRetryFailed | lq::WebImageLowPriority, std::move(progressBlock),
                      std::move(completedBlock));
}
