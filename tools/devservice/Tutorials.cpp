// The tutorials' articles: the title, abstract and typed blocks (text, picture, video, linked
// goods, groups of goods) that "mapi/get_post_info" answers for a tutorial under "post_content".
// The tutorial rows themselves (author, cover, time) are the search part's sample posts.
#include "devservice/Service.h"

namespace devservice {

namespace {

// Every text of a stored block with "{base}" in front made absolute at this service.
json expanded(Context& ctx, json value) {
  if (value.is_string()) return ctx.expand(value.get<std::string>());
  if (value.is_structured())
    for (auto& v : value) v = expanded(ctx, std::move(v));
  return value;
}

void seed(Context& ctx, const json& data) {
  const json section = data.value("tutorials", json::object());
  for (const auto& a : section.value("articles", json::array()))
    ctx.store.exec("INSERT OR REPLACE INTO tutorial_articles (post_id, title, abstract, slide) VALUES (?, ?, ?, ?)",
                   {a.at("post_id").get<int64_t>(), a.value("title", ""), a.value("abstract", ""),
                    a.value("slide", json::array()).dump()});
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

const Part& tutorialsPart() {
  static const Part part{
      "tutorials",
      "CREATE TABLE IF NOT EXISTS tutorial_articles (post_id INTEGER PRIMARY KEY, title TEXT, abstract TEXT, "
      "slide TEXT)",
      seed, [](Context&) {}};
  return part;
}

}  // namespace devservice
