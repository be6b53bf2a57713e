#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "service/location/VZLocationModel.h"
#include "ui/location/VZStoreLeftViewDelegate.h"

// The city button of a navigation bar: the city its owner writes, with a down arrow. It starts
// locating as soon as it is made, announces every located city ("UserLocationSuccessName"),
// tells its owner the located names or the failure, and asks the owner to choose a city when
// tapped. Besides its first text "城市" and "失败" the label is the owner's to write.
class VZStoreLeftView : public kit::View, public locationDelegate {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<VZStoreLeftViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZStoreLeftViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Label>& placeLabel() const { return placeLabel_; }
  const std::shared_ptr<kit::ImageView>& arrowView() const { return arrowView_; }
  // The city and province the button stands for.
  const std::string& cityName() const { return cityName_; }
  void setCityName(std::string name) { cityName_ = std::move(name); }
  const std::string& provinceName() const { return provinceName_; }
  void setProvinceName(std::string name) { provinceName_ = std::move(name); }

  // Takes the model's location at once when it holds one, else starts locating.
  void startUserLocation();
  // The tap: asks the owner to choose a city.
  void selcetCity();

  // locationDelegate
  void didMAlocationSuccess(const std::shared_ptr<kit::Location>& userLocation) override;
  void didMALocationFailWithError(const std::optional<kit::Error>& error) override;

 private:
  void setupView();
  void getUserCity();
  void getUserLocationDelegate();

  std::weak_ptr<VZStoreLeftViewDelegate> delegate_;
  std::shared_ptr<kit::Label> placeLabel_;
  std::shared_ptr<kit::ImageView> arrowView_;
  std::string cityName_, provinceName_;
};
