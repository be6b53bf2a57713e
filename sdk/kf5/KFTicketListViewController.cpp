/*
 * Builds a screen with a centred grey note saying that no question has been submitted yet and a
 * button on the right of the navigation bar; no tickets are fetched here, so the note is added
 * unconditionally when the view loads.
 */
#include "kf5/KFTicketListViewController.h"

#include "kit/controls/Label.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationItem.h"
#include "kit/views/View.h"

void KFTicketListViewController::viewDidLoad() {
  kit::ViewController::viewDidLoad();
  auto root = view();
  root->setBackgroundColor(kit::Color::hex(0xF2F2F2));
  emptyLabel_ = kit::make<kit::Label>();
  emptyLabel_->initWithFrame({0, 200, root->bounds().size.width, 30});
  emptyLabel_->setTextAlignment(kit::TextAlignment::Center);
  emptyLabel_->setFont(kit::Font::system(15));
  emptyLabel_->setTextColor(kit::Color::hex(0x999999));
  emptyLabel_->setText("您还没有提交过问题");
  root->addSubview(emptyLabel_);

  auto item = kit::make<kit::BarButtonItem>();
  item->initWithTitle("新建", kit::BarButtonItemStyle::Plain, nullptr);
  navigationItem()->setRightBarButtonItem(item);
}
