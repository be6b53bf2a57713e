#include "tryon/pipeline/VZNailPainter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "kit/graphics/ImageCV.h"
#include "tryon/pipeline/VZFingerEnd.h"
#include "tryon/pipeline/VZNailPlate.h"
#include "tryon/pipeline/VZNailTracker.h"

// One nail picture: its painted box only (the part with any coverage), premultiplied.
// A nail as painted in one frame: its finger, its size, and its paint (lit colour and coverage)
// over `box` (frame pixels), with the design and plate it was cut from.
struct VZNailPainter::Memory::Kept {
  int track = 0;
  VZNailPainter::Nail nail;
  cv::Point2d tip, end, axis;  // the finger's tip as given, its end and line as measured
  // The finger's last measures, oldest first: its end from its tip, its line's direction (radians)
  // and its width (0 where it could not be measured).
  struct Measure {
    cv::Point2d offset;
    double angle = 0, width = 0;
  };
  std::vector<Measure> measures;
  std::vector<cv::Point2d> tips;  // its last tips, oldest first
  bool closedOnce = false;        // the kept nail's end looked closed (no fingertip) in this frame
  bool away = false;              // the finger lay out of the steady band in this frame, at awayTip
  cv::Point2d awayTip;
  double fingerWidth = 0;
  bool measured = false;  // its width measured on the finger, not the hand's
  // Frames in a row its nail was painted on its finger (up to the fade's length), and frames its
  // finger has been lost since.
  int paintedFrames = 0, lostFrames = 0;
  cv::Rect box;
  cv::Mat laid, clip;     // the design laid over the box, and the plate's soft coverage
  cv::Mat colour, alpha;  // the paint: lit colour (8-bit BGR) and coverage (float)
};

static_assert(VZNailPainter::kHandHeldFrames == VZNailTracker::kFadeFrames,
              "a lost hand's nails are held as long as a lost finger's nail fades");

VZNailPainter::Memory::Memory() = default;
VZNailPainter::Memory::~Memory() = default;
void VZNailPainter::Memory::clear() {
  kept_.clear();
  plateSeenOnce_.clear();
  handLost_ = 0;
}

struct VZNailPainter::Design {
  cv::Mat bgra;   // CV_8UC4, straight colour
  cv::Mat alpha;  // its coverage alone
  double aspect = 1;
};

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// A well-lit nail plate's luminance (0..1): the design's colours are scaled by how far the nail
// under them falls from it, so a dark photograph gets darker paint.
constexpr double kWellLitNail = 0.7;
// The plate finder cuts on pictures of nails about this many pixels wide, and tells the plate by
// colour on pictures of nails at most kPlateColourWidth wide: its cost follows the number of nails,
// not the frame's size.
constexpr double kPlateWorkWidth = 12;
constexpr double kPlateColourWidth = 32;

// The middle value of `v` (not empty).
double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

using vzfingerend::cuticleStep;
using vzfingerend::endPastTheMask;
using vzfingerend::endsInTheOpen;
using vzfingerend::findNailLength;
using vzfingerend::FingerEnd;
using vzfingerend::HandMeasure;
using vzfingerend::HandSampler;
using vzfingerend::measureHand;
using vzfingerend::plateStep;
using vznailplate::atRegionSize;
using vznailplate::classifyPlate;
using vznailplate::findPlate;
using vznailplate::LaidDesign;
using vznailplate::photoBlur;
using vznailplate::SmallRegion;

}  // namespace

