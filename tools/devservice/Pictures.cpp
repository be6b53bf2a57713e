// Pictures (the image address and uploads), the image code, the design packages and the
// placeholder web pages.
#include <qrencode.h>

#include <algorithm>
#include <regex>
#include <set>

#include <httplib.h>
#include <openssl/rand.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "devservice/Connections.h"
#include "devservice/Service.h"
#include "kit/core/Limits.h"
#include "kit/graphics/DecodeCheck.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/stores/FileSystem.h"
#include "lq/Convert.h"

namespace devservice {

namespace {

constexpr int kLargestSide = 4096;
constexpr int64_t kJpegSide = 65500;
constexpr int64_t kImageCodeLifetime = 10 * 60;
constexpr size_t kDeviceIdLength = 128;
// The first bytes of a picture's file, where its header is read.
constexpr uintmax_t kHeaderBytes = 64 * 1024;

std::optional<int> sideOf(const std::string& text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  int v = std::stoi(text);
  if (v < 1 || v > kLargestSide) return std::nullopt;
  return v;
}

void notFound(httplib::Response& res, const std::string& why) {
  res.status = 404;
  res.set_content(why + "\n", "text/plain; charset=utf-8");
}

// A size of a picture as its address names it: "<id>_<width>_<height>"; nothing for a name of
// another form, sides of 0 when they are not 1 to 4096 pixels.
struct SizeAsked {
  std::string id;
  int width = 0, height = 0;
};
std::optional<SizeAsked> sizeAsked(const std::string& name) {
  size_t second = name.rfind('_');
  size_t first = second == std::string::npos || second == 0 ? std::string::npos : name.rfind('_', second - 1);
  if (first == std::string::npos) return std::nullopt;
  auto w = sideOf(name.substr(first + 1, second - first - 1));
  auto h = sideOf(name.substr(second + 1));
  if (!w || !h) return SizeAsked{name.substr(0, first)};
  return SizeAsked{name.substr(0, first), *w, *h};
}

// Where a size of a picture is kept once it was made.
std::string keptFile(const Context& ctx, const SizeAsked& size) {
  return kit::fs::join(ctx.sizesDir,
                       size.id + "_" + std::to_string(size.width) + "_" + std::to_string(size.height) + ".jpg");
}

constexpr std::string_view kPicturePrefix = "/image/getimage/";

// A share of the decode budget: the pixels of a picture being decoded (and of its scaled copy),
// given back when it is done. A picture larger than the whole budget is decoded when nothing else is.
class DecodeShare {
 public:
  DecodeShare(Context& ctx, int64_t pixels) : ctx_(ctx), pixels_(pixels) {}
  ~DecodeShare() {
    if (!taken_) return;
    {
      std::lock_guard lock(ctx_.decodeMu);
      ctx_.decodingPixels -= pixels_;
    }
    ctx_.decodeFreed.notify_all();
  }
  DecodeShare(const DecodeShare&) = delete;
  DecodeShare& operator=(const DecodeShare&) = delete;

  // Takes the share, waiting for room when `wait`; false when it does not wait and there is none.
  bool take(bool wait) {
    std::unique_lock lock(ctx_.decodeMu);
    auto room = [&] { return ctx_.decodingPixels == 0 || ctx_.decodingPixels + pixels_ <= Context::kDecodeBudget; };
    if (wait) {
      ctx_.decodeFreed.wait(lock, room);
    } else if (!room()) {
      return false;
    }
    ctx_.decodingPixels += pixels_;
    taken_ = true;
    return true;
  }

