#include "kit/web/WebView.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <mutex>
#include <utility>

#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/lists/ScrollView.h"
#include "kit/stores/UserDefaults.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/web/PageMarkup.h"
#include "kit/web/WebDocument.h"
#include "kit/web/WebFetches.h"
#include "kit/web/WebLoader.h"

namespace kit {

// The page's content inside the scroll view: draws the part of the document the canvas shows.
// While the page is laid out again in the background, it draws the picture of the part it showed
// before instead (`shown`, at `shownRect`), and the page is not touched.
class WebPageView : public View {
 public:
  std::weak_ptr<WebDocument> document;
  ImagePtr shown;
  Rect shownRect;
  bool drawsContent() const override { return true; }
  void drawRect(const Rect& rect) override {
    auto doc = document.lock();
    auto* g = GraphicsContext::current();
    if (!g || (!doc && !shown)) return;
    Rect clip = rect.intersection(g->clipBoundingBox());
    if (clip.width() <= 0 || clip.height() <= 0) return;
    // A page without a background of its own is drawn on white, as a browser draws it. Only the
    // part shown is filled: a path round the whole of a very long page would pass cairo's range.
    g->setFillColor(Color::whiteColor());
    g->fillRect(clip);
    if (doc)
      doc->draw(*g, clip);
    else
      g->drawImage(*shown, shownRect);
  }

  // Keeps a picture of the part of the page inside `visible` (page coordinates) to draw while
  // the page is away.
  void keepPictureOf(const WebDocument& doc, const Rect& visible) {
    shown.reset();
    const Rect r = visible.intersection({0, 0, bounds().width(), bounds().height()});
    if (r.width() < 1 || r.height() < 1) return;
    GraphicsContext canvas(r.size, true, Screen::main().scale());
    canvas.setFillColor(Color::whiteColor());
    canvas.fillRect({0, 0, r.width(), r.height()});
    canvas.translate(-r.x(), -r.y());
    doc.draw(canvas, r);
    shown = canvas.makeImage();
    shownRect = r;
  }
};

namespace {
// How long a page waits for each of its style sheets.
constexpr double kSheetTimeout = 15;
// The style sheets a page fetches, those it links and those they import: the ones past them are
// taken as failed (a page of tens of thousands of sheets is styled without most of them).
constexpr size_t kPageSheets = 256;

// The page shown in place of one the engine refused or gave up on: that it cannot be shown, and why.
std::shared_ptr<WebDocument> noticePage(const Error& error) {
  std::string why;
  for (char c : error.localizedDescription) {
    if (c == '<')
      why += "&lt;";
    else if (c == '&')
      why += "&amp;";
    else
      why += c;
  }
  return WebDocument::parse(
      "<!DOCTYPE html><html><body style=\"margin:0;padding:48px 24px;text-align:center;color:#666666;"
      "font-size:15px\"><p style=\"font-size:18px;color:#333333\">页面无法显示</p><p>" +
          why + "</p></body></html>",
      "about:blank", nullptr);
}

bool isHTTP(const std::string& url) {
  auto scheme = urlScheme(url);
  return scheme == "http" || scheme == "https";
}

// The scheme, host and port of an address ("http://h.test:8080").
std::string origin(const std::string& url) {
  const size_t authority = url.find("://");
  if (authority == std::string::npos) return url;
  const size_t end = url.find_first_of("/?#", authority + 3);
  std::string o = url.substr(0, end);
  std::transform(o.begin(), o.end(), o.begin(), [](unsigned char c) { return std::tolower(c); });
  return o;
}

// Whether an answer is read as a style sheet, as a browser reads one: of the type text/css (or of
// none), and of any type only where the page is in quirks mode and the sheet comes from the page's
// own origin. A page that links itself, or an address answering with its error page, is no sheet.
bool readsAsStyleSheet(const WebFetchResult& result, const std::string& sheetURL, bool quirks,
                       const std::string& pageURL) {
  const std::string& type = result.mimeType;
  if (type.empty() || type == "text/css" || type == "application/x-unknown-content-type") return true;
  return quirks && origin(result.url.empty() ? sheetURL : result.url) == origin(pageURL);
}
}  // namespace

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
  pageView_ = make<WebPageView>();
  pageView_->initWithFrame({0, 0, frame.width(), 0});
  pageView_->setUserInteractionEnabled(true);
  auto tap = make<TapGestureRecognizer>();
  std::weak_ptr<WebView> weak = self<WebView>();
  tap->initWithTarget(this, [weak](GestureRecognizer& g) {
    auto self = weak.lock();
    if (self && self->pageView_) self->tapPage(g.locationInView(self->pageView_.get()));
  });
  pageView_->addGestureRecognizer(tap);
  scrollView_->addSubview(pageView_);
}

