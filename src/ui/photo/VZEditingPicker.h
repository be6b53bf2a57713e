#pragma once

#include <memory>

#include "kit/media/ImagePickerController.h"

// The image picker the screens open after the photo-source sheet.
namespace vzpicker {

// A picker of `source` in which the user edits (crops) the picture, telling `delegate`.
std::shared_ptr<kit::ImagePickerController> editingPicker(kit::ImagePickerControllerSourceType source,
                                                          std::weak_ptr<kit::ImagePickerControllerDelegate> delegate);

// Retitles the "Cancel" buttons of a picker's screen in its bar "取消" (its navigation delegate
// calls it for every screen the picker shows).
void retitleCancel(kit::ViewController& screen);

}  // namespace vzpicker
