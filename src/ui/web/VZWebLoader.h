#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/graphics/Color.h"

// What the web page and the web cashier do alike to show a page: its title in the navigation
// bar, the line naming the site under it, loading the address, and the user agent.
namespace vzweb {

// The page's title for the navigation bar: 17.5 points, centred, on clear, in `textColor`.
std::shared_ptr<kit::Label> barTitleLabel(const kit::Rect& frame, kit::Color textColor);

// The "网页由 <host> 提供" line, 20 high at y across `width`: 10 points, centred, on clear.
std::shared_ptr<kit::Label> siteLabel(double width, double y, const std::string& host, kit::Color textColor);

// Loads the address (when there is one) into the web view, never from a cache and within 60
// seconds.
void loadAddress(kit::WebView& webView, const std::optional<std::string>& url);

// Registers the "UserAgent" default as the system's agent + "/" + the application's, unless the
// system's agent ends with the application's already; returns the application's.
std::string registerUserAgent();

}  // namespace vzweb
