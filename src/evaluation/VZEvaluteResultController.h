#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "evaluation/EvalutionResultShareViewDelegate.h"
#include "kit/Forward.h"
#include "kit/graphics/Image.h"
#include "share/VZResultDelegate.h"
#include "ui/base/VZBaseVC.h"
#include "ui/lists/VZPlazaCycleViewDelegate.h"

class VZBannerItem;
class VZPlazaCycleView;
class VZPostService;
class VZEvalutionResultShareView;
class VZShareData;

// The page after a booking's evaluation: thanks, the activity banners and six share targets.
// Every share is recorded with the service first; every share the network reports as done asks
// for the sharing reward. Back returns to the web page that asked for the evaluation.
class VZEvaluteResultController : public VZBaseVC,
                                  public EvalutionResultShareViewDelegate,
                                  public VZPlazaCycleViewDelegate,
                                  public VZResultDelegate {
 public:
  // A share text: its title and its body.
  struct ShareText {
    std::string title, content;
  };

  // "order_id", "post_id", "post_arr" (the image entries), "post_content", "store_logo",
  // "store_name"; with the evaluation's photos in grid order, the pictures of the entries, whose
  // first is the share's thumbnail ("post_image").
  void setShareDic(const nlohmann::json& shareDic, std::vector<kit::ImagePtr> photos);
  const nlohmann::json& shareDic() const { return *shareDic_; }
  kit::ImagePtr postImage() const { return photos_.empty() ? nullptr : photos_.front(); }
  // What a share hands to the social model, without its text: the post, the user, the picture's
  // id and size (the first image entry's, else the shop's logo), the thumbnail and the photos.
  std::shared_ptr<VZShareData> shareData() const;

  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void viewWillDisappear(bool animated) override;
  void goBack() override;

  void setupShareContent();
  void getEvalutionBanner();
  // Collapses the banner area.
  void frameChaged();

  bool share(long index) override;
  void onPlazaCycleViewClick(long index) override;
  bool evalutionShareSuccess() override;

  const std::vector<ShareText>& titleArray() const { return titleArray_; }
  const std::vector<std::shared_ptr<VZBannerItem>>& bannerArr() const { return bannerArr_; }
  const std::shared_ptr<VZPlazaCycleView>& bannerView() const { return bannerView_; }
  const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<kit::Label>& evaSuccessLabel() const { return evaSuccessLabel_; }
  const std::shared_ptr<kit::Label>& evaShareTitleLabel() const { return evaShareTitleLabel_; }
  const std::shared_ptr<kit::View>& leftLine() const { return leftLine_; }
  const std::shared_ptr<VZEvalutionResultShareView>& shareView() const { return shareView_; }

 private:
  void setUp();
  // The heading at y, its two lines, the share panel under it and the scroll content.
  void placeShareArea(double headingY);

  std::shared_ptr<nlohmann::json> shareDic_;
  std::vector<kit::ImagePtr> photos_;
  std::vector<ShareText> titleArray_;
  std::vector<std::shared_ptr<VZBannerItem>> bannerArr_;
  std::shared_ptr<VZPostService> postService_;
  std::shared_ptr<VZPlazaCycleView> bannerView_;
  std::shared_ptr<kit::ScrollView> scrollView_;
  std::shared_ptr<kit::ImageView> evaSuccessImage_;
  std::shared_ptr<kit::Label> evaSuccessLabel_, evaShareTitleLabel_;
  std::shared_ptr<kit::View> leftLine_, rightLine_;
  std::shared_ptr<VZEvalutionResultShareView> shareView_;
};
