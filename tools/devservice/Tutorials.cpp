// The tutorials' articles: the title, abstract and typed blocks (text, picture, video, linked
// goods, groups of goods) that "mapi/get_post_info" answers for a tutorial under "post_content".
// The tutorial rows themselves (author, cover, time) are the search part's sample posts. A tutorial
// with a video block has a short sample video, served as a plain download; it is made on its first
// request and kept, so that starting the service stays quick.
#include <httplib.h>

#include <iterator>
#include <mutex>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <optional>
#include <string>

#include "devservice/Service.h"
#include "kit/stores/FileSystem.h"

namespace devservice {

namespace {

// Every text of a stored block with "{base}" in front made absolute at this service.
json expanded(Context& ctx, json value) {
  if (value.is_string()) return ctx.expand(value.get<std::string>());
  if (value.is_structured())
    for (auto& v : value) v = expanded(ctx, std::move(v));
  return value;
}

// The sample video's size and length: small enough to make while a request waits, long
// enough to watch.
constexpr int kVideoWidth = 320, kVideoHeight = 240, kVideoFrames = 96;
constexpr double kVideoRate = 12;

// The lacquers the sample videos paint with (BGR), one for each tutorial in turn: cherry pink,
// lilac, navy, red and coral.
const cv::Scalar kLacquers[] = {{184, 150, 246}, {222, 107, 151}, {112, 46, 34}, {58, 34, 222}, {90, 110, 240}};

// Frames of the three strokes, of the pause between them and of the shine at the end.
constexpr int kStrokeFrames = 22, kPauseFrames = 6;

// A short video of the tutorial: a fingertip seen from above whose bare nail is lacquered in three
// strokes of a brush (down the middle, then each side, from the cuticle to the free edge) and
// then takes its shine. Written to a temporary file and renamed, so that a served file is always
// whole. False when OpenCV cannot write MPEG-4 here.
bool makeVideo(Context& ctx, int64_t postId) {
  const std::string path = kit::fs::join(ctx.videosDir, std::to_string(postId) + ".mp4");
  const std::string partial = kit::fs::join(ctx.videosDir, std::to_string(postId) + ".partial.mp4");
  cv::VideoWriter writer(partial, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('m', 'p', '4', 'v'), kVideoRate,
                         cv::Size(kVideoWidth, kVideoHeight));
  if (!writer.isOpened()) return false;
  const cv::Size size(kVideoWidth, kVideoHeight);
  const cv::Scalar lacquer = kLacquers[static_cast<size_t>(postId) % std::size(kLacquers)];
  const int cx = kVideoWidth / 2, freeEdge = 52, cuticle = 150, half = 36;

  // The finger, coming up from the lower edge with a rounded tip, on a pale table.
  cv::Mat still(size, CV_8UC3, cv::Scalar(236, 234, 240));
  const cv::Scalar skin(170, 196, 236), fold(150, 176, 222);
  cv::ellipse(still, {cx, 92}, {56, 62}, 0, 180, 360, skin, cv::FILLED, cv::LINE_AA);
  cv::rectangle(still, {cx - 56, 92}, {cx + 56, kVideoHeight}, skin, cv::FILLED);
  for (int side : {-1, 1}) cv::line(still, {cx + side * 52, 100}, {cx + side * 52, kVideoHeight}, fold, 6, cv::LINE_AA);
  // The bare nail: its plate from the cuticle up to a rounded free edge, the tip paler.
  cv::Mat nail(size, CV_8UC1, cv::Scalar(0));
  cv::ellipse(nail, {cx, freeEdge + half}, {half, half}, 0, 180, 360, cv::Scalar(255), cv::FILLED, cv::LINE_AA);
  cv::rectangle(nail, {cx - half, freeEdge + half}, {cx + half, cuticle - 10}, cv::Scalar(255), cv::FILLED);
  cv::ellipse(nail, {cx, cuticle - 10}, {half, 10}, 0, 0, 180, cv::Scalar(255), cv::FILLED, cv::LINE_AA);
  cv::ellipse(still, {cx, cuticle - 8}, {half + 4, 14}, 0, 0, 180, fold, 3, cv::LINE_AA);
  still.setTo(cv::Scalar(196, 204, 240), nail);
  cv::Mat tip = nail.clone();
  tip(cv::Rect(0, freeEdge + 14, kVideoWidth, kVideoHeight - freeEdge - 14)).setTo(0);
  still.setTo(cv::Scalar(236, 240, 248), tip);

  // The strokes: the band across the nail each covers.
  const std::pair<int, int> bands[] = {{cx - 19, cx + 19}, {cx - half, cx - 8}, {cx + 8, cx + half}};
  const int shineFrames = kVideoFrames - 3 * kStrokeFrames - 2 * kPauseFrames;
  cv::Mat painted(size, CV_8UC1, cv::Scalar(0)), alpha, frame;
  for (int i = 0; i < kVideoFrames; ++i) {
    // Which stroke runs (or -1) and how far up the nail it has come.
    int stroke = -1, reach = cuticle;
    for (int k = 0, at = 0; k < 3; ++k, at += kStrokeFrames + kPauseFrames)
      if (i >= at && i < at + kStrokeFrames) {
        stroke = k;
        reach = cuticle - (cuticle - freeEdge + 4) * (i - at + 1) / kStrokeFrames;
      }
    if (stroke >= 0) {
      const auto [x0, x1] = bands[stroke];
      cv::rectangle(painted, {x0, reach}, {x1, cuticle + 4}, cv::Scalar(255), cv::FILLED);
    }
    cv::GaussianBlur(painted & nail, alpha, {0, 0}, 0.8);
    frame = still.clone();
    for (int y = 0; y < kVideoHeight; ++y)
      for (int x = 0; x < kVideoWidth; ++x) {
        const double a = alpha.at<uchar>(y, x) / 255.0;
        if (a <= 0) continue;
        cv::Vec3b& p = frame.at<cv::Vec3b>(y, x);
        for (int c = 0; c < 3; ++c) p[c] = cv::saturate_cast<uchar>(p[c] * (1 - a) + lacquer[c] * a);
      }
    // The shine of the finished coat: a streak down its left side, growing in.
    const int shone = i - (kVideoFrames - shineFrames);
    if (shone >= 0) {
      cv::Mat streak(size, CV_8UC3, cv::Scalar(0, 0, 0));
      cv::ellipse(streak, {cx - 18, (freeEdge + cuticle) / 2}, {6, 30}, 0, 0, 360, cv::Scalar(255, 255, 255),
                  cv::FILLED, cv::LINE_AA);
      cv::GaussianBlur(streak, streak, {0, 0}, 3);
      cv::addWeighted(frame, 1.0, streak, 0.6 * (shone + 1) / shineFrames, 0, frame);
    }
    // The brush at the end of its stroke: its bristles wet with the lacquer, its black handle.
    if (stroke >= 0) {
      const int bx = (bands[stroke].first + bands[stroke].second) / 2;
      cv::line(frame, {bx + 8, reach - 20}, {bx + 70, reach - 140}, cv::Scalar(44, 40, 46), 12, cv::LINE_AA);
      cv::ellipse(frame, {bx + 2, reach - 6}, {7, 14}, -25, 0, 360, lacquer * 0.8, cv::FILLED, cv::LINE_AA);
    }
    writer.write(frame);
  }
  writer.release();
  return kit::fs::move(partial, path);
}

bool hasVideo(const json& slide) {
  for (const auto& block : slide)
    if (block.is_object() && block.contains("type") && block["type"] == "video") return true;
  return false;
}

void seed(Context& ctx, const json& data) {
  const json section = data.value("tutorials", json::object());
  for (const auto& a : section.value("articles", json::array()))
    ctx.store.exec("INSERT OR REPLACE INTO tutorial_articles (post_id, title, abstract, slide) VALUES (?, ?, ?, ?)",
                   {a.at("post_id").get<int64_t>(), a.value("title", ""), a.value("abstract", ""),
                    a.value("slide", json::array()).dump()});
}

std::mutex videosMu;

// The video file of a tutorial whose article has a video block, made when it is missing; nothing
// for any other post, or when it cannot be made.
std::optional<std::string> videoOf(Context& ctx, int64_t postId) {
  json row = ctx.store.row("SELECT slide FROM tutorial_articles WHERE post_id = ?", {postId});
  if (!row.is_object()) return std::nullopt;
  json slide = json::parse(row["slide"].get<std::string>(), nullptr, false);
  if (slide.is_discarded() || !slide.is_array() || !hasVideo(slide)) return std::nullopt;
  std::lock_guard<std::mutex> lock(videosMu);
  const std::string path = kit::fs::join(ctx.videosDir, std::to_string(postId) + ".mp4");
  if (!kit::fs::exists(path) && !makeVideo(ctx, postId)) {
    ctx.print("cannot write the sample video of tutorial " + std::to_string(postId) + ": OpenCV writes no MPEG-4 here");
    return std::nullopt;
  }
  return kit::fs::readFile(path);
}

}  // namespace

namespace rows {

json tutorialContent(Context& ctx, int64_t postId) {
  json row = ctx.store.row("SELECT * FROM tutorial_articles WHERE post_id = ?", {postId});
  if (!row.is_object()) return nullptr;
  json slide = json::parse(row["slide"].get<std::string>(), nullptr, false);
  if (slide.is_discarded() || !slide.is_array()) slide = json::array();
  return {{"title", row["title"]}, {"abstract", row["abstract"]}, {"slide", expanded(ctx, std::move(slide))}};
}

}  // namespace rows

void registerVideos(Context& ctx, httplib::Server& http) {
  Context* c = &ctx;
  http.Get(R"(/tutorials/video/([0-9]{1,12})_(sd|hd)\.mp4)",
           logged(c, [c](const httplib::Request& req, httplib::Response& res) {
             auto bytes = videoOf(*c, std::stoll(req.matches[1].str()));
             if (!bytes) {
               res.status = 404;
               res.set_content("no such video\n", "text/plain; charset=utf-8");
               return;
             }
             res.status = 200;
             res.set_content(*bytes, "video/mp4");
           }));
}

const Part& tutorialsPart() {
  static const Part part{
      "tutorials",
      "CREATE TABLE IF NOT EXISTS tutorial_articles (post_id INTEGER PRIMARY KEY, title TEXT, abstract TEXT, "
      "slide TEXT)",
      seed, [](Context&) {}};
  return part;
}

}  // namespace devservice
