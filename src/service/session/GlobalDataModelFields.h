// The persisted fields of the session, as one table: X(property, Setter, key).
// Included by GlobalDataModel.h and .cpp only.

// Booleans in the user defaults.
#define GDM_BOOLS(X)                                                                               \
  X(isCompleteLaunch, setIsCompleteLaunch, "isCompleteLaunch")                                     \
  X(isCompleteUserGuide, setIsCompleteUserGuide, "isCompleteUserGuide")                            \
  X(isShowMessage, setIsShowMessage, "isShowMessage")                                              \
  X(isShareToSina, setIsShareToSina, "isShareToSina")                                              \
  X(isShareToQQ, setIsShareToQQ, "isShareToQQ")                                                    \
  X(isLoadCityData, setIsLoadCityData, "isLoadCityData")                                           \
  X(user_finance_password_status, setUser_finance_password_status, "user_finance_password_status") \
  X(user_finance_issue_status, setUser_finance_issue_status, "user_finance_issue_status")

// Texts in the user defaults.
#define GDM_TEXTS(X)                                                             \
  X(helpMark1, setHelpMark1, "helpmark1")                                        \
  X(helpMark2, setHelpMark2, "helpmark2")                                        \
  X(helpMark3, setHelpMark3, "helpmark3")                                        \
  X(helpMark4, setHelpMark4, "helpmark4")                                        \
  X(userLoginName, setUserLoginName, "loginName")                                \
  X(userName, setUserName, "userName")                                           \
  X(userNick, setUserNick, "userNick")                                           \
  X(userId, setUserId, "userId")                                                 \
  X(thirdUserId, setThirdUserId, "thirdUserId")                                  \
  X(thirdSiteType, setThirdSiteType, "thirdSiteType")                            \
  X(localVersion, setLocalVersion, "localVersion")                               \
  X(userImage, setUserImage, "userImage")                                        \
  X(userEmail, setUserEmail, "userEmail")                                        \
  X(last_PayNumber, setLast_PayNumber, "lastpaynumber")                          \
  X(last_orderName, setLast_orderName, "lastOrderName")                          \
  X(tag_version, setTag_version, "tagVersion")                                   \
  X(user_store_id, setUser_store_id, "user_store_id")                            \
  X(user_store_latitude, setUser_store_latitude, "user_store_latitude")          \
  X(user_store_longitude, setUser_store_longitude, "user_store_longitude")       \
  X(user_store_name, setUser_store_name, "user_store_name")                      \
  X(user_type, setUser_type, "user_type")                                        \
  X(user_time_stamp, setUser_time_stamp, "user_time_stamp")                      \
  X(user_selected_city, setUser_selected_city, "user_selected_city")             \
  X(user_selected_province, setUser_selected_province, "user_selected_province") \
  X(last_location_province, setLast_location_province, "last_location_province") \
  X(last_location_city, setLast_location_city, "last_location_city")             \
  X(user_city, setUser_city, "user_city")                                        \
  X(user_moible_phone, setUser_moible_phone, "user_moible_phone")                \
  X(nailStore_id, setNailStore_id, "nailStore_id")

// Secrets: texts in the keychain only.
#define GDM_SECRETS(X)                                                        \
  X(passWord, setPassWord, "passWord")                                        \
  X(userSession, setUserSession, "userSession")                               \
  X(user_token, setUser_token, "user_token")                                  \
  X(user_finance_password, setUser_finance_password, "user_finance_password") \
  X(weiboToken, setWeiboToken, "weiboToken")                                  \
  X(wxToken, setWxToken, "wxToken")

// Counts in the user defaults.
#define GDM_COUNTS(X)                                    \
  X(unReadMesCount, setUnReadMesCount, "unReadMesCount") \
  X(unReadChatCount, setUnReadChatCount, "unReadChatCount")
