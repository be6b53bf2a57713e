#pragma once

#include <memory>
#include <optional>
#include <string>

#include "amap/MAAnnotation.h"
#include "kit/Forward.h"
#include "kit/views/View.h"

// The view that shows one annotation on a map, centred on its point (plus centreOffset). A view
// that can show a callout opens it above itself while selected: the title and the subtitle.
class MAAnnotationView : public kit::View {
 public:
  virtual void initWithAnnotation(std::shared_ptr<MAAnnotation> annotation, std::optional<std::string> reuseIdentifier);

  const std::shared_ptr<MAAnnotation>& annotation() const { return annotation_; }
  void setAnnotation(std::shared_ptr<MAAnnotation> a) { annotation_ = std::move(a); }
  const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }
  bool canShowCallout() const { return canShowCallout_; }
  void setCanShowCallout(bool v) { canShowCallout_ = v; }
  bool isDraggable() const { return draggable_; }
  void setDraggable(bool v) { draggable_ = v; }
  kit::Point centerOffset() const { return centerOffset_; }
  void setCenterOffset(kit::Point p) { centerOffset_ = p; }
  kit::Point calloutOffset() const { return calloutOffset_; }
  void setCalloutOffset(kit::Point p) { calloutOffset_ = p; }
  bool isSelected() const { return selected_; }
  // Opens or closes the callout (only for a view that can show one).
  virtual void setSelected(bool selected, bool animated);
  // The open callout, none while closed.
  const std::shared_ptr<kit::View>& calloutView() const { return callout_; }

  // The user's position: a dot with its accuracy ring.
  void setUserRepresentation(const MAUserLocationRepresentation& r, double ringRadius);

  bool drawsContent() const override { return true; }
  void drawRect(const kit::Rect& rect) override;

 protected:
  std::optional<MAUserLocationRepresentation> user_;
  double ringRadius_ = 0;

 private:
  std::shared_ptr<MAAnnotation> annotation_;
  std::optional<std::string> reuseIdentifier_;
  bool canShowCallout_ = false, draggable_ = false, selected_ = false;
  kit::Point centerOffset_, calloutOffset_;
  std::shared_ptr<kit::View> callout_;
};

enum class MAPinAnnotationColor : int { Red = 0, Green = 1, Purple = 2 };

// A pin in one of three colours that can drop in animated.
class MAPinAnnotationView : public MAAnnotationView {
 public:
  void initWithAnnotation(std::shared_ptr<MAAnnotation> annotation,
                          std::optional<std::string> reuseIdentifier) override;
  MAPinAnnotationColor pinColor() const { return pinColor_; }
  void setPinColor(MAPinAnnotationColor c) {
    pinColor_ = c;
    setNeedsDisplay();
  }
  bool animatesDrop() const { return animatesDrop_; }
  void setAnimatesDrop(bool v) { animatesDrop_ = v; }
  void drawRect(const kit::Rect& rect) override;

 private:
  MAPinAnnotationColor pinColor_ = MAPinAnnotationColor::Red;
  bool animatesDrop_ = false;
};
