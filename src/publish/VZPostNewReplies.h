#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/core/Make.h"
#include "photo/editing/photoEditingDelegate.h"
#include "publish/VZPostFlagSelectedDelegate.h"
#include "publish/VZPostSearchDelegate.h"
#include "share/VZResultDelegate.h"
#include "ui/photo/VZSelectImageTypeViewDelegate.h"

class VZPostNewController;

// What the sheets and screens the publish page opens answer it: the photo sheet's choice, the
// photo editor's result, the chosen tags, the chosen shop and the social model's share results.
// Each answer goes to the page's own operation of the same name; nothing happens once the page
// has gone.
class VZPostNewReplies : public kit::Object,
                         public VZSelectImageTypeViewDelegate,
                         public photoEditingDelegate,
                         public VZPostFlagSelectedDelegate,
                         public VZPostSearchDelegate,
                         public VZResultDelegate {
 public:
  void initWithScreen(const std::shared_ptr<VZPostNewController>& screen);

  void clickAlbum() override;
  void clickCamera() override;
  void completeEdit(const std::vector<kit::ImagePtr>& images) override;
  void confirmToback(bool confirmed) override;
  void onTableViewCellSelected(const std::shared_ptr<VZShopProfileItem>& shop) override;
  void clearStoreName() override;
  bool onCancel(int64_t site) override;
  bool onPublishFailed(int64_t site, const std::string& errorMessage) override;
  bool onPublishFinished(int64_t site) override;

 private:
  std::weak_ptr<VZPostNewController> screen_;
};
