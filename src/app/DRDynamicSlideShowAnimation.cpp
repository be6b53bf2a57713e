/*
 * Moves a view's property by splitting its two end values into plain doubles, mixing them pair by
 * pair and boxing the result again. The kind, taken from the from-value when a record is made,
 * picks the branch in each helper, so a new kind needs a case in all of them. No progress is
 * stored: each call computes from the two end values, which lets a scroll run back and forth
 * without drift.
 */
#include "app/DRDynamicSlideShowAnimation.h"

#include <optional>
#include <variant>

namespace {

using Components = std::vector<double>;

// Gives the number of zeros that stand in for a missing value. An unknown kind gives none, and
// performWithPercentage stops on the empty list.
size_t componentCount(int32_t kind) {
  switch (kind) {
    case DRDynamicSlideShowAnimation::kNumber:
      return 1;
    case DRDynamicSlideShowAnimation::kPoint:
    case DRDynamicSlideShowAnimation::kSize:
      return 2;
    case DRDynamicSlideShowAnimation::kRect:
    case DRDynamicSlideShowAnimation::kColor:
      return 4;
    case DRDynamicSlideShowAnimation::kTransform:
      return 6;
    default:
      return 0;
  }
}

// The components of a value read as the given kind; nothing when the value is of another kind.
std::optional<Components> componentsOf(const kit::Value& v, int32_t kind) {
  // Comes before the kind is examined, so a missing value suits every kind; as a colour it is four
  // zeros, clear black.
  if (kit::value::isNone(v)) return Components(componentCount(kind), 0.0);
  switch (kind) {
    case DRDynamicSlideShowAnimation::kNumber:
      // Numbers are read at single precision.
      if (auto d = kit::value::as<double>(v)) return Components{static_cast<double>(static_cast<float>(*d))};
      if (std::holds_alternative<kit::Transform3D>(v)) return Components{0.0};
      return std::nullopt;
    case DRDynamicSlideShowAnimation::kPoint:
      if (auto p = kit::value::as<kit::Point>(v)) return Components{p->x, p->y};
      return std::nullopt;
    case DRDynamicSlideShowAnimation::kSize:
      if (auto s = kit::value::as<kit::Size>(v)) return Components{s->width, s->height};
      return std::nullopt;
    case DRDynamicSlideShowAnimation::kRect:
      if (auto r = kit::value::as<kit::Rect>(v))
        return Components{r->origin.x, r->origin.y, r->size.width, r->size.height};
      return std::nullopt;
    case DRDynamicSlideShowAnimation::kTransform:
      if (auto t = kit::value::as<kit::AffineTransform>(v)) return Components{t->a, t->b, t->c, t->d, t->tx, t->ty};
      return std::nullopt;
    case DRDynamicSlideShowAnimation::kColor:
      if (auto c = kit::value::as<kit::Color>(v)) return Components{c->red, c->green, c->blue, c->alpha};
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// Needs as many components as componentCount gives for the kind. The default branch serves
// colours; unknown kinds do not get this far.
kit::Value boxed(const Components& c, int32_t kind) {
  switch (kind) {
    case DRDynamicSlideShowAnimation::kNumber:
      return c[0];
    case DRDynamicSlideShowAnimation::kPoint:
      return kit::Point{c[0], c[1]};
    case DRDynamicSlideShowAnimation::kSize:
      return kit::Size{c[0], c[1]};
    case DRDynamicSlideShowAnimation::kRect:
      return kit::Rect{c[0], c[1], c[2], c[3]};
    case DRDynamicSlideShowAnimation::kTransform:
      return kit::AffineTransform{c[0], c[1], c[2], c[3], c[4], c[5]};
    default:
      return kit::Color{c[0], c[1], c[2], c[3]};
  }
}

}  // namespace

std::shared_ptr<DRDynamicSlideShowAnimation> DRDynamicSlideShowAnimation::animationForSubview(
    std::shared_ptr<kit::View> subview, int64_t page, std::string keyPath, kit::Value fromValue, kit::Value toValue,
    double delay) {
  auto record = kit::make<DRDynamicSlideShowAnimation>();
  record->subview = std::move(subview);
  record->page = page;
  record->keyPath = std::move(keyPath);
  record->fromValue = std::move(fromValue);
  record->toValue = std::move(toValue);
  record->delay = delay;
  // Must follow the assignment of fromValue, which valueDataType reads. It is not refreshed later,
  // so whoever stores a from-value of another kind must set valueType too.
  record->valueType = record->valueDataType();
  return record;
}

std::shared_ptr<DRDynamicSlideShowAnimation> DRDynamicSlideShowAnimation::animationForSubview(
    std::shared_ptr<kit::View> subview, int64_t page, std::string keyPath, kit::Value toValue, double delay) {
  // Read in a statement of its own, because the next line moves the subview and the key path away.
  // A null subview gives an empty value, and such a record never acts.
  kit::Value from = subview ? subview->valueForKeyPath(keyPath) : kit::Value{};
  return animationForSubview(std::move(subview), page, std::move(keyPath), std::move(from), std::move(toValue), delay);
}

int32_t DRDynamicSlideShowAnimation::valueDataType() const {
  return std::visit(
      [](const auto& v) -> int32_t {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, kit::Point>) return kPoint;
        if constexpr (std::is_same_v<T, kit::Size>) return kSize;
        if constexpr (std::is_same_v<T, kit::Rect>) return kRect;
        if constexpr (std::is_same_v<T, kit::AffineTransform>) return kTransform;
        // A record without a from-value can therefore fade a colour in from clear.
        if constexpr (std::is_same_v<T, kit::Color> || std::is_same_v<T, std::monostate>) return kColor;
        return kNumber;  // numbers, and boxed values of no other kind
      },
      fromValue);
}

void DRDynamicSlideShowAnimation::performWithPercentage(double percentage) const {
  // A delay of 1 would divide by zero below, and a larger one would reverse the sign.
  if (!subview || delay >= 1) return;
  // With delay 0.5, a percentage of 0.75 gives 0.25 / 0.5 = 0.5, so a number going from 10 to 20
  // stands at 15. At 0.25 the quotient is -0.5 and is raised to 0, which holds the from-value.
  double q = (percentage - delay) / (1 - delay);
  if (q < 0) q = 0;
  auto from = componentsOf(fromValue, valueType);
  auto to = componentsOf(toValue, valueType);
  if (!from || !to || from->empty()) return;
  Components now(from->size());
  // Both lists were read as the same kind and so have the same length.
  for (size_t i = 0; i < now.size(); ++i) now[i] = partialValueWithFromValue((*from)[i], (*to)[i], q);
  subview->setValueForKeyPath(boxed(now, valueType), keyPath);
}
