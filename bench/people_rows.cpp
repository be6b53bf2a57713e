// Row heights of the people lists with the real text measurer: 1,000 follow-feed entries of
// mixed kinds and picture counts, and 1,000 private messages of mixed lengths, at 375 points.
// Each benchmark reports the time per row.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "feed/VZFeedItem.h"
#include "kit/core/Make.h"
#include "people/VZMyFollowCell.h"
#include "people/VZUserCommentItem.h"
#include "people/VZUserPrivateCell.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "service/records/VZPostDetailItem.h"

namespace {

// Generates 1,000 feed entries and 1,000 private messages, then times summing the row height of
// each through the cells' static height functions. The rows are built before the timed loop from
// fixed seeds, so repeated runs measure the same data. The text and picture helpers draw from the
// caller's generator, so adding, removing or reordering a draw changes the rows after it and makes
// earlier figures incomparable.
std::string text(std::mt19937& random, int longest) {
  std::uniform_int_distribution<int> length(0, longest);
  std::string out;
  // The count runs down, so 5 gives "甲a 甲甲甲". Every fourth step adds two characters: a longest of
  // 60 allows up to 75 characters, and a draw of 0 gives an empty text.
  for (int k = length(random); k > 0; --k) out += k % 4 ? "甲" : "a ";
  return out;
}

std::shared_ptr<VZImageItem> picture(std::mt19937& random) {
  // Both bounds are included, so against the width of 640 the height runs from about 0.47 to 2.19
  // times the width.
  std::uniform_int_distribution<int> height(300, 1400);
  auto image = kit::make<VZImageItem>();
  image->setImageid(std::string("p"));
  image->width = 640;
  image->height = height(random);
  return image;
}

std::vector<std::shared_ptr<VZFeedItem>> feedEntries() {
  std::mt19937 random(17);
  std::uniform_int_distribution<int> kind(0, 1), pictures(0, 9);
  std::vector<std::shared_ptr<VZFeedItem>> out;
  for (int i = 0; i < 1000; ++i) {
    auto entry = kit::make<VZFeedItem>();
    if (kind(random) == 0) {
      entry->feed_type = "post";
      entry->feedPostDetail = kit::make<VZPostDetailItem>();
      entry->feedPostDetail->image_info = picture(random);
      entry->feedPostDetail->setPost_content(text(random, 60));
    } else {
      entry->feed_type = "plot";
      entry->feedNewPostDetail = kit::make<VZNewPostDetail1Item>();
      entry->feedNewPostDetail->post_content = text(random, 60);
      // The draw is made once, before the loop; 0 leaves the entry without pictures.
      for (int k = pictures(random); k > 0; --k) entry->feedNewPostDetail->imageArray.push_back(picture(random));
    }
    out.push_back(entry);
  }
  return out;
}

std::vector<std::shared_ptr<VZUserCommentItem>> privateMessages() {
  std::mt19937 random(19);
  std::vector<std::shared_ptr<VZUserCommentItem>> out;
  for (int i = 0; i < 1000; ++i) {
    auto message = kit::make<VZUserCommentItem>();
    message->commentContent = text(random, 128);
    out.push_back(message);
  }
  return out;
}

void FollowFeedRowHeights(benchmark::State& state) {
  const auto entries = feedEntries();
  for (auto _ : state) {
    double total = 0;
    for (const auto& e : entries) total += VZMyFollowCell::getFollowCellHeight(e);
    // The sum depends on each height, so handing it over keeps the compiler from dropping the
    // calls.
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(entries.size()));
  // The rate is rows per second and the inversion makes it seconds per row: 10 passes over 1,000
  // rows in 0.5 s are 20,000 rows per second, shown as 50 microseconds.
  state.counters["per_row"] = benchmark::Counter(static_cast<double>(state.iterations() * entries.size()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FollowFeedRowHeights)->Unit(benchmark::kMillisecond);

void PrivateMessageRowHeights(benchmark::State& state) {
  const auto messages = privateMessages();
  for (auto _ : state) {
    double total = 0;
    for (const auto& m : messages) total += VZUserPrivateCell::getCellHeightWithItem(m);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(messages.size()));
  state.counters["per_row"] = benchmark::Counter(static_cast<double>(state.iterations() * messages.size()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(PrivateMessageRowHeights)->Unit(benchmark::kMillisecond);

}  // namespace
