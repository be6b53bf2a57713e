/*
 * Lays out a payment page's red-packet block: a row that opens the chooser, the total discount and
 * the amount still to pay, with an entry for a code that folds out. Taps are passed on to the
 * delegate, which does the choosing and redeeming. inputCode flips its toggle and runs open or
 * close, which shift the lower views and change the block's height by the same constant. One flag
 * shared by all blocks stays up from the tap until the animation's completion and turns away taps
 * in between.
 */
#include "promo/redpackets/redPacket.h"

#include <numbers>

#include "foundation/views/CreateWidget.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/graphics/Image.h"
#include "promo/redpackets/RedCodeField.h"
#include "ui/controls/customDelegate.h"

namespace {

// One flag for every block of the process: a fold or unfold is running.
bool gAnimating = false;

std::shared_ptr<kit::View> hairline(const kit::Rect& frame) {
  return vzview::filled(frame, colorWithHex(0xD6D6D6));
}

}  // namespace

bool redPacket::isAnimating() {
  return gAnimating;
}

void redPacket::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  // Building a block lowers the shared flag, so a fold that never reached its completion cannot
  // keep the new block's toggle locked.
  gAnimating = false;
  const double w = frame.size.width;
  vzview::panel(*this);
  // Hides what lies outside the block, such as the redeem button after close has pushed it past
  // the right edge.
  setClipsToBounds(true);
  const auto grey = colorWithHex(0x999999);

  auto title = CreateWidget::createLabelWith({15, 0, 40, 45}, 15, std::nullopt, grey);
  title->setText("红包");
  addSubview(title);
  redPacketName_ = CreateWidget::createLabelWith({60, 0, w - 90, 44}, 15, std::nullopt, std::nullopt);
  redPacketName_->setTextAlignment(kit::TextAlignment::Right);
  redPacketName_->setText("未使用");
  redPacketName_->setUserInteractionEnabled(true);
  addSubview(redPacketName_);
  auto arrow = vzview::picture({w - 25, 16, 7, 13}, kit::Image::imageNamed("3tag_into@2x"));
  addSubview(arrow);
  auto row = kit::Button::buttonWithType(kit::ButtonType::Custom);
  row->setFrame({0, 0, w, 44});
  row->setBackgroundColor(kit::Color::clearColor());
  row->addTarget(this, std::function<void()>(kit::guard(weakSelf<redPacket>(), [this] { selectRedPacket(); })),
                 kit::ControlEventTouchUpInside);
  // Added after the title, name and arrow, so the clear button lies above them and takes the taps
  // for the whole row.
  addSubview(row);
  addSubview(hairline({15, 44, w - 15, 0.5}));

  auto total = CreateWidget::createLabelWith({15, 45, 65, 44}, 15, kit::Color::clearColor(), grey);
  total->setText("总共优惠");
  addSubview(total);
  totalCouponLabel_ =
      CreateWidget::createLabelWith({w - 100, 45, 90, 44}, 15, kit::Color::clearColor(), kit::Color::redColor());
  totalCouponLabel_->setTextAlignment(kit::TextAlignment::Right);
  addSubview(totalCouponLabel_);
  // The lower views hang on one another: the total ends at 89, this line sits at 90 and the amount
  // to pay starts at 90.5. open and close later move the line and both payment labels together.
  codeLine_ = hairline({15, totalCouponLabel_->frame().maxY() + 1, w - 15, 0.5});
  addSubview(codeLine_);
  needMore_ = CreateWidget::createLabelWith({15, codeLine_->frame().maxY(), 120, 44}, 15, std::nullopt, grey);
  needMore_->setText("还需支付");
  addSubview(needMore_);
  needMoreMoney_ = CreateWidget::createLabelWith({w - 150, needMore_->frame().y(), 140, 44}, 15, std::nullopt,
                                                 kit::Color::redColor());
  needMoreMoney_->setTextAlignment(kit::TextAlignment::Right);
  addSubview(needMoreMoney_);

  auto f = this->frame();
  // The height passed in is replaced by the end of the last row, 90.5 + 44 = 134.5.
  f.size.height = needMoreMoney_->frame().maxY();
  setFrame(f);
}

void redPacket::selectRedPacket() {
  if (auto d = delegate()) d->choseRedPacket();
}

void redPacket::certainCode() {
  // Tests the member instead of calling codeField(), which would create a field only to dismiss
  // its keyboard.
  if (codeField_) codeField_->resignFirstResponder();
  if (auto d = delegate()) d->clickSureBtnAddRedCode();
}

// Creates the field on first use and returns the same one afterwards.
const std::shared_ptr<RedCodeField>& redPacket::codeField() {
  if (!codeField_) {
    const double c = codeLabel_ ? codeLabel_->frame().maxY() : 0;
    codeField_ = kit::make<RedCodeField>();
    // Starts with no height, the folded state, so that open can grow it to 30.
    codeField_->initWithFrame({15, c, frame().size.width - 80, 0});
    codeField_->layer()->setBorderWidth(1);
    codeField_->layer()->setBorderColor(colorWithHex(0xDFDFDF));
    codeField_->layer()->setCornerRadius(4);
    codeField_->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
    codeField_->setReturnKeyType(kit::ReturnKeyType::Done);
    addSubview(codeField_);
  }
  return codeField_;
}

