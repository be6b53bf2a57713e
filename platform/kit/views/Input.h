#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/text/Text.h"

namespace kit {

class View;
class Window;

// What tests and the desktop shell inject: touches, gestures, typing and system events. Touches
// are delivered as the platform does (a lone touch in the shown status bar goes to it: a tap
// there scrolls to top): hit testing picks the view, the gesture recognisers of that
// view and its ancestors see the touch first, then the view itself unless a recogniser took it.
// Points are in the window's space; the window defaults to the key window (else the topmost).
// Gestures that take time (drags, long presses) advance the manual clock as they go.
namespace input {

using TouchId = int;

// Raw touches.
TouchId touchDown(Point windowPoint, std::shared_ptr<Window> window = nullptr);
void touchMove(TouchId id, Point windowPoint);
void touchUp(TouchId id);
void touchCancel(TouchId id);
// Several fingers at once, moving together in steps (pinches, rotations, two-finger pans).
std::vector<TouchId> touchesDown(const std::vector<Point>& windowPoints, std::shared_ptr<Window> window = nullptr);
void touchesMove(const std::vector<TouchId>& ids, const std::vector<Point>& windowPoints);
void touchesUp(const std::vector<TouchId>& ids);

// A tap at a point; returns the view that the hit test picked (null when none).
std::shared_ptr<View> tap(Point windowPoint, std::shared_ptr<Window> window = nullptr);
// A tap at the centre of the view's visible part; the hit test still decides who gets it.
// Returns the view hit, or null when the view is not in a visible window.
std::shared_ptr<View> tap(const std::shared_ptr<View>& view);
// A drag in `steps` equal moves over `duration` seconds of the clock.
void drag(Point from, Point to, int steps = 10, double duration = 0.2, std::shared_ptr<Window> window = nullptr);
// A drag starting at the centre of a view, by an offset.
void drag(const std::shared_ptr<View>& view, Point offset, int steps = 10, double duration = 0.2);
// A quick drag (a swipe).
void swipe(Point from, Point to, std::shared_ptr<Window> window = nullptr);
// Press, hold for `duration` seconds of the clock, lift.
void longPress(Point windowPoint, double duration = 1.0, std::shared_ptr<Window> window = nullptr);
// Two fingers about `center`, their distance going from `fromSpan` to `toSpan`.
void pinch(Point center, double fromSpan, double toSpan, int steps = 10, std::shared_ptr<Window> window = nullptr);
// Two fingers `span` apart about `center`, turning by `radians` (clockwise positive).
void rotate(Point center, double span, double radians, int steps = 10, std::shared_ptr<Window> window = nullptr);
// Lifts every finger still down (tests call it between cases).
void resetTouches();

// Typing into the first responder, one character (code point) at a time, as the keyboard
// does; false when no text input is first responder. A character that its delegate refuses is
// not inserted.
bool type(const std::string& text);
// Pastes the whole text in one change.
bool paste(const std::string& text);
// Pastes the general pasteboard's string (nothing to paste is no change, and false).
bool paste();
// An input method's composition in the first responder: the marked text (the caret at its end
// unless given) and its commit. False when no text input is first responder or it refused.
bool setMarkedText(const std::string& text, std::optional<Range> selectedRange = std::nullopt);
bool unmarkText();
bool deleteBackward();
// The return key; false when no text input is first responder.
bool pressReturn();

// The keyboard frame the platform reports (bottom of the main screen).
Rect keyboardFrame();
// Posts the keyboard's will-show and, after its 0.25 s animation, did-show notifications.
void showKeyboard(Rect frame = keyboardFrame());
// Posts the keyboard's will-hide and then did-hide notifications.
void hideKeyboard();
bool isKeyboardVisible();

// The application's memory warning (delegate, then the notification).
void memoryWarning();

}  // namespace input
}  // namespace kit
