#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"
#include "share/VZResultDelegate.h"
#include "ui/base/VZBaseVC.h"

class VZSnsModel;

// The invite-friends page "邀请好友": five channels (WeChat Moments, a WeChat chat, Weibo, QQ zone,
// a QQ friend), each an icon with its caption on one white panel; a tap hands a ready-made
// invitation to the shared social model. WeChat's and QQ's buttons show only when their app is
// installed; a hidden button keeps its place, so the others never move. Under the panel, a card
// shows the invitation a friend receives: the application's icon, its title and its words.
class VZInviteVC : public VZBaseVC, public VZResultDelegate {
 public:
  void viewDidLoad() override;

  void frindBtnClick();
  void wechartBtnClick();
  void sinaBtnClick();
  void qqBtnClick();
  void onQQFriend();
  // Pops the page, animated.
  void goBack();

  const std::shared_ptr<kit::Button>& frindBtn() const { return frindBtn_; }
  const std::shared_ptr<kit::Button>& wechartBtn() const { return wechartBtn_; }
  const std::shared_ptr<kit::Button>& sinaBtn() const { return sinaBtn_; }
  const std::shared_ptr<kit::Button>& qqBtn() const { return qqBtn_; }
  const std::shared_ptr<kit::Button>& qqFriendBtn() const { return qqFriendBtn_; }
  const std::shared_ptr<VZSnsModel>& snsModel() const { return snsModel_; }
  // The white panel that carries the channels.
  const std::shared_ptr<kit::View>& panel() const { return panel_; }
  const std::shared_ptr<kit::View>& invitationCard() const { return invitationCard_; }

 private:
  std::shared_ptr<kit::Button> addChannel(const kit::ImagePtr& icon, bool asBackground, const std::string& caption,
                                          kit::Point centre, double captionWidth, bool shown,
                                          std::function<void()> action);
  void addInvitationCard(double top, double width);

  std::shared_ptr<kit::Button> frindBtn_, wechartBtn_, sinaBtn_, qqBtn_, qqFriendBtn_;
  std::shared_ptr<VZSnsModel> snsModel_;
  std::shared_ptr<kit::View> panel_, invitationCard_;
};
