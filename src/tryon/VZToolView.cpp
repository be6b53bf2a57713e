/*
 * Builds the bar once in initWithFrame, then refills its scrolling row at each setDataSource.
 * Preview pictures live in a dictionary apart from the cells, so they may arrive before or after
 * their cells and survive a refill. A tap goes through selectItem, which repaints and then tells
 * the delegate; setDataSource changes the selection without telling it. Both buttons pass on the
 * tool type given at creation.
 */
#include "tryon/VZToolView.h"

#include <algorithm>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/lists/ScrollView.h"
#include "kit/text/Font.h"
#include "kit/views/TapGestureRecognizer.h"

namespace {

constexpr double kCellWidth = 67, kCellHeight = 88, kTopInset = 15;

}  // namespace

void VZToolView::initWithFrame(const kit::Rect& frame, int64_t toolType) {
  kit::View::initWithFrame(frame);
  type_ = toolType;
  const double w = frame.size.width;
  setBackgroundColor(kit::Color::hex(0x08000C));
  row_ = kit::make<kit::ScrollView>();
  row_->initWithFrame({0, 0, w, kRowHeight});
  row_->setShowsHorizontalScrollIndicator(false);
  addSubview(row_);

  auto button = [&](const kit::Rect& r, const std::string& title) {
    auto b = kit::Button::buttonWithType(kit::ButtonType::Custom);
    b->setFrame(r);
    b->setTitle(title, kit::ControlStateNormal);
    b->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
    b->titleLabel()->setFont(kit::Font::system(15));
    addSubview(b);
    return b;
  };
  const double stripY = frame.size.height - kStripHeight;
  goBackBtn_ = button({0, stripY, 80, kStripHeight}, "返回");
  nextStepBtn_ = button({w - 100, stripY, 100, kStripHeight}, toolType == 2 ? "保存/分享" : "下一步");
  goBackBtn_->addTarget(
      this,
      [this] {
        if (auto d = delegate()) d->didClickGoBack(*this, type_);
      },
      kit::ControlEventTouchUpInside);
  nextStepBtn_->addTarget(
      this,
      [this] {
        if (auto d = delegate()) d->didClickNextStep(*this, type_);
      },
      kit::ControlEventTouchUpInside);
}

void VZToolView::setDataSource(const std::vector<std::string>& filterNames, int64_t selectedIndex) {
  for (Cell& cell : cells_) cell.tile->removeFromSuperview();
  cells_.clear();
  for (size_t i = 0; i < filterNames.size(); ++i) {
    Cell cell;
    cell.tile = kit::make<kit::View>();
    // Tiles stand edge to edge, so cell 3 starts at 3 * 67 = 201; the scrolling in paintSelection
    // relies on this spacing.
    cell.tile->initWithFrame({static_cast<double>(i) * kCellWidth, kTopInset, kCellWidth, kCellHeight - kTopInset});
    cell.preview = kit::make<kit::ImageView>();
    cell.preview->initWithFrame({6, 4, kCellWidth - 12, kCellWidth - 16});
    cell.preview->setContentMode(kit::ContentMode::ScaleAspectFill);
    cell.preview->setClipsToBounds(true);
    cell.tile->addSubview(cell.preview);
    cell.name = kit::make<kit::Label>();
    cell.name->initWithFrame({0, kCellWidth - 10, kCellWidth, 18});
    cell.name->setFont(kit::Font::system(12));
    cell.name->setTextColor(kit::Color::whiteColor());
    cell.name->setTextAlignment(kit::TextAlignment::Center);
    cell.name->setText(filterNames[i]);
    cell.tile->addSubview(cell.name);
    // Picks up a picture that setFilterImage stored before this cell existed.
    auto it = filterImageDictionary_.find(std::to_string(i));
    if (it != filterImageDictionary_.end()) cell.preview->setImage(it->second);
    auto tap = kit::make<kit::TapGestureRecognizer>();
    const int64_t index = static_cast<int64_t>(i);
    tap->initWithTarget(this, [this, index](kit::GestureRecognizer&) { selectItem(index); });
    cell.tile->addGestureRecognizer(tap);
    row_->addSubview(cell.tile);
    cells_.push_back(cell);
  }
  row_->setContentSize({static_cast<double>(cells_.size()) * kCellWidth, kRowHeight});
  selectedIndex_ = selectedIndex;
  paintSelection();
}

// The picture is stored even when no cell has this index yet; a later setDataSource that reaches
// the index shows it.
void VZToolView::setFilterImage(std::shared_ptr<kit::Image> image, int64_t index) {
  filterImageDictionary_[std::to_string(index)] = image;
  if (index >= 0 && index < static_cast<int64_t>(cells_.size())) cells_[index].preview->setImage(image);
}

void VZToolView::selectItem(int64_t index) {
  selectedIndex_ = index;
  paintSelection();
  if (auto d = delegate()) d->didClickItemAtIndex(index);
}

void VZToolView::paintSelection() {
  for (size_t i = 0; i < cells_.size(); ++i) {
    const bool selected = static_cast<int64_t>(i) == selectedIndex_;
    cells_[i].tile->setBackgroundColor(selected ? std::optional(kit::Color::hex(0x6A646C)) : std::nullopt);
  }
  // With no cells, or a selection outside them, no tile is lit and the row stays where it was
  // scrolled.
  if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int64_t>(cells_.size())) return;
  // The selected item in the middle of the row, as far as the row allows.
  const double width = row_->frame().size.width;
  // Kept from going negative: std::clamp needs an upper bound no less than the lower one, and
  // cells that do not fill the row would break that.
  const double most = std::max(0.0, row_->contentSize().width - width);
  // With ten cells in a 375-point row the limit is 670 - 375 = 295: index 4 gives 301.5 - 187.5 =
  // 114, index 0 gives -154 and becomes 0, index 9 gives 449 and becomes 295.
  const double x = std::clamp((selectedIndex_ + 0.5) * kCellWidth - width / 2, 0.0, most);
  row_->setContentOffset({x, 0});
}
