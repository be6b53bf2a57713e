/*
 * Shows a located-city row, a row of open-city buttons and the full city list by letter, and
 * reports the chosen city to the delegate before closing. Loading starts two independent paths: a
 * delayed read of the city table, which sortCityData turns into sections, and a service request
 * that fills openCitys_. The sections live in titleData_, numberData_ and nameData_, which the
 * table methods read by section number. Selections from the list are ignored until the city table
 * has been read. Every way out goes through goBack, which cancels the request and picks the kind
 * of dismissal.
 */
#include "location/VZSelectCityViewController.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "location/VZOpenCitysCell.h"
#include "location/VZSelectedHotCityCell.h"
#include "location/VZSelectedLocationCell.h"
#include "service/VZHomeService.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZHotCityItem.h"
#include "service/session/GlobalDataModel.h"
#include "ui/VZRoutes.h"

namespace {

// Stands in the located-city row until a location result replaces it, and makes up the hot list.
const std::string kBeijing = "北京";
constexpr const char* kLocationNotice = "UserLocationSuccessName";

// The letter a city is listed under: the pinyin initial of the first character of its pinyin.
char initialOf(const VZHotCityItem& item) {
  const std::u16string pinyin = kit::text::toUtf16(item.cityPingYin.value_or(""));
  // Zero is outside 'a' to 'z', so groupByInitial leaves out a city without pinyin.
  if (pinyin.empty()) return 0;
  char16_t first = pinyin.front();
  // Capitals are lowered first, so "Beijing" and "beijing" are looked up by the same letter.
  if (first >= u'A' && first <= u'Z') first = static_cast<char16_t>(first - u'A' + u'a');
  return hanziPinyinInitial(first);
}

}  // namespace

VZSelectCityViewController::~VZSelectCityViewController() {
  // The centre knows this screen by its address, so no registration may outlive it.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

// Can run again without harm: the service is kept and the index is not doubled. It must have run
// before getServedCities, which uses homeService_ unchecked.
void VZSelectCityViewController::createModel() {
  if (!homeService_) homeService_ = kit::make<VZHomeService>();
  if (indexData_.empty()) {
    indexData_.push_back(kit::kTableViewIndexSearch);
    indexData_.push_back("服务");
    // Adds one-character strings, which have to equal the group titles for an index tap to find
    // its section. With the two entries above, the index has 28.
    for (char letter = 'A'; letter <= 'Z'; ++letter) indexData_.emplace_back(1, letter);
  }
}

void VZSelectCityViewController::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setShowTopBtn(false);
  setTitle("选择城市");
  if (!hideBackBtn_) {
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame({0, 0, 44, 44});
    auto image = kit::Image::imageNamed("3tagMoveCollectNormal@2x");
    button->setImage(image, kit::ControlStateNormal);
    button->setImage(image, kit::ControlStateHighlighted);
    button->addTarget(this,
                      std::function<void()>(kit::guard(weakSelf<VZSelectCityViewController>(), [this] { goBack(); })),
                      kit::ControlEventTouchUpInside);
    auto item = kit::make<kit::BarButtonItem>();
    item->initWithCustomView(button);
    navigationItem()->setLeftBarButtonItem(item);
  }
  // Until this runs there are no section titles, so the table has no sections. The guard drops the
  // call if the screen has gone by then.
  kit::RunLoop::main().performAfter(
      0.1, kit::guard(weakSelf<VZSelectCityViewController>(), [this] { reloadJsonDatas(); }), this, "reloadJsonDatas");

  auto table = tableView();
  const kit::Size size = view()->bounds().size;
  if (vzsystem::isSystem7OrLater()) {
    table->setFrame({0, 0, size.width, kit::Screen::main().bounds().size.height});
    // The table runs under the bars from system 7, so the inset starts its content 64 points down;
    // on older systems the frame itself starts 44 points down.
    table->setContentInset({64, 0, 0, 0});
    table->setSectionIndexBackgroundColor(kit::Color::white(1, 0.6));
  } else {
    table->setFrame({0, 44, size.width, size.height - 44});
  }
  table->setSectionIndexColor(colorWithHex(0xFF4770));

  isUnLocationSelected_ = false;
  observeLocationNotice();
  getServedCities();
}

