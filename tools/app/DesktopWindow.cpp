/*
 * Runs the phone in an SDL window: SDL events become kit touches, typing and session calls, and
 * kit's composed frames are copied into a texture and presented. After open() succeeds, run()
 * repeats pump(), which handles queued events, then the run loop's work, then text input, and last
 * draws if a frame is wanted and the frame interval has passed. Between turns it sleeps for what
 * timeout() works out, capped so that a stop signal is noticed. A post to the run loop ends that
 * sleep by pushing an SDL event, and a shared atomic flag keeps such events from piling up.
 */
#include "app/DesktopWindow.h"

#include <SDL.h>

#include <signal.h>
#include <algorithm>
#include <atomic>
#include <chrono>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <limits>

#include "app/AppSession.h"
#include "app/FrameComposer.h"
#include "app/HostActions.h"
#include "kit/controls/TextInput.h"
#include "kit/core/Changes.h"
#include "kit/core/Clock.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/StatusBar.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "kit/views/Input.h"
#include "kit/views/Responder.h"
#include "kit/views/View.h"
#include "kit/views/Window.h"

namespace apphost {
namespace {

// The shortest real time between two draws, in seconds; pump() holds a wanted frame back until it
// has passed.
constexpr double kFrameInterval = 1.0 / 60;
// How often a waiting window looks whether a stop signal came.
constexpr double kSignalCheck = 0.25;

// Set by the signal handler and read by pump(); volatile sig_atomic_t is the type a handler may
// write without tearing.
volatile std::sig_atomic_t stopSignalled = 0;
// Only the flag is set here, since SDL and session calls are not allowed inside a signal handler.
void onStopSignal(int) {
  stopSignalled = 1;
}
// How far one notch of the wheel scrolls, in points, and how much it pinches with Ctrl.
constexpr double kWheelPoints = 40;
// The factor of one notch: two notches up give 1.21, one notch down about 0.91.
constexpr double kWheelPinch = 1.1;

// Real seconds from the steady clock, so that setting the system time cannot hold frames back. The
// run loop's due times are on kit's clock; the two must not be mixed.
double realNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The text input that is first responder, with the responder that keeps it alive.
struct FocusedInput {
  // Keeps the object alive while input, a plain pointer to the same object, is used.
  std::shared_ptr<kit::Responder> responder;
  kit::TextInput* input = nullptr;
  bool composing() const { return input && input->markedTextRange().has_value(); }
};

// The cast gives null when there is no first responder or it takes no text, so callers test input
// before using it.
FocusedInput focusedInput() {
  FocusedInput f;
  f.responder = kit::Responder::currentFirstResponder();
  f.input = dynamic_cast<kit::TextInput*>(f.responder.get());
  return f;
}

// A count of characters (code points) from the start of UTF-8 text, in UTF-16 units.
int64_t utf16Units(const std::string& text, int64_t codePoints) {
  // Through UTF-32 one index is one code point: for "a😀b" and a count of 2 the result is 3, since
  // the emoji takes two UTF-16 units. Counts outside the text are clamped to its ends.
  auto all = kit::text::toUtf32(text);
  codePoints = std::clamp<int64_t>(codePoints, 0, static_cast<int64_t>(all.size()));
  return kit::text::length(kit::text::fromUtf32(std::u32string_view(all).substr(0, codePoints)));
}

}  // namespace

// The SDL handles stay null until open() makes them, and the destructor frees those that were
// made, so an open() that failed halfway is cleaned up too.
struct DesktopWindow::Impl {
  AppSession& session;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  uint32_t wakeEvent = 0;
  // True while a wake event waits in SDL's queue. It is atomic because posts come from other
  // threads, and shared so that the hook holds its own reference to it.
  std::shared_ptr<std::atomic<bool>> wakePending = std::make_shared<std::atomic<bool>>(false);
  bool open = false;
  bool stopRequested = false;

  // Read from the screen once, in open(), with the scale; the pixel size below comes from both and
  // is the texture's size.
  kit::Size points;
  double scale = 2;
  int pixelWidth = 0, pixelHeight = 0;

  uint64_t frames = 0;
  // A start value the change count does not have, so that the first frame is wanted.
  uint64_t drawnCount = std::numeric_limits<uint64_t>::max();
  std::string drawnTime;
  double lastDrawAt = -1;
  // The window needs its picture presented again although nothing in it changed.
  bool exposed = false;
  kit::ImagePtr frame;

