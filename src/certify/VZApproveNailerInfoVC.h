#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/Forward.h"
#include "kit/controls/TextField.h"
#include "ui/base/VZBaseVC.h"

class VZCustomAgreeView;
class VZCustomTextFieldView;

// The second step of the technician application: the applicant's name, identity-card number and
// mobile number and the platform's agreement, sent with the photo's file id as the application.
// Going back keeps the typed rows on the device for the next visit.
class VZApproveNailerInfoVC : public VZBaseVC, public kit::TextFieldDelegate {
 public:
  static constexpr int64_t kNameMin = 2, kNameMax = 15;

  void viewDidLoad() override;

  const std::string& store_id() const { return store_id_; }
  void setStore_id(std::string id) { store_id_ = std::move(id); }
  const std::string& imageFile_id() const { return imageFile_id_; }
  void setImageFile_id(std::string id) { imageFile_id_ = std::move(id); }
  const std::optional<std::string>& store_name() const { return store_name_; }
  void setStore_name(std::optional<std::string> name) { store_name_ = std::move(name); }
  const std::shared_ptr<VZCustomTextFieldView>& nailerNameTextField() const { return nailerNameTextField_; }
  const std::shared_ptr<VZCustomTextFieldView>& nailerNumberIDTextField() const { return nailerNumberIDTextField_; }
  const std::shared_ptr<VZCustomTextFieldView>& nailerPhoneTextField() const { return nailerPhoneTextField_; }
  const std::shared_ptr<kit::Button>& commitButton() const { return commitButton_; }
  const std::shared_ptr<kit::ScrollView>& backScrollView() const { return backScrollView_; }
  const std::shared_ptr<VZCustomAgreeView>& agreeView() const { return agreeView_; }
  // An application is on its way (taps on "提交" are ignored until its answer).
  bool isCommitting() const { return committing_; }

  // Builds the form and fills it from the kept fields.
  virtual void addNailerTextField();
  // The width of the text in the application font at 18 points, on one line.
  static double getWidthWithString(const std::string& text);
  // True when the text without its blanks is empty.
  static bool isTextNullWithStr(const std::string& text);

  bool textFieldShouldReturn(kit::TextField& field) override;
  virtual void closeKeyBoardAction();
  virtual void commitButtonAction();
  virtual void customAgreeButtonAction(kit::Button& button);
  virtual void customProtocolButtonAction();
  // Back: keeps the rows of more than one character, then pops to the photo step.
  void goBack() override;
  virtual void removeNailerLocalData();

 private:
  std::shared_ptr<kit::View> panel(double y, double height, const std::vector<double>& lines);
  std::shared_ptr<kit::View> keyboardBar();
  // The rows kept between visits, under their keys.
  std::vector<std::pair<const char*, std::shared_ptr<VZCustomTextFieldView>>> keptRows() const;
  void restoreFields();
  void showReceived();

  std::string store_id_;
  std::string imageFile_id_;
  std::optional<std::string> store_name_;
  std::shared_ptr<VZCustomTextFieldView> nailerNameTextField_;
  std::shared_ptr<VZCustomTextFieldView> nailerNumberIDTextField_;
  std::shared_ptr<VZCustomTextFieldView> nailerPhoneTextField_;
  std::shared_ptr<kit::Button> commitButton_;
  std::shared_ptr<kit::ScrollView> backScrollView_;
  std::shared_ptr<VZCustomAgreeView> agreeView_;
  bool isSelect_ = true;
  bool committing_ = false;
};
