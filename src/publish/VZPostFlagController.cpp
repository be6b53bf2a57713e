/*
 * Runs the tag picker: facet rows in a table, a bar of chosen chips above them and a sliding panel
 * for typed tags. The chip list holds the choice, and the button list the opener reads is copied
 * from it after a change. A tick makes a chip that flies from its row into the bar; typed words
 * become chips there without a flight. Tapping a chip in the bar takes it out, clears its
 * catalogue tick and closes the gap. Confirm and back share one close, which records how the page
 * was left, then tells the delegate.
 */
#include "publish/VZPostFlagController.h"

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"
#include "kit/text/Text.h"
#include "kit/views/Layer.h"
#include "kit/views/Window.h"
#include "publish/VZAddFalgView.h"
#include "publish/VZTagModel.h"
#include "search/VZSearchService.h"
#include "service/VZServices.h"
#include "service/records/VZFlagItem.h"
#include "ui/controls/VZBasetTextView.h"
#include "ui/search/VZSearchTagCell.h"
#include "umeng/MobClick.h"

namespace {

constexpr double kChipY = 9;
constexpr double kSlide = 0.3;

// The width is an estimate from the title's length, not a measurement: 12 points per character
// plus 25, so a length of 3 gives 3 * 12 + 25 = 61.
kit::Size chipSize(const std::string& title) {
  return {static_cast<double>(kit::text::length(title)) * 12 + 25, 27};
}

std::string titleOf(const kit::Button& button) {
  return button.currentTitle().value_or("");
}

}  // namespace

void VZPostFlagController::initWithNibName(const std::string& nibName, const std::string& bundle) {
  VZBaseVC::initWithNibName(nibName, bundle);
  flags_.clear();
  selectedflags_.clear();
  selectedButtons_.clear();
}

// Replaces the whole choice. A button that is already a chip stays the same object, with its row
// and index; a plain button passes on its title alone and becomes a manual chip. Null entries are
// dropped.
void VZPostFlagController::setSelectedflags(const std::vector<std::shared_ptr<kit::Button>>& flags) {
  selectedflags_.clear();
  for (const auto& button : flags) {
    if (auto chip = std::dynamic_pointer_cast<flagButton>(button)) {
      selectedflags_.push_back(chip);
    } else if (button) {
      auto typed = createMidFlyBtn();
      typed->setIsManual(true);
      typed->setTitle(titleOf(*button), kit::ControlStateNormal);
      selectedflags_.push_back(typed);
    }
  }
  syncSelectedButtons();
}

// The reply holds the page weakly, as it may outlive it. Its success flag is ignored:
// parseJsonData runs either way.
void VZPostFlagController::createModel() {
  vzservices::madeOnce(searchService_);
  auto weak = weakSelf<VZPostFlagController>();
  VZTagModel::refresh(*searchService_, [weak](bool) {
    if (auto page = weak.lock()) page->parseJsonData();
  });
}

