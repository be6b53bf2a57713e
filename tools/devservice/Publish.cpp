// Publishing: the tag catalogue, and the coordinates and distances the shop lists measure with.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "devservice/Service.h"
#include "lq/Convert.h"

namespace devservice {

namespace {

// Reads back the meta row that seed writes; a missing row or unparseable text becomes an empty
// catalogue, so the answer still carries "icon_base".
json tagCatalogue(Call& call) {
  call.text("version");
  json row = call.ctx.store.row("SELECT value FROM meta WHERE key = 'tag_catalogue'");
  // The false argument makes bad JSON come back as a discarded value instead of an exception.
  json catalogue = row.is_object() ? json::parse(row["value"].get<std::string>(), nullptr, false) : json::object();
  if (catalogue.is_discarded()) catalogue = json::object();
  catalogue["icon_base"] = call.ctx.imageBase();
  return ok(catalogue);
}

void seed(Context& ctx, const json& data) {
  if (!data.contains("tag_catalogue")) return;
  ctx.store.exec("INSERT OR REPLACE INTO meta (key, value) VALUES ('tag_catalogue', ?)",
                 {data["tag_catalogue"].dump()});
  // Flattens facet, child facet and tag into one row per tag; a row that conflicts with an
  // existing one is skipped, whereas the catalogue above is replaced.
  for (const auto& facet : data["tag_catalogue"].value("facets", json::array()))
    for (const auto& child : facet.value("childFacets", json::array()))
      for (const auto& tag : child.value("tags", json::array()))
        ctx.store.exec("INSERT OR IGNORE INTO tags (id, tag_name, facet, child, icon) VALUES (?, ?, ?, ?, ?)",
                       {lq::convert::integerValue(tag.value("tag_id", "0")), tag.value("tag_name", ""),
                        facet.value("facet_name", ""), child.value("facet_name", ""), tag.value("tag_icon", "")});
}

}  // namespace

// The fallback serves an absent field only; a malformed one throws.
double coordinate(Call& call, const std::string& key, double fallback) {
  if (!call.has(key)) return fallback;
  std::string text = call.textOr(key, "");
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // The end check refuses trailing text such as "31.2x", and isfinite catches NaN, which would
  // pass the range comparison. Latitudes share the 180 limit, so 120 is accepted.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || std::fabs(v) > 180)
    throw Fault{code::kBadRequest, "field " + key + " is not a coordinate", "参数错误"};
  return v;
}

// Haversine on a sphere, from degrees: one degree of latitude gives about 111195 metres.
double distanceMetres(double lat1, double lon1, double lat2, double lon2) {
  constexpr double kRadius = 6371000.0;
  constexpr double kRad = M_PI / 180.0;
  double dLat = (lat2 - lat1) * kRad, dLon = (lon2 - lon1) * kRad;
  double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
             std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
  // Rounding can lift the root just above 1, where asin returns NaN.
  return 2 * kRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

// Rounds to the nearest: 31.2304 becomes 31230400; a non-number becomes null.
json millionths(const json& degrees) {
  return degrees.is_number() ? json(std::llround(degrees.get<double>() * 1e6)) : json();
}

const Part& publishPart() {
  // "SELECT 1" creates no table, so meta and tags must exist before seed runs.
  static const Part part{"publish", "SELECT 1", seed,
                         [](Context& ctx) { ctx.add("mapi/check_tag_update", Access::Anyone, tagCatalogue); }};
  return part;
}

}  // namespace devservice