 private:
  Context& ctx_;
  int64_t pixels_;
  bool taken_ = false;
};

// The picture scaled to cover w × h and cut at the centre: the picture keeps its aspect. The
// region is cut from the picture first and only it is scaled, so that the memory a size costs
// is bounded by the picture and the answer, whatever the picture's shape. A JPEG is decoded at a
// half, a quarter or an eighth of its sides when the size needs no more; the file, the pixels
// decoded and the answer's wait for their share of the decode budget (the file's bytes counted as
// pixels of three bytes).
std::optional<std::string> sized(Context& ctx, const std::string& file, int w, int h) {
  std::error_code ec;
  const uintmax_t fileBytes = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  // The sides come from the header, read before the picture is (the whole file when its header
  // runs past its first bytes).
  std::optional<std::string> bytes;
  std::string head(static_cast<size_t>(std::min<uintmax_t>(fileBytes, kHeaderBytes)), '\0');
  std::ifstream(file, std::ios::binary).read(head.data(), static_cast<std::streamsize>(head.size()));
  auto size = kit::encodedPixelSize(head);
  if (!size && (bytes = kit::fs::readFile(file))) size = kit::encodedPixelSize(*bytes);
  if (!size || size->width <= 0 || size->height <= 0) return std::nullopt;
  // The picture may be turned by its orientation: the reduced sides cover the size either way.
  const double sides[] = {static_cast<double>(size->width), static_cast<double>(size->height)};
  const double need = std::max({w / sides[0], h / sides[1], w / sides[1], h / sides[0]});
  const bool jpeg =
      head.size() > 2 && static_cast<unsigned char>(head[0]) == 0xFF && static_cast<unsigned char>(head[1]) == 0xD8;
  int reduce = 1, flag = cv::IMREAD_COLOR;
  for (const auto& [r, f] : {std::pair{8, cv::IMREAD_REDUCED_COLOR_8}, std::pair{4, cv::IMREAD_REDUCED_COLOR_4},
                             std::pair{2, cv::IMREAD_REDUCED_COLOR_2}}) {
    if (jpeg && need * r <= 1.0) {
      reduce = r;
      flag = f;
      break;
    }
  }
  const int64_t decoded = ((size->width + reduce - 1) / reduce) * ((size->height + reduce - 1) / reduce);
  DecodeShare share(ctx, decoded + int64_t{w} * h + static_cast<int64_t>(fileBytes / 3));
  share.take(true);
  if (!bytes && !(bytes = kit::fs::readFile(file))) return std::nullopt;
  std::vector<uchar> out;
  try {
    cv::Mat cut;
    {
      const cv::Mat picture =
          cv::imdecode(cv::Mat(1, static_cast<int>(bytes->size()), CV_8UC1, const_cast<char*>(bytes->data())), flag);
      if (picture.empty()) return std::nullopt;
      const double scale = std::max(static_cast<double>(w) / picture.cols, static_cast<double>(h) / picture.rows);
      const int cw = std::clamp(static_cast<int>(std::lround(w / scale)), 1, picture.cols);
      const int ch = std::clamp(static_cast<int>(std::lround(h / scale)), 1, picture.rows);
      const cv::Mat region = picture(cv::Rect((picture.cols - cw) / 2, (picture.rows - ch) / 2, cw, ch));
      cv::resize(region, cut, cv::Size(w, h), 0, 0, scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
    }
    if (!cv::imencode(".jpg", cut, out, {cv::IMWRITE_JPEG_QUALITY, 82})) return std::nullopt;
  } catch (const cv::Exception&) {
    return std::nullopt;  // a picture the codecs cannot take
  }
  return std::string(out.begin(), out.end());
}

// Counts a sized picture kept on disk; past the budget the least recently made go, down to three
// quarters of it.
void keptSize(Context& ctx, int64_t bytes) {
  namespace stdfs = std::filesystem;
  std::lock_guard lock(ctx.sizesMu);
  std::error_code ec;
  if (ctx.sizesBytes < 0) {
    ctx.sizesBytes = 0;
    for (const auto& e : stdfs::directory_iterator(ctx.sizesDir, ec))
      if (e.is_regular_file(ec)) ctx.sizesBytes += static_cast<int64_t>(e.file_size(ec));
  } else {
    ctx.sizesBytes += bytes;
  }
  if (ctx.sizesBytes <= Context::kSizesBudget) return;
  std::vector<std::pair<stdfs::file_time_type, stdfs::path>> files;
  for (const auto& e : stdfs::directory_iterator(ctx.sizesDir, ec))
    if (e.is_regular_file(ec)) files.emplace_back(e.last_write_time(ec), e.path());
  std::sort(files.begin(), files.end());
  for (const auto& [time, path] : files) {
    if (ctx.sizesBytes <= Context::kSizesBudget / 4 * 3) break;
    const auto size = static_cast<int64_t>(stdfs::file_size(path, ec));
    if (stdfs::remove(path, ec)) ctx.sizesBytes -= size;
  }
}

void servePicture(Context& ctx, const std::string& name, httplib::Response& res) {
  const auto size = sizeAsked(name);
  if (!size) return notFound(res, "no such picture");
  if (size->width == 0) return notFound(res, "the size must be 1 to 4096 pixels");
  json row = ctx.store.row("SELECT file FROM pictures WHERE id = ?", {size->id});
  if (!row.is_object()) return notFound(res, "no such picture");
  const std::string cached = keptFile(ctx, *size);
  auto bytes = kit::fs::readFile(cached);
  if (!bytes) {
    // A new size is made on the workers of its own only: one that reached another worker (made
    // by another request since it was sent, or removed) is asked again.
    if (!ConnectionServer::onLane()) {
      res.status = 503;
      res.set_header("Retry-After", "1");
      res.set_content(failure(busy("the workers that make new sizes are busy")).dump(),
                      "application/json; charset=utf-8");
      return;
    }
    bytes = sized(ctx, kit::fs::join(ctx.picturesDir, row["file"].get<std::string>()), size->width, size->height);
    if (!bytes) return notFound(res, "the picture cannot be read");
    if (kit::fs::writeFileAtomic(cached, *bytes)) keptSize(ctx, static_cast<int64_t>(bytes->size()));
  }
  res.status = 200;
  res.set_content(*bytes, "image/jpeg");
}

// The sides of a GIF's first frame, read from its image descriptor without decoding anything:
// nothing when the blocks before it do not read as a GIF's.
std::optional<kit::PixelSize> gifFirstFrameSize(std::string_view bytes) {
  auto byte = [&](size_t at) { return static_cast<int64_t>(static_cast<unsigned char>(bytes[at])); };
  if (bytes.size() < 13) return std::nullopt;
  size_t at = 13;  // past the signature and the screen's descriptor, then its colour table
  if (byte(10) & 0x80) at += 3 * (size_t{1} << ((byte(10) & 7) + 1));
  while (at < bytes.size()) {
    if (byte(at) == 0x2C) {  // an image: its left, top, width and height
      if (at + 9 > bytes.size()) return std::nullopt;
      return kit::PixelSize{byte(at + 5) | byte(at + 6) << 8, byte(at + 7) | byte(at + 8) << 8};
    }
    if (byte(at) != 0x21) return std::nullopt;  // an extension: its label, then blocks up to an empty one
    at += 2;
    for (;;) {
      if (at >= bytes.size()) return std::nullopt;
      const size_t n = static_cast<size_t>(byte(at));
      at += 1 + n;
      if (n == 0) break;
    }
  }
  return std::nullopt;
}

// The image code: four characters on a noisy ground, remembered for the device.
std::string imageCode(Context& ctx, const std::string& device) {
  static const char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  unsigned char random[8];
  RAND_bytes(random, sizeof random);
  std::string code;
  for (int i = 0; i < 4; ++i) code += kLetters[random[i] % (sizeof kLetters - 1)];
  {
    std::lock_guard lock(ctx.codesMu);
    auto& codes = ctx.imageCodes;
    const int64_t now = ctx.now();
    if (codes.size() >= Context::kImageCodes && !codes.count(device)) {
      for (auto it = codes.begin(); it != codes.end();) it = it->second.expires < now ? codes.erase(it) : std::next(it);
      if (codes.size() >= Context::kImageCodes)
        codes.erase(std::min_element(codes.begin(), codes.end(),
                                     [](const auto& a, const auto& b) { return a.second.expires < b.second.expires; }));
    }
    codes[device] = Context::ImageCode{code, now + kImageCodeLifetime};
  }
  cv::Mat picture(40, 120, CV_8UC3, cv::Scalar(245, 238, 250));
  for (int i = 0; i < 6; ++i) {
    cv::line(picture, cv::Point(random[i % 8] % 120, (random[(i + 1) % 8] % 40)),
             cv::Point((random[(i + 2) % 8] * 3) % 120, (random[(i + 3) % 8] * 7) % 40), cv::Scalar(200, 170, 220), 1,
             cv::LINE_AA);
  }
  for (int i = 0; i < 4; ++i) {
    cv::putText(picture, std::string(1, code[static_cast<size_t>(i)]),
                cv::Point(10 + i * 27, 30 + (random[i + 4] % 5) - 2), cv::FONT_HERSHEY_SIMPLEX, 0.9,
                cv::Scalar(120, 40, 160), 2, cv::LINE_AA);
  }
  std::vector<uchar> bytes;
  cv::imencode(".png", picture, bytes);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::string randomId(size_t bytes) {
  std::vector<unsigned char> random(bytes);
  RAND_bytes(random.data(), static_cast<int>(random.size()));
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : random) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

std::optional<std::string> storePicture(Context& ctx, const std::string& bytes, const std::string& filename) {
  auto size = kit::encodedPixelSize(bytes);
  // The codecs take no GIF: a GIF (the try-on's animated photo) is read by kit's own reader.
  const bool gif = bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a");
  // Each side is checked before they are multiplied: a header may declare sides near 2^32.
  const int64_t limit = kit::limits::kImagePixels;
  if (!size || size->width <= 0 || size->height <= 0 || size->width > limit || size->height > limit ||
      size->width * size->height > limit || (!gif && !kit::decodesAsItsHeaderSays(bytes)))
    return std::nullopt;
  // Kept as a JPEG, whose sides end at 65500 pixels.
  if (size->width > kJpegSide || size->height > kJpegSide)
    throw Fault{code::kBadRequest, "a side is over " + std::to_string(kJpegSide) + " pixels", "上传的图片太大了"};
  // The pixels of every upload being decoded at once stay within the budget. A GIF's first frame
  // is decoded whole, whatever part of it its screen shows: the larger of the two counts.
  int64_t pixels = size->width * size->height;
  if (gif) {
    const auto frame = gifFirstFrameSize(bytes);
    if (!frame || frame->width <= 0 || frame->height <= 0 || frame->width * frame->height > limit) return std::nullopt;
    pixels = std::max(pixels, frame->width * frame->height);
  }
  DecodeShare share(ctx, pixels);
  if (!share.take(false)) throw busy("the pictures being decoded fill the budget");
  cv::Mat picture;
  std::vector<uchar> jpeg;
  try {
    if (gif) {
      // Its first frame, as the application shows a GIF that it does not animate.
      if (auto first = kit::Image::imageWithData(bytes)) cv::cvtColor(kit::matOf(*first), picture, cv::COLOR_BGRA2BGR);
    } else {
      picture = cv::imdecode(cv::Mat(1, static_cast<int>(bytes.size()), CV_8UC1, const_cast<char*>(bytes.data())),
                             cv::IMREAD_COLOR);
    }
    if (picture.empty() || !cv::imencode(".jpg", picture, jpeg, {cv::IMWRITE_JPEG_QUALITY, 90})) return std::nullopt;
  } catch (const cv::Exception&) {
    return std::nullopt;  // a picture the codecs cannot take
  }
  std::string id = randomId();
  std::string file = "up-" + id + ".jpg";
  if (!kit::fs::writeFileAtomic(kit::fs::join(ctx.picturesDir, file), std::string(jpeg.begin(), jpeg.end())))
    throw std::runtime_error("cannot write the picture");
  ctx.store.exec("INSERT INTO pictures (id, file, width, height, filename, created) VALUES (?, ?, ?, ?, ?, ?)",
                 {id, file, int64_t{picture.cols}, int64_t{picture.rows}, filename, ctx.now()});
  return id;
}

bool asksNewSize(const Context& ctx, const std::string& path) {
  if (!path.starts_with(kPicturePrefix)) return false;
  const std::string name = path.substr(kPicturePrefix.size());
  if (name.find('/') != std::string::npos) return false;
  const auto size = sizeAsked(name);
  return size && size->width > 0 && !kit::fs::exists(keptFile(ctx, *size));
}

std::function<void(const httplib::Request&, httplib::Response&)> logged(
    Context* c, std::function<void(const httplib::Request&, httplib::Response&)> serve) {
  return [c, serve](const httplib::Request& req, httplib::Response& res) {
    auto start = std::chrono::steady_clock::now();
    serve(req, res);
    char ms[32];
    std::snprintf(ms, sizeof ms, " %.1f ms",
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    c->print("GET " + req.path + " " + std::to_string(res.status) + ms);
  };
}

namespace {

// `text` as a QR code, `side` pixels square (at most 1024) with its quiet zone, as PNG; empty
// when it cannot be made.
std::string qrPicture(const std::string& text, int side) {
  QRcode* code = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
  if (!code) return {};
  const int quiet = 4, modules = code->width + 2 * quiet;
  cv::Mat small(modules, modules, CV_8UC1, cv::Scalar(255));
  for (int y = 0; y < code->width; ++y)
    for (int x = 0; x < code->width; ++x)
      if (code->data[y * code->width + x] & 1) small.at<uchar>(y + quiet, x + quiet) = 0;
  QRcode_free(code);
  side = std::clamp(side, modules, 1024);
  cv::Mat picture;
  cv::resize(small, picture, cv::Size(side, side), 0, 0, cv::INTER_NEAREST);
  std::vector<uchar> bytes;
  if (!cv::imencode(".png", picture, bytes)) return {};
  return std::string(bytes.begin(), bytes.end());
}

// What the QR picture of a kind and code holds, none for a code of nothing: "U" a user's
// invitation link ("<id>_<width>_<height>", the width giving the side), "S" a shop's pay code
// (the shop's id when it has none), "T" a group-deal voucher's and "Y" a booking's consume code
// as they are.
std::optional<std::string> qrText(Context& ctx, char kind, const std::string& code, int& side) {
  side = 400;
  static const std::regex kUser(R"(([0-9]{1,12})_([0-9]{1,4})_([0-9]{1,4}))");
  static const std::regex kNumber(R"([0-9]{1,12})");
  std::smatch m;
  switch (kind) {
    case 'U':
      if (!std::regex_match(code, m, kUser)) return std::nullopt;
      side = std::stoi(m[2].str());
      return "https://m.lacquer.example/adj/download/U" + m[1].str();
    case 'S': {
      if (!std::regex_match(code, kNumber)) return std::nullopt;
      const int64_t store = std::stoll(code);
      if (!ctx.store.row("SELECT id FROM stores WHERE id = ?", {store}).is_object()) return std::nullopt;
      const json pay =
          ctx.store.row("SELECT pay_code FROM shop_pay_codes WHERE store_id = ? ORDER BY pay_code", {store});
      return pay.is_object() ? shopPayCodeText(pay["pay_code"].get<std::string>(), store) : code;
    }
    case 'T':
    case 'Y':
      return code;
  }
  return std::nullopt;
}

}  // namespace

void registerFiles(Context& ctx, httplib::Server& http) {
  Context* c = &ctx;
  http.Get(R"(/image/getimage/([^/]+))", logged(c, [c](const httplib::Request& req, httplib::Response& res) {
             servePicture(*c, req.matches[1], res);
           }));
  // The QR pictures, under the image base as the application asks for them.
  http.Get(R"(/image/getimage/image/qrcode/([SUTY])([^/]{1,64}))",
           logged(c, [c](const httplib::Request& req, httplib::Response& res) {
             int side = 400;
             const auto text = qrText(*c, req.matches[1].str()[0], req.matches[2].str(), side);
             const std::string png = text ? qrPicture(*text, side) : std::string();
             if (png.empty()) return notFound(res, "no code");
             res.status = 200;
             res.set_content(png, "image/png");
           }));
  http.Get("/mapi/imagecode", logged(c, [c](const httplib::Request& req, httplib::Response& res) {
             std::string device = req.get_param_value("lq_dt");
             if (device.empty() || device.size() > kDeviceIdLength) return notFound(res, "no device id");
             res.status = 200;
             res.set_content(imageCode(*c, device), "image/png");
           }));
  http.Get(R"(/packages/([A-Za-z0-9_.-]+\.zip))", logged(c, [c](const httplib::Request& req, httplib::Response& res) {
             auto bytes = kit::fs::readFile(kit::fs::join(c->packagesDir, req.matches[1]));
             if (!bytes) return notFound(res, "no such package");
             res.status = 200;
             res.set_content(*bytes, "application/zip");
           }));
}

namespace {

json upload(Call& call) {
  const Upload* image = nullptr;
  for (const auto& f : call.files)
    if (f.name == "image") image = &f;
  if (!image) throw Fault{code::kBadRequest, "no file part \"image\"", "请选择图片"};
  if (image->content.size() > size_t{20} * 1024 * 1024)
    throw Fault{code::kBadRequest, "the picture is over 20 MB", "上传的图片太大了"};
  auto id = storePicture(call.ctx, image->content, image->filename);
  if (!id) throw Fault{code::kBadRequest, "the file is no picture", "图片格式不对"};
  json row = call.ctx.store.row("SELECT width, height FROM pictures WHERE id = ?", {*id});
  // Every upload is kept (and served) as a JPEG.
  return ok(
      {{"file_id", *id}, {"id", *id}, {"width", row["width"]}, {"height", row["height"]}, {"mime", "image/jpeg"}});
}

// Picture files no row names (an upload ended between writing its file and its row) go at start.
void removeUnnamedPictures(Context& ctx) {
  std::set<std::string> named;
  for (const auto& r : ctx.store.rows("SELECT file FROM pictures")) named.insert(r["file"].get<std::string>());
  for (const auto& name : kit::fs::list(ctx.picturesDir)) {
    if (named.count(name)) continue;
    kit::fs::remove(kit::fs::join(ctx.picturesDir, name));
    ctx.print("removed the picture file " + name + ": no picture names it");
  }
}

// Writes the rectangle `cut` ([x, y, w, h] in the picture's pixels; the whole picture when it is
// not an array) of the picture in `from`, mirrored left to right when asked, as a JPEG to `to`.
bool derived(const std::string& from, const json& cut, bool mirror, const std::string& to) {
  cv::Mat picture = cv::imread(from, cv::IMREAD_COLOR);
  if (picture.empty()) return false;
  cv::Rect region(0, 0, picture.cols, picture.rows);
  if (cut.is_array() && cut.size() == 4) {
    region = cv::Rect(cut[0].get<int>(), cut[1].get<int>(), cut[2].get<int>(), cut[3].get<int>()) &
             cv::Rect(0, 0, picture.cols, picture.rows);
    if (region.empty()) return false;
  }
  cv::Mat out = picture(region).clone();
  if (mirror) cv::flip(out, out, 1);
  std::vector<uchar> bytes;
  if (!cv::imencode(".jpg", out, bytes, {cv::IMWRITE_JPEG_QUALITY, 88})) return false;
  return kit::fs::writeFileAtomic(to, std::string(bytes.begin(), bytes.end()));
}

void seed(Context& ctx, const json& data) {
  std::string dir = data.value("_dir", "");
  for (const auto& p : data.value("pictures", json::array())) {
    std::string id = p.at("id");
    std::string file = p.at("file");
    std::string name = kit::fs::lastPathComponent(file);
    if (p.contains("cut") || p.value("mirror", false)) {
      // Another way of showing a picture: a part of it, mirrored or not, in a file of its own.
      name = id + ".jpg";
      if (!derived(kit::fs::join(dir, file), p.value("cut", json()), p.value("mirror", false),
                   kit::fs::join(ctx.picturesDir, name)))
        throw std::runtime_error("the sample picture " + id + " cannot be made from " + file);
    } else {
      kit::fs::copy(kit::fs::join(dir, file), kit::fs::join(ctx.picturesDir, name), true);
    }
    ctx.store.exec(
        "INSERT OR REPLACE INTO pictures (id, file, width, height, filename, created) VALUES (?, ?, ?, ?, ?, ?)",
        {id, name, p.value("width", int64_t{0}), p.value("height", int64_t{0}), name, ctx.epoch});
  }
}

}  // namespace

namespace rows {
json image(Context& ctx, const std::string& imageId) {
  json row = ctx.store.row("SELECT width, height FROM pictures WHERE id = ?", {imageId});
  json out = {{"imageid", imageId}, {"file_id", imageId}, {"width", 0}, {"height", 0}};
  if (row.is_object()) {
    out["width"] = row["width"];
    out["height"] = row["height"];
  }
  return out;
}
}  // namespace rows

const Part& picturesPart() {
  static const Part part{
      "pictures",
      "CREATE TABLE IF NOT EXISTS pictures (id TEXT PRIMARY KEY, file TEXT NOT NULL, width INTEGER, height INTEGER, "
      "filename TEXT, created INTEGER)",
      seed, [](Context& ctx) {
        removeUnnamedPictures(ctx);
        ctx.add("mapi/postimage", Access::Anyone, upload);
      }};
  return part;
}

}  // namespace devservice
