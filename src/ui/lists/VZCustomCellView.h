#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/views/View.h"

// One row of a hand-built form or detail page: a grey title and, by the initialiser, a dark
// value beside it or at the right edge, two stacked values, a value with a right arrow, or an
// editable text field with an optional required-field star and hairlines. Laid out once, at
// creation, against the main screen's width.
class VZCustomCellView : public kit::View {
 public:
  // A value as the row shows it: a text as it is, a number as its shortest text, nothing as
  // the empty text.
  struct Text {
    std::string text;
    Text(const char* t) : text(t ? t : "") {}                            // NOLINT(google-explicit-constructor)
    Text(std::string t) : text(std::move(t)) {}                          // NOLINT(google-explicit-constructor)
    Text(const std::optional<std::string>& t) : text(t.value_or("")) {}  // NOLINT(google-explicit-constructor)
    Text(std::nullopt_t) {}                                              // NOLINT(google-explicit-constructor)
    Text(int64_t n);                                                     // NOLINT(google-explicit-constructor)
    Text(int n) : Text(static_cast<int64_t>(n)) {}                       // NOLINT(google-explicit-constructor)
    Text(double n);                                                      // NOLINT(google-explicit-constructor)
  };

  using kit::View::initWithFrame;
  // Title at 15 (60 wide), value from 88 to the right inset, left-aligned.
  virtual void initWithFrame(const kit::Rect& frame, const std::string& name, const Text& content);
  // Title at 15 (100 wide), value from 115 to the right inset, right-aligned.
  virtual void initWithFrameNameRightStr(const kit::Rect& frame, const std::string& name, const Text& rightStr);
  // As the right-aligned row, the value ending before a right arrow.
  virtual void initWithArrowAndFrame(const kit::Rect& frame, const std::string& name, const Text& rightStr);
  // White row, title and two stacked values (a missing or blank value shows empty).
  virtual void initWithFrame(const kit::Rect& frame, const std::string& name, const Text& firstContent,
                             const Text& secondContent);
  // An editable field with an optional star and hairlines (the arrow flag draws nothing).
  virtual void initWithFrame(const kit::Rect& frame, bool leftStar, const std::string& placeHolder, bool topLine,
                             bool bottomLine, bool rightArrow);
  // White row, a 13-point title as wide as it measures, the value right after it.
  virtual void initWithFrameRithtNameContent(const kit::Rect& frame, const std::string& rithtName, const Text& content);

  const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
  void setNameLabel(std::shared_ptr<kit::Label> v) { nameLabel_ = std::move(v); }
  const std::shared_ptr<kit::Label>& contentLabel() const { return contentLabel_; }
  void setContentLabel(std::shared_ptr<kit::Label> v) { contentLabel_ = std::move(v); }
  const std::shared_ptr<kit::TextField>& inputTextField() const { return inputTextField_; }
  void setInputTextField(std::shared_ptr<kit::TextField> v) { inputTextField_ = std::move(v); }
  const std::shared_ptr<kit::View>& topLine() const { return topLine_; }
  void setTopLine(std::shared_ptr<kit::View> v) { topLine_ = std::move(v); }
  const std::shared_ptr<kit::View>& bottomLine() const { return bottomLine_; }
  void setBottomLine(std::shared_ptr<kit::View> v) { bottomLine_ = std::move(v); }
  const std::shared_ptr<kit::Label>& firstContentLabel() const { return firstContentLabel_; }
  void setFirstContentLabel(std::shared_ptr<kit::Label> v) { firstContentLabel_ = std::move(v); }
  const std::shared_ptr<kit::Label>& secondContentLabel() const { return secondContentLabel_; }
  void setSecondContentLabel(std::shared_ptr<kit::Label> v) { secondContentLabel_ = std::move(v); }

 private:
  std::shared_ptr<kit::Label> addLabel(const kit::Rect& frame, const std::string& text, int64_t color, double size);

  std::shared_ptr<kit::Label> nameLabel_;
  std::shared_ptr<kit::Label> contentLabel_;
  std::shared_ptr<kit::TextField> inputTextField_;
  std::shared_ptr<kit::View> topLine_;
  std::shared_ptr<kit::View> bottomLine_;
  std::shared_ptr<kit::Label> firstContentLabel_;
  std::shared_ptr<kit::Label> secondContentLabel_;
};
