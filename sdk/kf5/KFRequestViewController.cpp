/*
 * Shows a form made of a description box, one line per custom field, and two bar buttons.
 * setFieldDict stores the fields and may come before or after the view loads: viewDidLoad ends by
 * calling showFields, and a later setFieldDict calls it itself. showFields rebuilds the lines from
 * the stored JSON each time. The right button only records a call.
 */
#include "kf5/KFRequestViewController.h"

#include <nlohmann/json.hpp>

#include "common/SDKCallLog.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextView.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/views/View.h"

namespace {
constexpr double kFieldTop = 240;
constexpr double kFieldHeight = 36;
}  // namespace

KFRequestViewController::KFRequestViewController() : fieldDict_(std::make_unique<nlohmann::json>()) {}
KFRequestViewController::~KFRequestViewController() = default;

void KFRequestViewController::viewDidLoad() {
  kit::ViewController::viewDidLoad();
  auto root = view();
  root->setBackgroundColor(kit::Color::hex(0xF2F2F2));
  descriptionView_ = kit::make<kit::TextView>();
  descriptionView_->initWithFrame({10, 74, root->bounds().size.width - 20, 150});
  descriptionView_->setFont(kit::Font::system(15));
  descriptionView_->setText("请描述您遇到的问题或建议");
  descriptionView_->setTextColor(kit::Color::hex(0x999999));
  root->addSubview(descriptionView_);

  // The handler holds the controller weakly, so a tap after the controller is gone does nothing.
  std::weak_ptr<KFRequestViewController> weak = weakSelf<KFRequestViewController>();
  auto cancel = kit::make<kit::BarButtonItem>();
  cancel->initWithTitle("取消", kit::BarButtonItemStyle::Plain, [weak] {
    auto me = weak.lock();
    if (!me) return;
    auto nav = me->navigationController();
    if (nav && nav->presentingViewController()) nav->dismissViewControllerAnimated(true);
  });
  navigationItem()->setLeftBarButtonItem(cancel);
  auto submit = kit::make<kit::BarButtonItem>();
  submit->initWithTitle("提交", kit::BarButtonItemStyle::Plain,
                        [] { SDKCallLog::shared().record("KFRequestViewController", "submit"); });
  navigationItem()->setRightBarButtonItem(submit);
  showFields();
}

void KFRequestViewController::setFieldDict(const nlohmann::json& fields) {
  SDKCallLog::shared().record("KFRequestViewController", "setFieldDict", {fields.dump()});
  *fieldDict_ = fields;
  // Before loading, the fields are only stored; viewDidLoad draws them.
  if (isViewLoaded()) showFields();
}

void KFRequestViewController::showFields() {
  // The old lines go first, or a second call would stack new labels over them.
  for (const auto& label : fieldLabels_) label->removeFromSuperview();
  fieldLabels_.clear();
  // A default-constructed JSON value is null, not an object, so a form without fields ends here
  // with no lines.
  if (!fieldDict_->is_object()) return;
  double y = kFieldTop;
  for (const auto& [key, value] : fieldDict_->items()) {
    auto label = kit::make<kit::Label>();
    label->initWithFrame({10, y, view()->bounds().size.width - 20, kFieldHeight});
    label->setBackgroundColor(kit::Color::whiteColor());
    label->setFont(kit::Font::system(14));
    label->setTextColor(kit::Color::hex(0x333333));
    // Strings are taken out directly because dump() would put quotes around them; other values
    // appear as JSON text.
    label->setText("  " + key + "：" + (value.is_string() ? value.get<std::string>() : value.dump()));
    view()->addSubview(label);
    fieldLabels_.push_back(label);
    // One point is left between lines, so their tops are 240, 277, 314.
    y += kFieldHeight + 1;
  }
}
