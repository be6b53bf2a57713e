#pragma once

#include <memory>

#include "kit/media/ImagePickerController.h"

// The image picker the screens open after the photo-source sheet.
namespace vzpicker {

// A picker of `source` in which the user edits (crops) the picture, telling `delegate`.
std::shared_ptr<kit::ImagePickerController> editingPicker(kit::ImagePickerControllerSourceType source,
                                                          std::weak_ptr<kit::ImagePickerControllerDelegate> delegate);

}  // namespace vzpicker
