#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"
#include "location/SelectedLocationDelegate.h"
#include "service/location/VZLocationModel.h"

// The GPS row of the city choice screen: locates as soon as it is made (and again whenever the
// application becomes active), shows the located city or why locating failed, and reports every
// outcome to its delegate; a failure or a place without names reports 北京 with succeed false.
class VZSelectedLocationCell : public kit::TableViewCell, public locationDelegate {
 public:
  ~VZSelectedLocationCell() override;
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;

  std::shared_ptr<SelectedLocationDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SelectedLocationDelegate> d) { delegate_ = std::move(d); }
  const std::string& province() const { return province_; }
  const std::string& city() const { return city_; }
  const std::shared_ptr<kit::Label>& cityLabel() const { return cityLabel_; }
  const std::shared_ptr<kit::ActivityIndicatorView>& indicatorView() const { return indicatorView_; }

  // Starts locating again with this row as the model's listener.
  void loadLocation();
  // The row answers the application becoming active only while it is in a window.
  void willMoveToWindow(kit::Window* newWindow) override;

  // locationDelegate
  void didMAlocationSuccess(const std::shared_ptr<kit::Location>& userLocation) override;
  void didMALocationFailWithError(const std::optional<kit::Error>& error) override;

 private:
  void getCity();
  void stopIndicator();
  void report(bool succeed);
  void observeBecomingActive();

  std::weak_ptr<SelectedLocationDelegate> delegate_;
  std::string province_, city_;
  std::shared_ptr<kit::Label> locoalWayLabel_, cityLabel_;
  std::shared_ptr<kit::ActivityIndicatorView> indicatorView_;
};
