#pragma once

// The four buttons of a post's action bar.
class VZContentTabBarDelegate {
 public:
  virtual ~VZContentTabBarDelegate() = default;
  virtual void onContentLikeClick() {}
  virtual void onContentDiscussClick() {}
  virtual void onContentCollectClick() {}
  virtual void onContentShareClick() {}
};
