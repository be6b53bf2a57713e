/*
 * Hands remote pictures for buttons to lq's loader, with the User-Agent provider installed before
 * the request is made.
 */
#include "foundation/images/UIButton+WebImage.h"

#include "foundation/images/ImageDownloader+UserAgent.h"
#include "lq/images/WebImageViews.h"

void imageWithUrlStr(const std::shared_ptr<kit::Button>& button, const std::optional<std::string>& url,
                     const kit::ImagePtr& phImage) {
  // Without a URL the button is left untouched, so the placeholder is not set either.
  if (!url) return;
  installImageDownloaderUserAgent();
  lq::setImageWithURL(button, *url, kit::ControlStateNormal, phImage);
}

void imageWithUrlStr(const std::shared_ptr<kit::Button>& button, const std::optional<std::string>& url,
                     const kit::ImagePtr& phImage, uint64_t state, lq::WebImageManager::Completed completedBlock) {
  // completedBlock is dropped uncalled here, so a caller must not wait for it when the URL is
  // missing.
  if (!url) return;
  installImageDownloaderUserAgent();
  lq::setImageWithURL(button, *url, static_cast<unsigned>(state), phImage,
                      lq::WebImageRetryFailed | lq::WebImageLowPriority, std::move(completedBlock));
}
