#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/CollectionViewCell.h"

// The header of one catalogue section of the camera tag picker: a thin line across with the
// section's title centred over it.
class SectionHeaderView : public kit::CollectionReusableView {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void layoutSubviews() override;
  bool drawsContent() const override { return true; }
  void drawRect(const kit::Rect& rect) override;

  const std::string& sectionTitle() const { return sectionTitle_; }
  void setSectionTitle(const std::string& title);

 private:
  void createTagTypeLblWithFrame(const kit::Rect& frame);

  std::string sectionTitle_;
  std::shared_ptr<kit::Label> tagTypeLbl_;
};
