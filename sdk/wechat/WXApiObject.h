/*
 * Defines the records exchanged with WXApi: requests derive from BaseReq, responses from BaseResp
 * and media from WXMediaObject. The virtual destructors make these bases polymorphic, which the
 * dynamic_cast calls in WXApi.cpp rely on to find the concrete type.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The request and response records of the WeChat SDK stand-in.
inline constexpr int WXSceneSession = 0;
inline constexpr int WXSceneTimeline = 1;
inline constexpr int WXSuccess = 0;
inline constexpr int WXErrCodeUserCancel = -2;

class BaseReq {
 public:
  virtual ~BaseReq() = default;
  int type = 0;
  std::string openID;
};

class BaseResp {
 public:
  virtual ~BaseResp() = default;
  // Starts as success, so whoever builds a failure or cancel must set it.
  int errCode = WXSuccess;
  std::string errStr;
  int type = 0;
};

class WXMediaObject {
 public:
  virtual ~WXMediaObject() = default;
};

class WXWebpageObject : public WXMediaObject {
 public:
  std::string webpageUrl;
};

class WXImageObject : public WXMediaObject {
 public:
  std::string imageData;
};

class WXMediaMessage {
 public:
  std::string title;
  std::string description;
  std::string thumbData;  // image bytes
  std::shared_ptr<WXMediaObject> mediaObject;
};

class SendMessageToWXReq : public BaseReq {
 public:
  // When true, the log entry and the share sheet use text and ignore message.
  bool bText = false;
  std::string text;
  std::shared_ptr<WXMediaMessage> message;
  int scene = WXSceneSession;
};

class SendMessageToWXResp : public BaseResp {
 public:
  std::string lang;
  std::string country;
};

class SendAuthReq : public BaseReq {
 public:
  std::string scope;
  // The sign-in sheet copies this unchanged into the response, letting the caller match answer to
  // request.
  std::string state;
};

class SendAuthResp : public BaseResp {
 public:
  // The sign-in sheet fills this only on approval.
  std::string code;
  std::string state;
};

class PayReq : public BaseReq {
 public:
  std::string partnerId;
  std::string prepayId;
  std::string nonceStr;
  uint32_t timeStamp = 0;
  std::string package;
  std::string sign;
};

class PayResp : public BaseResp {
 public:
  std::string returnKey;
};
