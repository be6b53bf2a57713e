// The goods list's conditions: the segment bar, the business-area drop-down, the tag filter panel
// and the parameters of the list request they make.
#include <nlohmann/json.hpp>

#include "foundation/values/VZCoordinateText.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "goods/VZSearchOrderVC.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "search/VZSearchService.h"
#include "service/orders/AffirExtinfo.h"
#include "service/session/GlobalDataModel.h"
#include "ui/controls/VZExtendItemView.h"
#include "ui/lists/VZBusinessAreas.h"
#include "ui/lists/VZCompoundListView.h"
#include "ui/lists/VZFeedList.h"
#include "ui/search/VZFilterView.h"
#include "ui/search/VZPopFilterView.h"

using json = nlohmann::json;

namespace {

constexpr long kChosen = 2;
// Negative marks stand for rows whose tap does not map straight to one sort.
// didSelectedSegmentView catches the three before it writes styleType_, and turns kPriceSort into
// rising or falling. A new mark needs its own branch there, or it would be stored as a sort.
constexpr int32_t kNoSort = -1, kPriceSort = -2, kOpensFilter = -3;
constexpr double kAreaListHeight = 325;

bool nonBlank(const std::optional<std::string>& text) {
  return VZStringUtil::shareInstance()->isNONil(text);
}

}  // namespace

// Picks the table the bar's callbacks below read, so count, type, states, title and sort for an
// index come from the same row. The tables are function statics, so the returned reference stays
// valid. Row order matters: setupHeaderView starts at index 0 at home and 1 elsewhere, and both
// must stay the recommendation row.
const std::vector<VZSearchOrderVC::Segment>& VZSearchOrderVC::segments() const {
  using S = Segment;
  static const std::vector<S> atHome = {{"推荐", 2, {0, 2}, kByRecommendation},
                                        {"销量", 2, {0, 2}, kBySales},
                                        {"价格", 3, {0, 3, 4}, kPriceSort},
                                        {"筛选", 0, {0}, kOpensFilter}};
  static const std::vector<S> elsewhere = {{"", 1, {0, 1}, kNoSort},
                                           {"推荐", 2, {0, 2}, kByRecommendation},
                                           {"销量", 2, {0, 2}, kBySales},
                                           {"价格", 3, {0, 3, 4}, kPriceSort}};
  // In the city she selected, the user may also sort by distance.
  static const std::vector<S> inOwnCity = {{"", 1, {0, 1}, kNoSort},
                                           {"推荐", 2, {0, 2}, kByRecommendation},
                                           {"销量", 2, {0, 2}, kBySales},
                                           {"距离", 2, {0, 2}, kByDistance},
                                           {"价格", 3, {0, 3, 4}, kPriceSort}};
  // At home wins over the city test.
  if (isAtHome()) return atHome;
  // The check that locationCity_ is set comes first, because two unset cities would compare equal
  // and offer the distance sort without a known place.
  return locationCity_ && locationCity_ == city_ ? inOwnCity : elsewhere;
}

