/*
 * Resets the two remembered hand codes and maps codes to Chinese hint texts. The lookups work on
 * the code passed in and do not read the remembered ones.
 */
#include "vision/HandModel.h"

// Until this runs both fields hold 0, which is a real code with its own text, so call it before
// comparing them with a new code.
void HandModel::init() {
  orientation_ = -2;
  condition_ = -2;
}

std::string HandModel::checkOrientationWith(int64_t code) const {
  switch (code) {
    case -1:
      return "";
    case 0:
      return "不是目标!";
    case 1:
      return "从底部进入，可能是目标，但无法判断是左手还是右手！";
    case 2:
      return "从左侧下方进入，可能是目标，而且可能是左手!";
    case 3:
      return "从右下方进入，可能是目标，而且可能是右手!";
    case 4:
      return "从顶部进入，可能是目标，但无法判断是左手，还是右手！";
    case 5:
      return "从左上方进入，可能是目标，而且可能是右手!";
    case 6:
      return "从右上方进入，可能是目标，而且可能是左手!";
    case 7:
      return "看不清什么状况，再看看";
    case 8:
      return "请将手掌放在屏幕中间合适大小，或背景太复杂!";
    case 9:
      return "由下半屏幕进入，可能是目标，此时手腕部背景可能干扰目标!";
    case 10:
      return "由上半屏幕进入，可能是目标，此时手腕部背景可能干扰目标!";
    case 11:
      return "从右侧进入，可能是目标，可能是右手！";
    case 12:
      return "从左侧进入，可能是目标，可能是左手！";
    // The starting value -2 would end up here too, whereas -1 gives the empty text.
    default:
      return "状况不明!";
  }
}

std::string HandModel::hintForCondition(int64_t code, bool nailsFound) const {
  // Codes 2 and 4 pass even with nails found, so the light hint still appears; code 0 with nails
  // found gives the empty text.
  if (nailsFound && code != 2 && code != 4) return "";
  return checkConditionWith(code);
}

std::string HandModel::checkConditionWith(int64_t code) const {
  switch (code) {
    case 0:
      return "可能是手掌";
    case 2:
    case 4:
      return "光线影响，请在自然光或白灯光下拍摄";
    default:
      return "背景干扰，请在纯净背景下拍摄";
  }
}
