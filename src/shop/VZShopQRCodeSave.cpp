/*
 * Guards the asynchronous album write with two flags, testing for a running save first, then a
 * finished one, then a missing picture.
 */
#include "shop/VZShopQRCodeSave.h"

#include "kit/media/PhotoLibrary.h"

void VZShopQRCodeSave::save(const kit::ImagePtr& image, Report report) {
  if (state_->saving) return;
  if (state_->saved) {
    report("图片已保存", false);
    return;
  }
  if (!image) {
    report("保存失败", true);
    return;
  }
  state_->saving = true;
  // The callback holds the shared state, not `this`, so it can still finish after the saver is
  // gone.
  kit::PhotoLibrary::shared().saveImageToSavedPhotosAlbum(
      image, [state = state_, report = std::move(report)](std::optional<kit::Error> error) {
        state->saving = false;
        if (error) {
          report("保存失败", true);
          return;
        }
        state->saved = true;
        report("保存成功", false);
      });
}
