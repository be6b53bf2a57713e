/*
 * Shows one picture in a grid cell, either loaded from a record's thumbnail address or handed over
 * as a ready image, and opens a whole set in the photo browser. The static functions serve the
 * cells that own such grids: they find the screen to present from, then pair the pictures with the
 * grid's visible thumbnails by index.
 */
#include "ui/post/VZCommentSelecedImageCell.h"

#include "foundation/images/UIImage+ReMake.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "kit/controls/ImageView.h"
#include "kit/lists/CollectionView.h"
#include "kit/screens/ViewController.h"
#include "kit/system/Device.h"
#include "lq/views/PhotoBrowser.h"
#include "service/VZInterface.h"
#include "service/records/VZImageItem.h"

void VZCommentSelecedImageCell::initWithFrame(const kit::Rect& frame) {
  kit::CollectionViewCell::initWithFrame(frame);
  imageView_ = kit::make<kit::ImageView>();
  imageView_->initWithFrame(bounds());
  imageView_->setContentMode(kit::ContentMode::ScaleAspectFill);
  imageView_->setClipsToBounds(true);
  contentView()->addSubview(imageView_);
}

// A null record leaves the image view as it is, which for a recycled cell means empty after
// prepareForReuse.
void VZCommentSelecedImageCell::fillCollectionCellWith(const std::shared_ptr<VZImageItem>& image) {
  if (!image) return;
  imageWithUrlStr(imageView_, image->getLittleImageURL(), nullptr, nullptr, nullptr);
}

void VZCommentSelecedImageCell::fillSelecedImageCellWith(const kit::ImagePtr& image) {
  imageView_->setImage(image);
}

void VZCommentSelecedImageCell::prepareForReuse() {
  kit::CollectionViewCell::prepareForReuse();
  // Clears the old picture so that a recycled cell doesn't show it while the next one loads.
  imageView_->setImage(nullptr);
}

void VZCommentSelecedImageCell::layoutSubviews() {
  kit::CollectionViewCell::layoutSubviews();
  imageView_->setFrame(bounds());
}

// The search starts at the superview, so the responder of the passed view itself is not tested.
std::shared_ptr<kit::ViewController> VZCommentSelecedImageCell::viewControllerOfSuperView(const kit::View& view) {
  for (auto v = view.superview(); v; v = v->superview()) {
    if (auto vc = std::dynamic_pointer_cast<kit::ViewController>(v->nextResponder())) return vc;
  }
  return nullptr;
}

void VZCommentSelecedImageCell::showPhotoBrowser(const std::vector<std::shared_ptr<VZImageItem>>& pictures,
                                                 kit::CollectionView& grid, size_t index, const kit::View& from) {
  auto screen = viewControllerOfSuperView(from);
  // Without a screen to present from, or with an index past the end, nothing opens.
  if (!screen || index >= pictures.size()) return;
  auto browser = kit::make<lq::PhotoBrowser>();
  std::weak_ptr<kit::CollectionView> weakGrid = grid.self<kit::CollectionView>();
  browser->initWithPhotos(
      [pictures, weakGrid] {
        const std::string base = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("(null)");
        auto gridView = weakGrid.lock();
        std::vector<lq::BrowserPhoto> photos;
        for (size_t i = 0; i < pictures.size(); ++i) {
          lq::BrowserPhoto photo;
          // A null picture still yields an entry, which keeps photo positions equal to grid items
          // and the start index valid.
          const std::string id = pictures[i] ? pictures[i]->imageid().value_or("(null)") : "(null)";
          photo.photoId = id;
          photo.largeImageURL = base + id + "_600_600";
          auto cell = gridView ? std::dynamic_pointer_cast<VZCommentSelecedImageCell>(
                                     gridView->cellForItemAtIndexPath(kit::IndexPath{0, int64_t(i)}))
                               : nullptr;
          if (cell) photo.sourceView = cell->imageView();
          photos.push_back(std::move(photo));
        }
        return photos;
      },
      index);
  browser->setPlaceholder(phImageWithSize(kit::Screen::main().bounds().size, 0.3));
  browser->showFromViewController(screen, lq::PhotoBrowser::Presentation::Zoom);
}
