#include "people/VZUserMessageListVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "kit/views/Window.h"
#include "lq/Convert.h"
#include "people/VZPostOpening.h"
#include "people/VZSendMessageVC.h"
#include "people/VZUserCommentItem.h"
#include "rongcloud/RCIMTypes.h"
#include "service/VZAnswer.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/VZSessionNotifications.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZChatRoutes.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZPostRoutes.h"
#include "ui/routes/VZTutorialRoutes.h"

using json = nlohmann::json;

namespace {
constexpr long kBadge = 2;
// The "type" a tab marks read, by tab; the chat tab marks nothing.
constexpr const char* kReadKinds[] = {nullptr, "comment", "like", "private_msg"};

}  // namespace

VZUserMessageListVC::~VZUserMessageListVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZUserMessageListVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("我的消息");
  pageIndex_ = 3;
  createModel();
  createHeaderView();
  createSwipeView();
  checkUserMessage();
}

VZBaseVC::PageAppearance VZUserMessageListVC::pageAppearance() const {
  return {"", "", TabBarOnAppear::HiddenAtOnce};
}

void VZUserMessageListVC::viewDidAppear(bool animated) {
  VZBaseVC::viewDidAppear(animated);
  if (observingChats_) return;
  observingChats_ = true;
  // Posted on whichever thread the messaging client reports on: only the weak reference crosses.
  std::weak_ptr<VZUserMessageListVC> weak = weakSelf<VZUserMessageListVC>();
  kit::NotificationCenter::defaultCenter().addObserver(this, kUnreadChanged, [weak](const kit::Notification&) {
    kit::RunLoop::main().post([weak] {
      if (auto self = weak.lock()) self->getNewChatNoti();
    });
  });
}

void VZUserMessageListVC::viewDidDisappear(bool animated) {
  VZBaseVC::viewDidDisappear(animated);
  if (!observingChats_) return;
  observingChats_ = false;
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZUserMessageListVC::createModel() {
  if (!userService()) {
    auto service = kit::make<VZUserService>();
    service->init();
    setUserService(service);
  }
}

void VZUserMessageListVC::createHeaderView() {
  const double w = kit::Screen::main().bounds().size.width;
  const double y = vzsystem::isSystem7OrLater() ? 64 : 44;
  headerView_ = kit::make<VZMyVoucherSelectHeader>();
  headerView_->initWithFrame({0, y, w, 37}, {"聊天", "评论", "喜欢", "系统消息"}, true);
  headerView_->setDelegate(weakSelf<VZUserMessageListVC>());
  headerView_->setZoomCurrentSelectedTitle(true);
  headerView_->setIsNeedLineView(true);
  headerView_->layer()->setCornerRadius(0);
  headerView_->layer()->setBorderColor(kit::Color::clearColor());
  headerView_->layer()->setBorderWidth(0);
  headerView_->setSelectIndex(static_cast<long>(pageIndex_));
  view()->addSubview(headerView_);
}

void VZUserMessageListVC::createSwipeView() {
  const auto screen = kit::Screen::main().bounds().size;
  const double y = vzsystem::isSystem7OrLater() ? 101 : 81;
  swipeView_ = kit::make<lq::SwipeView>();
  swipeView_->initWithFrame({0, y, screen.width, screen.height - 37 - 64});
  swipeView_->setDataSource(weakSelf<VZUserMessageListVC>());
  swipeView_->setDelegate(weakSelf<VZUserMessageListVC>());
  swipeView_->setAlignment(lq::SwipeViewAlignment::Center);
  swipeView_->setPagingEnabled(true);
  swipeView_->setBounces(false);
  view()->addSubview(swipeView_);
  view()->sendSubviewToBack(swipeView_);
  swipeView_->setCurrentPage(3);
  swipeView_->scrollToPage(pageIndex_, 0.1);
  arriveAtCurrentPage();
}

std::shared_ptr<VZUserMessageCenterVC> VZUserMessageListVC::makeCenter(int type) {
  auto page = kit::make<VZUserMessageCenterVC>();
  page->initWithUserMessageType(type);
  page->setParentVC(self<VZUserMessageListVC>());
  page->setDelegate(weakSelf<VZUserMessageListVC>());
  return page;
}

std::shared_ptr<kit::View> VZUserMessageListVC::viewForItemAtIndex(lq::SwipeView& swipe, int64_t index,
                                                                   std::shared_ptr<kit::View>) {
  const kit::Rect frame{0, 0, swipe.bounds().size.width, swipe.bounds().size.height};
  if (index == 0) {
    if (!chatList_) {
      chatList_ = VZRoutes::chatList(weakSelf<VZUserMessageListVC>());
      if (auto base = std::dynamic_pointer_cast<VZBaseVC>(chatList_)) base->setParentVC(self<VZUserMessageListVC>());
      chatList_->view()->setFrame(frame);
    }
    return chatList_->view();
  }
  std::shared_ptr<VZUserMessageCenterVC>* slot = index == 1   ? &commentList_
                                                 : index == 2 ? &likeList_
                                                 : index == 3 ? &privateList_
                                                              : nullptr;
  if (!slot) return nullptr;
  if (!*slot) {
    *slot = makeCenter(static_cast<int>(index - 1));
    (*slot)->view()->setFrame(frame);
  }
  return (*slot)->view();
}

void VZUserMessageListVC::arriveAtCurrentPage() {
  const int64_t page = swipeView_->currentItemIndex();
  headerView_->setSelectIndex(static_cast<long>(page));
  pageIndex_ = page;
  if (page == 0) {
    setChatBadge(0);
    gdm()->setUnReadChatCount(0);
    kit::NotificationCenter::defaultCenter().post(kUnreadChanged);
  } else if (page == 1) {
    headerView_->setCommentNum(0);
    headerView_->setNumber(0, 1, kBadge);
  } else if (page == 2) {
    headerView_->setLikeNum(0);
    headerView_->setNumber(0, 2, kBadge);
  }
  if (page < 1 || page > 3) return;
  json parameters = {{"type", kReadKinds[page]}};
  if (const auto& me = gdm()->userId()) parameters["user_id"] = *me;
  userService()->sendUpdateMessageStatus(
      parameters,
      [](const std::string&, const json&) {
        kit::NotificationCenter::defaultCenter().post(vzsession::kUserMessagesRemoved);
      },
      nullptr);
}

void VZUserMessageListVC::swipeViewDidEndDecelerating(lq::SwipeView&) {
  arriveAtCurrentPage();
}

void VZUserMessageListVC::didSelectedItemIndex(long index) {
  pageIndex_ = index;
  swipeView_->scrollToItemAtIndex(index, 0);
  arriveAtCurrentPage();
}

void VZUserMessageListVC::setChatBadge(int64_t count) {
  headerView_->setNumber(static_cast<long>(count), 0, kBadge);
}

void VZUserMessageListVC::checkUserMessage() {
  const auto& me = gdm()->userId();
  if (!me) {
    showErrorTip(*this, "没有获取个人信息");
    return;
  }
  createModel();
  auto weak = weakSelf<VZUserMessageListVC>();
  userService()->sendCheckNewMessage(
      {{"user_id", *me}},
      kit::guard(weak,
                 [this](const std::string&, const json& response) {
                   const json& content = vzanswer::member(response, "content");
                   auto count = [&](const char* key) {
                     return static_cast<long>(
                         lq::convert::integerValue(lq::convert::textOf(vzanswer::member(content, key)).value_or("")));
                   };
                   headerView_->setNumber(count("com_status"), 1, kBadge);
                   headerView_->setNumber(count("like_status"), 2, kBadge);
                 }),
      nullptr);
  if (gdm()->unReadChatCount() > 0) setChatBadge(gdm()->unReadChatCount());
}

void VZUserMessageListVC::getNewChatNoti() {
  if (pageIndex_ != 0) {
    setChatBadge(gdm()->unReadChatCount());
  } else {
    gdm()->setUnReadChatCount(0);
  }
}

void VZUserMessageListVC::onUserMessageCenterCommentImageClick(const std::shared_ptr<VZPostDetailItem>& post) {
  if (!post) return;
  if (post->post_type == "slide") {
    pushVC(VZRoutes::tutorial(lq::convert::describe(post->post_id), false));
    return;
  }
  showDetailVC({post}, 0, false);
}

void VZUserMessageListVC::onUserMessageCenterCommentUserHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) {
  pushVC(VZRoutes::userPage(user));
}