void VZSearchOrderVC::setupHeaderView() {
  const double width = view()->bounds().size.width;
  headerV_ = kit::make<VZExtendSegmentView>();
  headerV_->initWithFrame({0, 64, width, kSegmentBarHeight}, isAtHome() ? 0 : 1, kChosen, weakSelf<VZSearchOrderVC>(),
                          weakSelf<VZSearchOrderVC>());
  headerV_->setSuperView(view());
  view()->addSubview(headerV_);
  // The at-home bar has no drop-down, so areaList_ stays null there and code that uses it must
  // check first.
  if (isAtHome()) return;
  const double screenHeight = kit::Screen::main().bounds().size.height;
  const double barBottom = headerV_->frame().maxY();
  // The list starts at the bar's lower edge. The last argument grows with the screen: a height of
  // 568 gives 325, 667 gives about 382, and 480 or less keeps 325.
  areaList_ = VZCompoundListView::compoundListViewWithDataSourceForLeft(
      {}, {}, {0, barBottom, width, view()->bounds().size.height - 64 - kSegmentBarHeight},
      kAreaListHeight * (screenHeight > 480 ? screenHeight / 568 : 1));
  headerV_->setExtendView(areaList_);
  auto weak = weakSelf<VZSearchOrderVC>();
  areaList_->setDidHiddenAtTapBottomArea(
      kit::guard(weak, [this] { headerV_->closeCurrentExtendViewAfterDataSourceChange(); }));
  areaList_->setDidSelectedRightItemBlock(kit::guard(
      weak, [this](int64_t leftIndex, const std::string& left, int64_t rightIndex, const std::string& right) {
        // District and area are stored before the reload, since getParames reads both for the new
        // request and the drop-down's title is built from them.
        std::tie(district_, selectedBusinessArea_) = vzbusinessarea::choice(leftIndex, left, rightIndex, right);
        headerV_->closeCurrentExtendViewAfterDataSourceChange();
        onFeedViewLoadData();
      }));
}

void VZSearchOrderVC::getBusinessAreaListWithCity(const std::optional<std::string>& city) {
  searchService_->getBusinessAreaList(json{{"city", city.value_or("")}},
                                      kit::guard(weakSelf<VZSearchOrderVC>(),
                                                 [this](const std::string&, const json& content) {
                                                   if (!areaList_) return;  // the at-home list has no drop-down
                                                   auto [left, right] = vzbusinessarea::columns(content);
                                                   areaList_->resetDataSourceForLeft(std::move(left), std::move(right));
                                                 }),
                                      nullptr);
}

void VZSearchOrderVC::getActivityData() {
  const auto& selected = GlobalDataModel::sharedInstance()->user_selected_city();
  if (!selected) return;
  searchService_->getGoodsPromotionList(
      json{{"city", *selected}},
      kit::guard(weakSelf<VZSearchOrderVC>(),
                 [this](const std::string&, const VZSearchService::PromotionList& promotions) {
                   activityArray_ = promotions;
                 }),
      nullptr);
}

long VZSearchOrderVC::numberOfSegmentInView(VZExtendSegmentView&) {
  return static_cast<long>(segments().size());
}

long VZSearchOrderVC::viewTypeForSegmentAtIndex(VZExtendSegmentView&, long index) {
  const auto& all = segments();
  return index >= 0 && index < static_cast<long>(all.size()) ? all[static_cast<size_t>(index)].type : 0;
}

std::vector<long> VZSearchOrderVC::stateArrayForSegmentAtIndex(VZExtendSegmentView&, long index) {
  const auto& all = segments();
  return index >= 0 && index < static_cast<long>(all.size()) ? all[static_cast<size_t>(index)].states
                                                             : std::vector<long>{0};
}

kit::ImagePtr VZSearchOrderVC::imageForSegmentAtIndex(VZExtendSegmentView&, long index, long state) {
  const auto& all = segments();
  if (index < 0 || index >= static_cast<long>(all.size())) return nullptr;
  const Segment& segment = all[static_cast<size_t>(index)];
  if (segment.type == 1) return kit::Image::imageNamed(state == 0 ? "3tagStoreGrayDrop" : "3tagStoreRedUp");
  if (segment.type != 3) return nullptr;
  return kit::Image::imageNamed(state == 3 ? "price_down" : state == 4 ? "price_mode" : "price_no");
}

// Rows other than type 1 show their fixed title. The drop-down shows the narrowest choice made: no
// area gives "全城", the area "全部" gives the district, and a named area gives itself. With district
// "朝阳区" and area "全部" the title is "朝阳区".
std::optional<std::string> VZSearchOrderVC::titileForSegmentAtIndex(VZExtendSegmentView&, long index, long) {
  const auto& all = segments();
  if (index < 0 || index >= static_cast<long>(all.size())) return std::nullopt;
  if (all[static_cast<size_t>(index)].type != 1) return std::string(all[static_cast<size_t>(index)].title);
  if (!selectedBusinessArea_) return std::string("全城");
  if (*selectedBusinessArea_ == "全部") return district_.value_or("全城");
  return *selectedBusinessArea_;
}