  // Zero while no touch is down; the mouse drives a single touch.
  kit::input::TouchId touch = 0;
  // Taken at the press and kept to the release, so the whole gesture is measured from one origin
  // even if the window moves.
  kit::Point touchOrigin;  // the touched window's origin on the screen

  bool textInputOn = false;
  kit::Rect textInputRect;
  std::string message;

  explicit Impl(AppSession& s) : session(s) {}

  // The window's size is asked for each time, so zoom and scale need no separate handling: with
  // 375 points shown in a window 750 wide, x = 300 becomes 150. A size of zero falls back to a
  // factor of 1 instead of dividing by it.
  kit::Point screenPoint(double x, double y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    double fx = w > 0 ? points.width / w : 1, fy = h > 0 ? points.height / h : 1;
    return {x * fx, y * fy};
  }

  void say(std::string text) {
    message = std::move(text);
    std::printf("%s\n", message.c_str());
    // Flushed so that the line shows at once even when the output is a pipe.
    std::fflush(stdout);
  }

  // --- touches

  void pressed(double x, double y) {
    if (touch) kit::input::touchCancel(touch);
    kit::Point p = screenPoint(x, y);
    auto w = windowForTouch(p);
    if (!w) return;
    touchOrigin = w->frame().origin;
    // kit takes the touch in its window's coordinates: (200, 150) on the screen is (200, 50) in a
    // window at (0, 100).
    touch = kit::input::touchDown({p.x - touchOrigin.x, p.y - touchOrigin.y}, w);
  }

  void moved(double x, double y) {
    if (!touch) return;
    kit::Point p = screenPoint(x, y);
    kit::input::touchMove(touch, {p.x - touchOrigin.x, p.y - touchOrigin.y});
  }

  void released(double x, double y) {
    if (!touch) return;
    // touchUp takes no point, so a last move brings the touch to where the button was let go.
    moved(x, y);
    auto id = touch;
    // Cleared before the call, so that whatever touchUp sets off finds no touch down.
    touch = 0;
    kit::input::touchUp(id);
  }

  void wheel(double dx, double dy, bool pinch) {
    int mx = 0, my = 0;
    // The handler is given no pointer position, so SDL is asked for the current one.
    SDL_GetMouseState(&mx, &my);
    kit::Point p = screenPoint(mx, my);
    auto w = windowForTouch(p);
    if (!w) return;
    kit::Point local{p.x - w->frame().x(), p.y - w->frame().y()};
    if (pinch) {
      // As a power, notches in opposite directions cancel out and the factor stays positive: one
      // notch up spreads the span from 100 to 110, one down narrows it to about 90.9.
      double factor = std::pow(kWheelPinch, dy);
      const double span = 100;
      kit::input::pinch(local, span, span * factor, 4, w);
      return;
    }
    // The innermost scroll view under the pointer that scrolls.
    for (auto v = w->hitTest(local, nullptr); v; v = v->superview()) {
      auto scroll = std::dynamic_pointer_cast<kit::ScrollView>(v);
      if (!scroll || !scroll->isScrollEnabled()) continue;
      // The wheel turned away from the user moves the content down, as a finger dragging down does.
      scroll->drag({-dx * kWheelPoints, dy * kWheelPoints}, {}, 4);
      // The first scroll view that is enabled takes the whole turn; the ones around it get
      // nothing, even when this one is at its end.
      return;
    }
  }

  // --- keyboard

  void editing(const std::string& text, int start, int length) {
    auto f = focusedInput();
    if (!f.input) return;
    // An empty text clears the marked text, so it is passed on only while there is some.
    if (text.empty() && !f.composing()) return;
    // SDL counts in code points, kit's ranges in UTF-16 units. For "a😀b" with start 1 and length 1
    // the location is 1 and the length 3 - 1 = 2.
    kit::Range selected{utf16Units(text, start), 0};
    if (length > 0) selected.length = utf16Units(text, start + length) - selected.location;
    // A negative start names no place for the caret, so it goes behind the text.
    if (start < 0) selected = {kit::text::length(text), 0};
    f.input->setMarkedText(text, selected);
  }

  void committed(const std::string& text) {
    auto f = focusedInput();
    if (!f.input) return;
    // The final text first takes the place of the marked text and is then unmarked, which leaves
    // it as ordinary text. With no composition under way it is typed instead.
    if (f.composing()) {
      f.input->setMarkedText(text, {kit::text::length(text), 0});
      f.input->unmarkText();
    } else {
      kit::input::type(text);
    }
  }