void VZUserMessageListVC::onUserMessageCenterLikeHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) {
  pushVC(VZRoutes::userPage(user));
}

void VZUserMessageListVC::onUserMessageCenterLikePostClick(const std::vector<std::shared_ptr<VZUserCommentItem>>& likes,
                                                           int64_t index) {
  if (!vzindex::within(likes, index) || !likes[static_cast<size_t>(index)]) return;
  const auto tapped = likes[static_cast<size_t>(index)]->postInfo;
  std::vector<std::shared_ptr<kit::Object>> posts;
  for (const auto& like : likes)
    if (like && like->postInfo) posts.push_back(like->postInfo);
  // The pager opens at the tapped post's place among the pageable posts; a video opens as a
  // tutorial does.
  people::openPostAmong(*this, posts, tapped, false);
}

void VZUserMessageListVC::onUserMessageCenterCommentClick(const std::shared_ptr<VZUserCommentItem>& comment) {
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  if (!comment) return;
  commtenItem_ = comment;
  const auto& from = comment->sourceUserInfo;
  // The placeholder is on screen: a missing nick shows as nothing.
  const std::string placeHolder = "回复 " + (from ? from->user_nick().value_or("") : std::string());
  const std::string postId =
      comment->postInfo ? lq::convert::describe(comment->postInfo->post_id) : std::string("(null)");
  replyComposer_ = VZRoutes::commentReply(weakSelf<VZUserMessageListVC>(), postId, placeHolder,
                                          lq::convert::describe(comment->commentId));
  if (auto window = view()->window()) window->addSubview(replyComposer_->view());
}

void VZUserMessageListVC::onUserMessageCenterPrivateClick(const std::shared_ptr<VZUserCommentItem>& message) {
  if (!message) return;
  // A message the user wrote herself is answered to its receiver.
  auto other = message->sourceUserInfo;
  const auto& me = gdm()->userId();
  if (other && other->user_id && me && std::to_string(*other->user_id) == *me) other = message->acceptUserInfo;
  auto composer = kit::make<VZSendMessageVC>();
  composer->initWithUserInfo(other, true);
  pushVC(composer);
}

bool VZUserMessageListVC::sendCommentSuccessed() {
  std::shared_ptr<VZUserMessageCenterVC> shown = pageIndex_ == 1   ? commentList_
                                                 : pageIndex_ == 2 ? likeList_
                                                 : pageIndex_ == 3 ? privateList_
                                                                   : nullptr;
  if (shown) shown->startRefresh();
  return true;
}

bool VZUserMessageListVC::sendCommentFailedWithError(const std::optional<kit::Error>& error, const json& response) {
  showNetWrokError(error, response);
  return true;
}

void VZUserMessageListVC::onBeginChatViewIndexClick(const RCConversationModel& conversation) {
  pushVC(VZRoutes::chat(1, conversation.targetId, conversation.conversationTitle));
}