VZNailPainter::VZNailPainter(const std::vector<std::string>& designTextures) {
  for (const auto& path : designTextures) {
    cv::Mat picture;
    try {
      picture = cv::imread(path, cv::IMREAD_UNCHANGED);
    } catch (const cv::Exception&) {
      picture.release();
    }
    if (picture.empty() || picture.depth() != CV_8U) {
      designs_.push_back(nullptr);
      continue;
    }
    cv::Mat bgra;
    if (picture.channels() == 4) {
      bgra = picture;
    } else if (picture.channels() == 3) {
      cv::cvtColor(picture, bgra, cv::COLOR_BGR2BGRA);
    } else {
      cv::cvtColor(picture, bgra, cv::COLOR_GRAY2BGRA);
    }
    cv::Mat alpha;
    cv::extractChannel(bgra, alpha, 3);
    const cv::Rect box = cv::boundingRect(alpha > 8);
    if (box.empty()) {
      designs_.push_back(nullptr);
      continue;
    }
    auto d = std::make_shared<Design>();
    d->bgra = bgra(box).clone();
    cv::extractChannel(d->bgra, d->alpha, 3);
    d->aspect = std::clamp(double(box.height) / box.width, kMinAspect, kMaxAspect);
    designs_.push_back(std::move(d));
  }
}

VZNailPainter::~VZNailPainter() = default;

bool VZNailPainter::showsNailPlates(const cv::Mat& frame, const cv::Mat& handMask, const std::vector<Finger>& fingers) {
  if (frame.empty() || frame.type() != CV_8UC4 || handMask.empty() || handMask.type() != CV_8UC1) return true;
  const HandSampler hand(handMask, frame.size());
  const HandMeasure measure = measureHand(frame, handMask, hand, fingers);
  std::vector<double> steps;
  for (FingerEnd f : measure.fingers) {
    if (!f.ok) continue;
    // A nail of another colour than the skin (painted, dark) is left out of the skin mask, which
    // then ends at its cuticle: the finger's end and its plate are read past the mask, where the
    // painter lays the nail, not at the mask's end, whose stretch inwards is bare skin as a pad's is.
    f.end = endPastTheMask(frame, hand, f.end, f.axis, f.width);
    if (!endsInTheOpen(frame, hand, f.end, f.axis, f.width)) continue;
    const double step = cuticleStep(frame, f);
    // One clear plate is enough: with too few fingers to judge a hand, or with enough, the hand shows
    // nail plates either way, so the fingers after it need not be looked at.
    if (step >= kClearPlate) return true;
    if (step >= 0) steps.push_back(step);
  }
  if (steps.size() < kFingersToJudgeAHand) return true;
  return *std::max_element(steps.begin(), steps.end()) >= kClearPlate;
}

std::vector<VZNailPainter::Nail> VZNailPainter::paint(cv::Mat& frame, const cv::Mat& handMask,
                                                      const std::vector<Finger>& fingers, Timing* timing,
                                                      Memory* memory) const {
  return paintNails(frame, handMask, fingers, timing, false, memory);
}

std::vector<VZNailPainter::Nail> VZNailPainter::paintPictures(const cv::Mat& frame, const cv::Mat& handMask,
                                                              const std::vector<Finger>& fingers, Timing* timing,
                                                              Memory* memory) const {
  // Only read: with pictures, paintNails writes into them and never into the frame.
  cv::Mat read = frame;
  return paintNails(read, handMask, fingers, timing, true, memory);
}

// One frame's painting, step by step: what the frames before kept of each finger, the fingers
// measured on the hand, the judgement whether a tip is a fingertip with a nail, and each nail sized,
// clipped to its plate and painted. With pictures, each nail is painted as a picture of its own
// and the frame is only read.
struct VZNailPainter::FrameWork {
  using Kept = Memory::Kept;

  // A followed finger as this frame and the frames before show it.
  struct Seen {
    FingerEnd finger;     // its end, line and width as they agree over its last frames
    cv::Point2d endSeen;  // its end from where its last tips put it
    cv::Point2d seen;     // where its last tips put it
    std::vector<cv::Point2d> tips;
    std::vector<Kept::Measure> measures;
  };
  // Whether a finger gets a nail, and which.
  struct Verdict {
    bool refused = false;
    bool steady = false;  // it keeps the nail and plate of the frame before
    bool within = false;  // it lies in the steady band of its nail as sized
    bool open = false;    // its end lies in the open
  };

  FrameWork(const VZNailPainter& painter, cv::Mat& frame, const cv::Mat& handMask, const std::vector<Finger>& fingers,
            bool pictures, Memory* memory);

