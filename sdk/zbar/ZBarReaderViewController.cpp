/*
 * Puts the reader view, the caller's overlay and a cancel bar on one screen and passes reads to
 * the reader delegate. The screen's appearance drives the camera: viewWillAppear starts the reader
 * view and viewDidDisappear stops it. Settings made before the views exist are kept in fields and
 * applied when readerView() or viewDidLoad() builds them. init() must run first, since
 * readerView() hands on the scanner it creates.
 */
#include "zbar/ZBarReaderViewController.h"

#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "zbar/ZBarImageScanner.h"
#include "zbar/ZBarReaderView.h"

void ZBarReaderViewController::init() {
  kit::ViewController::init();
  scanner_ = std::make_shared<ZBarImageScanner>();
}

// Built on first use, which may come before the screen's view loads, and reused afterwards.
const std::shared_ptr<ZBarReaderView>& ZBarReaderViewController::readerView() {
  if (!readerView_) {
    readerView_ = kit::make<ZBarReaderView>();
    readerView_->initWithFrame({0, 0, 0, 0});
    readerView_->setScanner(scanner_);
    readerView_->setScanCrop(scanCrop_);
    // The controller owns the reader view and the view stores this handler, so a strong capture
    // would form a cycle.
    std::weak_ptr<ZBarReaderViewController> weak = self<ZBarReaderViewController>();
    readerView_->setReadHandler(
        kit::guard(weak, [weak](std::vector<ZBarSymbol> symbols) { weak.lock()->didRead(std::move(symbols)); }));
  }
  return readerView_;
}

void ZBarReaderViewController::viewDidLoad() {
  kit::ViewController::viewDidLoad();
  auto reader = readerView();
  reader->setFrame(view()->bounds());
  view()->addSubview(reader);
  if (cameraOverlayView_) view()->addSubview(cameraOverlayView_);
  // Applies a flag that may have been set before loading, and adds the bar after the overlay so
  // that it lies on top.
  setShowsZBarControls(showsZBarControls_);
}

void ZBarReaderViewController::setShowsZBarControls(bool shows) {
  showsZBarControls_ = shows;
  if (!isViewLoaded()) return;
  if (!shows) {
    if (controls_) controls_->removeFromSuperview();
    controls_.reset();
    return;
  }
  // Showing twice keeps the existing bar instead of stacking a second one.
  if (controls_) return;
  // ZBar's own bar: a cancel button that closes the reader.
  const kit::Rect b = view()->bounds();
  controls_ = kit::make<kit::View>();
  controls_->initWithFrame({0, b.size.height - 44, b.size.width, 44});
  controls_->setBackgroundColor(kit::Color{0, 0, 0, 0.6});
  auto cancel = kit::Button::buttonWithType(kit::ButtonType::Custom);
  cancel->setFrame({10, 7, 60, 30});
  cancel->setTitle(std::string("取消"), kit::ControlStateNormal);
  std::weak_ptr<ZBarReaderViewController> weak = self<ZBarReaderViewController>();
  cancel->addTarget(
      this,
      [weak] {
        if (auto reader = weak.lock()) reader->dismissViewControllerAnimated(true);
      },
      kit::ControlEventTouchUpInside);
  controls_->addSubview(cancel);
  view()->addSubview(controls_);
}

void ZBarReaderViewController::setScanCrop(const kit::Rect& crop) {
  scanCrop_ = crop;
  if (readerView_) readerView_->setScanCrop(crop);
}

void ZBarReaderViewController::setCameraOverlayView(std::shared_ptr<kit::View> overlay) {
  if (cameraOverlayView_) cameraOverlayView_->removeFromSuperview();
  cameraOverlayView_ = std::move(overlay);
  if (cameraOverlayView_ && isViewLoaded()) view()->addSubview(cameraOverlayView_);
}

void ZBarReaderViewController::viewWillAppear(bool animated) {
  kit::ViewController::viewWillAppear(animated);
  // The bounds may have changed since viewDidLoad, so the frame is set again before the camera
  // starts.
  readerView()->setFrame(view()->bounds());
  readerView()->start();
}

void ZBarReaderViewController::viewDidDisappear(bool animated) {
  kit::ViewController::viewDidDisappear(animated);
  if (readerView_) readerView_->stop();
}

void ZBarReaderViewController::didRead(std::vector<ZBarSymbol> symbols) {
  // Keeps the controller alive through the callback, in which the delegate may drop it.
  auto keep = self<ZBarReaderViewController>();
  if (auto d = readerDelegate())
    d->didFinishPickingMediaWithInfo(*this, {{kZBarReaderControllerResults, std::move(symbols)}});
}
