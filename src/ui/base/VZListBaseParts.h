#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "kit/Forward.h"
#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"
#include "lq/Forward.h"

// What the three list bases (VZTableBaseVC, VZBaseGroupTableVC, VZCollectionBaseVC) build the
// same way: their table, the refresh controls, the no-network placeholder, the back-to-top button
// and its decision.
namespace vzlist {

// How a list base reads its pictures: by name ("noNet1.png"), or by path from the bundle
// ("noNet1@2x" of type "png").
enum class PictureSource { ByName, ByPath };
kit::ImagePtr picture(const char* name, PictureSource source);

// The no-network placeholder: a clear view at (0, 120) as wide as the screen's view and 154 high
// with its three pictures centred; a tap anywhere on it runs `onTap`.
std::shared_ptr<kit::View> makeNoNetView(double width, PictureSource source, std::function<void()> onTap);

// The back-to-top button: 41 × 41 at (x, y), hidden, "to_top" for the normal state.
std::shared_ptr<kit::Button> makeToTopButton(kit::Point origin, PictureSource source, std::function<void()> onTap);

// Shows the button (then fades it in over 0.1 s) or fades it out over 0.1 s and hides it.
void showTopButton(const std::shared_ptr<kit::Button>& button, bool show);

// The back-to-top decision for a list now at offset y, with the offset L at which the button
// last changed: moved down by more than 10 → hide; up by more than 10 → show when y > 100, else
// hide; otherwise nothing. Updates L when it decides.
std::optional<bool> topButtonDecision(float y, float& lastOffset);

// The table of a table base: clear, no section header or footer height, no vertical indicator,
// no separators and no separator inset or margins, in `parent`.
std::shared_ptr<kit::TableView> makeTable(kit::View& parent, const kit::Rect& frame, kit::TableViewStyle style,
                                          std::weak_ptr<kit::TableViewDelegate> delegate,
                                          std::weak_ptr<kit::TableViewDataSource> dataSource);

// What a list base keeps around its list: the refresh controls and the no-network placeholder.
struct ListParts {
  std::shared_ptr<lq::RefreshHeader> header;
  std::shared_ptr<lq::RefreshFooter> footer;
  std::shared_ptr<kit::View> noNetView;
  std::shared_ptr<kit::Button> toTopBtn;

  // Attaches the controls asked for: pulling the header runs `onLoad`, the footer `onLoadMore`.
  void attachRefresh(const std::shared_ptr<kit::ScrollView>& list, bool withHeader, bool withFooter,
                     std::function<void()> onLoad, std::function<void()> onLoadMore);
  // Drops every part, when the base's view is released.
  void release();
  // Takes the placeholder off the screen.
  void removeNoNetView() const;
  // A load asked from the placeholder: it goes, and the header starts refreshing.
  void beginLoad() const;
  // The placeholder, made on first use (see makeNoNetView).
  const std::shared_ptr<kit::View>& noNetViewOf(double width, PictureSource source, std::function<void()> onTap);
};

}  // namespace vzlist