  std::shared_ptr<Kept> keptFor(int track) const;
  // The nail kept for finger i: its own track's, or a lost finger's it takes over.
  std::shared_ptr<Kept> keptOf(size_t i) const { return taken[i] ? taken[i] : keptFor(fingers[i].track); }
  void takeOverLostFingers();
  void followTips();
  void paintFading(size_t i);
  void paintFinger(size_t i, const Design& design);
  bool seeFinger(size_t i, const std::shared_ptr<Kept>& kept, Seen& s) const;
  Verdict judge(size_t i, const std::shared_ptr<Kept>& kept, const Seen& s);
  Nail sizeNail(const Verdict& v, const std::shared_ptr<Kept>& kept, const Design& design, FingerEnd& f) const;
  bool clipToPlate(const Design& design, Nail& n, const FingerEnd& f, Kept& keep, cv::Mat& luma) const;
  void layPaint(Nail& n, Kept& keep, cv::Mat luma);
  void remember();

  const VZNailPainter& painter;
  cv::Mat& frame;
  const std::vector<Finger>& fingers;
  const bool pictures;
  Memory* const memory;
  const cv::Rect all;
  const HandSampler hand;
  HandMeasure measure;
  // Whether any finger of the hand was measured on its sides.
  bool handMeasured = false;
  // What the frame before kept, by track; what this frame keeps replaces it.
  std::vector<std::shared_ptr<Kept>> before, after;
  std::vector<std::shared_ptr<Kept>> taken;  // by finger: the lost finger's nail it takes over
  std::vector<int> plateSeenOnce;            // the tracks whose plate this frame showed for the first time
  // By finger: its last tips and where they put it; and the hand's shift since its nails were sized.
  std::vector<std::vector<cv::Point2d>> recent;
  std::vector<cv::Point2d> seens;
  bool handKnown = false;
  double handShift = 0;
  std::vector<Nail> nails;
  Timing timing;
};

VZNailPainter::FrameWork::FrameWork(const VZNailPainter& painter, cv::Mat& frame, const cv::Mat& handMask,
                                    const std::vector<Finger>& fingers, bool pictures, Memory* memory)
    : painter(painter),
      frame(frame),
      fingers(fingers),
      pictures(pictures),
      memory(memory),
      all(0, 0, frame.cols, frame.rows),
      hand(handMask, frame.size()),
      taken(fingers.size()),
      recent(fingers.size()),
      seens(fingers.size()),
      nails(fingers.size()) {
  if (memory) before.swap(memory->kept_);
  const auto t0 = Clock::now();
  measure = measureHand(frame, handMask, hand, fingers);
  // A hand none of whose fingers could be measured (held together, cut by the outline) tells
  // neither how large its nails are nor whether its fingertips show plates: a design laid along the
  // detector's line at the camera's fixed share of the frame is a guess at both.
  handMeasured = std::any_of(measure.fingers.begin(), measure.fingers.end(), [](const FingerEnd& m) { return m.ok; });
  takeOverLostFingers();
  followTips();
  timing.drawMs += ms(t0, Clock::now());
}

std::shared_ptr<VZNailPainter::Memory::Kept> VZNailPainter::FrameWork::keptFor(int track) const {
  if (track <= 0) return nullptr;
  for (const auto& k : before)
    if (k->track == track) return k;
  return nullptr;
}

// A finger on a new track whose end lies within half a finger's width of where a finger not found
// in this frame left its nail is that finger, found again under another track (the detector's tip
// jumped further than the tracker follows): it takes that nail over, and the lost one's paint is
// no longer drawn.
void VZNailPainter::FrameWork::takeOverLostFingers() {
  if (!memory) return;
  auto live = [&](int track) {
    for (const auto& f : fingers)
      if (f.track == track && f.opacity >= 1) return true;
    return false;
  };
  const auto& measured = measure.fingers;
  for (size_t i = 0; i < fingers.size(); ++i) {
    if (fingers[i].track <= 0 || !(fingers[i].opacity >= 1) || keptFor(fingers[i].track) ||
        measured[i].axis == cv::Point2d(0, 0))
      continue;
    double nearest = 0;
    for (const auto& k : before) {
      if (live(k->track) || std::find(taken.begin(), taken.end(), k) != taken.end()) continue;
      const double d = cv::norm(measured[i].end - k->end);
      if (d <= kFoundAgainReach * k->fingerWidth && (!taken[i] || d < nearest)) taken[i] = k, nearest = d;
    }
  }
}