bool WebView::tapPage(Point p) {
  if (!document_ || relayingOut_) return false;
  auto link = document_->linkAt(p);
  if (!link) return false;
  // A link to a place in the same page moves nothing here: there is no script and no anchor scroll.
  if (request_ && link->rfind(request_->url + "#", 0) == 0) return true;
  navigate(URLRequest{*link}, WebViewNavigationType::LinkClicked, true);
  return true;
}

std::optional<Rect> WebView::rectOfText(const std::string& text) const {
  if (!document_ || relayingOut_) return std::nullopt;
  auto r = document_->rectOfText(text);
  if (!r) return std::nullopt;
  return pageView_->convertRect(*r, this);
}

// The pages' queue: each page is parsed and laid out on a thread of its own, so that no page
// waits for another (the threads are kept, with what they measured, for later pages).
static const std::shared_ptr<Queue>& pagesQueue() {
  static const std::shared_ptr<Queue> queue = Queue::pool("web pages", 32);
  return queue;
}

namespace {
std::mutex gHookMutex;
std::function<void(const std::string&)> gPreparationHook;

void preparing(const std::string& url) {
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard lock(gHookMutex);
    hook = gPreparationHook;
  }
  if (hook) hook(url);
}
}  // namespace

void WebView::setPreparationHookForTests(std::function<void(const std::string& url)> hook) {
  std::lock_guard lock(gHookMutex);
  gPreparationHook = std::move(hook);
}

void WebView::layoutPage() {
  if (!document_ || !pageView_ || relayingOut_) return;
  const double width = bounds().width();
  if (width != laidOutWidth_ || !waitingPictures_.empty()) {
    relayout(width);
    return;
  }
  contentHeight_ = document_->height();
  // A page wider than the view (a wide table, a long line of code) scrolls sideways.
  const double pageWidth = std::max(width, document_->width());
  // The page's canvas reaches at least the bottom of the view: the root background fills it.
  pageView_->setFrame({0, 0, pageWidth, std::max(contentHeight_, bounds().height())});
  pageView_->setNeedsDisplay();
  scrollView_->setContentSize({pageWidth, contentHeight_});
}

// Lays the shown page out at the width on the pages' queue, with the pictures that arrived for it
// (decoded there) and its pictures rasterised there for the screen; until it is back, the view
// draws the picture of what it showed and the page is not touched (taps and pictures wait). Then
// the page is shown at the width the view has by then, with the pictures that arrived meanwhile.
void WebView::relayout(double width) {
  relayingOut_ = true;
  const uint64_t id = ++relayoutId_;
  const auto visible = scrollView_->convertRect(scrollView_->bounds(), pageView_.get());
  pageView_->keepPictureOf(*document_, visible);
  pageView_->document.reset();
  pageView_->setNeedsDisplay();
  std::weak_ptr<WebView> weak = self<WebView>();
  std::shared_ptr<WebDocument> page = document_;
  auto pictures = std::make_shared<std::vector<Picture>>(std::exchange(waitingPictures_, {}));
  const double scale = Screen::main().scale();
  ++pagesInPreparation_;
  pagesQueue()->async([weak, page, width, id, pictures, scale] {
    page->moveToThisThread();
    for (auto& p : *pictures) page->setImageData(p.url, std::move(p.bytes), p.mimeType);
    pictures->clear();
    page->layout(width);
    page->preparePictures(scale);
    RunLoop::main().post([weak, page, width, id] {
      page->moveToThisThread();
      auto self = weak.lock();
      // A page shown since, or none, ended the wait.
      if (!self || self->relayoutId_ != id || self->document_ != page) return;
      self->relayingOut_ = false;
      if (page->failure()) {
        self->showNotice(*page->failure());
        return;
      }
      self->pageView_->document = page;
      self->pageView_->shown.reset();
      self->laidOutWidth_ = width;
      self->layoutPage();
    });
    --pagesInPreparation_;
  });
}

// The page laid out in the background is not waited for (another takes its place).
void WebView::endRelayout() {
  relayingOut_ = false;
  ++relayoutId_;
  waitingPictures_.clear();
  if (pageView_) pageView_->shown.reset();
}

