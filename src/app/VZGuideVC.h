#pragma once

#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/screens/ViewController.h"

class DRDynamicSlideShow;
class GlobalDataModel;

// The guide of the application: four full-screen pictures paged with dots, an enter button on
// the last one that closes the guide with a zoom and a fade. It lies over the main window; while
// shown, its repeating timer keeps it alive. Loading it reports the advertising identifier.
class VZGuideVC : public kit::ViewController {
 public:
  static constexpr const char* kGuideCompleteNotification = "GuideCompleteSuccessNotificationName";
  static constexpr double kEnterFadeDuration = 0.8;
  static constexpr double kHideDuration = 3.5;

  ~VZGuideVC() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Loads the view if needed and puts it on the main window.
  void show();
  // The application delegate's window, or the key window when it has none.
  static std::shared_ptr<kit::Window> mainWindow();
  void enterAction();
  // Fades the dots and the button, zooms the last picture and fades the guide away; at the end
  // the guide is torn down and "GuideCompleteSuccessNotificationName" posted, once.
  void hide();
  // Observer of the slide show's rest notification: dots and enter button follow the page.
  void changePageIndex();
  // Reports the advertising identifier (kept in the keychain after its first use) and the device
  // identifier.
  void createModel();
  void setupSlideShowSubviewsAndAnimations();
  void timeAction(kit::Timer& timer);

  const std::shared_ptr<GlobalDataModel>& gdm() const { return gdm_; }
  const std::shared_ptr<DRDynamicSlideShow>& slideShow() const { return slideShow_; }
  const std::vector<std::shared_ptr<kit::View>>& viewsForPages() const { return viewsForPages_; }
  const std::shared_ptr<kit::Timer>& timer() const { return timer_; }
  const std::shared_ptr<kit::Button>& enterButton() const { return enterButton_; }
  const std::shared_ptr<kit::ImageView>& lacquerIcon() const { return lacquerIcon_; }
  const std::shared_ptr<kit::PageControl>& pageControl() const { return pageControl_; }
  const std::shared_ptr<kit::ImageView>& firstImageView() const { return firstImageView_; }
  const std::shared_ptr<kit::ImageView>& secondImageView() const { return secondImageView_; }
  const std::shared_ptr<kit::ImageView>& thirdImageView() const { return thirdImageView_; }

 private:
  std::shared_ptr<kit::View> makePage(int page, const std::shared_ptr<kit::ImageView>& picture);
  // Stops the timer and the observation (the view left its window or the guide closed).
  void stop();
  void tearDown();

  std::shared_ptr<GlobalDataModel> gdm_;
  std::shared_ptr<DRDynamicSlideShow> slideShow_;
  std::vector<std::shared_ptr<kit::View>> viewsForPages_;
  std::shared_ptr<kit::Timer> timer_;
  std::shared_ptr<kit::Button> enterButton_;
  std::shared_ptr<kit::View> buttonHolder_;
  std::shared_ptr<kit::ImageView> lacquerIcon_;
  std::shared_ptr<kit::PageControl> pageControl_;
  std::shared_ptr<kit::ImageView> firstImageView_;
  std::shared_ptr<kit::ImageView> secondImageView_;
  std::shared_ptr<kit::ImageView> thirdImageView_;
  bool hiding_ = false;
  bool tornDown_ = false;
};
