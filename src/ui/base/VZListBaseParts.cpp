/*
 * Builds the pieces around a scrolling list and decides when its back-to-top button shows. The
 * functions keep no state of their own: the caller passes in the last offset, and ListParts holds
 * the controls, the placeholder and the button. Each part may be null, either because it was not
 * asked for or because release dropped it, so the methods test a part before using it.
 */
#include "ui/base/VZListBaseParts.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Guard.h"
#include "kit/graphics/Color.h"
#include "kit/lists/TableView.h"
#include "kit/stores/Bundle.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/View.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"

namespace vzlist {

kit::ImagePtr picture(const char* name, PictureSource source) {
  if (source == PictureSource::ByName) return kit::Image::imageNamed(std::string(name) + ".png");
  return resourceImage(std::string(name) + "@2x", "png");
}

std::shared_ptr<kit::View> makeNoNetView(double width, PictureSource source, std::function<void()> onTap) {
  auto view = vzview::filled({0, 120, width, 154}, kit::Color::clearColor());
  view->setUserInteractionEnabled(true);
  struct Piece {
    const char* name;
    double w, h, y;
  };
  // The pictures stack without gaps: 0 + 81 = 81, 81 + 50 = 131, and 131 + 23 = 154, the height of
  // the view. At a width of 320 the first one starts at x (320 - 96) / 2 = 112.
  for (const Piece& p : {Piece{"noNet1", 96, 81, 0}, Piece{"noNet3", 246, 50, 81}, Piece{"noNet2", 90, 23, 131}}) {
    auto image = vzview::picture({(width - p.w) / 2, p.y, p.w, p.h}, picture(p.name, source));
    view->addSubview(image);
  }
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(view.get(), [onTap = std::move(onTap)](kit::GestureRecognizer&) {
    // Calling an empty std::function throws, so a placeholder made without a handler ignores the
    // tap.
    if (onTap) onTap();
  });
  view->addGestureRecognizer(tap);
  return view;
}

std::shared_ptr<kit::Button> makeToTopButton(kit::Point origin, PictureSource source, std::function<void()> onTap) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame({origin.x, origin.y, 41, 41});
  button->setImage(picture("to_top", source), kit::ControlStateNormal);
  button->addTarget(button.get(), std::move(onTap), kit::ControlEventTouchUpInside);
  button->setHidden(true);
  return button;
}

void showTopButton(const std::shared_ptr<kit::Button>& button, bool show) {
  if (!button) return;
  if (show) {
    // Unhiding has to come before the fade, since a hidden view is not drawn whatever its alpha.
    button->setHidden(false);
    kit::View::animateWithDuration(0.1, [button] { button->setAlpha(1); });
  } else {
    std::weak_ptr<kit::Button> weak = button;
    kit::View::animateWithDuration(
        0.1, [button] { button->setAlpha(0); },
        [weak](bool) {
          // A show that came in meanwhile keeps the button.
          if (auto b = weak.lock(); b && b->alpha() == 0) b->setHidden(true);
        });
  }
}

std::optional<bool> topButtonDecision(float y, float& lastOffset) {
  // The last offset moves only when a decision is made, so slow scrolling adds up. From 300, an
  // offset of 305 decides nothing and keeps 300; 311 then hides the button and stores 311.
  if (y - lastOffset > 10) {
    lastOffset = y;
    return false;
  }
  if (lastOffset - y > 10) {
    lastOffset = y;
    // Going back from 311 to 300 is a move of 11 and shows the button, as 300 is above 100. From
    // 105 to 90 also counts as a move up, but hides it near the top.
    return y > 100;
  }
  return std::nullopt;
}

std::shared_ptr<kit::TableView> makeTable(kit::View& parent, const kit::Rect& frame, kit::TableViewStyle style,
                                          std::weak_ptr<kit::TableViewDelegate> delegate,
                                          std::weak_ptr<kit::TableViewDataSource> dataSource) {
  auto table = kit::make<kit::TableView>();
  table->initWithFrame(frame, style);
  table->setBackgroundColor(kit::Color::clearColor());
  table->setDelegate(std::move(delegate));
  table->setDataSource(std::move(dataSource));
  table->setSectionHeaderHeight(0);
  table->setSectionFooterHeight(0);
  table->setShowsVerticalScrollIndicator(false);
  table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
  parent.addSubview(table);
  table->setSeparatorInset({});
  table->setLayoutMargins({});
  return table;
}

void ListParts::attachRefresh(const std::shared_ptr<kit::ScrollView>& list, bool withHeader, bool withFooter,
                              std::function<void()> onLoad, std::function<void()> onLoadMore) {
  // A control that is not asked for leaves its member as it was, and its callback is dropped
  // unused.
  if (withHeader) header = lq::RefreshHeader::attachTo(list, std::move(onLoad));
  if (withFooter) footer = lq::RefreshFooter::attachTo(list, std::move(onLoadMore));
}

void ListParts::release() {
  // Only the references held here are dropped. With the placeholder and the button null, the next
  // request for either builds a new one, sized for the newly loaded view.
  header.reset();
  footer.reset();
  noNetView.reset();
  toTopBtn.reset();
}

void ListParts::removeNoNetView() const {
  if (noNetView) noNetView->removeFromSuperview();
}

void ListParts::beginLoad() const {
  removeNoNetView();
  // Without a header only the placeholder goes, and no refresh is started.
  if (header) header->beginRefreshing();
}

const std::shared_ptr<kit::View>& ListParts::noNetViewOf(double width, PictureSource source,
                                                         std::function<void()> onTap) {
  // Width, source and handler count only on the call that makes the view; later calls return the
  // same view and ignore them.
  if (!noNetView) noNetView = makeNoNetView(width, source, std::move(onTap));
  return noNetView;
}

}  // namespace vzlist