Size WebView::sizeThatFits(Size) const {
  return {bounds().width(), std::max(contentHeight_, bounds().height())};
}

void WebView::layoutSubviews() {
  if (scrollView_) scrollView_->setFrame(bounds());
  if (document_) layoutPage();
}

void WebView::loadRequest(const URLRequest& request) {
  navigate(request, WebViewNavigationType::Other, true);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  html_ = html;
  pendingHTML_ = true;
  navigate(URLRequest{baseURL.empty() ? "about:blank" : baseURL}, WebViewNavigationType::Other, true);
  pendingHTML_ = false;
}

void WebView::reload() {
  if (request_) navigate(*request_, WebViewNavigationType::Reload, true, index_);
}

void WebView::stopLoading() {
  provisional_.reset();
  ++loadId_;
  loadFetches_.reset();
  cancelPreparation();
}

// The page being prepared for the load that ended is not waited for: its parse ends early.
void WebView::cancelPreparation() {
  if (loadCancelled_) *loadCancelled_ = true;
  loadCancelled_ = std::make_shared<std::atomic<bool>>(false);
}

WebView::~WebView() {
  if (loadCancelled_) *loadCancelled_ = true;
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
  // Scripts are not run and a page reaches no files or inline documents: such a load fails at once
  // and leaves the running one alone.
  if (const std::string scheme = urlScheme(r.url); scheme == "javascript" || scheme == "file" || scheme == "data") {
    if (d) {
      d->webViewDidStartLoad(*this);
      d->didFailLoadWithError(*this, Error{kURLErrorDomain, url_error::kUnsupportedURL, "unsupported URL"});
    }
    return true;
  }
  if (provisional_) {
    provisional_.reset();
    if (d) d->didFailLoadWithError(*this, Error{kURLErrorDomain, url_error::kCancelled, "cancelled"});
  }
  cancelPreparation();
  // The load's fetches go before those of every page started earlier.
  loadFetches_ = PageFetches::start();
  provisional_ = r;
  provisionalType_ = type;
  provisionalIndex_ = historyIndex;
  uint64_t id = ++loadId_;
  bool fromString = pendingHTML_;
  if (d) d->webViewDidStartLoad(*this);
  if (fromString) {
    std::weak_ptr<WebView> weak = keep;
    std::string html = html_;
    RunLoop::main().post([weak, id, html, base = r.url] {
      auto self = weak.lock();
      if (!self || !self->provisional_ || self->loadId_ != id) return;
      self->pageArrived(html, base, "utf-8");
    });
    return true;
  }
  if (isHTTP(r.url) && WebLoader::shared()) {
    startFetch(r);
    return true;
  }
  if (autoFinish_) {
    std::weak_ptr<WebView> weak = keep;
    RunLoop::main().post([weak, r] {
      auto self = weak.lock();
      if (self && self->provisional_ && self->provisional_->url == r.url) self->finishLoadForTests();
    });
  }
  return true;
}

void WebView::startFetch(const URLRequest& r) {
  WebFetch fetch{r.url, userAgent_, r.url, r.timeoutInterval};
  std::weak_ptr<WebView> weak = self<WebView>();
  uint64_t id = loadId_;
  loadFetches_->fetchNow(fetch, [weak, id](const WebFetchResult& result) {
    auto self = weak.lock();
    if (!self || !self->provisional_ || self->loadId_ != id) return;
    if (result.error) {
      self->failLoadForTests(*result.error);
      return;
    }
    // A redirected load shows the page it arrived at: the shown request, the history and the
    // page's location are the address after the redirects, as a browser's are.
    if (!result.url.empty() && result.url != self->provisional_->url) {
      self->provisional_->url = result.url;
      self->provisional_->mainDocumentURL = result.url;
    }
    self->pageArrived(result.body, self->provisional_->url, result.textEncodingName);
  });
}

void WebView::pageArrived(const std::string& body, const std::string& url, const std::string& textEncodingName) {
  auto sheets = std::make_shared<WebDocument::StyleSheets>();
  preparePage(nullptr, std::make_shared<const std::string>(body), url, textEncodingName, sheets, 0);
}

// Sheets import sheets: they are fetched in a few rounds, then the page is shown with what it has.
constexpr int kSheetRounds = 4;

