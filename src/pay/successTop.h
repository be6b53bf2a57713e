#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"

// The header of the pay result page's success face: the deal's name, wrapped, over the order
// number line; its height follows the name.
class successTop : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  const std::shared_ptr<kit::Label>& orderNameLabel() const { return orderNameLabel_; }
  const std::shared_ptr<kit::Label>& spendCode() const { return spendCode_; }
  const std::shared_ptr<kit::View>& line() const { return line_; }
  const std::string& orderName() const { return orderName_; }
  // Shows the name and lays the block out: the label as high as the name, the separator under
  // it, the order line 10 points lower, the block 50 points higher than the name.
  void setOrderName(std::string name);

 private:
  std::shared_ptr<kit::Label> orderNameLabel_;
  std::shared_ptr<kit::Label> spendCode_;
  std::shared_ptr<kit::View> line_;
  std::string orderName_;
};
