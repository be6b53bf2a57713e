#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/media/PhotoLibrary.h"
#include "ui/base/VZTableBaseVC.h"

// The album list ("图片库"): one row per album of the photo library with its poster, name and
// photo count; a row opens the multi-photo picker for that album. Shown modally in a navigation
// controller of its own; its back button closes that whole stack.
class VZLibraryPostController : public VZTableBaseVC {
 public:
  static constexpr double kRowHeight = 61;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Reads the albums; the table is reloaded on the main loop's next turn. Denied access leaves
  // the list empty.
  void loadGroups();
  void back();

  int64_t numberOfSectionsInTableView(kit::TableView&) override { return 1; }
  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override { return static_cast<int64_t>(groups_.size()); }
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                            const kit::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  const std::vector<kit::PhotoAlbum>& groups() const { return groups_; }
  bool isRootController() const { return isRootController_; }
  void setIsRootController(bool v) { isRootController_ = v; }
  bool isAdd() const { return isAdd_; }
  void setIsAdd(bool v) { isAdd_ = v; }
  int64_t type() const { return type_; }
  void setType(int64_t v) { type_ = v; }
  void setImageCount(int64_t v) { imageCount_ = v; }
  const std::optional<std::string>& store_id() const { return store_id_; }
  void setStore_id(std::optional<std::string> v) { store_id_ = std::move(v); }
  const std::optional<std::string>& store_name() const { return store_name_; }
  void setStore_name(std::optional<std::string> v) { store_name_ = std::move(v); }
  const std::shared_ptr<kit::Button>& backButton() const { return backButton_; }
  void setBackButton(std::shared_ptr<kit::Button> b) { backButton_ = std::move(b); }

 private:
  std::vector<kit::PhotoAlbum> groups_;
  bool isRootController_ = false;
  bool isAdd_ = false;
  int64_t type_ = 0;
  int64_t imageCount_ = 0;
  std::optional<std::string> store_id_, store_name_;
  std::shared_ptr<kit::Button> backButton_;
};
