#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Error.h"
#include "kit/views/View.h"
#include "kit/web/URLRequest.h"

namespace kit {

class PageFetches;
class ScrollView;
class WebDocument;
class WebPageView;
class WebView;

enum class WebViewNavigationType : int {
  LinkClicked = 0,
  FormSubmitted = 1,
  BackForward = 2,
  Reload = 3,
  FormResubmitted = 4,
  Other = 5,
};

class WebViewDelegate {
 public:
  virtual ~WebViewDelegate() = default;
  // Asked for every request of the page (main frame or not); false refuses it.
  virtual bool shouldStartLoadWithRequest(WebView&, const URLRequest&, WebViewNavigationType) { return true; }
  virtual void webViewDidStartLoad(WebView&) {}
  virtual void webViewDidFinishLoad(WebView&) {}
  virtual void didFailLoadWithError(WebView&, const Error&) {}
};

// A web page view. Every main-frame load and every link the person taps is first offered to the
// delegate. Pages (HTML strings and fetched answers) are parsed and laid out on a background
// queue and shown when ready; http and https pages, their style sheets and pictures are fetched
// through the installed WebLoader (without one, loads stay open until a test finishes or fails
// them), a few at a time for each page and for all views, those of the page started last first
// (see PageFetches); a page fetches at most 256 style sheets. A finished page is laid out at the
// view's width inside the scroll view, whose content height is the page's height; a tap on a link
// follows it. Scripts are not run: they are recorded and answered as tests script them. A
// main-frame load that starts while another runs cancels it (did-fail with -999). A page the
// engine refuses or gives up on (-1017) shows, in its place, that it cannot be shown and why (the
// error's description), and its load fails.
class WebView : public View {
 public:
  static std::string systemUserAgent();
  // How many pages are being parsed and laid out in the background; each is posted to the main
  // loop when it is ready.
  static int pagesInPreparation();
  // Called on a page's thread as each page starts to be parsed, with its address; nothing to end.
  static void setPreparationHookForTests(std::function<void(const std::string& url)> hook);

  ~WebView() override;

  void initWithFrame(const Rect& frame) override;

  std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<WebViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<ScrollView>& scrollView() const { return scrollView_; }

  void loadRequest(const URLRequest& request);
  void loadHTMLString(const std::string& html, const std::string& baseURL);
  void reload();
  void stopLoading();
  bool canGoBack() const { return index_ > 0; }
  bool canGoForward() const { return index_ + 1 < static_cast<int>(history_.size()); }
  void goBack();
  void goForward();
  bool isLoading() const { return provisional_.has_value(); }
  // The page's request: the last main-frame load that finished (nothing before the first).
  const std::optional<URLRequest>& request() const { return request_; }
  // The main-frame load that runs (nothing when none does).
  const std::optional<URLRequest>& provisionalRequest() const { return provisional_; }

  // Records the script and answers what a test scripted for it ("navigator.userAgent" answers
  // the user agent, "document.title" the page's title and "document.location.href" the shown
  // page's address unless scripted; anything else "").
  std::string stringByEvaluatingJavaScriptFromString(const std::string& script);

  // The user agent this view sends: the "UserAgent" user default when registered or stored at
  // its creation, else the system's.
  const std::string& userAgent() const { return userAgent_; }

  bool scalesPageToFit() const { return scalesPageToFit_; }
  void setScalesPageToFit(bool s) { scalesPageToFit_ = s; }
  bool allowsInlineMediaPlayback() const { return inlineMedia_; }
  void setAllowsInlineMediaPlayback(bool a) { inlineMedia_ = a; }
  bool mediaPlaybackRequiresUserAction() const { return mediaNeedsAction_; }
  void setMediaPlaybackRequiresUserAction(bool m) { mediaNeedsAction_ = m; }
  unsigned dataDetectorTypes() const { return dataDetectorTypes_; }
  void setDataDetectorTypes(unsigned t) { dataDetectorTypes_ = t; }