// Where each finger's last tips put it (their middle values), and how far that lies from where its
// nail was sized. The fingers of a hand move together: the hand has moved when the middle of its
// fingers' shifts (at least three of them) has; a finger's own shift that the others do not share
// is the detector's noise.
void VZNailPainter::FrameWork::followTips() {
  std::vector<double> shiftXs, shiftYs;
  for (size_t i = 0; i < fingers.size(); ++i) {
    const cv::Point2d tip(fingers[i].tip.x, fingers[i].tip.y);
    seens[i] = tip;
    if (!(fingers[i].opacity >= 1) || fingers[i].track <= 0) continue;
    const auto kept = keptOf(i);
    if (kept) recent[i] = kept->tips;
    recent[i].push_back(tip);
    if (recent[i].size() > size_t(kMeasuresKept)) recent[i].erase(recent[i].begin());
    std::vector<double> xs, ys;
    for (const auto& t : recent[i]) xs.push_back(t.x), ys.push_back(t.y);
    seens[i] = {median(xs), median(ys)};
    if (kept && kept->fingerWidth > 0)
      shiftXs.push_back((seens[i].x - kept->tip.x) / kept->fingerWidth),
          shiftYs.push_back((seens[i].y - kept->tip.y) / kept->fingerWidth);
  }
  handKnown = shiftXs.size() >= 3;
  handShift = handKnown ? std::hypot(median(shiftXs), median(shiftYs)) : 0;
}

// A lost finger: its paint as it was, fainter, over no more frames than its nail was painted on its
// finger (a nail painted in a frame or two was as likely no nail at all; the tracker fades a
// finger's point so). A picture carries the paint as it was: its drawer lays it at the finger's
// opacity.
void VZNailPainter::FrameWork::paintFading(size_t i) {
  const auto t0 = Clock::now();
  const auto kept = keptFor(fingers[i].track);
  if (!kept || !(fingers[i].opacity > 0)) return;
  if (std::find(taken.begin(), taken.end(), kept) != taken.end()) return;
  if (++kept->lostFrames > kept->paintedFrames) return;
  const cv::Rect box = kept->box & all;
  if (box.empty()) return;
  const double fade = std::min(1.0, fingers[i].opacity);
  cv::Mat region = frame(box), own;
  if (pictures) own = cv::Mat(box.size(), CV_8UC4, cv::Scalar::all(0));
  for (int y = 0; y < box.height; ++y) {
    const cv::Vec3b* c = kept->colour.ptr<cv::Vec3b>(y + box.y - kept->box.y) + (box.x - kept->box.x);
    const float* a = kept->alpha.ptr<float>(y + box.y - kept->box.y) + (box.x - kept->box.x);
    cv::Vec4b* p = pictures ? own.ptr<cv::Vec4b>(y) : region.ptr<cv::Vec4b>(y);
    for (int x = 0; x < box.width; ++x) {
      const double k = pictures ? a[x] : fade * a[x];
      if (k <= 1.0 / 512) continue;
      for (int ch = 0; ch < 3; ++ch)
        p[x][ch] = pictures ? c[x][ch] : cv::saturate_cast<uchar>(c[x][ch] * k + p[x][ch] * (1 - k));
      if (pictures) p[x][3] = cv::saturate_cast<uchar>(255 * k);
    }
  }
  nails[i] = kept->nail;
  if (pictures && nails[i].painted)
    nails[i].picture = {kit::imageFromMat(own), {double(box.x), double(box.y), double(box.width), double(box.height)}};
  after.push_back(kept);
  timing.drawMs += ms(t0, Clock::now());
}

