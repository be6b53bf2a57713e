#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/media/PhotoLibrary.h"
#include "ui/VZBaseVC.h"

// The multi-photo picker of one album, opened from the album list with what the opener said about
// the pick: where the photos go, how many are already taken and the shop of a new post.
class VZLibraryMoreSelectViewController : public VZBaseVC {
 public:
  const std::optional<kit::PhotoAlbum>& group() const { return group_; }
  void setGroup(kit::PhotoAlbum group) { group_ = std::move(group); }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  bool isAdd() const { return isAdd_; }
  void setIsAdd(bool isAdd) { isAdd_ = isAdd; }
  int64_t numberOfSelected() const { return numberOfSelected_; }
  void setNumberOfSelected(int64_t n) { numberOfSelected_ = n; }
  const std::optional<std::string>& store_id() const { return store_id_; }
  void setStore_id(std::optional<std::string> id) { store_id_ = std::move(id); }
  const std::optional<std::string>& store_name() const { return store_name_; }
  void setStore_name(std::optional<std::string> name) { store_name_ = std::move(name); }
  int64_t type() const { return type_; }
  void setType(int64_t type) { type_ = type; }

 private:
  std::optional<kit::PhotoAlbum> group_;
  std::string name_;
  bool isAdd_ = false;
  int64_t numberOfSelected_ = 0;
  std::optional<std::string> store_id_, store_name_;
  int64_t type_ = 0;
};
