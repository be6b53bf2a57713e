#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "promo/awards/VZRecommendAlterViewDelegate.h"
#include "ui/base/VZBaseVC.h"

class VZActivityView;
class VZHadMoneyView;
class VZPayService;
class VZShareRedPacketStatusItem;

// The reward page "推荐有奖". Award type 0: the programme's picture with its tip and the earned-money
// badge (leading to the award records), and "分享至社交媒体", which opens the share sheet with the
// user's recommendation link; the statistics are fetched once when the view loads. Any other type:
// a notice and "查看其他活动", which opens the activities channel. The keyboard manager is off while
// the page is on screen.
class VZRecommendAwardVC : public VZBaseVC, public VZRecommendAlterViewDelegate {
 public:
  static constexpr const char* kTipFallback = "推荐新朋友加入，领取红包";
  static constexpr const char* kClosedTip = "虽然您来晚了一步，但甲漆坊还为您准备了其他活动，快来试试手气吧";

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void createModels();
  void makeConstraints();
  void makeUnableConstraints();
  void getShareRedPacketInfo();
  void assigmentTipsTextAndHadmoneyViewText();
  void enterAwardsList();
  void watchOtherActivity();
  void shareAction();
  // Opens the popup in which a friend's number is typed (no control of the page runs it).
  void recommendFriends();
  bool clickSendButtonWith(const std::string& phone) override;

  // The link sent to the networks: the programme's base, the user's id and the amount in whole yuan.
  std::string shareLink() const;
  // The height scale of the page: the screen's height over 568, or 1 on screens of 480 points or less.
  static double heightScale();

  int64_t awardType() const { return awardType_; }
  void setAwardType(int64_t v) { awardType_ = v; }
  const std::shared_ptr<VZPayService>& payService() const { return payService_; }
  void setPayService(std::shared_ptr<VZPayService> s) { payService_ = std::move(s); }
  const std::shared_ptr<kit::ScrollView>& contentScrollView() const { return contentScrollView_; }
  const std::shared_ptr<kit::View>& contentView() const { return contentView_; }
  const std::shared_ptr<kit::ImageView>& backImageView() const { return backImageView_; }
  const std::shared_ptr<kit::Label>& tipsLabel() const { return tipsLabel_; }
  const std::shared_ptr<kit::Button>& shareButton() const { return shareButton_; }
  const std::shared_ptr<kit::Button>& watchActivityButton() const { return watchActivityButton_; }
  const std::shared_ptr<VZHadMoneyView>& hadMoneyView() const { return hadMoneyView_; }
  const std::shared_ptr<VZActivityView>& activityView() const { return activityView_; }
  const std::shared_ptr<VZShareRedPacketStatusItem>& shareRedPacketStatusItem() const {
    return shareRedPacketStatusItem_;
  }
  void setShareRedPacketStatusItem(std::shared_ptr<VZShareRedPacketStatusItem> item) {
    shareRedPacketStatusItem_ = std::move(item);
  }

 private:
  std::shared_ptr<kit::Button> outlinedButton(const std::string& title, std::function<void()> action);
  void layoutContent();
  void showErrorIfOnTop(const std::optional<kit::Error>& error, const nlohmann::json& response);

  int64_t awardType_ = 0;
  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<kit::ScrollView> contentScrollView_;
  std::shared_ptr<kit::View> contentView_;
  std::shared_ptr<kit::ImageView> backImageView_;
  std::shared_ptr<kit::Label> tipsLabel_;
  std::shared_ptr<kit::Button> shareButton_;
  std::shared_ptr<kit::Button> watchActivityButton_;
  std::shared_ptr<VZHadMoneyView> hadMoneyView_;
  std::shared_ptr<VZActivityView> activityView_;
  std::shared_ptr<VZShareRedPacketStatusItem> shareRedPacketStatusItem_;
};