void VZSelectCityViewController::observeLocationNotice() {
  std::weak_ptr<VZSelectCityViewController> weak = weakSelf<VZSelectCityViewController>();
  auto& centre = kit::NotificationCenter::defaultCenter();
  // Removing first keeps a single registration, so one notice closes the screen once.
  centre.removeObserver(this, kLocationNotice);
  centre.addObserver(this, kLocationNotice, [weak](const kit::Notification&) {
    if (auto screen = weak.lock()) screen->goBack();
  });
}

void VZSelectCityViewController::viewDidDisappear(bool animated) {
  VZTableBaseVC::viewDidDisappear(animated);
  // A closed screen no longer answers the located-city notice.
  kit::NotificationCenter::defaultCenter().removeObserver(this, kLocationNotice);
}

void VZSelectCityViewController::reloadJsonDatas() {
  // Both lists are emptied before filling, so running this again does not list cities twice.
  allCityData().clear();
  allHotCityData().clear();
  // The on-demand list, so that a screen opened before the start-up delivery lists every city.
  const auto& cities = VZCityParse::sharedInstance()->citys();
  allCityData().insert(allCityData().end(), cities.begin(), cities.end());
  // sortCityData rebuilds the sections only when both flags are set, so they have to be set before
  // the call.
  isAllDataComplete_ = true;
  isHotDataComplete_ = true;
  sortCityData();
}

// Sorts into 26 buckets and keeps the filled ones: cities with the initials s, b, s give "B" with
// one city and "S" with two, in their incoming order. Null cities and those whose initial is not a
// letter are left out.
VZSelectCityViewController::LetterGroups VZSelectCityViewController::groupByInitial(const CityList& cities) {
  std::vector<CityList> byLetter(26);
  for (const auto& city : cities) {
    if (!city) continue;
    const char initial = initialOf(*city);
    if (initial >= 'a' && initial <= 'z') byLetter[static_cast<size_t>(initial - 'a')].push_back(city);
  }
  LetterGroups groups;
  for (size_t i = 0; i < byLetter.size(); ++i)
    if (!byLetter[i].empty()) groups.emplace_back(std::string(1, static_cast<char>('A' + i)), std::move(byLetter[i]));
  return groups;
}

void VZSelectCityViewController::sortCityData() {
  if (isAllDataComplete_ && isHotDataComplete_) {
    // The three vectors are rebuilt together, since they share the section number as index. With
    // Beijing found, nameData_ starts with the located city and the hot list, and the letter
    // groups follow from index 2 in all three.
    titleData_.clear();
    nameData_.clear();
    numberData_.clear();
    auto& hot = allHotCityData();
    hot.clear();
    auto beijing = VZCityParse::sharedInstance()->getItemWithCityName(kBeijing);
    if (beijing) hot.push_back(beijing);
    // The first section has no title and always one row, the located city.
    titleData_.emplace_back();
    numberData_.emplace_back("1");
    titleData_.emplace_back("已开通服务城市");
    // This counts table rows, not buttons: the hot list holds at most Beijing, and that one row
    // carries all the open-city buttons.
    numberData_.push_back(hot.empty() ? "0" : std::to_string(hot.size()));
    if (beijing) nameData_.push_back({beijing});
    nameData_.push_back(hot);

    for (auto& [title, group] : groupByInitial(allCityData())) {
      titleData_.push_back(title);
      // The count has to be taken before the group is moved into nameData_, which empties it.
      numberData_.push_back(std::to_string(group.size()));
      nameData_.push_back(std::move(group));
    }
  }
  // The reload is posted to the main loop instead of run here, and dropped if the screen is gone
  // by then.
  kit::RunLoop::main().post(kit::guard(weakSelf<VZSelectCityViewController>(), [this] {
    if (auto table = tableView()) table->reloadData();
  }));
}