void VZPostFlagController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("选择标签");
  const kit::Size size = view()->bounds().size;
  const double screenHeight = kit::Screen::main().bounds().size.height;

  rightBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  rightBtn_->setTitle(std::string("确认"), kit::ControlStateNormal);
  rightBtn_->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  rightBtn_->addTarget(
      this, [this] { confirmFlags(); }, kit::ControlEventTouchUpInside);
  if (auto nav = navigationController()) {
    const kit::Rect bar = nav->navigationBar()->frame();
    rightBtn_->setFrame({bar.size.width - 65, (bar.size.height - 40) / 2, 60, 40});
    // The button sits on the navigation bar, outside this page's view, so viewWillAppear and
    // viewWillDisappear have to show and hide it.
    nav->navigationBar()->addSubview(rightBtn_);
  }

  // From system 7 on the chip bar starts at 9 + 64 = 73 and the lower button is placed by the
  // whole screen. Before that the bar starts at the navigation bar's lower edge, or at 44 without
  // one.
  double top = 9, bottom = screenHeight - 50;
  ios6bar_ = 64;
  if (!vzsystem::isSystem7OrLater()) {
    auto nav = navigationController();
    top = nav ? nav->navigationBar()->frame().maxY() : 44;
    ios6bar_ = 0;
    bottom = size.height - 50;
  }

  topflagView_ = vzview::filled({9, top + ios6bar_, size.width - 18, 45}, kit::Color::whiteColor());
  topflagView_->layer()->setCornerRadius(4);
  view()->addSubview(topflagView_);
  auto label = vzlabel::make({2, 10, 70, 25}, vzfont::appFont(16), kit::Color::grayColor());
  label->setText("选择标签");
  topflagView_->addSubview(label);
  flagScrollView_ = kit::make<kit::ScrollView>();
  flagScrollView_->initWithFrame({75, 0, topflagView_->frame().size.width - 78, 45});
  flagScrollView_->setBackgroundColor(kit::Color::whiteColor());
  flagScrollView_->layer()->setCornerRadius(vzsystem::isSystem7OrLater() ? 5 : 12);
  flagScrollView_->setShowsHorizontalScrollIndicator(false);
  flagScrollView_->setContentSize(flagScrollView_->frame().size);
  topflagView_->addSubview(flagScrollView_);

  flagTableView_ = kit::make<kit::TableView>();
  const double tableTop = topflagView_->frame().maxY();
  const double tableHeight = vzsystem::isSystem7OrLater() ? size.height - tableTop : size.height - 50 - 64 - 45;
  flagTableView_->initWithFrame({0, tableTop, size.width, tableHeight});
  flagTableView_->setBackgroundColor(kit::Color::clearColor());
  flagTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
  flagTableView_->setShowsVerticalScrollIndicator(false);
  // From system 7 on the table runs down behind manAddButton_, which is 50 high; the inset lets
  // the last row scroll clear of it.
  flagTableView_->setContentInset({0, 0, 50, 0});
  flagTableView_->setDataSource(weakSelf<VZPostFlagController>());
  flagTableView_->setDelegate(weakSelf<VZPostFlagController>());
  view()->insertSubviewBelow(flagTableView_, topflagView_);

  manAddButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  manAddButton_->setFrame({0, bottom, size.width, 50});
  manAddButton_->setBackgroundColor(kit::Color::blackColor().withAlpha(0.7));
  manAddButton_->setTitle(std::string("+ 手动输入标签"), kit::ControlStateNormal);
  manAddButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  manAddButton_->addTarget(
      this, [this] { showManFlag(); }, kit::ControlEventTouchUpInside);
  view()->addSubview(manAddButton_);
}

void VZPostFlagController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  if (rightBtn_) rightBtn_->setHidden(false);
  MobClick::beginLogPageView("进入标签页面");
}

void VZPostFlagController::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  if (rightBtn_) rightBtn_->setHidden(true);
  MobClick::endLogPageView("离开标签页面");
}

void VZPostFlagController::parseJsonData() {
  flags_.clear();
  auto parsed = VZTagModel::parse();
  if (!parsed) return;
  flags_ = std::move(*parsed);
  if (flagTableView_) flagTableView_->reloadData();
}

// ---- The facet rows ----

int64_t VZPostFlagController::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(flags_.size());
}

std::shared_ptr<kit::TableViewCell> VZPostFlagController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                const kit::IndexPath& ip) {
  auto cell =
      vzcells::reusable<VZSearchTagCell>(table, "cell", kit::TableViewCellStyle::Default, [&](VZSearchTagCell& made) {
        made.setSelectionStyle(kit::TableViewCellSelectionStyle::None);
        made.setSingleChoice(false);
        made.setDelegate(weakSelf<VZPostFlagController>());
      });
  if (vzindex::within(flags_, ip.row)) cell->fillTagsWithObject(flags_[ip.row], ip.row);
  return cell;
}

// Tags stand three to a line, rounded up: 7 tags give (7 + 2) / 3 = 3 lines and 3 * 35 + 30 = 135
// points. A facet without children gets no height and so disappears.
std::optional<double> VZPostFlagController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (!vzindex::within(flags_, ip.row)) return 0.0;
  const auto& facet = flags_[ip.row];
  if (facet->childFacets.empty()) return 0.0;
  const auto n = static_cast<int64_t>(facet->shownTags().size());
  return static_cast<double>((n + 2) / 3) * 35 + 30;
}

