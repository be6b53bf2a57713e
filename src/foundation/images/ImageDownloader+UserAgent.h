#pragma once

#include <string>

#include "lq/Forward.h"

// The application's operations on the image downloader: the same User-Agent and model identifier
// as VZStringUtil gives the service's requests.
std::string fetchUserAgent(const lq::ImageDownloader& downloader);
std::string fetchDevicePlatform(const lq::ImageDownloader& downloader);

// Makes every image request carry the application's User-Agent (idempotent; the application calls
// it at launch, and the image loading helpers before each load).
void installImageDownloaderUserAgent();
