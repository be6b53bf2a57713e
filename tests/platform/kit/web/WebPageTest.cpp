/*
 * Loads pages into a kit::WebView, from a string or from a loopback HTTP service, and checks what
 * comes out: the order of delegate events, scroll sizes, the places of text and the rendered
 * pixels. Page owns a view and the Recorder that is its delegate; its load helpers wait until the
 * last recorded event is a finish or a failure, and a test then reads events or draws the view.
 * ServedPage adds the service and a loader for tests that need addresses, cookies, sheets or
 * pictures. A picture may arrive after the finish event, so tests that look for one wait on the
 * pixels themselves. The preparation hook is process-wide state, and the tests that set it clear
 * it in a destructor so that a failed assertion clears it too.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "kit/core/Limits.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/ScrollView.h"
#include "kit/stores/Settings.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "kit/web/WebDocument.h"
#include "kit/web/WebFetches.h"
#include "kit/web/WebView.h"
#include "lq/WebPageLoader.h"
#include "support/LoopbackService.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

// Delegate that writes load callbacks down as short strings, so that a test can compare a whole
// sequence at once. Requests put to the delegate go to a separate list, which keeps refused ones
// out of the event sequence.
struct Recorder : kit::WebViewDelegate {
  std::vector<std::string> events;
  std::vector<std::pair<std::string, kit::WebViewNavigationType>> asked;
  // While set, requests are still recorded in asked but answered with false.
  bool refuse = false;
  bool shouldStartLoadWithRequest(kit::WebView&, const kit::URLRequest& r, kit::WebViewNavigationType t) override {
    asked.emplace_back(r.url, t);
    return !refuse;
  }
  void webViewDidStartLoad(kit::WebView&) override { events.push_back("start"); }
  // The title follows the word and a space, so a page without a title gives "finish " with the
  // space at its end; expected sequences must spell it that way.
  void webViewDidFinishLoad(kit::WebView& w) override { events.push_back("finish " + w.title()); }
  void didFailLoadWithError(kit::WebView&, const kit::Error& e) override {
    events.push_back("fail " + std::to_string(e.code));
  }
  // Looks at the last event alone: a "start" recorded after an earlier finish makes the page
  // unsettled again. With no events at all it is false, so a wait begun before the first callback
  // does not end early.
  bool settled() const {
    return !events.empty() && (events.back().rfind("finish", 0) == 0 || events.back().rfind("fail", 0) == 0);
  }
};

// A view of a given size with its recorder, at the origin, so that a point of the view is also a
// point of the picture drawn by pixels().
struct Page {
  std::shared_ptr<kit::WebView> web;
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  explicit Page(double width = 375, double height = 667) {
    web = kit::make<kit::WebView>();
    web->initWithFrame({0, 0, width, height});
    web->setDelegate(recorder);
  }
  // Returns once the load has finished or failed, and either outcome passes here; the test must
  // check the events. On a timeout the ASSERT leaves this helper alone, and the calling test goes
  // on after the recorded failure.
  void loadHTML(const std::string& html, const std::string& base = "http://lacquer.test/page.html") {
    web->loadHTMLString(html, base);
    ASSERT_TRUE(lqtest::runUntil([&] { return recorder->settled(); }, 60));
  }
  void load(const std::string& url) {
    web->loadRequest(kit::URLRequest{url});
    ASSERT_TRUE(lqtest::runUntil([&] { return recorder->settled(); }, 60));
  }
  // Drawn at scale 1, so the regions tests pass to countNear are in the page's points less the
  // scroll offset.
  cv::Mat pixels() const { return kit::uprightBGRA(*kit::Renderer::render(*web, 1, true)); }
};

// The pixels of the region within a few levels of the colour (BGR).
int countNear(const cv::Mat& m, cv::Rect region, cv::Vec3b bgr, int tolerance = 40) {
  // The region is cut to the picture, so one that reaches past the edge counts fewer pixels
  // instead of reading outside the matrix. An exact check against width times height therefore
  // also shows that the region lay inside.
  region &= cv::Rect(0, 0, m.cols, m.rows);
  int n = 0;
  for (int y = region.y; y < region.y + region.height; ++y)
    for (int x = region.x; x < region.x + region.width; ++x) {
      // The matrix is addressed by row and then column and has four channels; the fourth, alpha,
      // is left out of the comparison.
      auto p = m.at<cv::Vec4b>(y, x);
      // The channels are bytes but their difference is an int, so 250 - 255 is -5 and abs works.
      // The bound is inclusive: a tolerance of 0 asks for the exact colour.
      if (std::abs(p[0] - bgr[0]) <= tolerance && std::abs(p[1] - bgr[1]) <= tolerance &&
          std::abs(p[2] - bgr[2]) <= tolerance)
        ++n;
    }
  return n;
}

// Blue comes first, as OpenCV orders channels, so red is {0, 0, 255}.
const cv::Vec3b kRed{0, 0, 255}, kBlue{255, 0, 0}, kGreen{0, 255, 0}, kWhite{255, 255, 255}, kMagenta{255, 0, 255};

std::string png(int width, int height, cv::Vec3b bgr) {
  cv::Mat m(height, width, CV_8UC3, cv::Scalar(bgr[0], bgr[1], bgr[2]));
  std::vector<uchar> bytes;
  cv::imencode(".png", m, bytes);
  // Built from a range because the encoded bytes contain zeros, at which a C string would end.
  return std::string(bytes.begin(), bytes.end());
}

// A GIF of one colour, written with giflib.
std::string gif(int width, int height, cv::Vec3b bgr) {
  std::string bytes;
  // giflib calls this for each piece it writes, with the string given to EGifOpen as UserData.
  // Returning the full length reports the piece as written; a smaller number would count as a
  // failed write.
  OutputFunc write = [](GifFileType* g, const GifByteType* data, int length) {
    static_cast<std::string*>(g->UserData)->append(reinterpret_cast<const char*>(data), size_t(length));
    return length;
  };
  int error = 0;
  GifFileType* g = EGifOpen(&bytes, write, &error);
  // giflib takes red, green, blue, so the BGR colour is turned round. The second entry is filler:
  // a colour map must have a power of two entries, and two is the smallest that GifMakeMapObject
  // takes.
  GifColorType colours[2] = {{bgr[2], bgr[1], bgr[0]}, {0, 0, 0}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  EGifPutScreenDesc(g, width, height, 1, 0, map);
  // No map of its own is given, so the image uses the screen's, and it is not interlaced, so the
  // lines below go out from top to bottom.
  EGifPutImageDesc(g, 0, 0, width, height, false, nullptr);
  // Each pixel is index 0, the first entry of the map, so one line serves for all rows.
  std::vector<GifPixelType> line(size_t(width), 0);
  for (int y = 0; y < height; ++y) EGifPutLine(g, line.data(), width);
  // Closing writes the end of the file into bytes and frees g, so the string is complete only
  // after this. The map made above is a separate copy from the one the library held and is freed
  // on its own.
  EGifCloseFile(g, &error);
  GifFreeMapObject(map);
  return bytes;
}

TEST(WebPage, DrawsChineseAndLatinTextInThePageColoursAtTheirPlaces) {
  Page page;
  page.loadHTML(R"(<html><head><title> 活动
  页面 </title></head><body style="margin:0">
<div style="color:#ff0000;font-size:24px;height:40px">试戴美甲</div>
<div style="color:#0000ff;font-size:24px;height:40px">Nail art</div>
<div style="background:#00ff00;height:50px;width:100px"></div>
</body></html>)");
  // The title's markup has a space before it, a line break and spaces between its two words and a
  // space after; the view reports it trimmed, with a single space between the words.
  EXPECT_EQ(page.recorder->events, (std::vector<std::string>{"start", "finish 活动 页面"}));
  EXPECT_EQ(page.web->stringByEvaluatingJavaScriptFromString("document.title"), "活动 页面");
  cv::Mat m = page.pixels();
  // Glyph edges blend into the white page, so text is checked by a minimum of near-red pixels,
  // while blocks of one colour below are checked by their exact area.
  EXPECT_GT(countNear(m, {0, 0, 200, 40}, kRed), 60) << "the Chinese line is drawn in red";
  EXPECT_EQ(countNear(m, {0, 40, 375, 40}, kRed), 0);
  EXPECT_GT(countNear(m, {0, 40, 200, 40}, kBlue), 40) << "the Latin line is drawn in blue below it";
  EXPECT_EQ(countNear(m, {0, 0, 375, 40}, kBlue), 0);
  EXPECT_EQ(countNear(m, {0, 80, 100, 50}, kGreen, 5), 100 * 50) << "the block fills its box";
  EXPECT_EQ(countNear(m, {100, 80, 275, 50}, kGreen, 5), 0);
  // The three blocks end at 40 + 40 + 50 = 130, and 130 + 500 stays inside the 667 rows of the
  // view.
  EXPECT_EQ(countNear(m, {0, 130, 375, 500}, kWhite, 0), 375 * 500) << "the page is white below";
  // The Chinese glyphs are drawn, not boxes of a missing face: four wide glyphs of 24 points.
  cv::Mat red;
  // Keeps pixels with blue and green up to 80 and red from 200, at any alpha.
  cv::inRange(m(cv::Rect(0, 0, 375, 40)), cv::Scalar(0, 0, 200, 0), cv::Scalar(80, 80, 255, 255), red);
  // Starting values that any red pixel replaces. With none found, the width below comes to -1 -
  // 375 + 1 = -375 and the check fails.
  int left = red.cols, right = -1;
  for (int y = 0; y < red.rows; ++y)
    for (int x = 0; x < red.cols; ++x)
      if (red.at<uchar>(y, x)) left = std::min(left, x), right = std::max(right, x);
  // Four glyphs of 24 points span about 96; the margin of 12 allows for the blank space at the
  // sides of the outer glyphs.
  EXPECT_NEAR(right - left + 1, 4 * 24, 12);
}

TEST(WebPage, LongPageScrollsWithContentSizeEqualToTheDocumentHeight) {
  std::string html = "<body style='margin:0'>";
  // Only the last of the 200 rows is red, so red shows whether the view is at the end of the page.
  // The rows add up to 200 × 30 = 6,000 points.
  for (int i = 0; i < 200; ++i)
    html += "<div style='height:30px;background:" + std::string(i == 199 ? "#ff0000" : "#ffffff") + "'>第" +
            std::to_string(i) + "行</div>";
  Page page(375, 600);
  page.loadHTML(html + "</body>");
  ASSERT_NE(page.web->document(), nullptr);
  EXPECT_DOUBLE_EQ(page.web->document()->height(), 6000);
  EXPECT_EQ(page.web->scrollView()->contentSize(), (kit::Size{375, 6000}));
  EXPECT_EQ(page.web->sizeThatFits({0, 0}), (kit::Size{375, 6000}));
  EXPECT_EQ(countNear(page.pixels(), {0, 0, 375, 600}, kRed, 0), 0);
  // 6,000 less the view's 600 is the furthest offset, which puts the last row at 570 to 600 in the
  // view.
  page.web->scrollView()->setContentOffset({0, 5400});
  cv::Mat scrolled = page.pixels();
  // The row's own text covers some of its background, so eight tenths of the area, 9,000 of 11,250
  // pixels, is enough.
  EXPECT_GT(countNear(scrolled, {0, 570, 375, 30}, kRed, 0), 375 * 30 * 8 / 10) << "the last row at the bottom";
  EXPECT_EQ(countNear(scrolled, {0, 0, 375, 570}, kRed, 0), 0);
}

TEST(WebPage, AWidthChangeLaysThePageOutInTheBackgroundAndShowsItWhenReady) {
  Page page(375, 600);
  std::string html =
      "<body style='margin:0;font-size:20px;line-height:20px'>"
      "<div style='background:#ff0000;height:40px'></div>";
  // Each paragraph has 22 wide characters of 20 pixels: 18 fit a line at 375, giving two lines,
  // and 10 fit at 200, giving three. The 300 extra lines add about 6,000 points, well past the
  // 1,000 the checks below ask for.
  for (int i = 0; i < 300; ++i) html += "<p style='margin:0'>甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌亥</p>";
  page.loadHTML(html + "<p style='margin:0'>末行</p></body>");
  auto last = page.web->rectOfText("末行");
  ASSERT_TRUE(last);
  const double height = page.web->scrollView()->contentSize().height;

  // The checks from here to the wait describe the time between the change of width and the new
  // layout. They have to come before runUntil, since afterwards the new layout has replaced what
  // they look at.
  page.web->setFrame({0, 0, 200, 600});
  cv::Mat meanwhile = page.pixels();
  EXPECT_EQ(countNear(meanwhile, {0, 0, 200, 40}, kRed, 0), 200 * 40) << "what the view showed stays drawn";
  EXPECT_FALSE(page.web->rectOfText("末行")) << "the page is away, laid out on the pages' queue";
  EXPECT_EQ(page.web->scrollView()->contentSize().height, height);

  // rectOfText finds nothing while the page is being laid out, so a result is the sign that the
  // new layout is in the view.
  ASSERT_TRUE(lqtest::runUntil([&] { return page.web->rectOfText("末行").has_value(); }, 60));
  EXPECT_GT(page.web->rectOfText("末行")->y(), last->y() + 1000) << "each line of 24 characters wraps at 200";
  EXPECT_GT(page.web->scrollView()->contentSize().height, height + 1000);
  EXPECT_EQ(page.web->scrollView()->contentSize().width, 200);
  EXPECT_EQ(countNear(page.pixels(), {0, 0, 200, 40}, kRed, 0), 200 * 40);
}

TEST(WebPage, APageLoadedUnderATopInsetStartsBelowIt) {
  // A web view as wide as the screen under a bar gives its scroll view the bar's height as its top
  // inset: the page's first row must show below it, and stay there when another page loads.
  Page page(375, 600);
  page.web->scrollView()->setContentInset({64, 0, 0, 0});
  const std::string html =
      "<body style='margin:0'><div style='height:40px;background:#ff0000'>收银台</div>"
      "<div style='height:2000px'></div></body>";
  // The second round starts from the offset of 500 set at the end of the first, so it shows that a
  // load moves the view back to the top and does not merely leave it there.
  for (int load = 0; load < 2; ++load) {
    page.loadHTML(html);
    // The top position under an inset is minus the inset: at -64 the page's first row is drawn 64
    // points down the view.
    EXPECT_EQ(page.web->scrollView()->contentOffset(), (kit::Point{0, -64})) << "load " << load;
    cv::Mat shown = page.pixels();
    EXPECT_EQ(countNear(shown, {0, 0, 375, 64}, kRed, 0), 0) << "nothing of the page under the bar";
    EXPECT_GT(countNear(shown, {0, 64, 375, 40}, kRed, 0), 375 * 40 * 8 / 10) << "the first row below it";
    page.web->scrollView()->setContentOffset({0, 500});
  }
}

TEST(WebPage, WideTableScrollsSidewaysAndAVeryLongPageDrawsToItsEnd) {
  Page wide;
  wide.loadHTML(R"(<body style="margin:0"><table style="border-spacing:0"><tr>
<td style="padding:0"><div style="width:500px;height:40px;background:#0000ff"></div></td>
<td style="padding:0"><div style="width:300px;height:40px;background:#ff0000"></div></td></tr></table></body>)");
  EXPECT_EQ(wide.web->scrollView()->contentSize().width, 800) << "the table keeps its width";
  EXPECT_EQ(countNear(wide.pixels(), {0, 0, 375, 40}, kBlue, 5), 375 * 40);
  // The table is 500 + 300 = 800 wide, so 800 - 375 = 425 is the furthest offset sideways. There
  // the blue cell still covers 500 - 425 = 75 columns and the red one the other 300.
  wide.web->scrollView()->setContentOffset({425, 0});
  cv::Mat right = wide.pixels();
  EXPECT_EQ(countNear(right, {75, 0, 300, 40}, kRed, 5), 300 * 40) << "its right part is reached by scrolling";
  EXPECT_EQ(countNear(right, {0, 0, 75, 40}, kBlue, 5), 75 * 40);

  // Past about 4.2 million points, at scale 2, a path round the page leaves cairo's range.
  Page tall(375, 600);
  // cairo keeps coordinates in 24.8 fixed point, which ends near 8,388,608 pixels, or about
  // 4,194,304 points at scale 2. The block of 5,000,000 points is 10,000,000 pixels tall, so its
  // border and the page's background both reach past that.
  tall.loadHTML(
      R"(<body style="margin:0;background:#00ff00"><div style="height:5000000px;border-left:4px solid #0000ff">
</div><div style="height:100px;background:#ff0000"></div></body>)");
  ASSERT_EQ(tall.web->scrollView()->contentSize().height, 5000100);
  tall.web->scrollView()->setContentOffset({0, 5000100 - 600});
  // Rendered directly and not through pixels(), which draws at scale 1. The picture is 750 × 1,200
  // pixels: the last 100 points are rows 1,000 to 1,200, and the 4-point border is 8 columns.
  cv::Mat end = kit::uprightBGRA(*kit::Renderer::render(*tall.web, 2, true));
  EXPECT_EQ(countNear(end, {0, 1000, 750, 200}, kRed, 5), 750 * 200) << "the last block at the bottom";
  EXPECT_EQ(countNear(end, {8, 0, 742, 1000}, kGreen, 5), 742 * 1000) << "the page's background above it";
  EXPECT_EQ(countNear(end, {0, 0, 8, 1000}, kBlue, 5), 8 * 1000) << "the long block's border";
}

// A window with the page; taps go through the window as a finger's would.
struct ShownPage : Page {
  std::shared_ptr<kit::Window> window = lqtest::keyWindow();
  // The base Page is constructed first, so the view exists by the time it is added to the window.
  ShownPage() { window->addSubview(web); }
  ~ShownPage() { window->setHidden(true); }
};

TEST(WebPage, TapOnALinkReachesTheDelegateAsLinkClickedWithItsAddress) {
  ShownPage page;
  page.loadHTML(R"(<body style="margin:0">
<a href="js-trynail://open" style="display:block;height:60px">试戴美甲</a>
<a href="../shop/1.html?id=7" style="display:block;height:60px">店铺</a>
<div style="height:60px">正文</div></body>)",
                "http://lacquer.test/act/page.html");
  // Drops whatever was asked during the page's own load, so that the list compared below holds the
  // taps alone.
  page.recorder->asked.clear();
  page.recorder->refuse = true;  // the bridge takes what it is given and loads nothing
  auto shown = page.web->rectOfText("试戴美甲");
  ASSERT_TRUE(shown);
  EXPECT_TRUE(kit::Rect(0, 0, 375, 60).contains(shown->center())) << "where the page shows the link's text";
  EXPECT_FALSE(page.web->rectOfText("不在页面上"));
  // The rows are 60 points each: the first tap falls on the first link, y = 90 on the second and y
  // = 150 on the plain text.
  kit::input::tap(shown->center(), page.window);
  kit::input::tap({30, 90}, page.window);
  kit::input::tap({30, 150}, page.window);
  using T = kit::WebViewNavigationType;
  // The first address has its own scheme and is passed on unchanged. The second is resolved
  // against /act/page.html, where ".." leaves /act/ and gives /shop/1.html?id=7.
  EXPECT_EQ(page.recorder->asked,
            (std::vector<std::pair<std::string, T>>{{"js-trynail://open", T::LinkClicked},
                                                    {"http://lacquer.test/shop/1.html?id=7", T::LinkClicked}}))
      << "a tap beside the links asks nothing";
  EXPECT_EQ(page.recorder->events, (std::vector<std::string>{"start", "finish "})) << "refused requests start no load";
  EXPECT_EQ(page.web->request()->url, "http://lacquer.test/act/page.html");

  page.recorder->refuse = false;
  // isLoading is read straight after the tap, without a wait, so the check does not depend on what
  // the linked address answers.
  kit::input::tap({30, 90}, page.window);
  EXPECT_TRUE(page.web->isLoading()) << "an accepted link starts a main-frame load";
}

// Pages and pictures from the loopback service through the HTTP client.
struct ServedPage : ::testing::Test {
  lqtest::LoopbackService service;
  kit::ScopedWebLoader loader{std::make_shared<lq::WebPageLoader>(
      [](const std::string& url) { return url.find("127.0.0.1") != std::string::npos ? "sessionid=s1" : ""; })};
  // The path goes here without its leading slash, whereas page() and service.on() take it with
  // one: at("act.html") is answered by the handler for "/act.html".
  std::string at(const std::string& path) { return service.baseUrl() + path; }
  void page(const std::string& path, const std::string& html) {
    service.on(path, {200, html, "text/html; charset=utf-8"});
  }
  // Sheets that each import eight more, four levels deep from /t/0-0.css (585 sheets), each
  // setting a paragraph's height.
  void serveSheetTree() {
    // Level n has 8^n sheets, so the four levels hold 1 + 8 + 64 + 512 = 585. Sheet i of a level
    // imports sheets i × 8 to i × 8 + 7 of the next: /t/1-2.css imports /t/2-16.css to
    // /t/2-23.css.
    for (int level = 0; level < 4; ++level)
      for (int i = 0; i < (1 << (3 * level)); ++i) {
        std::string css;
        // The last level imports nothing, which ends the tree. The imports are written ahead of
        // the paragraph rule because CSS ignores an @import that follows other rules.
        for (int k = 0; k < 8 && level < 3; ++k)
          css += "@import '/t/" + std::to_string(level + 1) + "-" + std::to_string(i * 8 + k) + ".css';";
        service.on("/t/" + std::to_string(level) + "-" + std::to_string(i) + ".css",
                   {200, css + " p { height: 40px }", "text/css"});
      }
  }
};

TEST_F(ServedPage, LoadsWithUserAgentAndCookieAndDrawsItsPictureAtItsSize) {
  service.on("/p.png", {200, png(40, 30, kMagenta), "image/png"});
  page("/act.html", R"(<html><head><title>活动</title></head><body style="margin:0">
<img src="p.png" style="display:block"><img src="/missing.png" width="50" height="20" style="display:block">
<div style="height:10px;background:#0000ff"></div></body></html>)");
  Page p;
  p.load(at("act.html"));
  EXPECT_EQ(p.recorder->events, (std::vector<std::string>{"start", "finish 活动"}));
  // The page and its two pictures make three requests. Pictures may be asked for after the load is
  // reported finished, so the count is waited for.
  ASSERT_TRUE(lqtest::runUntil([&] { return service.requestCount() >= 3; }));
  auto sent = service.requestsTo("/act.html");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].header("User-Agent"), p.web->userAgent());
  EXPECT_EQ(sent[0].header("Cookie"), "sessionid=s1");
  ASSERT_TRUE(lqtest::runUntil([&] {
    return countNear(p.pixels(), {0, 0, 40, 30}, kMagenta, 5) == 40 * 30;
  })) << "the picture arrives and is drawn";
  cv::Mat m = p.pixels();
  EXPECT_EQ(countNear(m, {40, 0, 335, 30}, kMagenta, 5), 0) << "at its own size";
  // The failed picture's box must be neither all white nor mostly covered, which tells a sign
  // drawn inside it from both an empty box and a filled one.
  const int blank = countNear(m, {0, 30, 50, 20}, kWhite, 0);
  EXPECT_LT(blank, 50 * 20) << "the failed picture shows the broken-picture sign";
  EXPECT_GT(blank, 50 * 20 / 2) << "in a box of its declared size";
  EXPECT_EQ(countNear(m, {0, 50, 375, 10}, kBlue, 5), 375 * 10) << "and the page below it is drawn";
  // The picture's 30, the failed picture's declared 20 and the block's 10. The total would differ
  // if the failed picture gave up its box.
  EXPECT_DOUBLE_EQ(p.web->scrollView()->contentSize().height, 60);
}

TEST_F(ServedPage, OrderOfEventsForFailedReplacedAndHistoryLoads) {
  page("/a.html", "<title>A</title>a");
  page("/b.html", "<title>B</title>b");
  Page p;
  p.load(at("a.html"));
  p.load(at("b.html"));
  p.load(at("nothing.html"));
  // The service keeps this answer back until releaseAll, so the load is certain to be under way
  // when the next one replaces it.
  service.hold("/slow.html");
  // Started directly, since load() would wait for it to settle. The load of a.html that follows
  // ends it with -999 before its own start is recorded.
  p.web->loadRequest(kit::URLRequest{at("slow.html")});
  p.load(at("a.html"));
  EXPECT_EQ(p.recorder->events, (std::vector<std::string>{"start", "finish A", "start", "finish B", "start",
                                                          "fail -1011", "start", "fail -999", "start", "finish A"}));
  // Lets the old answer go only after another page has been shown. The exact event list below
  // would have an extra entry if that answer still reached the delegate.
  service.releaseAll("/slow.html");
  p.recorder->events.clear();
  ASSERT_TRUE(p.web->canGoBack());
  // The page before the current one is B, although a failed load and a replaced load came in
  // between: neither of them took a place in the history.
  p.web->goBack();
  ASSERT_TRUE(lqtest::runUntil([&] { return p.recorder->settled(); }));
  EXPECT_EQ(p.recorder->events, (std::vector<std::string>{"start", "finish B"}))
      << "the replaced answer never finishes a load";
  EXPECT_EQ(p.web->title(), "B");
  EXPECT_TRUE(p.web->canGoForward());
}

TEST_F(ServedPage, ARedirectedLoadShowsTheAddressItArrivedAt) {
  page("/done.html", "<title>完成</title>done");
  service.on("/go", {302, "", "text/html", {{"Location", "/done.html?x=1"}}});
  Page p;
  p.load(at("go?order=7"));
  EXPECT_EQ(p.recorder->events, (std::vector<std::string>{"start", "finish 完成"}));
  ASSERT_TRUE(p.web->request());
  EXPECT_EQ(p.web->request()->url, at("done.html?x=1"));
  EXPECT_EQ(p.web->stringByEvaluatingJavaScriptFromString("document.location.href"), at("done.html?x=1"));
  p.load(at("done.html"));
  p.web->goBack();
  // The recorder still holds events of earlier loads, so the wait asks the view itself whether it
  // is loading.
  ASSERT_TRUE(lqtest::runUntil([&] { return !p.web->isLoading(); }));
  EXPECT_EQ(p.web->request()->url, at("done.html?x=1")) << "the history holds the arrived address";
  EXPECT_EQ(service.requestsTo("/go").size(), 1u) << "going back does not pass the redirect again";
}

TEST_F(ServedPage, HostilePagesFailClearlyOrDrawPartly) {
  // Lowers the answer limit to 1 MiB, so that the 2 MiB body below goes past it.
  kit::Settings::shared().setForTests(kit::limits::kAnswerBytesSetting, 1024 * 1024);
  auto repeated = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    // The closing paragraph marks the end of the page. The loop over the cases looks for its text
    // wherever the markup contains it, which shows that layout got past the repeated part.
    return out + "<p>后面</p>";
  };
  std::string tooLarge = "<body>" + std::string(2 * 1024 * 1024, 'x') + "</body>";
  std::string nested;
  for (int i = 0; i < 300; ++i) nested += "<div style='padding-left:1px'>";
  nested += "深处";
  // Tables and inline blocks, each laid out again for every level round it.
  auto fitted = [](int tables, int blocks) {
    std::string html;
    // The last cell is left open, so the next table or block lands inside it. The same goes for
    // the outer div of the blocks below, and one repetition adds one level of nesting.
    for (int i = 0; i < tables; ++i) html += "<table><tr><td>1<td><ul><li>一<li>二</ul><div>三</div>";
    for (int i = 0; i < blocks; ++i)
      html += "<div style='display:inline-block'><div>四</div><div style='float:left'>五</div>";
    return html;
  };
  const int most = kit::limits::kPageFittedDepth;
  // A chain of boxes, each with a word, inside tables nested as deep as allowed: the engine lays
  // each box out three times for each table round it, and each word finds its line's room through
  // every box of the chain.
  std::string deepInTables;
  for (int i = 0; i < most - 1; ++i) deepInTables += "<table><tr><td>";
  for (int i = 0; i < 300; ++i) deepInTables += "<div>词";
  // Rows whose cells each span all the rows and 65,534 columns: each row's cell starts past those
  // of the rows above.
  std::string spans = "<table>";
  for (int i = 0; i < 200; ++i) spans += "<tr><td colspan=65534 rowspan=65534>格</td></tr>";
  spans += "</table><p>后面</p>";

  // Floats of different heights, side by side and below each other, each placed where it fits.
  std::string floats;
  // Heights run from 10 to 46 in a mixed order: for i = 6, 42 % 37 = 5 gives 15. Three floats of
  // 100 fit side by side in the 375 points of the view.
  for (int i = 0; i < 3000; ++i)
    floats += "<div style='float:left;width:100px;height:" + std::to_string(10 + i * 7 % 37) + "px'>" +
              std::to_string(i) + "</div>";
  // Tables nested as deep as allowed, each of 12 × 12 cells and the next in its first; a table of
  // two cells with a table in each, as deep.
  std::function<std::string(int)> grid = [&](int level) {
    std::string html = "<table>";
    for (int r = 0; r < 12; ++r) {
      html += "<tr>";
      // Only the first cell of a table holds the next one, so the cells grow by 144 a level.
      for (int c = 0; c < 12; ++c) html += "<td>" + (r + c == 0 && level < most ? grid(level + 1) : "格") + "</td>";
      html += "</tr>";
    }
    return html + "</table>";
  };
  std::function<std::string(int)> tree = [&](int level) -> std::string {
    // Ends the recursion one level past the limit with a plain word. Each level doubles the number
    // of tables, so the cells grow as a power of two with the depth, unlike those of the grid
    // above.
    if (level > most) return "叶";
    return "<table><tr><td>" + tree(level + 1) + "<td>" + tree(level + 1) + "</table>";
  };
  serveSheetTree();
  std::string stops;
  for (int i = 0; i < 10000; ++i) stops += "red, ";

  struct Case {
    const char* name;
    std::string html;
    std::string outcome;
  };
  // The mixed cases split the limit as most / 2 and most - most / 2, so the sum is exact for an
  // odd limit as well: 7 gives 3 and 4. One more block then goes just past it. The case of stray
  // bytes gives its length, 12, because it holds a zero byte at which the string would otherwise
  // end.
  const Case cases[] = {
      // Nested past the depth in the parser's tree: drawn with the deepest levels flattened.
      {"deep nesting", repeated("<div>", 100000), "finish "},
      {"stray end tags after formatting", repeated("<b></u>", 100000), "finish "},
      {"self-closed divs", repeated("<div/>", 100000), "finish "},
      {"page past the answer limit", tooLarge, "fail -1103"},
      {"nesting within the limit", nested, "finish "},
      {"tables nested past the limit", fitted(most + 1, 0), "fail -1017"},
      {"inline blocks nested past the limit", fitted(0, most + 1), "fail -1017"},
      {"tables and inline blocks nested past the limit together", fitted(most / 2, most - most / 2 + 1), "fail -1017"},
      {"tables and inline blocks nested to the limit", fitted(most / 2, most - most / 2), "finish "},
      {"boxes nested deep inside tables nested to the limit", deepInTables, "fail -1017"},
      {"broken markup", "<table><tr><td>一<td><b>二</table></i></div><p <a href=>三<img src=", "finish "},
      {"huge declared picture", "<img src='/p.png' width='2000000000' height='2000000000'><p>后面</p>", "finish "},
      {"bytes that are not text", std::string("\xff\xfe\0<\x80<<</>>\x01", 12), "finish "},
      {"3,000 floats of different heights", floats + "<p>后面</p>", "finish "},
      {"tables of 12 × 12 cells nested to the limit", grid(1) + "<p>后面</p>", "finish "},
      {"a tree of tables to the limit", tree(1), "finish "},
      {"a tree of 585 imported sheets", "<link rel='stylesheet' href='/t/0-0.css'><p>后面</p>", "finish "},
      {"a gradient of 10,000 colours",
       "<div style='height:20px;background:linear-gradient(" + stops + "blue)'></div>" + "<p>后面</p>", "finish "},
      {"100,000 tabs", "<pre>" + repeated("\t", 100000), "finish "},
      {"counters in boxes 300 deep",
       "<style>div { counter-reset: c } div::before { content: counters(c, '.') }</style>" + repeated("<div>", 300),
       "finish "},
      {"a rule and a picture's border of huge sizes",
       "<hr size='2000000000' width='2000000000' noshade><img src='/p.png' border='2000000000'><p>后面</p>", "finish "},
      {"a cell of a billion columns", "<table><tr><td colspan=1000000000>格</td></tr></table><p>后面</p>", "finish "},
      {"cells spanning every row and 65,534 columns", spans, "finish "},
  };
  // Declared as a picture but not decodable as one, so the cases with huge declared sizes rely on
  // the sizes in the markup.
  service.on("/p.png", {200, "not a picture", "image/png"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    page("/h.html", c.html);
    // A new view for each case, so the expected events start from an empty list, while the service
    // answers the same address with the new markup.
    Page p;
    p.load(at("h.html"));
    EXPECT_EQ(p.recorder->events, (std::vector<std::string>{"start", c.outcome}));
    // A case that should fail is done once its events match; drawing, size and text are checked
    // for pages that finish.
    if (c.outcome != "finish ") continue;
    EXPECT_NO_FATAL_FAILURE(p.pixels());
    EXPECT_GE(p.web->scrollView()->contentSize().height, 0);
    if (c.html.find("后面") != std::string::npos) {
      // A picture's answer can come after the page finished: the page is laid out again with it,
      // and its text is found once that is back.
      EXPECT_TRUE(lqtest::runUntil([&] { return p.web->rectOfText("后面").has_value(); }))
          << "the text after it is shown";
    }
  }
}

TEST(WebPage, APageTheEngineRefusesShowsWhyNamingWhatItHolds) {
  auto repeated = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const int most = kit::limits::kPageFittedDepth;
  const std::string deep = std::to_string(most) + " 层";
  struct Case {
    const char* name;
    std::string html;
    std::string why;
  };
  // The table and block cases go one level past the limit. The mixed one has 2 tables and as many
  // blocks as the limit, so neither kind alone exceeds it and the message has to name both.
  const Case cases[] = {
      {"tables nested past the limit", repeated("<table><tr><td>格", most + 1), "页面的表格一层套一层，超过了 " + deep},
      {"inline blocks nested past the limit", repeated("<div style='display:inline-block'>块", most + 1),
       "页面的行内块一层套一层，超过了 " + deep},
      {"both", repeated("<table><tr><td>格", 2) + repeated("<div style='display:inline-block'>块", most),
       "页面的表格和行内块一层套一层，超过了 " + deep},
      {"100,000 inline elements nested", repeated("<b>字", 100000),
       "页面的行内元素一层套一层，嵌套了 " + std::to_string(kit::limits::kPageDepth) + " 层，排版要做的事太多"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Page p;
    p.loadHTML(c.html);
    EXPECT_EQ(p.recorder->events, (std::vector<std::string>{"start", "fail -1017"}));
    const cv::Mat m = p.pixels();
    // The heading and the reason are found by rectOfText like the text of any page, so a failed
    // load leaves a page in the view that says why.
    for (const std::string& text : {std::string("页面无法显示"), c.why}) {
      auto r = p.web->rectOfText(text);
      ASSERT_TRUE(r) << text;
      // A tolerance of 80 round 80 accepts channels from 0 to 160, which covers dark grey text and
      // its darker edges but not the white behind it.
      EXPECT_GT(countNear(m, {int(r->x()), int(r->y()), int(r->width()), int(r->height())}, {80, 80, 80}, 80), 20)
          << text << " is drawn";
    }
  }
}

TEST(WebPage, APageStillBeingParsedHoldsUpNoOtherPage) {
  // The page of one address is held on its thread as its parse starts, until the test lets it go.
  struct Held {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false, released = false;
    void release() {
      std::lock_guard lock(mutex);
      released = true;
      changed.notify_all();
    }
  };
  // Shared with the hook, which holds its own reference and so can still use the state on the
  // page's thread if the test function ends first.
  auto held = std::make_shared<Held>();
  kit::WebView::setPreparationHookForTests([held](const std::string& url) {
    if (url != "http://held.test/page.html") return;
    std::unique_lock lock(held->mutex);
    held->started = true;
    // The lock is given up while waiting, so the test can read started and call release(). The
    // predicate covers a release that comes before the wait and wake-ups without one, and the time
    // limit keeps a failing test from blocking that thread for good.
    held->changed.wait_for(lock, std::chrono::seconds(120), [&] { return held->released; });
  });
  // Runs on every way out of the test, a failed ASSERT included. The held page is released before
  // the hook is removed; a second release after the one in the test changes nothing.
  struct Unhook {
    std::shared_ptr<Held> held;
    ~Unhook() {
      held->release();
      kit::WebView::setPreparationHookForTests(nullptr);
    }
  } unhook{held};

  Page slow, quick;
  slow.web->loadHTMLString("<title>慢</title>", "http://held.test/page.html");
  // The other page is loaded only once the hook has been entered, which makes sure that a parse
  // really is being held at that time.
  ASSERT_TRUE(lqtest::runUntil(
      [&] {
        std::lock_guard lock(held->mutex);
        return held->started;
      },
      60));
  quick.loadHTML("<title>快</title>");
  EXPECT_EQ(quick.recorder->events, (std::vector<std::string>{"start", "finish 快"}));
  EXPECT_FALSE(slow.recorder->settled()) << "the held page is still being parsed";
  held->release();
  ASSERT_TRUE(lqtest::runUntil([&] { return slow.recorder->settled(); }, 60));
  EXPECT_EQ(slow.recorder->events, (std::vector<std::string>{"start", "finish 慢"}));
}

TEST(WebPage, OnlyAnAnchorWithAnAddressIsDrawnAsALink) {
  Page page;
  page.loadHTML(R"(<body style="margin:0;font-size:24px">
<div style="height:40px"><a id="top"></a><a name="n">目录文字</a></div>
<div style="height:40px"><a href="/next">下一页</a></div></body>)");
  cv::Mat m = page.pixels();
  EXPECT_EQ(countNear(m, {0, 0, 375, 40}, kBlue, 60), 0) << "an anchor without an address is plain text";
  EXPECT_GT(countNear(m, {0, 40, 375, 40}, kBlue, 60), 40) << "a link is blue";
  // The tap on the link is recorded but starts no load.
  page.recorder->refuse = true;
  // tapPage tells whether the point hit a link. The rows are 40 points each, so y = 20 is in the
  // row of the anchor without an address and y = 55 in the row of the link.
  EXPECT_FALSE(page.web->tapPage({20, 20}));
  EXPECT_TRUE(page.web->tapPage({20, 55}));
  ASSERT_FALSE(page.recorder->asked.empty());
  EXPECT_EQ(page.recorder->asked.back().first, "http://lacquer.test/next");
}

TEST_F(ServedPage, PagesAreReadInTheEncodingTheirAnswerOrMarkupNames) {
  struct Case {
    const char* name;
    std::string body, contentType, title;
  };
  // The two bodies with zero bytes give their length, 18, as a plain literal would stop at the
  // first zero. The last title expects U+FFFD in place of the NUL, and its literal is split
  // because the b after \xBD would otherwise be read as another hex digit.
  const Case cases[] = {
      {"GBK by the answer", "<title>\xC4\xE3\xBA\xC3</title>", "text/html; charset=GBK", "你好"},
      {"Big5 by a meta", "<meta charset=big5><title>\xA7\x41</title>", "text/html", "你"},
      {"UTF-16 by its mark", std::string("\xFF\xFE<\0t\0i\0t\0l\0e\0>\0`O", 18), "text/html", "你"},
      {"a NUL inside the text", std::string("<title>a\0b</title>", 18), "text/html",
       "a\xEF\xBF\xBD"
       "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service.on("/e.html", {200, c.body, c.contentType});
    Page p;
    p.load(at("e.html"));
    EXPECT_EQ(p.recorder->events, (std::vector<std::string>{"start", "finish " + c.title}));
  }
}

TEST_F(ServedPage, OutsideStyleSheetsApplyInThePagesOrderAndAreFetchedOnce) {
  // An import counts as standing before the sheet's own rules, so #x ends up red and 30 high
  // although css/b.css makes it blue and 10 high.
  service.on("/a.css", {200, "@import 'css/b.css'; #x { height: 30px; background: #ff0000 }", "text/css"});
  // url(p.png) is relative to this sheet, so it means /css/p.png and not a picture beside the
  // page.
  service.on("/css/b.css", {200, "#x { height: 10px; background: #0000ff } #y { background: url(p.png) }", "text/css"});
  service.on("/css/p.png", {200, png(4, 4, kGreen), "image/png"});
  page("/s.html", R"(<html><head><link rel="stylesheet" href="a.css"><link rel="stylesheet" href="/a.css">
<link rel="stylesheet" href="missing.css"><style>#y { height: 20px }</style></head>
<body style="margin:0"><div id="x"></div><div id="y"></div></body></html>)");
  Page p;
  p.load(at("s.html"));
  EXPECT_EQ(p.recorder->events, (std::vector<std::string>{"start", "finish "}));
  // "a.css" and "/a.css" resolve to the same address from /s.html, so one request serves both
  // links.
  EXPECT_EQ(service.requestsTo("/a.css").size(), 1u) << "a sheet linked twice is fetched once";
  ASSERT_EQ(service.requestsTo("/css/b.css").size(), 1u) << "an imported sheet is fetched from the sheet's address";
  EXPECT_EQ(service.requestsTo("/css/b.css")[0].header("Cookie"), "sessionid=s1");
  EXPECT_EQ(service.requestsTo("/css/b.css")[0].header("User-Agent"), p.web->userAgent());
  // #x takes 30 from a.css and #y takes 20 from the page's own style element. The sheet that is
  // missing neither fails the load nor stops the others.
  EXPECT_EQ(p.web->scrollView()->contentSize().height, 50);
  // The picture is 4 × 4 and repeats as a background, so it fills the whole 375 × 20 box once it
  // has arrived.
  ASSERT_TRUE(lqtest::runUntil([&] {
    return countNear(p.pixels(), {0, 30, 375, 20}, kGreen, 5) == 375 * 20;
  })) << "the imported sheet's picture, from the sheet's folder";
  EXPECT_EQ(countNear(p.pixels(), {0, 0, 375, 30}, kRed, 5), 375 * 30) << "the importing sheet's rules come after";
}

TEST_F(ServedPage, AStyleSheetOfAnotherTypeIsReadOnlyFromThePagesOriginByAPageInQuirksMode) {
  // The page's text ends a rule of no selector before its own: read as a sheet, it sets #x's height.
  const std::string rule = "{}#x { height: 30px }";
  service.on("/html.css", {200, rule, "text/html"});
  service.on("/plain.css", {200, rule, "text/plain; charset=utf-8"});
  service.on("/css.css", {200, rule, "text/css"});
  struct Case {
    const char* name;
    std::string doctype, sheet;
    // The top of the paragraph after #x. The div is empty, so the paragraph starts at 0 if the
    // sheet was ignored and at 30 if its rule applied.
    double height;
  };
  const Case cases[] = {
      {"an HTML answer", "<!DOCTYPE html>", "html.css", 0},
      {"a text answer", "<!DOCTYPE html>", "plain.css", 0},
      {"a style sheet", "<!DOCTYPE html>", "css.css", 30},
      {"the page itself", "<!DOCTYPE html>", "self.html", 0},
      {"an HTML answer to a page in quirks mode", "", "html.css", 30},
      {"the page itself in quirks mode", "", "self.html", 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The doctype goes first in the markup; with the empty one the page has none, which puts it in
    // quirks mode.
    page("/self.html", c.doctype + "<html><head><link rel=\"stylesheet\" href=\"" + c.sheet +
                           "\"></head><body style=\"margin:0\"><div id=\"x\"></div><p style=\"margin:0\">" + rule +
                           "</p></body></html>");
    Page p;
    p.load(at("self.html"));
    EXPECT_EQ(p.recorder->events, (std::vector<std::string>{"start", "finish "}));
    auto text = p.web->rectOfText(rule);
    ASSERT_TRUE(text);
    EXPECT_DOUBLE_EQ(text->y(), c.height);
  }
}

TEST_F(ServedPage, APageThatLinksSheetsIsParsedOnceAndStyledWithThem) {
  service.on("/one.css", {200, "@import 'two.css'; #x { height: 30px }", "text/css"});
  service.on("/two.css", {200, "#y { height: 20px }", "text/css"});
  page("/linked.html", R"(<html><head><link rel="stylesheet" href="one.css"></head>
<body style="margin:0"><div id="x"></div><div id="y"></div></body></html>)");
  // Atomic, and shared with the hook, because the hook counts on the thread that prepares the page
  // while the test reads here.
  auto parses = std::make_shared<std::atomic<int>>(0);
  const std::string address = at("linked.html");
  kit::WebView::setPreparationHookForTests([parses, address](const std::string& url) {
    if (url == address) ++*parses;
  });
  struct Unhook {
    ~Unhook() { kit::WebView::setPreparationHookForTests(nullptr); }
  } unhook;
  Page p;
  p.load(address);
  EXPECT_EQ(p.recorder->events, (std::vector<std::string>{"start", "finish "}));
  EXPECT_EQ(p.web->scrollView()->contentSize().height, 50) << "both sheets apply";
  EXPECT_EQ(*parses, 1) << "the page is parsed once, and styled when its sheets and theirs have come";
}

TEST_F(ServedPage, APageOpenedWhileAnotherFetchesItsSheetsIsFetchedBeforeThem) {
  // A page of 200 sheets, each answered after a moment, and, once they are asked for, a page of one
  // sheet in another view.
  std::string links;
  for (int i = 0; i < 200; ++i) {
    const std::string path = "/s/" + std::to_string(i) + ".css";
    // The final 0.02 delays each answer, which keeps many of the 200 sheets waiting when the
    // second page is opened.
    service.on(path, {200, "#a" + std::to_string(i) + " { height: 1px }", "text/css", {}, 0.02});
    links += "<link rel=\"stylesheet\" href=\"" + path + "\">";
  }
  page("/many.html", "<html><head>" + links + "</head><body style=\"margin:0\"><div id=\"a7\"></div></body></html>");
  page("/next.html", R"(<link rel="stylesheet" href="/n.css"><body style="margin:0"><p id="n">后来</p></body>)");
  service.on("/n.css", {200, "#n { margin: 0; height: 30px }", "text/css"});
  auto sheetsAsked = [&] {
    size_t n = 0;
    // Adds 1 for each path that starts with /s/, so the pages and /n.css are not counted.
    for (const auto& r : service.requests()) n += r.path.rfind("/s/", 0) == 0;
    return n;
  };
  Page first, second;
  first.web->loadRequest(kit::URLRequest{at("many.html")});
  ASSERT_TRUE(lqtest::runUntil([&] { return sheetsAsked() >= 1; }, 60));
  // Taken just before the second load, so that the bound below allows for sheets already asked for
  // by then.
  const size_t before = sheetsAsked();
  second.load(at("next.html"));
  EXPECT_EQ(second.recorder->events, (std::vector<std::string>{"start", "finish "}));
  EXPECT_EQ(second.web->scrollView()->contentSize().height, 30) << "with its sheet";
  // The sheets of the first page under way when the second was opened, and those sent while the
  // second's page and sheet were under way, came before them; the others wait.
  size_t sheetsFirst = 0;
  // Walks the requests in the order the service lists them and stops at the second page's sheet,
  // counting the first page's sheets that came earlier.
  for (const auto& r : service.requests()) {
    if (r.path == "/n.css") break;
    sheetsFirst += r.path.rfind("/s/", 0) == 0;
  }
  // Allows one full set of kFetches for the time the second page is fetched and another for its
  // sheet. If the second page had to queue behind the first one's sheets, the count would come
  // near 200.
  EXPECT_LE(sheetsFirst, before + 2 * kit::PageFetches::kFetches);
  // The first page is shown too, with all its sheets.
  ASSERT_TRUE(lqtest::runUntil([&] { return first.recorder->settled(); }, 60));
  EXPECT_EQ(first.recorder->events, (std::vector<std::string>{"start", "finish "}));
  EXPECT_EQ(sheetsAsked(), 200u);
  // The empty div #a7 gets its 1 point of height from one of the 200 sheets, so a page without
  // them would be 0 high.
  EXPECT_EQ(first.web->document()->height(), 1) << "styled with its sheets";
}

TEST_F(ServedPage, APageFetchesAtMostAFewHundredSheetsHoweverManyItsSheetsImport) {
  serveSheetTree();
  page("/tree.html",
       R"(<link rel="stylesheet" href="/t/0-0.css"><body style="margin:0"><p style="margin:0">树</p></body>)");
  Page p;
  p.load(at("tree.html"));
  EXPECT_EQ(p.recorder->events, (std::vector<std::string>{"start", "finish "}));
  // One request for the page and at most 256 for sheets, out of the 585 that the tree would lead
  // to.
  EXPECT_LE(service.requestCount(), 1u + 256u);
  // Each sheet of the tree sets the same paragraph height, so 40 shows that fetched sheets were
  // applied even though the rest of the tree was left out.
  EXPECT_EQ(p.web->document()->height(), 40) << "styled with the sheets it fetched";
}

TEST_F(ServedPage, GIFAndSVGPicturesAreDrawnAndInlineSVGToo) {
  service.on("/p.gif", {200, gif(40, 30, kRed), "image/gif"});
  service.on("/p.svg", {200,
                        R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="40" height="30">)"
                        R"(<rect width="40" height="30" fill="#0000ff"/></svg>)",
                        "image/svg+xml"});
  page("/pic.html", R"(<body style="margin:0">
<img src="p.gif" style="display:block"><img src="p.svg" style="display:block">
<svg width="40" height="20" style="display:block"><rect width="40" height="20" fill="#00ff00"/><text x="100">不是文字</text></svg>
<div style="height:10px;background:#ff00ff"></div></body>)");
  Page p;
  p.load(at("pic.html"));
  // Waits for both pictures in one look, since they can arrive in either order after the load has
  // finished.
  ASSERT_TRUE(lqtest::runUntil([&] {
    cv::Mat m = p.pixels();
    return countNear(m, {0, 0, 40, 30}, kRed, 5) == 40 * 30 && countNear(m, {0, 30, 40, 30}, kBlue, 5) == 40 * 30;
  })) << "the GIF and the SVG picture arrive and are drawn at their sizes";
  cv::Mat m = p.pixels();
  EXPECT_EQ(countNear(m, {0, 60, 40, 20}, kGreen, 5), 40 * 20) << "the inline SVG is drawn, not its text";
  // The inline SVG's text starts at x = 100, beyond its own 40 points of width, so text drawn past
  // the SVG's edge would show in this white area.
  EXPECT_EQ(countNear(m, {40, 0, 335, 80}, kWhite, 0), 335 * 80);
  EXPECT_EQ(countNear(m, {0, 80, 375, 10}, kMagenta, 5), 375 * 10);
  EXPECT_FALSE(p.web->rectOfText("不是文字"));
}

TEST(WebPage, AnInlineSVGRepeatedOnThePageIsDrawnAtEachPlace) {
  const std::string green =
      R"(<svg width="40" height="20" style="display:block"><rect width="40" height="20" fill="#00ff00"/></svg>)";
  const std::string blue =
      R"(<svg width="60" height="20" style="display:block"><rect width="60" height="20" fill="#0000ff"/></svg>)";
  Page page;
  // The same markup appears twice with a different picture between. The blue one is wider, 60
  // against 40, so a picture drawn in the wrong place shows by its size as well as its colour.
  page.loadHTML("<body style=\"margin:0\">" + green + blue + green + "</body>");
  const cv::Mat m = page.pixels();
  EXPECT_EQ(countNear(m, {0, 0, 40, 20}, kGreen, 5), 40 * 20);
  EXPECT_EQ(countNear(m, {0, 20, 60, 20}, kBlue, 5), 60 * 20);
  EXPECT_EQ(countNear(m, {0, 40, 40, 20}, kGreen, 5), 40 * 20) << "the repeated picture, again";
  EXPECT_EQ(countNear(m, {60, 0, 315, 60}, kWhite, 0), 315 * 60);
}

TEST(URLResolve, ResolvesReferencesAgainstThePageAddress) {
  struct Case {
    const char* base;
    const char* reference;
    const char* resolved;
  };
  // A few rules the table pins down: a relative path replaces the base's last segment and its
  // query, a reference of "?" or "#" keeps the base's path, ".." stops at the root however many
  // there are, a base without a path gets a slash, and an empty base gives the reference back as
  // it is.
  const Case cases[] = {
      {"http://h.test/a/b.html?x=1#f", "js-trynail://open", "js-trynail://open"},
      {"http://h.test/a/b.html", "//cdn.test/p.png", "http://cdn.test/p.png"},
      {"http://h.test/a/b.html", "/shop/1", "http://h.test/shop/1"},
      {"http://h.test/a/b.html", "c.html?id=2", "http://h.test/a/c.html?id=2"},
      {"http://h.test/a/b/c.html", "../../d.html", "http://h.test/d.html"},
      {"http://h.test/a/b.html", "../../../d.html", "http://h.test/d.html"},
      {"http://h.test/a/b.html?x=1", "?y=2", "http://h.test/a/b.html?y=2"},
      {"http://h.test/a/b.html#old", "#top", "http://h.test/a/b.html#top"},
      {"http://h.test", "p.png", "http://h.test/p.png"},
      {"http://h.test:8080/a/", "./b/./c", "http://h.test:8080/a/b/c"},
      {"about:blank", "p.png", "about:p.png"},
      {"", "p.png", "p.png"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(kit::urlResolve(c.base, c.reference), c.resolved) << c.base << " + " << c.reference;
}

}  // namespace
