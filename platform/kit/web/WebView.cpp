#include "kit/web/WebView.h"

#include <algorithm>

#include "kit/core/RunLoop.h"
#include "kit/lists/ScrollView.h"
#include "kit/stores/UserDefaults.h"
#include "kit/system/Device.h"

namespace kit {

std::string WebView::systemUserAgent() {
  std::string version = Device::current().systemVersion();
  std::replace(version.begin(), version.end(), '.', '_');
  return "Mozilla/5.0 (iPhone; CPU iPhone OS " + version +
         " like Mac OS X) AppleWebKit/601.1.46 (KHTML, like Gecko) Mobile/13E233";
}

void WebView::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  scrollView_ = make<ScrollView>();
  scrollView_->initWithFrame(bounds());
  scrollView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  addSubview(scrollView_);
  auto registered = UserDefaults::standard().stringForKey("UserAgent");
  userAgent_ = registered ? *registered : systemUserAgent();
}

Size WebView::sizeThatFits(Size) const {
  return {bounds().width(), std::max(contentHeight_, bounds().height())};
}

void WebView::layoutSubviews() {
  if (scrollView_) scrollView_->setFrame(bounds());
}

void WebView::loadRequest(const URLRequest& request) {
  navigate(request, WebViewNavigationType::Other, true);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  html_ = html;
  navigate(URLRequest{baseURL.empty() ? "about:blank" : baseURL}, WebViewNavigationType::Other, true);
}

void WebView::reload() {
  if (request_) navigate(*request_, WebViewNavigationType::Reload, true, index_);
}

void WebView::stopLoading() {
  provisional_.reset();
}

void WebView::goBack() {
  if (canGoBack()) navigate(history_[index_ - 1], WebViewNavigationType::BackForward, true, index_ - 1);
}

void WebView::goForward() {
  if (canGoForward()) navigate(history_[index_ + 1], WebViewNavigationType::BackForward, true, index_ + 1);
}

bool WebView::requestFromPageForTests(const URLRequest& request, WebViewNavigationType type, bool mainFrame) {
  return navigate(request, type, mainFrame);
}

bool WebView::navigate(const URLRequest& request, WebViewNavigationType type, bool mainFrame, int historyIndex) {
  auto keep = self<WebView>();
  auto d = delegate();
  URLRequest r = request;
  if (!mainFrame && r.mainDocumentURL.empty() && request_) r.mainDocumentURL = request_->url;
  if (mainFrame) r.mainDocumentURL = r.url;
  if (d && !d->shouldStartLoadWithRequest(*this, r, type)) return false;
  if (!mainFrame) return true;
  if (provisional_) {
    provisional_.reset();
    if (d) d->didFailLoadWithError(*this, Error{kURLErrorDomain, url_error::kCancelled, "cancelled"});
  }
  provisional_ = r;
  provisionalType_ = type;
  provisionalIndex_ = historyIndex;
  if (d) d->webViewDidStartLoad(*this);
  if (autoFinish_) {
    std::weak_ptr<WebView> weak = keep;
    RunLoop::main().post([weak, r] {
      auto self = weak.lock();
      if (self && self->provisional_ && self->provisional_->url == r.url) self->finishLoadForTests();
    });
  }
  return true;
}

bool WebView::finishLoadForTests(const std::string& title, std::optional<double> contentHeight) {
  if (!provisional_) return false;
  auto keep = self<WebView>();
  URLRequest r = *provisional_;
  provisional_.reset();
  request_ = r;
  title_ = title;
  contentHeight_ = std::max(0.0, contentHeight.value_or(0));
  if (contentHeight) scrollView_->setContentSize({bounds().width(), contentHeight_});
  if (provisionalType_ == WebViewNavigationType::BackForward && provisionalIndex_ >= 0) {
    index_ = provisionalIndex_;
  } else if (provisionalType_ == WebViewNavigationType::Reload && index_ >= 0) {
    history_[index_] = r;
  } else {
    history_.erase(history_.begin() + (index_ + 1), history_.end());
    history_.push_back(r);
    index_ = static_cast<int>(history_.size()) - 1;
  }
  if (auto d = delegate()) d->webViewDidFinishLoad(*this);
  return true;
}

bool WebView::failLoadForTests(const Error& error) {
  if (!provisional_) return false;
  auto keep = self<WebView>();
  provisional_.reset();
  if (auto d = delegate()) d->didFailLoadWithError(*this, error);
  return true;
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
  scripts_.push_back(script);
  if (scriptHandler_)
    if (auto r = scriptHandler_(script)) return *r;
  if (auto it = scripted_.find(script); it != scripted_.end()) return it->second;
  if (script == "navigator.userAgent") return userAgent_;
  if (script == "document.title") return title_;
  return {};
}

}  // namespace kit
