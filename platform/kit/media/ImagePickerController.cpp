/*
 * Lets the user choose a picture from the photo library grid and reports it to the delegate. The
 * picker is a navigation controller whose root screen finds it again through
 * navigationController(), so taps and Cancel travel from the screen to the picker. Library picks
 * and test pictures meet in deliver(), which adds the square crop when editing is allowed. The
 * delegate's answer then decides who dismisses: false, or no delegate, makes the picker dismiss
 * itself. The source type must be set before the screen's view loads, because the screen reads it
 * just once.
 */
#include "kit/media/ImagePickerController.h"

#include <algorithm>

#include "kit/capture/CaptureDevice.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Expects.h"
#include "kit/core/Singleton.h"
#include "kit/graphics/ImageCV.h"
#include "kit/lists/CollectionView.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/EscapeResponder.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationItem.h"
#include "kit/stores/FileSystem.h"

namespace kit {

// Camera needs at least one video capture device; the other sources count as available without a
// check.
bool ImagePickerController::isSourceTypeAvailable(ImagePickerControllerSourceType source) {
  return source != ImagePickerControllerSourceType::Camera ||
         !CaptureDevice::devicesWithMediaType(kMediaTypeVideo).empty();
}

void ImagePickerController::setCameraAvailableForTests(bool available) {
  if (available) {
    CaptureDevice::setDevicesForTests({CaptureDevice::backWebcamConfig()});
  } else {
    CaptureDevice::setDevicesForTests({});
  }
}

namespace {

constexpr const char* kThumbnailCell = "thumbnail";

// The library's grid: four square thumbnails a row with one-point gaps, every row filled from the
// left.
class ThumbnailGrid : public CollectionViewLayout {
 public:
  static constexpr int64_t kColumns = 4;
  static constexpr double kGap = 1;

  // Four columns need five gaps: three between them and one at either edge. A 320-point view gives
  // (320 - 5) / 4 = 78.75. Without a view the side is 0, which the item lookup treats as no
  // layout.
  double side() const {
    auto view = collectionView();
    return view ? (view->bounds().width() - (kColumns + 1) * kGap) / kColumns : 0;
  }
  Size collectionViewContentSize() override {
    auto view = collectionView();
    if (!view) return {};
    // Rounds up so that a partly filled last row still gets its height: 9 items make (9 + 3) / 4 =
    // 3 rows, and with a side of 78.75 the content is 1 + 3 * 79.75 = 240.25 points high.
    const int64_t rows = (view->numberOfItemsInSection(0) + kColumns - 1) / kColumns;
    return {view->bounds().width(), kGap + static_cast<double>(rows) * (side() + kGap)};
  }
  std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) override {
    std::vector<CollectionViewLayoutAttributes> out;
    auto view = collectionView();
    if (!view) return out;
    for (int64_t i = 0, n = view->numberOfItemsInSection(0); i < n; ++i) {
      auto cell = layoutAttributesForItemAtIndexPath({0, i});
      if (cell && cell->frame.intersects(rect)) out.push_back(*cell);
    }
    return out;
  }
  // Places an item from its index alone. With a side of 78.75, item 5 falls in column 1, row 1, so
  // its origin is (80.75, 80.75). Other sections, negative items and a view too narrow for a
  // positive side yield nothing.
  std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& ip) override {
    const double s = side();
    if (ip.section != 0 || ip.item() < 0 || s <= 0) return std::nullopt;
    const auto column = static_cast<double>(ip.item() % kColumns), row = static_cast<double>(ip.item() / kColumns);
    return CollectionViewLayoutAttributes::forCell(ip, {kGap + column * (s + kGap), kGap + row * (s + kGap), s, s});
  }
  // The cell size depends on the width alone, so scrolling or a change of height keeps the layout.
  // The call also stores the new width, so asking twice with the same bounds answers false the
  // second time.
  bool shouldInvalidateLayoutForBoundsChange(const Rect& newBounds) override {
    const bool changed = newBounds.width() != width_;
    width_ = newBounds.width();
    return changed;
  }

 private:
  double width_ = 0;
};

class ThumbnailCell : public CollectionViewCell {
 public:
  void initWithFrame(const Rect& frame) override {
    CollectionViewCell::initWithFrame(frame);
    picture_ = make<ImageView>();
    picture_->initWithFrame({0, 0, frame.width(), frame.height()});
    picture_->setContentMode(ContentMode::ScaleAspectFill);
    picture_->setClipsToBounds(true);
    contentView()->addSubview(picture_);
  }
  void layoutSubviews() override {
    CollectionViewCell::layoutSubviews();
    picture_->setFrame(bounds());
  }
  void show(const ImagePtr& thumbnail) { picture_->setImage(thumbnail); }

 private:
  std::shared_ptr<ImageView> picture_;
};

