// The waterfall of 1,000 posts of mixed heights at 375 points: preparing the layout, its content
// size and one screenful of attributes; and the same posts' row heights with the real text
// measurer.
#include <benchmark/benchmark.h>

#include <random>

#include "kit/core/Make.h"
#include "kit/lists/CollectionView.h"
#include "lq/views/WaterfallLayout.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"

namespace {

// Builds the same 1,000 posts at each call, because the generator starts from the fixed seed 11,
// so both benchmarks measure one set of data. Images are 640 wide and 300 to 1,400 high.
std::vector<std::shared_ptr<VZPostDetailItem>> posts() {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> height(300, 1400), length(0, 24);
  std::vector<std::shared_ptr<VZPostDetailItem>> out;
  for (int i = 0; i < 1000; ++i) {
    auto p = kit::make<VZPostDetailItem>();
    p->image_info = kit::make<VZImageItem>();
    p->image_info->width = 640;
    p->image_info->height = height(random);
    std::string text;
    // Counts down, so a k divisible by 3 gives a Latin letter and the others a Chinese one: length
    // 4 gives "甲a甲甲", and length 0 leaves the text empty.
    for (int k = length(random); k > 0; --k) text += k % 3 ? "甲" : "a";
    p->setPost_content(text);
    out.push_back(p);
  }
  return out;
}

struct Feed : kit::CollectionViewDataSource, lq::WaterfallLayoutDelegate {
  std::vector<double> heights;
  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t) override {
    return static_cast<int64_t>(heights.size());
  }
  // The row must be below numberOfItemsInSection, as the index is not checked here.
  kit::Size sizeForItemAtIndexPath(kit::CollectionView&, lq::WaterfallLayout&, const kit::IndexPath& ip) override {
    return {178, heights[static_cast<size_t>(ip.row)]};
  }
};

void WaterfallLayoutOf1000Posts(benchmark::State& state) {
  auto feed = std::make_shared<Feed>();
  // The whole part of (375 − 6 − 6 − 6) / 2 = 178.5: two columns between the side insets with one
  // gap, matching the width in sizeForItemAtIndexPath.
  const double column = 178;
  // Heights are measured before the timed loop, so text measuring is not part of this benchmark's
  // time.
  for (const auto& p : posts()) feed->heights.push_back(p->getRowHeight(column));
  auto layout = kit::make<lq::WaterfallLayout>();
  layout->init();
  layout->setFloorsColumnWidth(true);
  layout->setSectionInset({6, 6, 6, 6});
  layout->setMinimumColumnSpacing(6);
  layout->setMinimumInteritemSpacing(6);
  layout->setDelegate(feed);
  auto view = kit::make<kit::CollectionView>();
  view->initWithFrame({0, 0, 375, 667}, layout);
  view->setDataSource(feed);
  view->reloadData();
  for (auto _ : state) {
    layout->prepareLayout();
    auto size = layout->collectionViewContentSize();
    // The content size must be known first: it places the screenful halfway down.
    auto screen = layout->layoutAttributesForElementsInRect({0, size.height / 2, 375, 667});
    benchmark::DoNotOptimize(screen.data());
  }
}
BENCHMARK(WaterfallLayoutOf1000Posts)->Unit(benchmark::kMicrosecond);

void RowHeightsOf1000PostsWithTheTextMeasurer(benchmark::State& state) {
  auto list = posts();
  for (auto _ : state) {
    double total = 0;
    for (const auto& p : list) total += p->getRowHeight(178);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(RowHeightsOf1000PostsWithTheTextMeasurer)->Unit(benchmark::kMillisecond);

}  // namespace
