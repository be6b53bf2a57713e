#pragma once

// The owner of the social quick-login row: told which site the user chose.
class VZShortcutDelegate {
 public:
  virtual ~VZShortcutDelegate() = default;
  virtual void onWBLoginSelected() = 0;
  virtual void onQQZoneLoginSelected() = 0;
  virtual void onFBLoginSelected() = 0;
  virtual void onWXLoginSelected() = 0;
};
