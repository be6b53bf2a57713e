#pragma once

// The notifications of the session's sign-in and sign-out, by the names the screens post and hear.
namespace vzsession {
inline constexpr const char* kLoginSuccess = "UserLoginSuccessNotificationName";
inline constexpr const char* kLogOut = "UserLogOutSuccessNotificationName";
// The user's messages are gone (the message centre's count with them).
inline constexpr const char* kUserMessagesRemoved = "UserNotificationCenterRemoveSuccessName";
// The post being written is dropped.
inline constexpr const char* kCleanPost = "CleanPost";
}  // namespace vzsession