// The finger as its last frames agree on it (their middle values): its end from its tip, its line
// and its width, each measure alone as noisy as the frame; a frame in which it cannot be measured
// at all adds nothing. One that cannot be measured in this frame keeps the width it was measured
// at before; only one never measured takes the hand's. False when nothing is known of its line.
bool VZNailPainter::FrameWork::seeFinger(size_t i, const std::shared_ptr<Kept>& kept, Seen& s) const {
  FingerEnd& f = s.finger;
  f = measure.fingers[i];
  const cv::Point2d tip(fingers[i].tip.x, fingers[i].tip.y);
  s.seen = seens[i];
  if (kept) s.measures = kept->measures;
  if (f.axis != cv::Point2d(0, 0)) {
    s.measures.push_back({f.end - tip, std::atan2(f.axis.y, f.axis.x), f.ok ? f.width : 0});
    if (s.measures.size() > size_t(kMeasuresKept)) s.measures.erase(s.measures.begin());
  }
  if (s.measures.empty()) return false;
  s.endSeen = f.end;
  if (fingers[i].track > 0) {
    std::vector<double> xs, ys, turns, widths;
    const double last = s.measures.back().angle;
    for (const auto& m : s.measures) {
      xs.push_back(m.offset.x), ys.push_back(m.offset.y);
      turns.push_back(std::remainder(m.angle - last, 2 * CV_PI));
      if (m.width > 0) widths.push_back(m.width);
    }
    const double angle = last + median(turns);
    f.end = tip + cv::Point2d(median(xs), median(ys));
    s.endSeen = s.seen + cv::Point2d(median(xs), median(ys));
    f.axis = {std::cos(angle), std::sin(angle)};
    f.ok = !widths.empty();
    if (f.ok) f.width = median(widths);
  }
  if (!f.ok) f.width = kept && kept->measured ? kept->fingerWidth : measure.width;
  const cv::Point2d past = endPastTheMask(frame, hand, f.end, f.axis, f.width) - f.end;
  f.end += past, s.endSeen += past;
  return true;
}

// Whether the finger gets a nail. A steady finger keeps the nail and plate of the frame before; one
// out of that band in one frame alone is the detector's noise (its tips jump by up to most of a
// finger's width between noisy frames of a still hand) and keeps its nail; one out of it in two
// frames in a row, its tip nearer the last frame's than the nail's, has moved, and is measured
// again where it is now. A nail is laid only at a finger's end in the open, on a nail plate; one
// kept from the frame before was judged then, and goes once its end has looked closed in two frames
// in a row.
VZNailPainter::FrameWork::Verdict VZNailPainter::FrameWork::judge(size_t i, const std::shared_ptr<Kept>& kept,
                                                                  const Seen& s) {
  const FingerEnd& f = s.finger;
  Verdict v;
  v.within =
      kept &&
      (handKnown ? handShift <= kSteadyShift : cv::norm(s.seen - kept->tip) <= kSteadyShift * kept->fingerWidth) &&
      cv::norm(s.endSeen - kept->end) <= kSteadyDrift * kept->fingerWidth &&
      f.axis.dot(kept->axis) >= std::cos(kSteadyTurn * CV_PI / 180) &&
      std::abs(f.width / kept->fingerWidth - 1) <= kSteadyWidth;
  const bool moved = kept && !v.within && kept->away && cv::norm(s.seen - kept->awayTip) < cv::norm(s.seen - kept->tip);
  v.steady = kept && !moved;
  v.open = endsInTheOpen(frame, hand, f.end, f.axis, f.width);
  const double step = kept ? -1 : plateStep(frame, f);
  // In a video a finger without a nail is judged again in every frame, and sooner or later one
  // frame's noise lifts the step of the skin where its tip lies over what a person notices, or a
  // tip found in one frame lands on a colour step that is no cuticle: a new finger gets its nail
  // once it has shown a plate in two frames in a row, as the tracker draws a tip once it has been
  // seen twice. One that cannot be measured, whose plate is not judged, once it has ended in the
  // open in two frames in a row: a frame in which it cannot be measured is no better a sign of a
  // nail than one whose noise lifts a step.
  bool unconfirmed = false;
  if (memory && fingers[i].track > 0 && (step >= kJustNoticeable || (!kept && step < 0 && v.open))) {
    const auto& once = memory->plateSeenOnce_;
    unconfirmed = std::find(once.begin(), once.end(), fingers[i].track) == once.end();
    if (unconfirmed) plateSeenOnce.push_back(fingers[i].track);
  }
  // A new finger on a hand without any finger measured gets no design; one that keeps a nail, or
  // was measured in the frames before, was sized then.
  const bool unsized = !kept && !f.ok && !handMeasured;
  v.refused =
      (!v.open && (!v.steady || kept->closedOnce)) || (step >= 0 && step < kJustNoticeable) || unconfirmed || unsized;
  return v;
}