  // Playing the page. A request the page makes (a link, a form, a frame, a bridge call);
  // returns whether the delegate let it through.
  bool requestFromPageForTests(const URLRequest& request,
                               WebViewNavigationType type = WebViewNavigationType::LinkClicked, bool mainFrame = true);
  // The running main-frame load finishes with the page's title and, when given, the height of the
  // page's content (which becomes the scroll view's content height); false when none runs.
  bool finishLoadForTests(const std::string& title = "", std::optional<double> contentHeight = std::nullopt);
  bool failLoadForTests(const Error& error);
  // Every load finishes by itself on the next turn of the main loop.
  void setFinishesLoadsAutomaticallyForTests(bool a) { autoFinish_ = a; }
  void setScriptResultForTests(const std::string& script, const std::string& result) { scripted_[script] = result; }
  void setScriptHandlerForTests(std::function<std::optional<std::string>(const std::string&)> h) {
    scriptHandler_ = std::move(h);
  }
  const std::vector<std::string>& evaluatedScriptsForTests() const { return scripts_; }
  const std::string& loadedHTMLForTests() const { return html_; }
  const std::string& title() const { return title_; }

  // The view's width and the larger of the page's content height and the view's own height.
  Size sizeThatFits(Size size) const override;
  void layoutSubviews() override;

  // The page shown (nullptr before the first page an engine drew, or after a scripted finish).
  // When the view's width changes, the page is laid out again on the pages' queue and shown at the
  // new width when ready (counted by `pagesInPreparation`); meanwhile the view draws what it
  // showed, and taps and `rectOfText` find nothing.
  const WebDocument* document() const { return document_.get(); }
  // A tap at a point of the page (page coordinates): follows the link there, if any, as a
  // LinkClicked request. Returns whether a link was there.
  bool tapPage(Point p);
  // Where the page shows the text, in this view's coordinates (scrolling applied); nothing when
  // no page is drawn or the page does not show it.
  std::optional<Rect> rectOfText(const std::string& text) const;

 private:
  bool navigate(const URLRequest& request, WebViewNavigationType type, bool mainFrame, int historyIndex = -1);
  void startFetch(const URLRequest& r);
  void pageArrived(const std::string& body, const std::string& url, const std::string& textEncodingName);
  void preparePage(std::shared_ptr<WebDocument> page, std::shared_ptr<const std::string> body, const std::string& url,
                   const std::string& textEncodingName, std::shared_ptr<std::map<std::string, std::string>> sheets,
                   int round);
  void pageParsed(std::shared_ptr<WebDocument> page, const Error& error, std::shared_ptr<const std::string> body,
                  const std::string& url, const std::string& textEncodingName,
                  std::shared_ptr<std::map<std::string, std::string>> sheets, int round, double laidOutWidth);
  void finishWithPage(std::shared_ptr<WebDocument> page, double laidOutWidth = -1);
  // Shows, in place of the page, that the engine refused it or gave up on it, and why.
  void showNotice(const Error& error);
  void completeLoad(const std::string& title, std::optional<double> contentHeight);
  void fetchPictures();
  void layoutPage();
  void relayout(double width);
  void endRelayout();
  void cancelPreparation();

  static std::atomic<int> pagesInPreparation_;
  std::weak_ptr<WebViewDelegate> delegate_;
  std::shared_ptr<ScrollView> scrollView_;
  std::string userAgent_;
  std::optional<URLRequest> request_;
  std::optional<URLRequest> provisional_;
  WebViewNavigationType provisionalType_ = WebViewNavigationType::Other;
  int provisionalIndex_ = -1;
  std::vector<URLRequest> history_;
  int index_ = -1;
  std::string title_, html_;
  double contentHeight_ = 0;
  std::vector<std::string> scripts_;
  std::map<std::string, std::string> scripted_;
  std::function<std::optional<std::string>(const std::string&)> scriptHandler_;
  bool autoFinish_ = false;
  bool pendingHTML_ = false;
  uint64_t loadId_ = 0;
  std::shared_ptr<std::atomic<bool>> loadCancelled_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<WebDocument> document_;
  std::shared_ptr<WebPageView> pageView_;
  // The fetches of the load that runs (the page, its sheets) and of the page shown (its pictures),
  // each sent in turn with every other page's, those of the page started last first.
  std::shared_ptr<PageFetches> loadFetches_, shownFetches_;
  double laidOutWidth_ = -1;
  bool relayingOut_ = false;  // the page is being laid out on the pages' queue
  uint64_t relayoutId_ = 0;
  struct Picture {
    std::string url, bytes, mimeType;
  };
  std::vector<Picture> waitingPictures_;  // arrived while the page was away
  bool scalesPageToFit_ = false, inlineMedia_ = false, mediaNeedsAction_ = true;
  unsigned dataDetectorTypes_ = 0;
};

}  // namespace kit
