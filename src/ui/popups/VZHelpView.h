#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/graphics/Image.h"
#include "kit/views/GestureRecognizer.h"
#include "kit/views/View.h"

// Told when the user closes a help overlay; both optional.
class HelpViewDelegate {
 public:
  virtual ~HelpViewDelegate() = default;
  // After a tap: where (in the overlay) and the overlay's type.
  virtual void closeHelpView(kit::Point point, int64_t helpType) { (void)point, (void)helpType; }
  // After a sideways swipe.
  virtual void closeHelpView(int64_t helpType) { (void)helpType; }
};

// A full-screen overlay with one picture that explains a feature on first use: type 0 the
// balance, type 1 scanning (any other type shows no picture). A tap or a sideways swipe tells
// the delegate, which removes it; the overlay never removes itself.
class VZHelpView : public kit::View {
 public:
  enum HelpType : int64_t { Balance = 0, Scan = 1 };

  int64_t helptype() const { return helptype_; }
  void setHelptype(int64_t type) { helptype_ = type; }
  std::shared_ptr<HelpViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<HelpViewDelegate> d) { delegate_ = std::move(d); }

  void show();
  // The picture of the base name for the main screen's pixel size; none for other sizes.
  static kit::ImagePtr getImageWithName(const std::string& name);
  // The file name the base name takes on the main screen ("" when the size has none).
  static std::string fileNameForName(const std::string& name);
  void setImage(const kit::ImagePtr& image);
  void oneFingerTaps(kit::GestureRecognizer& tap);
  void swipeGesture();

 private:
  int64_t helptype_ = 0;
  std::weak_ptr<HelpViewDelegate> delegate_;
};