  // While text is being composed, Return, Backspace and Escape belong to the input method and are
  // ignored here. Characters arrive as text events, not through this method.
  void key(const SDL_Keysym& k) {
    auto f = focusedInput();
    switch (k.sym) {
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        if (!f.composing()) kit::input::pressReturn();
        break;
      case SDLK_BACKSPACE:
        if (!f.composing()) kit::input::deleteBackward();
        break;
      case SDLK_ESCAPE:
        if (!f.composing()) goBack();
        break;
      case SDLK_F1:
        session.memoryWarning();
        say("memory warning sent");
        break;
      case SDLK_F2: {
        std::string error;
        if (session.sendPush(&error)) {
          say("push sent from " + session.options().pushFile);
        } else {
          say(error);
        }
        break;
      }
      case SDLK_F3:
        session.shake();
        say("the phone was shaken");
        break;
      case SDLK_F4:
        session.turnDevice();
        say("the phone was turned");
        break;
      case SDLK_F12: {
        std::string path = nextScreenshotPath(session.options().outDir, "screenshot");
        say(writeScreenshot(path) ? "screenshot written to " + path : "could not write " + path);
        break;
      }
      default:
        break;
    }
  }

  // Text input follows the first responder; the input method's window goes to the field.
  void syncTextInput() {
    auto f = focusedInput();
    auto view = std::dynamic_pointer_cast<kit::View>(f.responder);
    if (!f.input || !view || !view->window()) {
      if (textInputOn) SDL_StopTextInput();
      textInputOn = false;
      return;
    }
    // Converting to no view gives window coordinates; adding the window's origin turns them into
    // screen points.
    kit::Rect r = view->convertRect(view->bounds(), nullptr);
    kit::Rect w = view->window()->frame();
    r = r.offsetBy(w.x(), w.y());
    if (!textInputOn) SDL_StartTextInput();
    textInputOn = true;
    // SDL is told only when the field moved, since this runs on every turn of pump().
    if (r != textInputRect) {
      textInputRect = r;
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window, &ww, &wh);
      // The reverse of screenPoint(): from points to the window's own units.
      double fx = ww / points.width, fy = wh / points.height;
      SDL_Rect rect{static_cast<int>(r.x() * fx), static_cast<int>(r.y() * fy), static_cast<int>(r.width() * fx),
                    static_cast<int>(r.height() * fy)};
      SDL_SetTextInputRect(&rect);
    }
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        stopRequested = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) stopRequested = true;
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) session.enterBackground();
        // SHOWN also comes when a window first appears, so enterForeground() can run without an
        // enterBackground() before it.
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
          session.enterForeground();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) exposed = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) pressed(e.button.x, e.button.y);
        break;
      case SDL_MOUSEMOTION:
        // Motion without the left button is dropped, as a finger has no hovering.
        if (e.motion.state & SDL_BUTTON_LMASK) moved(e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) released(e.button.x, e.button.y);
        break;
      case SDL_MOUSEWHEEL: {
        double dx = e.wheel.preciseX, dy = e.wheel.preciseY;
        // SDL marks a reversed wheel direction instead of undoing it; the signs are turned back
        // here so that wheel() sees one meaning.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
        wheel(dx, dy, (SDL_GetModState() & KMOD_CTRL) != 0);
        break;
      }
      case SDL_KEYDOWN:
        key(e.key.keysym);
        break;
      case SDL_TEXTEDITING:
        editing(e.edit.text, e.edit.start, e.edit.length);
        break;
      case SDL_TEXTEDITING_EXT:
        // This event carries a composition too long for the plain one. Its text is on the heap and
        // belongs to the receiver, so it is freed once editing() has used it.
        if (e.editExt.text) {
          editing(e.editExt.text, e.editExt.start, e.editExt.length);
          SDL_free(e.editExt.text);
        }
        break;
      case SDL_TEXTINPUT:
        committed(e.text.text);
        break;
      default:
        // The number is given out at run time and so cannot be a case label. The flag is cleared
        // before pump() runs the posted work, so a post made from now on pushes a new event and is
        // not missed.
        if (e.type == wakeEvent) wakePending->store(false);
        break;
    }
  }

  // --- drawing

  // True when a frame is wanted: the change count or the status bar's clock moved.
  bool frameWanted() {
    return exposed || kit::changes::count() != drawnCount || kit::StatusBar::timeText() != drawnTime;
  }

  void draw() {
    // When the window was merely exposed this is false: composing is skipped and the texture
    // presented again as it is.
    bool changed = kit::changes::count() != drawnCount || kit::StatusBar::timeText() != drawnTime;
    if (changed) {
      // The last picture let go first: the composer then updates its pixels in place.
      frame.reset();
      frame = composeFrame(scale);
      if (!frame) return;
      ++frames;
      // Read after composing, so that changes made by the composing itself do not ask for another
      // frame.
      drawnCount = kit::changes::count();
      drawnTime = kit::StatusBar::timeText();
      // Only the pixels that changed go to the window's texture, rectangle by rectangle.
      const cv::Mat& m = kit::matOf(*frame);
      for (const kit::Rect& change : lastFrameChanges()) {
        // SDL reads straight from the picture's memory, so the rectangle must lie inside it: one
        // at x = -2 and 10 wide is cut to x = 0 and 8 wide.
        cv::Rect r =
            cv::Rect(cvRound(change.x()), cvRound(change.y()), cvRound(change.width()), cvRound(change.height())) &
            cv::Rect(0, 0, m.cols, m.rows);
        if (r.area() <= 0) continue;
        SDL_Rect to{r.x, r.y, r.width, r.height};
        // The address of the rectangle's first pixel, at four bytes a pixel. The pitch is the
        // whole picture's row, since the rectangle may be narrower.
        SDL_UpdateTexture(texture, &to, m.ptr<uint8_t>(r.y) + size_t(r.x) * 4, static_cast<int>(m.step));
      }
    }
    exposed = false;
    // Noted before presenting, so the time that presenting takes counts towards the frame
    // interval.
    lastDrawAt = realNow();
    present();
  }

  void present() {
    // The back buffer's content is undefined after a present, so it is filled anew each time.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }

  // Seconds until the next thing to do (infinity: nothing but events).
  double timeout() {
    if (kit::RunLoop::main().hasPosted()) return 0;
    double t = std::numeric_limits<double>::infinity();
    double due = kit::RunLoop::main().nextDueTime();
    // The due time is on kit's clock, so it is compared with that clock and not with realNow(); a
    // call already overdue gives 0.
    if (std::isfinite(due)) t = std::max(0.0, due - kit::Clock::current().now());
    // A wanted frame waits for the rest of its interval: drawn 10 ms ago, it has about 6.7 ms to
    // go.
    if (frameWanted()) t = std::min(t, std::max(0.0, lastDrawAt + kFrameInterval - realNow()));
    // The status bar's clock turns at the next minute.
    double date = kit::Clock::current().date();
    // At a date of 125.5 seconds this gives 60 - 5.5 + 0.01 = 54.51; the extra hundredth makes the
    // wait end after the minute has turned, not just before.
    t = std::min(t, 60 - std::fmod(date, 60) + 0.01);
    return t;
  }

  void pump() {
    if (stopSignalled) stopRequested = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    // Events go first, as they can post work. Text input follows, because both can change the
    // first responder, and drawing comes last so that the frame shows all of it.
    kit::RunLoop::main().runPending();
    syncTextInput();
    if (frameWanted() && realNow() - lastDrawAt >= kFrameInterval) draw();
  }
};