void VZSearchOrderVC::didSelectedSegmentView(VZExtendSegmentView&, VZExtendItemView& item, long index) {
  const auto& all = segments();
  if (index < 0 || index >= static_cast<long>(all.size())) return;
  const int32_t sort = all[static_cast<size_t>(index)].sort;
  // The drop-down row leaves the sort alone; its reload comes from the area list's own callback.
  if (sort == kNoSort) return;
  if (sort == kOpensFilter) {
    showFilter();
    return;
  }
  // Price has two directions on one row: state 4 sorts falling and the other states rising. Rows
  // of other kinds carry their sort value directly.
  styleType_ = sort == kPriceSort ? (item.state() == 4 ? kByPriceFalling : kByPriceRising) : sort;
  // Until the feed has a header the choice is just kept in styleType_, where getParames reads it
  // for a later request.
  if (feedView_ && feedView_->header()) onFeedViewLoadData();
}

// Built on first use as a square as high as the top bar, 2 points from its right end: a bar 320
// wide and 44 high puts it at x = 274. Without a top bar, 44 and the view's width are used.
const std::shared_ptr<kit::Button>& VZSearchOrderVC::filterButton() {
  if (!filterButton_) {
    const auto& top = topView();
    const double side = top ? top->bounds().size.height : 44;
    const double topWidth = top ? top->bounds().size.width : view()->bounds().size.width;
    filterButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    filterButton_->setFrame({topWidth - side - 2, 0, side, side});
    filterButton_->setTitle("筛选", kit::ControlStateNormal);
    filterButton_->titleLabel()->setFont(kit::Font::named("FZLanTingHeiS-EL-GB", 16));
    filterButton_->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
    filterButton_->setTitleColor(colorWithHex(0xFF4770), kit::ControlStateSelected);
    filterButton_->addTarget(this,
                             std::function<void()>(kit::guard(weakSelf<VZSearchOrderVC>(), [this] { showFilter(); })),
                             kit::ControlEventTouchUpInside);
  }
  return filterButton_;
}

// Built on first use and kept, so the arguments below are read once, at the first call.
const std::shared_ptr<VZPopFilterView>& VZSearchOrderVC::filterView() {
  if (!filterView_) {
    filterView_ = kit::make<VZPopFilterView>();
    const kit::Rect bounds = view()->bounds();
    if (isAtHome()) {
      // The point lies at 7/8 of the width, the middle of the last of four equal parts, as the
      // filter is the fourth at-home row: 280 on a view 320 wide.
      filterView_->initWithFrame(bounds, kit::Point{bounds.size.width * 0.875, view()->frame().origin.y + 64 + 30},
                                 false, {});
    } else {
      filterView_->initWithFrame(bounds, filtertype_ == 3, activityArray_);
    }
    filterView_->setDelegate(weakSelf<VZSearchOrderVC>());
    filterView_->setSelectionObserver(kit::guard(
        weakSelf<VZSearchOrderVC>(),
        [this](const VZPopFilterView::Selection& now, const VZPopFilterView::Selection&) { tagsChanged(now); }));
    if (auto window = kit::Window::keyWindow()) window->addSubview(filterView_);
  }
  return filterView_;
}

void VZSearchOrderVC::showFilter() {
  if (headerV_) headerV_->closeCurrentExtendViewAfterDataSourceChange();
  filterView()->show();
}