const std::shared_ptr<kit::Button>& redPacket::sureBtn() {
  if (!sureBtn_) {
    const double c = codeLabel_ ? codeLabel_->frame().maxY() : 0;
    sureBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    sureBtn_->setBackgroundColor(kit::Color::clearColor());
    sureBtn_->setTitle(std::string("兑换"), kit::ControlStateNormal);
    sureBtn_->setTitleColor(kit::Color::redColor(), kit::ControlStateNormal);
    sureBtn_->titleLabel()->setFont(vzfont::appFont(17));
    sureBtn_->addTarget(this, std::function<void()>(kit::guard(weakSelf<redPacket>(), [this] { certainCode(); })),
                        kit::ControlEventTouchUpInside);
    // The button's place is worked out from the field, so asking for the button also creates the
    // field. In a block 320 wide the field runs from 15 to 255 and the button starts at 265.
    const auto& field = codeField()->frame();
    sureBtn_->setFrame({field.x() + field.size.width + 10, c, 50, 30});
    addSubview(sureBtn_);
  }
  return sureBtn_;
}

// A negative dy moves the view up; a null view is skipped.
void redPacket::moveDown(kit::View* view, double dy) {
  if (!view) return;
  auto f = view->frame();
  f.origin.y += dy;
  view->setFrame(f);
}

void redPacket::inputCode(kit::Button& toggle) {
  // Without this, a quick second tap could reopen the entry while a close is still running, and
  // that close's completion would then hide the field just shown.
  if (gAnimating) return;
  gAnimating = true;
  toggle.setSelected(!toggle.isSelected());
  // The delegate hears of the tap before the layout changes, but with the toggle already in its
  // new state.
  if (auto d = delegate()) d->clickCodeButton(toggle);
  if (toggle.isSelected()) {
    open();
  } else {
    close();
  }
}

// Must alternate with close: the shifts are relative, so opening twice in a row would move the
// lower views and grow the block twice. inputCode ensures this by flipping the toggle's selected
// state.
void redPacket::open() {
  const double c = codeLabel_ ? codeLabel_->frame().maxY() : 0;
  const double f = frame().size.width - 80;
  auto self = this->self<redPacket>();
  // Both views are created before the animation starts, because the block below uses their members
  // without a null test.
  codeField();
  sureBtn();
  kit::View::animateWithDuration(
      kAnimationDuration,
      [self, c, f] {
        self->codeField_->setHidden(false);
        self->sureBtn_->setHidden(false);
        self->codeField_->setFrame({15, c, f, 30});
        auto button = self->sureBtn_->frame();
        // Set from the field's edge and not by undoing close's shift, so the button lands in the
        // right place on the first opening as well as on later ones.
        button.origin.x = self->codeField_->frame().x() + self->codeField_->frame().size.width + 10;
        self->sureBtn_->setFrame(button);
        if (self->arrowView_) self->arrowView_->setTransform(kit::AffineTransform::rotation(std::numbers::pi / 2));
        for (kit::View* v : {self->codeLine_.get(), static_cast<kit::View*>(self->needMore_.get()),
                             static_cast<kit::View*>(self->needMoreMoney_.get())})
          moveDown(v, kCodeEntryHeight);
        auto frame = self->frame();
        // Grows by as much as the views above moved down, so the last row keeps its distance from
        // the bottom edge.
        frame.size.height += kCodeEntryHeight;
        self->setFrame(frame);
        self->codeField_->becomeFirstResponder();
      },
      [](bool) { gAnimating = false; });
}

void redPacket::close() {
  // The accessors create whatever is missing, so the blocks below can use both members even if
  // open has not run.
  codeField()->resignFirstResponder();
  sureBtn();
  // The blocks hold a strong reference, which keeps the view alive until the completion has run.
  auto self = this->self<redPacket>();
  kit::View::animateWithDuration(
      kAnimationDuration,
      [self] {
        if (self->arrowView_) self->arrowView_->setTransform(kit::AffineTransform::identity());
        auto field = self->codeField_->frame();
        field.size.height = 0;
        self->codeField_->setFrame(field);
        auto button = self->sureBtn_->frame();
        // Slides the button out of sight: at a width of 320 it goes from 265 to 365, beyond the
        // clipped edge.
        button.origin.x += 100;
        self->sureBtn_->setFrame(button);
        for (kit::View* v : {self->codeLine_.get(), static_cast<kit::View*>(self->needMore_.get()),
                             static_cast<kit::View*>(self->needMoreMoney_.get())})
          moveDown(v, -kCodeEntryHeight);
        auto frame = self->frame();
        frame.size.height -= kCodeEntryHeight;
        self->setFrame(frame);
      },
      [self](bool) {
        // Hidden only in the completion, since hiding at the start would make the views vanish
        // before they had folded away.
        self->codeField_->setHidden(true);
        self->sureBtn_->setHidden(true);
        // Lowered last, when the views are in their folded state and the next tap may open them
        // again.
        gAnimating = false;
      });
}
