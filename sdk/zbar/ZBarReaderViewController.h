#pragma once

#include <memory>

#include "kit/core/Geometry.h"
#include "kit/screens/ViewController.h"
#include "zbar/ZBarReaderDelegate.h"

class ZBarImageScanner;
class ZBarReaderView;

// ZBar's reader screen: the live camera in its reader view, an overlay of the caller's, and the
// scanner. While it is on screen it reads the frames inside scanCrop; the first frame with codes
// reaches the reader delegate on the main loop, its symbols under kZBarReaderControllerResults.
class ZBarReaderViewController : public kit::ViewController {
 public:
  void init() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  unsigned supportedInterfaceOrientations() const override { return supportedOrientationsMask_; }

  std::shared_ptr<ZBarReaderDelegate> readerDelegate() const { return readerDelegate_.lock(); }
  void setReaderDelegate(std::weak_ptr<ZBarReaderDelegate> d) { readerDelegate_ = std::move(d); }
  const std::shared_ptr<ZBarReaderView>& readerView();
  const std::shared_ptr<ZBarImageScanner>& scanner() const { return scanner_; }

  bool showsZBarControls() const { return showsZBarControls_; }
  void setShowsZBarControls(bool shows);
  unsigned supportedOrientationsMask() const { return supportedOrientationsMask_; }
  void setSupportedOrientationsMask(unsigned mask) { supportedOrientationsMask_ = mask; }
  bool showsHelpOnFail() const { return showsHelpOnFail_; }
  void setShowsHelpOnFail(bool shows) { showsHelpOnFail_ = shows; }
  // Normalised (x, y, width, height) of the frame that is read; the whole frame by default.
  kit::Rect scanCrop() const { return scanCrop_; }
  void setScanCrop(const kit::Rect& crop);
  const std::shared_ptr<kit::View>& cameraOverlayView() const { return cameraOverlayView_; }
  void setCameraOverlayView(std::shared_ptr<kit::View> overlay);

 private:
  void didRead(std::vector<ZBarSymbol> symbols);

  std::weak_ptr<ZBarReaderDelegate> readerDelegate_;
  std::shared_ptr<ZBarReaderView> readerView_;
  std::shared_ptr<ZBarImageScanner> scanner_;
  std::shared_ptr<kit::View> cameraOverlayView_;
  std::shared_ptr<kit::View> controls_;
  bool showsZBarControls_ = true;
  unsigned supportedOrientationsMask_ = 2;
  bool showsHelpOnFail_ = true;
  kit::Rect scanCrop_{0, 0, 1, 1};
};
