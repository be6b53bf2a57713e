#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/core/Make.h"
#include "kit/graphics/Color.h"
#include "kit/location/Location.h"

// Something placed on a map at a coordinate, with a title and a subtitle for its callout.
class MAAnnotation : public kit::Object {
 public:
  virtual kit::LocationCoordinate2D coordinate() const = 0;
  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> v) { title_ = std::move(v); }
  const std::optional<std::string>& subtitle() const { return subtitle_; }
  void setSubtitle(std::optional<std::string> v) { subtitle_ = std::move(v); }

 private:
  std::optional<std::string> title_, subtitle_;
};

// A plain point annotation.
class MAPointAnnotation : public MAAnnotation {
 public:
  kit::LocationCoordinate2D coordinate() const override { return coordinate_; }
  void setCoordinate(kit::LocationCoordinate2D c) { coordinate_ = c; }

 private:
  kit::LocationCoordinate2D coordinate_;
};

// The user's own position on a map: the last fix of the map's location manager.
class MAUserLocation : public MAAnnotation {
 public:
  MAUserLocation() { setTitle("当前位置"); }
  kit::LocationCoordinate2D coordinate() const override {
    return location_ ? location_->coordinate() : kit::LocationCoordinate2D{};
  }
  const std::shared_ptr<kit::Location>& location() const { return location_; }
  void setLocation(std::shared_ptr<kit::Location> l) { location_ = std::move(l); }
  bool isUpdating() const { return updating_; }
  void setUpdating(bool v) { updating_ = v; }

 private:
  std::shared_ptr<kit::Location> location_;
  bool updating_ = false;
};

// How the user's position is drawn: the dot's fill and the accuracy ring.
struct MAUserLocationRepresentation {
  kit::Color fillColor = kit::Color::rgb(0.35, 0.6, 1.0, 0.25);
  kit::Color strokeColor = kit::Color::rgb(0.35, 0.6, 1.0, 0.8);
  double lineWidth = 1;
  bool showsAccuracyRing = true;
};