// The nail on the finger: a steady finger's as it was sized (and its finger's measures with it),
// otherwise sized from the finger, its length the plate's as the photograph shows it where it does.
VZNailPainter::Nail VZNailPainter::FrameWork::sizeNail(const Verdict& v, const std::shared_ptr<Kept>& kept,
                                                       const Design& design, FingerEnd& f) const {
  if (v.steady) {
    f.end = kept->end, f.axis = kept->axis, f.width = kept->fingerWidth;
    Nail n = kept->nail;
    n.painted = false;
    return n;
  }
  Nail n;
  n.end = {f.end.x, f.end.y};
  n.angle = std::atan2(f.axis.x, f.axis.y) * 180 / CV_PI;
  n.fingerWidth = f.width;
  n.width = kPlateWidthShare * f.width;
  n.length = design.aspect * n.width;
  if (f.ok) {
    const double seen = findNailLength(frame, f.end, f.axis, n.width, n.length).length;
    if (seen > 0) n.length = std::clamp(seen, kMinAspect * n.width, kMaxAspect * n.width);
  }
  return n;
}

// The design laid over the nail's box and the plate's soft coverage (`keep`'s box, laid and clip):
// the plate found in the photograph (`n.plateFound`), or the predicted nail; never further from the predicted nail
// than a little over its edge, and its edges as soft as the photograph's. `luma` is the box's
// luminance where it was read. False when the nail's region lies off the frame.
bool VZNailPainter::FrameWork::clipToPlate(const Design& design, Nail& n, const FingerEnd& f, Kept& keep,
                                           cv::Mat& luma) const {
  const cv::Point2d edge = f.end + f.axis * (kFreeEdgeInset * f.width);
  // The region round the nail, with room for a plate a little larger than predicted.
  const cv::Point2d across(f.axis.y, -f.axis.x);
  const double margin = 0.4 * n.width + 3;
  double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
  for (double s : {-0.5, 0.5})
    for (double l : {0.0, 1.0}) {
      const cv::Point2d c = edge + across * (s * n.width) + f.axis * (l * n.length);
      x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
    }
  const cv::Rect roi =
      cv::Rect(cvFloor(x0 - margin), cvFloor(y0 - margin), cvCeil(x1 - x0 + 2 * margin), cvCeil(y1 - y0 + 2 * margin)) &
      all;
  if (roi.width < 3 || roi.height < 3) return false;
  // The predicted nail, and the design laid a fifth larger round it so that a plate found a little
  // larger is still covered. The plate is found on the region seen at smaller scales, so that only
  // the painting works on the frame's own pixels, inside the laid design's bounds.
  const LaidDesign predicted(design.alpha, edge, f.axis, n.width, n.length);
  const LaidDesign laidDesign(design.bgra, edge - f.axis * (0.1 * n.length), f.axis, 1.2 * n.width, 1.2 * n.length);
  const cv::Rect box = laidDesign.bounds() & roi;
  if (box.empty()) return false;
  keep.box = box;
  keep.laid = laidDesign.over(box);
  const cv::Rect inRoi = box - roi.tl();
  // The hand is grown by two pixels.
  cv::Mat onHand = hand.region(roi);
  cv::dilate(onHand, onHand, cv::getStructuringElement(cv::MORPH_ELLIPSE, {5, 5}));
  const SmallRegion colours(frame, roi, predicted, onHand, std::min(1.0, kPlateColourWidth / n.width));
  cv::Mat plate = findPlate(
      SmallRegion(frame, roi, predicted, onHand, std::min(1.0, kPlateWorkWidth / n.width), &colours), n.width);
  if (plate.empty()) plate = classifyPlate(colours.bgr, colours.hand, colours.seed, n.width * colours.scale);
  n.plateFound = !plate.empty();
  if (n.plateFound) {
    cv::Mat near;
    const int d = 2 * cvRound(0.12 * n.width * colours.scale) + 1;
    cv::dilate(colours.seed, near, cv::getStructuringElement(cv::MORPH_ELLIPSE, {d, d}));
    plate = atRegionSize(plate, roi.size())(inRoi) & atRegionSize(near, roi.size())(inRoi);
  } else {
    plate = predicted.over(box) >= 128;
  }
  // Edges as soft as the photograph's.
  cv::Mat gray;
  cv::cvtColor(frame(box), gray, cv::COLOR_BGRA2GRAY);
  gray.convertTo(luma, CV_32F, 1 / 255.0);
  plate.convertTo(keep.clip, CV_32F, 1 / 255.0);
  cv::GaussianBlur(keep.clip, keep.clip, {0, 0}, photoBlur(luma));
  return true;
}