// Keeps the tags in two forms: goodsTags_ is what the request sends, while FilterString_ joins
// them to tell whether there is a choice. Tags A and B give "A B ", with a blank after each. The
// button may not exist yet, since filterButton() makes it on first use.
void VZSearchOrderVC::tagsChanged(const std::vector<std::string>& names) {
  goodsTags_ = names;
  FilterString_.clear();
  for (const auto& name : names) FilterString_ += name + " ";
  if (filterButton_) filterButton_->setSelected(VZStringUtil::shareInstance()->isNONil(FilterString_));
}

// tagsChanged and didSelectPopFilterActivity just store the choice, so several changes in the
// panel cost one load, started here.
void VZSearchOrderVC::sureButtonClicked(VZPopFilterView&, int64_t) {
  if (feedView_) feedView_->loadData();
}

void VZSearchOrderVC::didSelectPopFilterActivity(const std::optional<std::string>& tagId) {
  activityFlgId_ = tagId;
}

// Reads the member and not filterView(), which would build the panel as a side effect. With no
// panel the answer is 0, which getParames takes as no choice.
int64_t VZSearchOrderVC::getEnumCount() const {
  return filterView_ && filterView_->fView() ? filterView_->fView()->subscribeMode() : 0;
}

// Builds the parameters from the current choices. Writing a key again replaces its value, so the
// order of the blocks decides is_subscribe where more than one applies: first filtertype_ 1, then
// at home, then the panel's mode for filtertype_ 3.
json VZSearchOrderVC::getParames() const {
  json p = json::object();
  if (filtertype_ == 1) {
    if (nonBlank(district_)) p["area"] = VZStringUtil::getCityNameWithOutSuffix(district_);
    if (nonBlank(city_)) p["city"] = *city_;
    p["is_subscribe"] = 1;
  }
  if (isAtHome()) {
    // The booking choice the host page hands over; without one only the kind is asked for. The
    // styles are those of the shops that come to the service address, whose city the service
    // tells from it.
    if (affirExtinfo_) {
      if (affirExtinfo_->subscribe_address) p["subscribe_address"] = *affirExtinfo_->subscribe_address;
      if (affirExtinfo_->subscribe_year) p["service_day"] = *affirExtinfo_->subscribe_year;
      p["service_time"] = affirExtinfo_->subscribe_hour;
      p["latitude"] = vzcoordinate::text(affirExtinfo_->locationOfToHome.latitude);
      p["longitude"] = vzcoordinate::text(affirExtinfo_->locationOfToHome.longitude);
    }
    p["is_subscribe"] = 2;
  }
  // The user's own position goes along for these two sorts when both halves are known. At home it
  // must stay out, since it would overwrite the service address written to the same keys above.
  if ((styleType_ == kByDistance || styleType_ == kByRecommendation) && !isAtHome() && latitude_ && longitude_) {
    p["latitude"] = *latitude_;
    p["longitude"] = *longitude_;
  }
  switch (styleType_) {
    case kBySales:
      p["order"] = "sales_num*desc";
      break;
    case kByPriceFalling:
      p["order"] = "discount_price*desc";
      break;
    case kByPriceRising:
      p["order"] = "discount_price*asc";
      break;
    case kByRecommendation:
      p["order"] = "recommend*desc";
      break;
    // Distance has no order key of its own; the position added above is what the request carries
    // for it.
    default:
      break;
  }
  if (nonBlank(searchText())) p[isAtHome() ? "search_content" : "title"] = *searchText();
  // The chosen tags as they were chosen: a name with a blank stays one tag.
  if (VZStringUtil::shareInstance()->isNONil(FilterString_)) p["goods_tags"] = json(goodsTags_).dump();
  // The tag's id is itself the key: an id x sends x = "1". An unset id adds nothing.
  if (nonBlank(activityFlgId_)) p[*activityFlgId_] = "1";
  if (nonBlank(selectedBusinessArea_)) p["business"] = *selectedBusinessArea_;
  if (filtertype_ == 3 && getEnumCount() != 0) p["is_subscribe"] = getEnumCount();
  return p;
}
