/*
 * Shows the award records: the total won on top, one row per friend, and the rules of the
 * promotion below. The total and the rules come from shareRedPacketStatusItem_, which is read once
 * in viewDidLoad and so must be set before the view loads. The rows come from a request started at
 * the end of viewDidLoad, whose answer fills listDataArray_ and reloads the table. An empty answer
 * or a failure leads to setUpNoMoney, which puts a notice in place of the rules.
 */
#include "promo/awards/VZAwardsListVC.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "pay/VZPayService.h"
#include "promo/awards/VZAwardsListCell.h"
#include "promo/redpackets/VZShareRedListItem.h"
#include "promo/redpackets/VZShareRedPacketStatusItem.h"

namespace {

constexpr double kLineSpacing = 10;

// Centres the text and applies spacing and colour over its full length. The spacing must match the
// one used to measure the text, or the computed height no longer fits.
kit::AttributedString spaced(const std::string& text, double lineSpacing, kit::Color colour) {
  kit::AttributedString out(text);
  kit::ParagraphStyle paragraph;
  paragraph.lineSpacing = lineSpacing;
  paragraph.alignment = kit::TextAlignment::Center;
  out.addAttributes({.foregroundColor = colour, .paragraphStyle = paragraph}, {0, kit::text::length(text)});
  return out;
}

}  // namespace

void VZAwardsListVC::createModels() {
  payService_ = kit::make<VZPayService>();
  listDataArray_.clear();
}

void VZAwardsListVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("获奖记录");
  // Must run before getAwardListData, which uses the service made here.
  createModels();
  const kit::Size s = kit::Screen::main().bounds().size;
  const auto& stats = shareRedPacketStatusItem_;

  headerView_ = vzview::filled({0, 0, s.width, 64}, kit::Color::whiteColor());
  sumMoneyLabel_ = vzlabel::make({0, 64 / 2.0 - 8, s.width, 15}, 15, 0x333333);
  sumMoneyLabel_->setTextAlignment(kit::TextAlignment::Center);
  // Without a status item the total is shown as 0 and the rules stay empty.
  const std::string amount = vzmoney::wholeYuanText(stats ? stats->total : 0);
  const std::string sum = "您已赢取" + amount + "元推荐奖励";
  sumMoneyLabel_->setText(sum);
  kit::AttributedString coloured(sum);
  // Starts after the four characters of "您已赢取"; the extra 1 takes in "元". For the amount "12" the
  // range is {4, 3}, which colours "12元".
  coloured.addAttributes({.foregroundColor = colorWithHex(0xFF4770)}, {4, kit::text::length(amount) + 1});
  sumMoneyLabel_->setAttributedText(coloured);
  headerView_->addSubview(sumMoneyLabel_);

  const std::string rules = stats && VZStringUtil::shareInstance()->isNONil(stats->msg) ? *stats->msg : "";
  // Measured with the same font, spacing and width as the label below, and with unlimited height
  // so that no line is cut off. Empty rules skip the measuring and take no height.
  const double rulesHeight =
      rules.empty() ? 0
                    : VZStringUtil::getLineSpaceSizeWithNewSpace(kLineSpacing, rules, vzfont::appFont(14),
                                                                 {s.width - 30, std::numeric_limits<double>::max()})
                          .height;
  // The extra 35 points are 20 above the label and 15 below it.
  auto footer = vzview::filled({0, 0, s.width, rulesHeight + 35}, kit::Color::clearColor());
  rulesLabel_ = vzlabel::clear({15, 20, s.width - 30, rulesHeight}, 14, 0x999999);
  rulesLabel_->setNumberOfLines(0);
  rulesLabel_->setAttributedText(spaced(rules, kLineSpacing, colorWithHex(0x999999)));
  footer->addSubview(rulesLabel_);

  awardListTableView_ = kit::make<kit::TableView>();
  awardListTableView_->initWithFrame({0, 0, s.width, s.height}, kit::TableViewStyle::Grouped);
  // The page itself supplies the rows and handles the table's events.
  awardListTableView_->setDataSource(std::dynamic_pointer_cast<kit::TableViewDataSource>(self<VZAwardsListVC>()));
  awardListTableView_->setDelegate(std::dynamic_pointer_cast<kit::TableViewDelegate>(self<VZAwardsListVC>()));
  awardListTableView_->setTableHeaderView(headerView_);
  awardListTableView_->setTableFooterView(footer);
  awardListTableView_->setSeparatorColor(colorWithHex(0xDFDFDF));
  // A clear background lets the notice from setUpNoMoney, which lies behind the table, show
  // through.
  awardListTableView_->setBackgroundColor(kit::Color::clearColor());
  awardListTableView_->setContentInset({64, 0, 50, 0});
  awardListTableView_->setSeparatorInset({0, 15, 0, 15});
  view()->addSubview(awardListTableView_);

  // Comes last because the callbacks use the table and its footer.
  getAwardListData();
}

