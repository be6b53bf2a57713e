#pragma once

#include <memory>
#include <string>
#include <vector>

// Records of the QQ SDK stand-in.
class QQBaseReq {
 public:
  virtual ~QQBaseReq() = default;
};

class QQBaseResp {
 public:
  virtual ~QQBaseResp() = default;
  std::string result;  // "0" success
  std::string errorDescription;
};

class QQApiObject {
 public:
  virtual ~QQApiObject() = default;
  std::string title;
  std::string description;
};

// The kinds of content a news object stands for (QQApiURLTargetType).
inline constexpr int QQApiURLTargetTypeNews = 3;

class QQApiNewsObject : public QQApiObject {
 public:
  std::string url;
  int targetContentType = QQApiURLTargetTypeNews;
  std::string previewImageURL;
  std::string previewImageData;
};

class SendMessageToQQReq : public QQBaseReq {
 public:
  static std::shared_ptr<SendMessageToQQReq> reqWithContent(std::shared_ptr<QQApiObject> content);
  std::shared_ptr<QQApiObject> message;
};

// The answer to a message sent to QQ (result "0": shared).
class SendMessageToQQResp : public QQBaseResp {};

// QQApiSendResultCode: 0 sent.
inline constexpr int EQQAPISENDSUCESS = 0;

// What the QQ SDK calls back with the requests and responses carried by a link.
class QQApiInterfaceDelegate {
 public:
  virtual ~QQApiInterfaceDelegate() = default;
  virtual void onReq(const QQBaseReq& /*req*/) {}
  virtual void onResp(const QQBaseResp& /*resp*/) {}
  virtual void isOnlineResponse(bool /*online*/) {}
};

// Stand-in for the QQ sharing interface. Records its calls (class "QQApiInterface"); acceptance of
// links and the response a link carries are scripted by tests (not accepted by default).
class QQApiInterface {
 public:
  static bool handleOpenURL(const std::string& url, const std::shared_ptr<QQApiInterfaceDelegate>& delegate);
  static int sendReq(const std::shared_ptr<QQBaseReq>& req);
  static int SendReqToQZone(const std::shared_ptr<QQBaseReq>& req);
  static bool isQQInstalled();

  static void setInstalledForTests(bool installed);
  static void setHandlesURLsForTests(bool accepts, std::shared_ptr<QQBaseResp> response = nullptr);
  static void setSendResultForTests(int code);
  static std::vector<std::shared_ptr<QQBaseReq>> sentRequestsForTests();
};
