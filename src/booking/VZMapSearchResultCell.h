#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/core/IndexPath.h"
#include "kit/lists/TableViewCell.h"

struct AMapPOI;
struct AMapTip;

// A row of the map's result lists: a name above an address or district, each label exactly as
// wide as its text. Row 0 of the nearby list marks its place "[当前]" in the accent colour.
class VZMapSearchResultCell : public kit::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "SearchResultCell";
  static constexpr double kRowHeight = 60;

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void cellForObject(const AMapPOI& poi, const kit::IndexPath& indexPath);
  void cellForSearchObject(const AMapTip& tip);

  const std::shared_ptr<kit::Label>& addressName() const { return addressName_; }

 private:
  void createCellView();
  void placeLabels();
  std::shared_ptr<kit::Label> addressName_;
  std::shared_ptr<kit::Label> addressArea_;
};