// The design laid on the plate, lit by the nail's own light: its luminance over its mean on the
// plate shades the design; above the mean it shows as gloss, pulling the colour towards white. The
// paint is kept with the nail (its lit colour and coverage), for the frames it fades over.
void VZNailPainter::FrameWork::layPaint(Nail& n, Kept& keep, cv::Mat luma) {
  const cv::Rect box = keep.box;
  const cv::Mat &laid = keep.laid, &clip = keep.clip;
  keep.colour = cv::Mat(box.size(), CV_8UC3, cv::Scalar::all(0));
  keep.alpha = cv::Mat(box.size(), CV_32F, cv::Scalar(0));
  cv::Mat region = frame(box);
  if (luma.empty()) {
    cv::Mat gray;
    cv::cvtColor(region, gray, cv::COLOR_BGRA2GRAY);
    gray.convertTo(luma, CV_32F, 1 / 255.0);
  }
  const double mean = std::max(cv::mean(luma, clip >= 0.5f)[0], 1e-3);
  const double exposure = std::clamp(mean / kWellLitNail, 0.6, 1.15);
  double sx = 0, sy = 0, sw = 0;
  cv::Mat own;
  if (pictures) own = cv::Mat(box.size(), CV_8UC4, cv::Scalar::all(0));
  for (int y = 0; y < box.height; ++y) {
    const cv::Vec4b* d = laid.ptr<cv::Vec4b>(y);
    const float* c = clip.ptr<float>(y);
    const float* l = luma.ptr<float>(y);
    cv::Vec4b* p = pictures ? own.ptr<cv::Vec4b>(y) : region.ptr<cv::Vec4b>(y);
    cv::Vec3b* kc = keep.colour.ptr<cv::Vec3b>(y);
    float* ka = keep.alpha.ptr<float>(y);
    for (int x = 0; x < box.width; ++x) {
      const double a = d[x][3] / 255.0 * c[x];
      if (a <= 1.0 / 512) continue;
      const double shade = l[x] / mean;
      const double gloss = std::clamp((shade - 1) * 1.5, 0.0, 0.8);
      const double light = exposure * std::min(shade, 1.0);
      for (int ch = 0; ch < 3; ++ch) {
        const double colour = d[x][ch] / 255.0 * light;
        const double lit = colour + (1 - colour) * gloss;
        kc[x][ch] = cv::saturate_cast<uchar>(255 * lit);
        p[x][ch] = pictures ? kc[x][ch] : cv::saturate_cast<uchar>(255 * (a * lit) + p[x][ch] * (1 - a));
      }
      if (pictures) p[x][3] = cv::saturate_cast<uchar>(255 * a);
      ka[x] = static_cast<float>(a);
      sx += a * x, sy += a * y, sw += a;
    }
  }
  if (sw > 0) {
    n.painted = true;
    n.centre = {box.x + sx / sw, box.y + sy / sw};
    if (pictures)
      n.picture = {kit::imageFromMat(own), {double(box.x), double(box.y), double(box.width), double(box.height)}};
  }
}

