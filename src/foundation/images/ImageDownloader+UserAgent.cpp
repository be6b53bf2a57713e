/*
 * Forwards to VZStringUtil, and registers that same source with the downloader as its default
 * User-Agent provider.
 */
#include "foundation/images/ImageDownloader+UserAgent.h"

#include "foundation/values/VZStringUtil.h"
#include "lq/images/ImageDownloader.h"

std::string fetchUserAgent(const lq::ImageDownloader&) {
  return VZStringUtil::fetchUserAgent();
}

std::string fetchDevicePlatform(const lq::ImageDownloader&) {
  return VZStringUtil::fetchDevicePlatform();
}

void installImageDownloaderUserAgent() {
  // The static's initialiser runs once per process, even when first calls race, so repeated calls
  // cost only a check.
  static const bool installed = [] {
    lq::ImageDownloader::setDefaultUserAgentProvider([] { return VZStringUtil::fetchUserAgent(); });
    return true;
  }();
  (void)installed;
}