// ---- Ticking catalogue tags ----

void VZPostFlagController::searchTabSelected(kit::Button& button, int64_t row) {
  if (!vzindex::within(flags_, row)) return;
  const auto& tags = flags_[row]->shownTags();
  // Button tags count from kTagBase, so kTagBase + 4 means the fifth shown tag of the row.
  const long index = button.tag() - VZSearchTagCell::kTagBase;
  if (index < 0 || index >= static_cast<long>(tags.size())) return;
  const auto& tag = tags[index];
  // The tag already carries the new state here: true asks for a chip, false for its removal. A
  // refused tick has to be undone in both the tag and the button.
  if (tag->selected) {
    // One flight at a time. A flying chip is already last in the list, but its frame is in window
    // coordinates, and moveButton would derive the next chip's place in the bar from it.
    if (animating_) {
      tag->selected = false;
      button.setSelected(false);
      return;
    }
    if (selectedflags_.size() >= kMaxFlags) {
      showErrorTip(*this, "最多选择12种标签哦!~");
      tag->selected = false;
      button.setSelected(false);
      return;
    }
    auto chip = createMidFlyBtn();
    // The chip flies in the window, above table and bar, because it has to cross from one to the
    // other.
    if (auto hud = window(*this)) hud->addSubview(chip);
    chip->setIndex(index);
    chip->setRow(row);
    chip->setIsManual(false);
    chip->setTag(button.tag());
    chip->setTitle(titleOf(button), kit::ControlStateNormal);
    moveButton(chip, tag, button);
    return;
  }
  const std::string title = titleOf(button);
  for (const auto& chip : selectedflags_) {
    if (titleOf(*chip) == title) {
      flagButtonSelected(chip);
      return;
    }
  }
}

// Makes a chip in its flying look, without size or tap handler. Until resetFlyBtn adds the
// handler, a tap cannot take it out.
VZPostFlagController::Chip VZPostFlagController::createMidFlyBtn() {
  auto chip = kit::make<flagButton>();
  chip->initWithFrame({});
  chip->titleLabel()->setFont(vzfont::appFont(13));
  chip->layer()->setCornerRadius(14);
  chip->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  chip->setBackgroundImage(kit::Image::imageNamed("class_btnhit"), kit::ControlStateNormal);
  return chip;
}

void VZPostFlagController::resetFlyBtn(const Chip& chip) {
  chip->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  chip->titleLabel()->setFont(vzfont::appFont(12));
  chip->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Left);
  chip->setContentEdgeInsets({0, 5, 0, 0});
  chip->layer()->setCornerRadius(0);
  // The caps keep 10 points at the left and 45 at the right unstretched; the strip between them
  // grows with the title.
  if (auto image = kit::Image::imageNamed("flagbtn.png"))
    chip->setBackgroundImage(image->resizableImageWithCapInsets({0, 10, 0, 45}), kit::ControlStateNormal);
  // Drops the handler of an earlier call, so that one tap does not run flagButtonSelected twice.
  chip->removeTarget(this, kit::ControlEventTouchUpInside);
  // The chip owns this handler; a strong pointer to the chip inside it would keep the chip alive
  // for good.
  std::weak_ptr<flagButton> weakChip = chip;
  chip->addTarget(
      this,
      [this, weakChip] {
        if (auto c = weakChip.lock()) flagButtonSelected(c);
      },
      kit::ControlEventTouchUpInside);
}