// Prepares the page on the pages' queue: parses it (the first round), or styles the page parsed
// then with the sheets fetched since (its tree kept, not parsed again), and lays it out at the
// view's width with its pictures ready once it is styled with every sheet it names (or with what
// it has in the last round); the page is shown when ready (`pageParsed`).
void WebView::preparePage(std::shared_ptr<WebDocument> page, std::shared_ptr<const std::string> body,
                          const std::string& url, const std::string& textEncodingName,
                          std::shared_ptr<WebDocument::StyleSheets> sheets, int round) {
  struct Prepared {
    std::shared_ptr<WebDocument> page;
    Error error;
    bool laidOut = false;
  };
  std::weak_ptr<WebView> weak = self<WebView>();
  const uint64_t id = loadId_;
  const double width = bounds().width();
  const bool last = round >= kSheetRounds || !WebLoader::shared();
  WebPageOptions options;
  options.cancelled = loadCancelled_.get();
  options.scale = Screen::main().scale();
  options.waitsForSheets = !last;
  ++pagesInPreparation_;
  pagesQueue()->async(
      [weak, id, page, body, url, textEncodingName, sheets, round, width, options, last, cancel = loadCancelled_] {
        auto prepared = std::make_shared<Prepared>();
        if (!page) {
          preparing(url);
          prepared->page = WebDocument::parse(*body, url, &prepared->error, textEncodingName, sheets.get(), options);
        } else {
          page->moveToThisThread();
          if (page->restyle(*sheets, &prepared->error, !last, cancel.get())) prepared->page = page;
        }
        auto& ready = prepared->page;
        if (ready && ready->styled() && (last || ready->missingStyleSheets().empty())) {
          ready->layout(width);
          ready->preparePictures(options.scale);
          prepared->laidOut = true;
        }
        // A page the engine gave up on as it laid it out fails its load.
        if (ready && ready->failure()) {
          prepared->error = *ready->failure();
          ready.reset();
        }
        RunLoop::main().post([weak, id, body, url, textEncodingName, sheets, round, width, prepared] {
          auto self = weak.lock();
          if (!self || !self->provisional_ || self->loadId_ != id) return;
          if (prepared->page) prepared->page->moveToThisThread();
          self->pageParsed(prepared->page, prepared->error, body, url, textEncodingName, sheets, round,
                           prepared->laidOut ? width : -1);
        });
        // Counted down once the result is posted, so that a page is always either counted or posted.
        --pagesInPreparation_;
      });
}

std::atomic<int> WebView::pagesInPreparation_{0};

int WebView::pagesInPreparation() {
  return pagesInPreparation_;
}

void WebView::pageParsed(std::shared_ptr<WebDocument> page, const Error& error, std::shared_ptr<const std::string> body,
                         const std::string& url, const std::string& textEncodingName,
                         std::shared_ptr<WebDocument::StyleSheets> sheets, int round, double laidOutWidth) {
  if (!page) {
    if (error.code == url_error::kCannotParseResponse) showNotice(error);
    failLoadForTests(error);
    return;
  }
  auto loader = WebLoader::shared();
  std::vector<std::string> missing = page->missingStyleSheets();
  if (page->styled() && (missing.empty() || !loader || round >= kSheetRounds)) {
    finishWithPage(std::move(page), laidOutWidth);
    return;
  }
  auto pending = std::make_shared<size_t>(0);
  std::weak_ptr<WebView> weak = self<WebView>();
  const uint64_t id = loadId_;
  auto arrived = [weak, id, page, body, url, textEncodingName, sheets, pending, round] {
    auto self = weak.lock();
    if (!self || !self->provisional_ || self->loadId_ != id || --*pending > 0) return;
    self->preparePage(page, body, url, textEncodingName, sheets, round + 1);
  };
  std::vector<std::string> fetched;
  for (const auto& sheet : missing) {
    if (isHTTP(sheet) && loader && loadFetches_ && sheets->size() < kPageSheets) fetched.push_back(sheet);
    (*sheets)[sheet] = "";
  }
  if (fetched.empty()) {
    preparePage(page, body, url, textEncodingName, sheets, round + 1);
    return;
  }
  *pending = fetched.size();
  // A sheet that names no encoding is read in its page's.
  const std::string pageEncoding = pageTextEncoding(*body, textEncodingName);
  const bool quirks = page->quirksMode();
  for (const auto& sheet : fetched) {
    WebFetch fetch{sheet, userAgent_, provisional_->url, std::min(provisional_->timeoutInterval, kSheetTimeout)};
    loadFetches_->fetch(fetch, [sheets, sheet, arrived, pageEncoding, quirks, url](const WebFetchResult& result) {
      const bool read = !result.error && readsAsStyleSheet(result, sheet, quirks, url);
      (*sheets)[sheet] = read ? styleSheetText(result.body, result.textEncodingName, pageEncoding) : std::string();
      arrived();
    });
  }
}