// The picker's own screen: a Cancel button in its bar (the escape gesture cancels too) and, for
// the library, the saved photos newest first; a tap on one picks it.
class PickerScreen : public ViewController,
                     public CollectionViewDataSource,
                     public CollectionViewDelegate,
                     public EscapeResponder {
 public:
  void init() override {
    ViewController::init();
    setTitle("Photos");
    auto cancel = make<BarButtonItem>();
    // The screen holds this button through its navigation item, so a strong capture here would
    // make a cycle and keep the screen alive.
    cancel->initWithTitle("Cancel", BarButtonItemStyle::Plain, [weak = weakSelf<PickerScreen>()] {
      if (auto screen = weak.lock()) screen->cancel();
    });
    navigationItem()->setRightBarButtonItem(cancel);
  }
  void viewDidLoad() override {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::whiteColor());
    // The owner is found through the navigation stack, so the screen must already be inside its
    // picker here. Without one, or for the camera, the view stays plain black and no grid is made.
    auto picker = owner();
    if (!picker || picker->sourceType() == ImagePickerControllerSourceType::Camera) {
      view()->setBackgroundColor(Color::blackColor());
      return;
    }
    // Takes stills from the first album and skips videos. The list is a snapshot: grid indices
    // refer to assets_, not to the library's current content.
    if (auto albums = PhotoLibrary::shared().albums(); albums && !albums->empty()) {
      for (const auto& asset : albums->front().assets)
        if (!asset.isVideo) assets_.push_back(asset);
    }
    // The grid is the view's first subview: it is inset below the bars by the screen.
    grid_ = make<CollectionView>();
    grid_->initWithFrame(view()->bounds(), make<ThumbnailGrid>());
    grid_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    grid_->setBackgroundColor(Color::whiteColor());
    grid_->registerClass<ThumbnailCell>(kThumbnailCell);
    grid_->setDataSource(self<PickerScreen>());
    grid_->setDelegate(self<PickerScreen>());
    view()->addSubview(grid_);
  }
  int64_t numberOfItemsInSection(CollectionView&, int64_t) override { return static_cast<int64_t>(assets_.size()); }
  std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& view, const IndexPath& ip) override {
    auto cell =
        std::dynamic_pointer_cast<ThumbnailCell>(view.dequeueReusableCellWithReuseIdentifier(kThumbnailCell, ip));
    // Cells are reused, so the thumbnail is set again on each request; the range check guards the
    // index into the snapshot.
    if (cell && ip.item() >= 0 && ip.item() < static_cast<int64_t>(assets_.size()))
      cell->show(assets_[static_cast<size_t>(ip.item())].thumbnail());
    return cell;
  }
  void didSelectItemAtIndexPath(CollectionView& view, const IndexPath& ip) override {
    view.deselectItemAtIndexPath(ip, false);
    auto picker = owner();
    // Picks by path rather than by index, since the grid's order differs from that of
    // pickLibraryImageForTests. If the file cannot be read, nothing is delivered and the picker
    // stays open.
    if (picker && ip.item() >= 0 && ip.item() < static_cast<int64_t>(assets_.size()))
      picker->pickLibraryFile(assets_[static_cast<size_t>(ip.item())].path);
  }
  bool accessibilityPerformEscape() override {
    cancel();
    return true;
  }

 private:
  std::shared_ptr<ImagePickerController> owner() const {
    return std::dynamic_pointer_cast<ImagePickerController>(navigationController());
  }
  void cancel() {
    if (auto picker = owner()) picker->cancel();
  }

  std::vector<PhotoAsset> assets_;
  std::shared_ptr<CollectionView> grid_;
};

}  // namespace

void ImagePickerController::init() {
  NavigationController::init();
  auto screen = make<PickerScreen>();
  screen->init();
  setViewControllers({screen});
}

void ImagePickerController::setSourceType(ImagePickerControllerSourceType s) {
  LQ_EXPECTS(isSourceTypeAvailable(s));  // the platform raises for an unavailable source
  sourceType_ = s;
}

bool ImagePickerController::pickLibraryImageForTests(size_t index) {
  if (sourceType_ == ImagePickerControllerSourceType::Camera) return false;
  auto paths = PhotoLibrary::shared().assetPaths();
  return index < paths.size() && pickLibraryFile(paths[index]);
}

bool ImagePickerController::pickLibraryFile(const std::string& path) {
  auto image = PhotoLibrary::loadImage(path);
  if (!image) return false;
  ImagePickerInfo info;
  info.originalImage = image;
  auto ext = fs::pathExtension(path);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
  info.referenceURL = "assets-library://asset/asset." + ext + "?id=" + fs::lastPathComponent(path);
  deliver(std::move(info));
  return true;
}

bool ImagePickerController::pickImageForTests(const ImagePtr& image) {
  if (!image || image->isEmpty()) return false;
  ImagePickerInfo info;
  info.originalImage = image;
  deliver(std::move(info));
  return true;
}

// Holds the picker alive, since the delegate may release it during the callback. For a 400 by 300
// picture the side is 300 and the crop starts at (50, 0). The clone gives the edited image its own
// pixels instead of a view into the original's, while scale and orientation carry over. Without
// editing, editedImage and cropRect keep their defaults.
void ImagePickerController::deliver(ImagePickerInfo info) {
  auto keep = self<ImagePickerController>();
  if (allowsEditing_) {
    // The editor keeps the largest centred square.
    const cv::Mat& m = matOf(*info.originalImage);
    int side = std::min(m.cols, m.rows);
    cv::Rect crop((m.cols - side) / 2, (m.rows - side) / 2, side, side);
    info.cropRect = {double(crop.x), double(crop.y), double(side), double(side)};
    info.editedImage =
        imageFromMat(m(crop).clone(), info.originalImage->scale(), info.originalImage->imageOrientation());
  }
  auto d = pickerDelegate();
  if (!d || !d->didFinishPickingMediaWithInfo(*this, info)) dismissViewControllerAnimated(true);
}

void ImagePickerController::cancelForTests() {
  cancel();
}

// Serves the Cancel button, the escape gesture and the tests alike. The delegate answers true when
// it takes over the dismissal.
void ImagePickerController::cancel() {
  auto keep = self<ImagePickerController>();
  auto d = pickerDelegate();
  if (!d || !d->imagePickerControllerDidCancel(*this)) dismissViewControllerAnimated(true);
}

}  // namespace kit
