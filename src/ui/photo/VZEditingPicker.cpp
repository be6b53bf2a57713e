/*
 * Builds a picker with the editing step switched on, and later swaps the English cancel title in a
 * picker screen's bar for the Chinese one.
 */
#include "ui/photo/VZEditingPicker.h"

#include "kit/core/Make.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationItem.h"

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

void retitleCancel(kit::ViewController& screen) {
  auto item = screen.navigationItem();
  for (const auto* buttons : {&item->leftBarButtonItems(), &item->rightBarButtonItems()}) {
    // The title must match exactly, so a button already retitled is skipped and a repeated call
    // for the same screen changes nothing.
    for (const auto& button : *buttons)
      if (button->title() == "Cancel") button->setTitle("取消");
  }
}

}  // namespace vzpicker