DesktopWindow::DesktopWindow(AppSession& session) : impl_(std::make_unique<Impl>(session)) {}

DesktopWindow::~DesktopWindow() {
  // The hook goes first, so that later posts push no more events for this window. The texture,
  // renderer and window then go in the reverse of the order they were made in.
  kit::RunLoop::main().setWakeUpHook(nullptr);
  if (impl_->texture) SDL_DestroyTexture(impl_->texture);
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  // SDL's video stays up for the rest of the process, as its display libraries stay loaded (a
  // later window opens at once; leak reports can name those libraries).
}

bool DesktopWindow::open(std::string* error) {
  auto& d = *impl_;
  // Adds SDL's own reason to the message. Whatever was made before the failure stays in impl_ for
  // the destructor.
  auto fail = [&](const std::string& why) {
    if (error) *error = why + ": " + SDL_GetError();
    return false;
  };
  // SIGINT and SIGTERM close the window as a person does (also for a program started in the
  // background, which starts with SIGINT ignored); system calls they interrupt are restarted.
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // SDL reads some of these hints only while it starts video or makes the window and texture, so
  // they are all set beforehand.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("no display for the window");
  d.open = true;
  d.points = kit::Screen::main().bounds().size;
  d.scale = kit::Screen::main().scale();
  // With 375 points at scale 2 the picture is 750 pixels wide, and at zoom 0.5 the window is 375.
  // The window's sides are at least 1, as a small zoom could round to 0.
  d.pixelWidth = static_cast<int>(std::lround(d.points.width * d.scale));
  d.pixelHeight = static_cast<int>(std::lround(d.points.height * d.scale));
  double zoom = d.session.options().zoom;
  int ww = std::max(1, static_cast<int>(std::lround(d.pixelWidth * zoom)));
  int wh = std::max(1, static_cast<int>(std::lround(d.pixelHeight * zoom)));
  d.window = SDL_CreateWindow("Lacquer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh, SDL_WINDOW_SHOWN);
  if (!d.window) return fail("cannot open the window");
  d.renderer = SDL_CreateRenderer(d.window, -1, 0);
  // Where SDL's own choice of renderer fails, its software renderer is tried.
  if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
  if (!d.renderer) return fail("cannot draw into the window");
  // Sized in the phone's pixels, not the window's: SDL scales it to the window, and draw() can
  // copy changed rectangles without converting them.
  d.texture =
      SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, d.pixelWidth, d.pixelHeight);
  if (!d.texture) return fail("cannot make the window's picture");
  SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_NONE);
  forgetKeptFrame();  // the new texture gets a whole first frame
  // textInputOn starts as false, and SDL may have turned text input on along with video; this
  // brings the two into line.
  SDL_StopTextInput();
  d.wakeEvent = SDL_RegisterEvents(1);
  // SDL returns this value when it has no event numbers left. Without the hook a post from another
  // thread is seen when the current wait ends, at most kSignalCheck later.
  if (d.wakeEvent != static_cast<uint32_t>(-1)) {
    auto pending = d.wakePending;
    uint32_t type = d.wakeEvent;
    kit::RunLoop::main().setWakeUpHook([pending, type] {
      // This can run on any posting thread, so it holds just the flag and the number, not the
      // window. Of a hundred posts in a row only the first pushes an event, until handle() clears
      // the flag.
      if (pending->exchange(true)) return;
      SDL_Event e{};
      e.type = type;
      // If the queue took no event the flag is cleared again; otherwise later posts would wait for
      // an event that never comes.
      if (SDL_PushEvent(&e) != 1) pending->store(false);
    });
  }
  return true;
}

