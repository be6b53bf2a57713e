/*
 * Creates the photo screens for callers that know them only as kit::ViewController, which keeps
 * the concrete classes out of the calling code. Each factory makes the controller, runs its init
 * method, then fills in its properties and returns it without presenting it. One further function
 * looks the other way and reads a property back from an existing screen.
 */
#include "ui/routes/VZPhotoRoutes.h"

#include "kit/screens/NavigationController.h"
#include "photo/editing/VZFilterViewController.h"
#include "photo/editing/VZPhotoEditingController.h"
#include "photo/library/VZLibraryPostController.h"
#include "photo/tags/VZCameraTagViewController.h"

std::shared_ptr<kit::ViewController> VZRoutes::photoLibrary(int64_t type, int64_t imageCount, bool isRoot, bool isAdd) {
  auto library = kit::make<VZLibraryPostController>();
  library->initWithShowBackButton(false, false, false);
  library->setType(type);
  library->setImageCount(imageCount);
  library->setIsRootController(isRoot);
  library->setIsAdd(isAdd);
  return library;
}

// Tells "not a photo library" apart from "a library that is not the root": another kind of screen,
// or a null pointer, gives nullopt, while a library gives its own true or false.
std::optional<bool> VZRoutes::photoLibraryIsRoot(const std::shared_ptr<kit::ViewController>& screen) {
  auto library = std::dynamic_pointer_cast<VZLibraryPostController>(screen);
  return library ? std::optional<bool>(library->isRootController()) : std::nullopt;
}

std::shared_ptr<kit::ViewController> VZRoutes::photoEditing(const std::vector<kit::ImagePtr>& photos, int64_t index,
                                                            std::weak_ptr<photoEditingDelegate> delegate) {
  auto editor = kit::make<VZPhotoEditingController>();
  editor->initWithShowBackButton(true);
  editor->setDelegate(std::move(delegate));
  // The caller receives the navigation controller, not the editor, so casting the result to
  // VZPhotoEditingController fails.
  auto stack = kit::make<kit::NavigationController>();
  stack->initWithRootViewController(editor);
  editor->setPhotoArray(photos);
  // Set after the photos, since the index refers to a place in that array.
  editor->setCurrentIndex(index);
  return stack;
}

std::shared_ptr<kit::ViewController> VZRoutes::cameraTags(
    const std::vector<std::string>& tags, std::function<void(const std::vector<std::string>&)> finished) {
  auto picker = kit::make<VZCameraTagViewController>();
  picker->initWithShowBackButton(false);
  picker->setTagsArray(tags);
  picker->setFinishedBlock(std::move(finished));
  return picker;
}

// Opens the page with no pictures or nails set, unlike the overload below.
std::shared_ptr<kit::ViewController> VZRoutes::beautify() {
  auto page = kit::make<VZFilterViewController>();
  page->initWithShowBackButton(false);
  return page;
}

std::shared_ptr<kit::ViewController> VZRoutes::beautify(const kit::ImagePtr& thumbnail, const kit::ImagePtr& source,
                                                        std::vector<VZNailRecord> nails,
                                                        std::vector<std::string> gifNails,
                                                        std::vector<std::string> background,
                                                        std::vector<kit::Point> points, std::vector<double> angles) {
  auto page = kit::make<VZFilterViewController>();
  page->initWithShowBackButton(false);
  page->setThumbnailImage(thumbnail);
  page->setSourceImage(source);
  page->setType(0);
  page->setNailsInfoArray(std::move(nails));
  // An empty list leaves the page's own value untouched, whereas the other arrays are set even
  // when empty.
  if (!background.empty()) page->setBackGifGdArray(std::move(background));
  page->setGifNailArray(std::move(gifNails));
  page->setSavePointArray(std::move(points));
  page->setSaveAngleArray(std::move(angles));
  return page;
}
