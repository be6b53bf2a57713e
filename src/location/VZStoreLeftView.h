#pragma once

#include <memory>
#include <string>

#include "kit/views/View.h"
#include "location/VZLocationModel.h"
#include "location/VZStoreLeftViewDelegate.h"

namespace kit {
class Button;
class Label;
}  // namespace kit

// The city button of a navigation bar: shows the located (or chosen) city and starts locating
// as soon as it is made; a tap asks the screen to choose a city.
class VZStoreLeftView : public kit::View, public locationDelegate {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<VZStoreLeftViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZStoreLeftViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Label>& placeLabel() const { return placeLabel_; }
  // The city and province the button stands for.
  const std::string& cityName() const { return cityName_; }
  void setCityName(std::string name) { cityName_ = std::move(name); }
  const std::string& provinceName() const { return provinceName_; }
  void setProvinceName(std::string name) { provinceName_ = std::move(name); }

  // locationDelegate
  void didMAlocationSuccess(const std::shared_ptr<kit::Location>& userLocation) override;
  void didMALocationFailWithError(const std::optional<kit::Error>& error) override;

 private:
  void located();

  std::weak_ptr<VZStoreLeftViewDelegate> delegate_;
  std::shared_ptr<kit::Label> placeLabel_;
  std::shared_ptr<kit::Button> button_;
  std::string cityName_, provinceName_;
};