void VZPostFlagController::moveButton(const Chip& chip, const std::shared_ptr<VZfacetItem>& tag, kit::Button& button) {
  animating_ = true;
  const kit::Size size = chipSize(titleOf(*chip));
  const kit::Point centre =
      button.convertPoint({button.bounds().size.width / 2, button.bounds().size.height / 2}, nullptr);
  chip->setFrame({centre.x - 20, centre.y - 20, size.width, size.height});
  // The first chip rests at 5, a later one 2 points after the last: 5 + 61 + 2 = 68 behind a chip
  // 61 wide.
  const double x = selectedflags_.empty() ? 5 : selectedflags_.back()->frame().maxX() + 2;
  // Entered before the flight, so that the limit check and the opener count the chip while it is
  // still on its way.
  selectedflags_.push_back(chip);
  syncSelectedButtons();
  const kit::Point target = flagScrollView_->convertPoint({x, kChipY}, nullptr);
  auto weak = weakSelf<VZPostFlagController>();
  kit::View::animateWithDuration(
      kSlide,
      [chip, target, size] {
        chip->setFrame({target.x, target.y, size.width, size.height});
      },
      kit::guard(weak, [this, chip, tag, x, size](bool) {
        // Once landed, the chip moves from the window to the scroll view, where the same spot has
        // other coordinates, so its frame is set anew. The tick is set before the reload, which
        // fills the cells from the tags.
        animating_ = false;
        tag->selected = true;
        resetFlyBtn(chip);
        flagTableView_->reloadData();
        chip->removeFromSuperview();
        chip->setFrame({x, kChipY, size.width, size.height});
        flagScrollView_->addSubview(chip);
        flagScrollView_->setContentSize({x + size.width, flagScrollView_->frame().size.height});
        scrollBarToEnd();
      }));
}

// ---- The bar ----

void VZPostFlagController::flagButtonSelected(const Chip& chip) {
  if (!chip) return;
  // A manual chip has no facet row. For the others the indexes are checked, as the catalogue may
  // have been parsed anew since.
  if (!chip->isManual() && chip->row() >= 0 && chip->row() < static_cast<int64_t>(flags_.size())) {
    const auto& tags = flags_[chip->row()]->shownTags();
    if (chip->index() >= 0 && chip->index() < static_cast<int64_t>(tags.size())) tags[chip->index()]->selected = false;
    if (flagTableView_) flagTableView_->reloadData();
  }
  auto it = std::find(selectedflags_.begin(), selectedflags_.end(), chip);
  if (it != selectedflags_.end()) selectedflags_.erase(it);
  syncSelectedButtons();
  removeButton(chip);
}

// The animation keeps the chip alive and takes it off the screen even if the page has gone;
// closing the gap needs the page.
void VZPostFlagController::removeButton(const Chip& chip) {
  auto weak = weakSelf<VZPostFlagController>();
  kit::View::animateWithDuration(
      kSlide,
      [chip] {
        chip->setTransform(kit::AffineTransform::scale(1.3, 1.3));
        chip->setAlpha(0);
      },
      [weak, chip](bool) {
        chip->removeFromSuperview();
        if (auto page = weak.lock()) page->resetScrollbuttons();
      });
}

// Lays the chips out from their widths alone: the first at 5, the others 3 apart. Widths 61 and 49
// give 5 to 66 and 69 to 118, so the content becomes 118 wide; an empty bar gives 0.
void VZPostFlagController::resetScrollbuttons() {
  double right = 0;
  for (const auto& chip : selectedflags_) {
    const double x = right == 0 ? 5 : right + 3;
    const kit::Size size = chip->frame().size;
    kit::View::animateWithDuration(kSlide, [chip, x, size] { chip->setFrame({x, kChipY, size.width, size.height}); });
    right = x + size.width;
  }
  setScrollContentSize(right);
}

void VZPostFlagController::setScrollContentSize(double width) {
  auto bar = flagScrollView_;
  if (!bar) return;
  kit::View::animateWithDuration(kSlide, [bar, width] { bar->setContentSize({width, bar->frame().size.height}); });
}

void VZPostFlagController::scrollBarToEnd() {
  const double overflow = flagScrollView_->contentSize().width - flagScrollView_->frame().size.width;
  if (overflow > 0) flagScrollView_->setContentOffset({overflow, 0}, true);
}

void VZPostFlagController::clearButtons() {
  while (!selectedflags_.empty()) flagButtonSelected(selectedflags_.front());
}

// ---- Typed tags ----

