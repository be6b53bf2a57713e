#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/controls/TextField.h"
#include "kit/core/IndexPath.h"
#include "kit/lists/TableViewCell.h"

class AffirExtinfo;
class VZCommonAddressItem;
class VZSubscribeListItem;

// The one-line form row of the booking pages: a title at the left and a value at the right, typed
// into `contentTextField` or shown in `contentLabel`, with an optional icon before it, an arrow for
// rows that open a chooser, a grey second line for an address and a red count mark on red-packet
// rows. Each page configures a row by its index path; every configuration first puts the parts
// it uses into a known state, so a reused cell keeps no trace of an earlier configuration. Beyond
// the at-shop mobile row's length the cell validates nothing: the pages read what was typed.
class VZCommitOrderInfoCell : public kit::TableViewCell, public kit::TextFieldDelegate {
 public:
  // A mainland mobile number: its digits, and the check of one typed at the shop's booking.
  static constexpr int64_t kMobileLength = 11;
  static bool isMobileNumber(const std::string& text);

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void layoutSubviews() override;
  // The at-shop mobile row takes no more than kMobileLength characters.
  bool shouldChangeCharactersInRange(kit::TextField& field, kit::Range range, const std::string& replacement) override;

  // The commit-order page at the shop: 0 the contact name, 1 the mobile number, 2 the service
  // time, 3 the shop's address.
  void configToStoreOrderInfoCellWith(const std::shared_ptr<AffirExtinfo>& form,
                                      const std::shared_ptr<VZSubscribeListItem>& goodsItem,
                                      const kit::IndexPath& indexPath);
  // The service-time row (1) of an at-home order whose booking data may still change.
  void configEnableEditToHomeOrderInfoCellWith(const std::shared_ptr<AffirExtinfo>& form,
                                               const kit::IndexPath& indexPath);
  // The service-time row (1) of an at-home order fixed by the at-home form; with `isFailTime` the
  // row takes touches and shows the arrow so that a new time can be picked.
  void configUnableEditToHomeOrderInfoCell(const kit::IndexPath& indexPath, bool isFailTime,
                                           const std::shared_ptr<AffirExtinfo>& form);
  // The goods section: 2 the platform red packets, 3 the shop's (value and count mark), 4 the
  // amount to pay.
  void configCommitOrderThirdSectionCellWith(const kit::IndexPath& indexPath,
                                             const std::optional<std::string>& redNumberStr,
                                             const std::optional<std::string>& content);
  // The count mark: "%@张可用" for a positive count, "无可用" otherwise.
  void configRedCellUseMarkWith(const std::optional<std::string>& redNumberStr);
  // The service-time row (1) of the at-home booking form; the page writes the time into
  // `contentLabel`.
  void configOrderToHomeInfoVCCellWith(const kit::IndexPath& indexPath);
  // The four rows of the common-address editor: name, phone, place (with the address under it)
  // and door number.
  void configNewEditCommonAddressVCCellWith(const kit::IndexPath& indexPath,
                                            const std::shared_ptr<VZCommonAddressItem>& addressItem);
  // The height of the editor's place row for the address: its title and address lines measured at
  // the screen's width less 115, plus 35.
  static double cellHeight(const std::shared_ptr<VZCommonAddressItem>& addressItem);

  // The text a booking time shows in its row ("" for none).
  static std::string timeText(const std::optional<std::string>& subscribeTime);

  const std::shared_ptr<kit::ImageView>& leftImageView() const { return leftImageView_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::TextField>& contentTextField() const { return contentTextField_; }
  const std::shared_ptr<kit::Label>& contentLabel() const { return contentLabel_; }
  const std::shared_ptr<kit::Label>& addressLabel() const { return addressLabel_; }
  const std::shared_ptr<kit::ImageView>& rightArrowImageView() const { return rightArrowImageView_; }
  const std::shared_ptr<kit::Label>& noneRedLabel() const { return noneRedLabel_; }

 private:
  // Where the value starts: after the title, or after the icon (address editor).
  enum class Anchor { Title, Icon };
  struct Layout {
    double titleWidth = 56;
    Anchor anchor = Anchor::Title;
    double fieldGap = 5, fieldRight = 15;
    double labelGap = 5, labelRight = 35;
    bool labelAtTop = false;  // the place row of an address: title line at 16 pt, address under it
    double markWidth = 35;
  };
  // The first steps of the commit-order configurations: touches, which parts show, the title's
  // width, the field's inset and a plain, empty field.
  void prepare(double titleWidth, bool takesTouches, bool arrow);
  void showArrow(bool shown);

  int64_t maxLength_ = 0;  // 0: the field takes any length
  std::shared_ptr<kit::ImageView> leftImageView_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::TextField> contentTextField_;
  std::shared_ptr<kit::Label> contentLabel_;
  std::shared_ptr<kit::Label> addressLabel_;
  std::shared_ptr<kit::ImageView> rightArrowImageView_;
  std::shared_ptr<kit::Label> noneRedLabel_;
  Layout layout_;
};