void VZAwardsListVC::getAwardListData() {
  // The answer may arrive after the user has left, so both callbacks hold the page weakly and stop
  // if it is gone.
  auto weak = weakSelf<VZAwardsListVC>();
  payService_->getSharedRedPacketsList(
      nullptr,
      [weak](const std::string&, const std::vector<std::shared_ptr<VZShareRedListItem>>& records) {
        auto page = weak.lock();
        if (!page) return;
        // Stored before the reload, because the table reads its row count and rows from this list.
        page->listDataArray_ = records;
        if (!records.empty()) {
          page->awardListTableView_->reloadData();
        } else {
          page->setUpNoMoney();
        }
      },
      [weak](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        auto page = weak.lock();
        if (!page) return;
        // The notice appears after any failure, but the error message is shown only while an
        // awards page is the visible one, so it does not pop up over another screen.
        page->setUpNoMoney();
        auto nav = page->navigationController();
        if (nav && dynamic_cast<VZAwardsListVC*>(nav->visibleViewController().get()))
          page->showNetWrokError(error, response);
      });
}

void VZAwardsListVC::setUpNoMoney() {
  // The label doubles as the flag that the notice exists, so a second call adds no second icon or
  // text.
  if (emptyTextLabel_) return;
  // Removes the rules, which would otherwise lie over the notice.
  awardListTableView_->setTableFooterView(nullptr);
  const kit::Size s = view()->bounds().size;
  // A 61-point icon in the middle of the view; the text is placed 19 points below its lower edge.
  auto warn = vzview::picture({(s.width - 61) / 2, (s.height - 61) / 2, 61, 61}, resourceImage("warn_icon@2x", "png"));
  view()->addSubview(warn);

  const std::string text = "您还没有获得推荐奖励，快推荐甲漆坊造\n福好友吧，同时赢取丰厚推荐奖励！";
  emptyTextLabel_ = kit::make<kit::Label>();
  const double width = s.width - 30;
  // The label needs its full height up front, since its frame is set by hand; the width leaves 15
  // points on each side.
  const double height = VZStringUtil::getLineSpaceSizeWithNewSpace(kLineSpacing, text, vzfont::appFont(15),
                                                                   {width, std::numeric_limits<double>::max()})
                            .height;
  emptyTextLabel_->initWithFrame({15, warn->frame().maxY() + 19, width, height});
  emptyTextLabel_->setNumberOfLines(0);
  emptyTextLabel_->setFont(vzfont::appFont(15));
  emptyTextLabel_->setTextColor(colorWithHex(0x333333));
  emptyTextLabel_->setAttributedText(spaced(text, kLineSpacing, colorWithHex(0x333333)));
  view()->addSubview(emptyTextLabel_);
  // The notice was added above the table; bringing the table forward keeps its header on top and
  // lets it still take touches.
  view()->bringSubviewToFront(awardListTableView_);
}

int64_t VZAwardsListVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(listDataArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZAwardsListVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                          const kit::IndexPath& ip) {
  auto cell =
      vzcells::reusable<VZAwardsListCell>(table, kReuse, kit::TableViewCellStyle::Default, [&](VZAwardsListCell& made) {
        made.setSelectionStyle(kit::TableViewCellSelectionStyle::None);
        made.setBackgroundColor(kit::Color::clearColor());
      });
  const auto row = static_cast<size_t>(ip.row);
  // A row beyond the list or a null record is left unfilled rather than dereferenced.
  if (row < listDataArray_.size() && listDataArray_[row]) cell->assigmentAwardsListCell(*listDataArray_[row]);
  return cell;
}

std::shared_ptr<kit::View> VZAwardsListVC::viewForFooterInSection(kit::TableView&, int64_t) {
  // A view of zero size, so the section adds no visible footer of its own between the rows and the
  // rules.
  auto empty = kit::make<kit::View>();
  empty->initWithFrame({});
  return empty;
}

void VZAwardsListVC::willDisplayCell(kit::TableView& table, kit::TableViewCell&, const kit::IndexPath&) {
  // Sets the same 15-point side insets as viewDidLoad again whenever a row is about to appear.
  table.setSeparatorInset({0, 15, 0, 15});
}