const std::shared_ptr<VZAddFalgView>& VZPostFlagController::addflagView() {
  if (!addflagView_) {
    const kit::Size size = view()->bounds().size;
    addflagView_ = kit::make<VZAddFalgView>();
    addflagView_->initWithFrame({0, size.height, size.width, size.height});
    addflagView_->setDelegate(weakSelf<VZPostFlagController>());
    view()->addSubview(addflagView_);
  }
  return addflagView_;
}

void VZPostFlagController::showManFlag() {
  showAddView(true);
}

// The button moves by 50 from where it stands, so showing and hiding have to alternate or it ends
// up in the wrong place. isShowAddView_ changes when the slide has ended, not when it starts.
void VZPostFlagController::showAddView(bool show) {
  auto weak = weakSelf<VZPostFlagController>();
  const kit::Size size = view()->bounds().size;
  auto panel = addflagView();
  auto button = manAddButton_;
  if (show) {
    if (selectedflags_.size() >= kMaxFlags) {
      showErrorTip(*this, "最多只能添加12个标签，不能更多了");
      return;
    }
    panel->setFrame({0, size.height, size.width, size.height});
    panel->setTagCount(selectedflags_.size());
    panel->inputTextView()->setPlaceholderColor(colorWithHex(0x999999));
    // While the panel is up the button cancels it instead of confirming the page; see
    // confirmFlags.
    rightBtn_->setTitle(std::string("取消"), kit::ControlStateNormal);
    const double y = topflagView_->frame().origin.y - 9;
    kit::View::animateWithDuration(
        kSlide,
        [panel, button, y, size] {
          panel->setFrame({0, y, size.width, size.height});
          kit::Rect f = button->frame();
          f.origin.y += 50;
          button->setFrame(f);
        },
        kit::guard(weak, [this](bool) { isShowAddView_ = true; }));
    return;
  }
  rightBtn_->setTitle(std::string("确定"), kit::ControlStateNormal);
  kit::View::animateWithDuration(
      kSlide,
      [panel, button, size] {
        panel->setFrame({0, size.height, size.width, size.height});
        kit::Rect f = button->frame();
        f.origin.y -= 50;
        button->setFrame(f);
      },
      kit::guard(weak, [this](bool) { isShowAddView_ = false; }));
}

bool VZPostFlagController::addManFlags() {
  // Places the new chips behind the present content. These places are provisional:
  // resetScrollbuttons lays the whole bar out again with its gaps.
  double x = flagScrollView_->contentSize().width;
  for (const std::string& word : VZAddFalgView::wordsOf(addflagView()->inputTextView()->text())) {
    auto chip = createMidFlyBtn();
    resetFlyBtn(chip);
    chip->setIsManual(true);
    chip->setTitle(word, kit::ControlStateNormal);
    const kit::Size size = chipSize(word);
    chip->setFrame({x, kChipY, size.width, size.height});
    x += size.width;
    selectedflags_.push_back(chip);
    flagScrollView_->addSubview(chip);
  }
  syncSelectedButtons();
  // Has to come before scrollBarToEnd, which reckons with the content width set here.
  resetScrollbuttons();
  showAddView(false);
  scrollBarToEnd();
  return true;
}

bool VZPostFlagController::addFlagsShortError(const std::string& word, bool forshort) {
  showErrorTip(*this, "标签 " + word + (forshort ? " 太短" : " 太长"));
  return true;
}

bool VZPostFlagController::tagsTooMore() {
  showErrorTip(*this, "最多只能添加12个标签~");
  return true;
}

// ---- Leaving ----

void VZPostFlagController::confirmFlags() {
  // With the panel open the button just slides it away: the typed text does not become chips and
  // the page stays.
  if (isShowAddView_) {
    showAddView(false);
    return;
  }
  close(true);
}

void VZPostFlagController::goBack() {
  close(false);
}

// Leaves the chips as they are, so the opener can read the list after back as well as after
// confirm. isConfirm_ is set first, as the delegate may ask for it.
void VZPostFlagController::close(bool confirmed) {
  isConfirm_ = confirmed;
  dismissViewControllerAnimated(true);
  if (auto d = delegate()) d->confirmToback(confirmed);
}