void DesktopWindow::run() {
  auto& d = *impl_;
  while (!d.stopRequested) {
    d.pump();
    if (d.stopRequested) break;
    // The signal handler wakes nothing, so even an idle window looks again after a quarter of a
    // second.
    double t = std::min(d.timeout(), kSignalCheck);
    if (t <= 0) continue;
    // With a null event SDL leaves what came in the queue for pump(). Rounding up matters: 0.4 ms
    // cut to 0 would make the loop spin.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(t * 1000)));
  }
  d.session.terminate();
}

void DesktopWindow::stop() {
  impl_->stopRequested = true;
  // The flag alone would be seen only after the current wait; this event ends it at once.
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
}

bool DesktopWindow::isOpen() const {
  return impl_->window != nullptr && !impl_->stopRequested;
}

void DesktopWindow::pump() {
  impl_->pump();
}

uint64_t DesktopWindow::framesDrawn() const {
  return impl_->frames;
}

// Null until the first frame is composed.
kit::ImagePtr DesktopWindow::lastFrame() const {
  return impl_->frame;
}

kit::ImagePtr DesktopWindow::readWindowPixels() const {
  auto& d = *impl_;
  int w = 0, h = 0;
  // Needs an opened window. The size is that of the renderer's output, so at zoom 0.5 the picture
  // has half the texture's width and height.
  if (SDL_GetRendererOutputSize(d.renderer, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
  // What was presented: the window's picture copied again into the back buffer and read there.
  SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
  SDL_RenderClear(d.renderer);
  SDL_RenderCopy(d.renderer, d.texture, nullptr, nullptr);
  cv::Mat pixels(h, w, CV_8UC4);
  if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data, static_cast<int>(pixels.step)) !=
      0)
    return nullptr;
  return kit::imageFromMat(pixels, d.scale);
}

uint32_t DesktopWindow::windowID() const {
  return impl_->window ? SDL_GetWindowID(impl_->window) : 0;
}

kit::Point DesktopWindow::toPoints(double x, double y) const {
  return impl_->screenPoint(x, y);
}

bool DesktopWindow::isTextInputOn() const {
  return impl_->textInputOn;
}

const std::string& DesktopWindow::lastMessage() const {
  return impl_->message;
}

}  // namespace apphost
