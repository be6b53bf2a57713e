// Nail designs: the style catalogue, its checks, the camera banners and the design packages,
// zipped at the first start from the designs among the application's resources.
#include <stdexcept>

#include "devservice/Service.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "lq/Convert.h"
#include "lq/ZipArchive.h"

namespace devservice {

namespace {

constexpr int64_t kCatalogueVersion = 1;

// Reads a file list stored as JSON text. The parser is told not to throw, so a NULL column or
// broken text gives an empty array and the rest of the entry still goes out.
json files(const json& row, const char* column) {
  json parsed = json::parse(row[column].is_string() ? row[column].get<std::string>() : "[]", nullptr, false);
  return parsed.is_discarded() ? json::array() : parsed;
}

// One catalogue entry from a styles row. Some values go out under two keys: the name, the
// background, and the 2D files, which also serve as "GIF_images". "image_zip" must match the file
// name that seed writes into the packages directory.
json entry(Context& ctx, const json& row) {
  return {{"style_id", row["style_id"]},
          {"style_name", row["style_name"]},
          {"name", row["style_name"]},
          {"type", row["type"]},
          {"store_id", row["store_id"]},
          {"category_name", row["category"]},
          {"2D_images", files(row, "images_2d")},
          {"3D_images", files(row, "images_3d")},
          {"GIF_images", files(row, "images_2d")},
          {"background", row["background"]},
          {"GifBackground", row["background"]},
          {"thumb", row["thumb"]},
          {"base_url", ctx.baseUrl + "packages"},
          {"image_zip", row["style_id"].get<std::string>() + ".zip"},
          {"timestamp", row["created"]}};
}

// Lists the designs created strictly after the client's timestamp. With an epoch of 1000, a design
// of age 100 is created at 900: a client sending 0 gets it, one sending 900 or 1000 does not. The
// epoch is answered beside the list as a timestamp.
json styleList(Call& call) {
  int64_t since = call.integerOr("timestamp", 0);
  json list = json::array();
  for (const auto& row : call.ctx.store.rows("SELECT * FROM styles WHERE created > ? ORDER BY position", {since}))
    list.push_back(entry(call.ctx, row));
  return ok(list, {{"timestamp", call.ctx.epoch}});
}

// Uses the same condition as styleList, so "if_new" is 1 exactly when that list would not be empty
// for the same timestamp.
json checkNewStyle(Call& call) {
  int64_t since = call.integerOr("timestamp", 0);
  int64_t fresh = call.ctx.store.integer("SELECT COUNT(*) FROM styles WHERE created > ?", {since});
  return ok(json::object(), {{"if_new", fresh > 0 ? 1 : 0}});
}

// A client that sends no version counts as 0 and is told to update; one that sends 1 is not.
json checkStyleUpdate(Call& call) {
  int64_t version = call.integerOr("version", 0);
  return ok({{"version", kCatalogueVersion}, {"is_update", version < kCatalogueVersion ? 1 : 0}});
}

json cameraBanners(Call& call) {
  call.integerOr("timestamp", 0);
  json list = json::array();
  // The banners table is created and filled by the home part. There the type "camera" only selects
  // the rows; the answer below gives "link_1" instead.
  for (const auto& b : call.ctx.store.rows("SELECT * FROM banners WHERE banner_type = 'camera' ORDER BY position")) {
    json image = rows::image(call.ctx, b["picture"]);
    // Removed before the image is copied into both fields, so neither carries it.
    image.erase("file_id");
    list.push_back({{"id", b["id"]},
                    {"title", b["title"]},
                    {"detail", b["detail"]},
                    {"banner_type", "link_1"},
                    {"image_info", image},
                    {"image_list", json::array({image})}});
  }
  return ok(list);
}

// Seeds the designs and zips each one's files as "<style id>/<file>".
void seed(Context& ctx, const json& data) {
  std::string nails = kit::fs::join(kit::Bundle::main().resourcePath(), "nails");
  // Raised only where a row is inserted, so skipped designs leave no gap in the order.
  int64_t position = 0;
  for (const auto& d : data.value("designs", json::array())) {
    std::string key = d.at("key");
    std::string styleId = d.at("style_id");
    json images2D = json::array(), images3D = json::array();
    // Up to five frames of each kind, numbered 0 to 4. A missing number is passed over: with only
    // frames 0 and 2 of "rose", the list is rose_2D_0.png and rose_2D_2.png.
    for (int i = 0; i < 5; ++i) {
      std::string f2 = key + "_2D_" + std::to_string(i) + ".png", f3 = key + "_3D_" + std::to_string(i) + ".png";
      if (kit::fs::exists(kit::fs::join(nails, f2))) images2D.push_back(f2);
      if (kit::fs::exists(kit::fs::join(nails, f3))) images3D.push_back(f3);
    }
    std::vector<std::pair<std::string, std::string>> entries;
    // The entries carry the style id as their folder, and a file that cannot be read is left out
    // of the package.
    for (const auto& name : {key + ".png", key + "_bg.png"})
      if (auto bytes = kit::fs::readFile(kit::fs::join(nails, name)))
        entries.emplace_back(styleId + "/" + name, *bytes);
    for (const auto& list : {images2D, images3D})
      for (const auto& f : list)
        if (auto bytes = kit::fs::readFile(kit::fs::join(nails, f.get<std::string>())))
          entries.emplace_back(styleId + "/" + f.get<std::string>(), *bytes);
    if (entries.empty()) continue;  // a design whose files are not among the resources
    // Written before the row is inserted, so a design enters the catalogue only once its package
    // exists; a failed write ends the seeding.
    if (!lq::ZipArchive::createZipFile(kit::fs::join(ctx.packagesDir, styleId + ".zip"), entries))
      throw std::runtime_error("cannot write the package of " + styleId);
    // 1 is a design with both 2D and 3D frames, 2 one with 2D only, 3 the rest, which includes a
    // design with no frames but a thumb or background.
    int64_t type = !images2D.empty() && !images3D.empty() ? 1 : (!images2D.empty() ? 2 : 3);
    // The style id is the primary key and this is a plain INSERT, so a repeated id fails. A
    // greater "age" makes a design older.
    ctx.store.exec(
        "INSERT INTO styles (style_id, style_name, type, store_id, category, images_2d, images_3d, background, thumb, "
        "created, position) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {styleId, d.value("style_name", key), type, d.value("store_id", "Lacquer"), d.value("category", ""),
         images2D.dump(), images3D.dump(), key + "_bg.png", key + ".png", ctx.epoch - d.value("age", int64_t{0}),
         position++});
  }
}

}  // namespace

// All four paths are open without a session; no handler here reads the caller's id.
const Part& nailsPart() {
  static const Part part{
      "nails",
      "CREATE TABLE IF NOT EXISTS styles (style_id TEXT PRIMARY KEY, style_name TEXT, type INTEGER, store_id TEXT, "
      "category TEXT, images_2d TEXT, images_3d TEXT, background TEXT, thumb TEXT, created INTEGER, position INTEGER)",
      seed, [](Context& ctx) {
        ctx.add("mapi/check_style_update", Access::Anyone, checkStyleUpdate);
        ctx.add("mapi/check_new_style", Access::Anyone, checkNewStyle);
        ctx.add("mapi/get_style_list", Access::Anyone, styleList);
        ctx.add("adj/camera_banners", Access::Anyone, cameraBanners);
      }};
  return part;
}

}  // namespace devservice
