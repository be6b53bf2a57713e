#include "ui/photo/VZEditingPicker.h"

#include "kit/core/Make.h"

namespace vzpicker {

std::shared_ptr<kit::ImagePickerController> editingPicker(kit::ImagePickerControllerSourceType source,
                                                          std::weak_ptr<kit::ImagePickerControllerDelegate> delegate) {
  auto picker = kit::make<kit::ImagePickerController>();
  picker->init();
  picker->setAllowsEditing(true);
  picker->setSourceType(source);
  picker->setDelegate(std::move(delegate));
  return picker;
}

}  // namespace vzpicker