void WebView::finishWithPage(std::shared_ptr<WebDocument> page, double laidOutWidth) {
  auto keep = self<WebView>();
  if (laidOutWidth != bounds().width()) {
    // The view's width changed while the page was prepared (or the page was not laid out): it is
    // laid out at the new one on the pages' queue first.
    std::weak_ptr<WebView> weak = keep;
    const uint64_t id = loadId_;
    const double width = bounds().width();
    std::shared_ptr<WebDocument> prepared = std::move(page);
    ++pagesInPreparation_;
    const double scale = Screen::main().scale();
    pagesQueue()->async([weak, id, prepared, width, scale] {
      prepared->moveToThisThread();
      prepared->layout(width);
      prepared->preparePictures(scale);
      RunLoop::main().post([weak, id, prepared, width] {
        prepared->moveToThisThread();
        auto self = weak.lock();
        if (!self || !self->provisional_ || self->loadId_ != id) return;
        self->finishWithPage(prepared, width);
      });
      --pagesInPreparation_;
    });
    return;
  }
  endRelayout();
  document_ = std::move(page);
  pageView_->document = document_;
  shownFetches_ = std::move(loadFetches_);
  laidOutWidth_ = laidOutWidth;
  layoutPage();
  // A new page rests at its top, which lies below the scroll view's top inset (under a bar).
  const EdgeInsets inset = scrollView_->contentInset();
  scrollView_->setContentOffset({-inset.left, -inset.top});
  completeLoad(document_->title(), contentHeight_);
  fetchPictures();
}

void WebView::showNotice(const Error& error) {
  auto notice = noticePage(error);
  if (!notice || !pageView_) return;
  endRelayout();
  laidOutWidth_ = bounds().width();
  notice->layout(laidOutWidth_);
  document_ = std::move(notice);
  pageView_->document = document_;
  shownFetches_.reset();
  layoutPage();
  const EdgeInsets inset = scrollView_->contentInset();
  scrollView_->setContentOffset({-inset.left, -inset.top});
}

void WebView::fetchPictures() {
  if (!document_ || !shownFetches_ || !WebLoader::shared()) return;
  std::weak_ptr<WebView> weakView = self<WebView>();
  std::weak_ptr<WebDocument> weakPage = document_;
  for (const auto& url : document_->imageURLs()) {
    if (!isHTTP(url)) continue;
    WebFetch fetch{url, userAgent_, request_ ? request_->url : std::string(),
                   request_ ? request_->timeoutInterval : 60};
    shownFetches_->fetch(fetch, [weakView, weakPage, url](const WebFetchResult& result) {
      auto self = weakView.lock();
      auto page = weakPage.lock();
      if (!self || !page || self->document_ != page) return;
      // A picture that failed to load is given as no bytes: its box shows its alternative text, as
      // bytes that are not a picture within the size limit do. It is decoded as the page is laid
      // out again on the pages' queue (or once the page is back from the layout under way).
      self->waitingPictures_.push_back({url, result.error ? std::string() : result.body, result.mimeType});
      self->layoutPage();
    });
  }
}

bool WebView::finishLoadForTests(const std::string& title, std::optional<double> contentHeight) {
  if (!provisional_) return false;
  endRelayout();
  document_.reset();
  pageView_->document.reset();
  shownFetches_ = std::move(loadFetches_);
  pageView_->setFrame({0, 0, bounds().width(), 0});
  completeLoad(title, contentHeight);
  return true;
}

void WebView::completeLoad(const std::string& title, std::optional<double> contentHeight) {
  auto keep = self<WebView>();
  URLRequest r = *provisional_;
  provisional_.reset();
  ++loadId_;
  request_ = r;
  title_ = title;
  contentHeight_ = std::max(0.0, contentHeight.value_or(0));
  if (contentHeight)
    scrollView_->setContentSize(
        {document_ ? std::max(bounds().width(), document_->width()) : bounds().width(), contentHeight_});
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
}

bool WebView::failLoadForTests(const Error& error) {
  if (!provisional_) return false;
  auto keep = self<WebView>();
  provisional_.reset();
  ++loadId_;
  loadFetches_.reset();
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
  if (script == "document.location.href") return request_ ? request_->url : std::string();
  return {};
}

}  // namespace kit
