#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"

class sqlService;

// The look that the three steps of the province, city and district chooser share.
namespace vzplacechooser {
// The grouped list over the whole screen (an empty 64-point header) with the chooser's separator
// colour and row height; the screen is its delegate and data source.
std::shared_ptr<kit::TableView> makeTable(kit::ViewController& screen, double rowHeight);
// A reused default cell ("Cell") in the chooser's font and colour, showing the text.
std::shared_ptr<kit::TableViewCell> cell(kit::TableView& table, const std::string& text);
// The section header: the text on a 30-point header view.
std::shared_ptr<kit::View> header(kit::TableView& table, const std::string& text);
}  // namespace vzplacechooser