// A reply appends its cities and reloads, which also gives the button row its new height. A
// failure shows the error and falls back to the fixed cities. The guard ignores answers that
// arrive after the screen is gone.
void VZSelectCityViewController::getServedCities() {
  auto weak = weakSelf<VZSelectCityViewController>();
  homeService_->getServedCities(
      nlohmann::json(),
      kit::guard(weak,
                 [this](const std::string&, const CityList& cities) {
                   openCitys_.insert(openCitys_.end(), cities.begin(), cities.end());
                   if (auto table = tableView()) table->reloadData();
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        showNetWrokError(error, response);
        updateCity();
      }));
}

void VZSelectCityViewController::updateCity() {
  auto table = VZCityParse::sharedInstance();
  // Names the city table does not know are skipped, so fewer than eight buttons may be added.
  for (const char* name : {"上海", "北京", "成都", "广州", "西安", "南京", "武汉", "宁波"})
    if (auto item = table->getItemWithCityName(std::string(name))) openCitys_.push_back(item);
  if (auto list = tableView()) list->reloadData();
}

void VZSelectCityViewController::locationedProvince(const std::string& province, const std::string& city,
                                                    bool succeed) {
  // The names and the result are kept even on failure, but only a success is written to the
  // session.
  city_ = city;
  province_ = province;
  isLocation_ = succeed;
  if (!succeed) return;
  auto session = GlobalDataModel::sharedInstance();
  session->setLast_location_city(city);
  session->setLast_location_province(province);
  session->archive();
  auto item = VZCityParse::sharedInstance()->getItemWithCityName(city);
  // Puts the located city in the first section, so that tapping that row chooses it. Before the
  // first sort there is no such entry, and nothing is replaced.
  if (!nameData_.empty() && !nameData_.front().empty() && item) nameData_.front().front() = item;
}

void VZSelectCityViewController::goBack() {
  if (homeService_) homeService_->cancel();
  // Inside a navigation controller the whole controller is dismissed, not just this screen.
  auto presented = navigationController() ? std::static_pointer_cast<kit::ViewController>(navigationController())
                                          : self<kit::ViewController>();
  // Only a screen opened with isSelected_ and left without a list choice re-selects the tab, and
  // it does so once the dismissal has finished.
  if (isSelected_ && !isUnLocationSelected_) {
    presented->dismissViewControllerAnimated(true, [] { VZRoutes::selectCurrentTabAgain(); });
  } else {
    presented->dismissViewControllerAnimated(true);
  }
}

void VZSelectCityViewController::choose(const std::shared_ptr<VZHotCityItem>& item) {
  // The delegate is held weakly; if it is gone the choice is dropped and the screen still closes.
  if (auto d = delegate()) d->selectedCity(cityType_, item);
}

// Leaves isUnLocationSelected_ as it is, so with isSelected_ set, a button choice also re-selects
// the current tab.
void VZSelectCityViewController::chooseOpenCity(const std::shared_ptr<VZHotCityItem>& item) {
  choose(item);
  goBack();
}

// ---- Table ----

int64_t VZSelectCityViewController::numberOfSectionsInTableView(kit::TableView&) {
  return static_cast<int64_t>(titleData_.size());
}

int64_t VZSelectCityViewController::numberOfRowsInSection(kit::TableView&, int64_t section) {
  if (!vzindex::within(numberData_, section)) return 0;
  // Counts are stored as decimal text, so each entry must be a number, as stoll throws otherwise.
  return std::stoll(numberData_[static_cast<size_t>(section)]);
}