// Finger i, found in this frame: seen over its last frames, judged, its nail sized, clipped to its
// plate (or the plate kept from the frame before) and painted; what is kept of it goes to memory.
void VZNailPainter::FrameWork::paintFinger(size_t i, const Design& design) {
  const auto t0 = Clock::now();
  const auto kept = keptOf(i);
  Seen s;
  if (!seeFinger(i, kept, s)) return;
  const Verdict v = judge(i, kept, s);
  if (v.refused) {
    nails[i].refused = true;
    return;
  }
  FingerEnd f = s.finger;
  Nail& n = nails[i];
  n = sizeNail(v, kept, design, f);
  auto keep = std::make_shared<Kept>();
  keep->track = fingers[i].track;
  keep->tip = v.steady ? kept->tip : s.seen;
  keep->away = v.steady && !v.within;
  keep->awayTip = s.seen;
  keep->tips = std::move(recent[i]);
  keep->end = f.end, keep->axis = f.axis, keep->fingerWidth = f.width;
  keep->measured = f.ok || (kept && kept->measured);
  keep->measures = std::move(s.measures);
  keep->closedOnce = !v.open;
  keep->paintedFrames = std::min(kept ? kept->paintedFrames + 1 : 1, VZNailTracker::kFadeFrames);
  cv::Mat luma;
  auto t1 = Clock::now(), t2 = t1;
  if (v.steady) {
    keep->box = kept->box, keep->laid = kept->laid, keep->clip = kept->clip;
  } else {
    t1 = Clock::now();
    if (!clipToPlate(design, n, f, *keep, luma)) return;
    t2 = Clock::now();
  }
  layPaint(n, *keep, luma);
  keep->nail = n;
  if (keep->track > 0) after.push_back(keep);
  const auto t3 = Clock::now();
  timing.drawMs += ms(t0, t3) - ms(t1, t2);
  timing.plateMs += ms(t1, t2);
}

void VZNailPainter::FrameWork::remember() {
  if (!memory) return;
  memory->kept_ = std::move(after), memory->plateSeenOnce_ = std::move(plateSeenOnce);
  memory->handLost_ = 0;
}

std::vector<VZNailPainter::Nail> VZNailPainter::paintNails(cv::Mat& frame, const cv::Mat& handMask,
                                                           const std::vector<Finger>& fingers, Timing* timing,
                                                           bool pictures, Memory* memory) const {
  // A frame without any finger (the hand lost, or not yet drawn again) paints nothing and keeps
  // what was judged of the nails for a few frames: the fingers found again where they were take
  // their nails over.
  if (memory && fingers.empty()) {
    if (++memory->handLost_ > kHandHeldFrames) memory->clear();
    if (timing) *timing = {};
    return {};
  }
  if (frame.empty() || frame.type() != CV_8UC4 || handMask.empty() || handMask.type() != CV_8UC1 || designs_.empty()) {
    if (memory) memory->clear();
    if (timing) *timing = {};
    return std::vector<Nail>(fingers.size());
  }
  FrameWork work(*this, frame, handMask, fingers, pictures, memory);
  for (size_t i = 0; i < fingers.size(); ++i) {
    const auto& design = designs_[i % designs_.size()];
    if (fingers[i].opacity < 1)
      work.paintFading(i);
    else if (design)
      work.paintFinger(i, *design);
  }
  work.remember();
  if (timing) *timing = work.timing;
  return std::move(work.nails);
}
