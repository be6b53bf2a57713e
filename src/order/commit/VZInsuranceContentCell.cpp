/*
 * Builds one label holding a sentence and two tappable terms, and passes taps to the block the
 * owner sets. The markup gives the terms their actions; underline and line spacing are then laid
 * over the resulting text by range.
 */
#include "order/commit/VZInsuranceContentCell.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "lq/views/AttributedLabel.h"

namespace {
constexpr const char* kLead = "本保险保费由甲漆坊承担，无需消费者额外支付。\n选择即为默认同意 ";
// Must match the visible text of the two tagged links below, because its length sets the
// underlined range.
constexpr const char* kLinks = "《投保须知》&《保险条款》";
}  // namespace

void VZInsuranceContentCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  // The cell owns the label that receives these actions, so a strong capture would form a cycle.
  // The block is looked up at tap time and may therefore be set after initialisation.
  auto report = [weak = weakSelf<VZInsuranceContentCell>()](int64_t link) {
    auto cell = weak.lock();
    if (cell && cell->checkBlock_) cell->checkBlock_(link);
  };
  lq::AttributedLabel::StyleBook book;
  book["body"].attributes.font = vzfont::appFont(13);
  book["help"].action = [report] { report(1); };
  book["settings"].action = [report] { report(2); };
  book["link"].attributes.foregroundColor = colorWithHex(0xFF4770);

  insruanceLabel_ = kit::make<lq::AttributedLabel>();
  insruanceLabel_->initWithFrame({15, 0, kit::Screen::main().bounds().size.width - 30, 70});
  insruanceLabel_->setNumberOfLines(0);
  insruanceLabel_->setLineBreakMode(kit::LineBreakMode::WordWrap);
  insruanceLabel_->setMarkup(std::string(kLead) + "<help>《投保须知》&</help><settings>《保险条款》</settings> ", book);

  // Works on a copy, which has to be handed back to the label for the added attributes to show.
  kit::AttributedString text = *insruanceLabel_->attributedText();
  const int64_t lead = kit::text::length(kLead), links = kit::text::length(kLinks);
  kit::TextAttributes underline;
  underline.underline = kit::UnderlineStyle::Single;
  text.addAttributes(underline, {lead, links});
  kit::ParagraphStyle paragraph;
  paragraph.lineSpacing = 10;
  kit::TextAttributes spacing;
  spacing.paragraphStyle = paragraph;
  text.addAttributes(spacing, {0, lead + links});
  insruanceLabel_->setAttributedText(text);
  contentView()->addSubview(insruanceLabel_);
}
