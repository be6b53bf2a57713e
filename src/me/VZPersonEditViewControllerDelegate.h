#pragma once

#include <string>

// What the profile field editor hands back. An operation answers false when it is not
// implemented; the editor then sends nothing and stays open.
class VZPersonEditViewControllerDelegate {
 public:
  virtual ~VZPersonEditViewControllerDelegate() = default;
  // The new nick, as typed.
  virtual bool clickSaveButton(const std::string& nick) { return (void)nick, false; }
  // "男" or "女".
  virtual bool clickSexButton(const std::string& sex) { return (void)sex, false; }
  // The new introduction ("" while the placeholder shows).
  virtual bool clickIntroduct(const std::string& introduction) { return (void)introduction, false; }
};
