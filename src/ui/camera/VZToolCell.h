#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/CollectionViewCell.h"
#include "ui/camera/VZToolCellProcotol.h"

// What the tool bar's two cells (designs, filters) share: whether the cell is selected, the
// selection's animation time and the name label at the bottom.
class VZToolCell : public kit::CollectionViewCell, public VZToolCellProcotol {
 public:
  static constexpr double kSelectDuration = 0.3;

  bool didSelected() const { return didSelected_; }

 protected:
  // A clear centred label in the system font of 13, added to the content view.
  std::shared_ptr<kit::Label> addNameLabel();

  bool didSelected_ = false;
};