std::shared_ptr<kit::TableViewCell> VZSelectCityViewController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                      const kit::IndexPath& ip) {
  if (ip.section == 0) {
    auto cell = table.dequeueReusableCellWithIdentifier("cellIdentifier");
    if (!cell) {
      auto row = kit::make<VZSelectedLocationCell>();
      // Set before initWithStyle, so the row already has its delegate while it is being set up.
      row->setDelegate(weakSelf<VZSelectCityViewController>());
      row->initWithStyle(kit::TableViewCellStyle::Default, "cellIdentifier");
      cell = row;
    }
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    return cell;
  }
  if (ip.section == 1) {
    // Made anew on each call and never dequeued, so it shows the current openCitys_, and its block
    // is set before it can be tapped.
    auto row = kit::make<VZOpenCitysCell>();
    row->initWithStyle(kit::TableViewCellStyle::Default, "openCell");
    row->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    row->fillCellWithData(openCitys_);
    row->setHandle(kit::guard(weakSelf<VZSelectCityViewController>(),
                              [this](const std::shared_ptr<VZHotCityItem>& item) { chooseOpenCity(item); }));
    return row;
  }
  auto cell = vzcells::reusable<VZSelectedHotCityCell>(table, "cell");
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  std::string name;
  // Checks the section, the row and the item in turn; when one is missing the label is cleared,
  // since a reused cell would still show its last city.
  if (ip.section < static_cast<int64_t>(nameData_.size())) {
    const auto& group = nameData_[static_cast<size_t>(ip.section)];
    if (vzindex::within(group, ip.row) && group[static_cast<size_t>(ip.row)])
      name = group[static_cast<size_t>(ip.row)]->cityName.value_or("");
  }
  cell->cityNameLabel()->setText(name);
  return cell;
}

std::optional<int64_t> VZSelectCityViewController::sectionForSectionIndexTitle(kit::TableView&,
                                                                               const std::string& title, int64_t) {
  // Letters match the group titles exactly. An entry with no equal title, such as "服务" or a letter
  // without cities, leads to the first section.
  for (size_t i = 0; i < titleData_.size(); ++i)
    if (titleData_[i] == title) return static_cast<int64_t>(i);
  return 0;
}

std::optional<double> VZSelectCityViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (ip.section == 0) return 64.0;
  // Has to use the count fillCellWithData gets, or the buttons would not fit the row: 8 cities on
  // a 375-point screen need 141 points.
  if (ip.section == 1) return VZOpenCitysCell::rowHeightForCount(openCitys_.size());
  return 44.0;
}

std::optional<double> VZSelectCityViewController::heightForHeaderInSection(kit::TableView&, int64_t section) {
  if (section == 0) return 0.0;
  // These heights must agree with the views made in viewForHeaderInSection.
  return section == 1 ? 35.0 : 23.0;
}

std::shared_ptr<kit::View> VZSelectCityViewController::viewForHeaderInSection(kit::TableView& table, int64_t section) {
  if (section <= 0 || section >= static_cast<int64_t>(titleData_.size())) return nullptr;
  const double height = section == 1 ? 35 : 23;
  auto header = vzview::filled({0, 0, table.bounds().size.width, height}, colorWithHex(0xF2F2F2));
  auto label = vzlabel::make({0, 0, table.bounds().size.width, height}, 12, 0x000000);
  // The label starts at the left edge, so the leading spaces serve as its margin.
  label->setText("     " + titleData_[static_cast<size_t>(section)]);
  header->addSubview(label);
  return header;
}

void VZSelectCityViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  // The open-city row is left to its buttons, and nothing can be chosen before the sections are
  // built.
  if (!isAllDataComplete_ || !isHotDataComplete_ || ip.section == 1) return;
  // Without a successful location the first row is no valid choice, so a tap only rebuilds the
  // rows.
  if (ip.section == 0 && !isLocation_) {
    table.reloadData();
    return;
  }
  if (!vzindex::within(nameData_, ip.section)) return;
  const auto& group = nameData_[static_cast<size_t>(ip.section)];
  if (group.empty() || !vzindex::within(group, ip.row)) return;
  choose(group[static_cast<size_t>(ip.row)]);
  // Must be set before goBack, which reads it to close without re-selecting the tab.
  isUnLocationSelected_ = true;
  goBack();
}
