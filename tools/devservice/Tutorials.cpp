// The tutorials' articles: the title, abstract and typed blocks (text, picture, video, linked
// goods, groups of goods) that "mapi/get_post_info" answers for a tutorial under "post_content".
// The tutorial rows themselves (author, cover, time) are the search part's sample posts. A tutorial
// with a video block has a short sample video, served as a plain download; it is made on its first
// request and kept, so that starting the service stays quick.
#include <httplib.h>

#include <cmath>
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

// A short video of the tutorial: a coloured ground with a dot going round it and the post's id,
// written to a temporary file and renamed, so that a served file is always whole. False when
// OpenCV cannot write MPEG-4 here.
bool makeVideo(Context& ctx, int64_t postId) {
  const std::string path = kit::fs::join(ctx.videosDir, std::to_string(postId) + ".mp4");
  const std::string partial = kit::fs::join(ctx.videosDir, std::to_string(postId) + ".partial.mp4");
  cv::VideoWriter writer(partial, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('m', 'p', '4', 'v'), kVideoRate,
                         cv::Size(kVideoWidth, kVideoHeight));
  if (!writer.isOpened()) return false;
  const cv::Scalar ground(112 + 20 * (postId % 4), 71, 255);  // BGR: the application's pink, shaded per post
  for (int i = 0; i < kVideoFrames; ++i) {
    cv::Mat frame(kVideoHeight, kVideoWidth, CV_8UC3, ground);
    const double turn = 2 * M_PI * i / kVideoFrames;
    cv::circle(frame,
               cv::Point(160 + static_cast<int>(80 * std::cos(turn)), 120 + static_cast<int>(80 * std::sin(turn))), 18,
               cv::Scalar(255, 255, 255), cv::FILLED, cv::LINE_AA);
    cv::putText(frame, std::to_string(postId), cv::Point(12, 36), cv::FONT_HERSHEY_SIMPLEX, 1.0,
                cv::Scalar(255, 255, 255), 2, cv::LINE_AA);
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
