#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/base/VZTableBaseVC.h"

namespace kit {
class Button;
}  // namespace kit
class VZRedPacketItem;
class redEnvelopesDelegate;

// The red-packet chooser of a booking: the usable packets of one kind (1 platform, 0 shop) for the
// shop and goods, at most one marked; "确定" reports the marked packet (or nothing) to the
// delegate and goes back. Its list comes with the red-packet area; until then it offers the
// packet shown as chosen.
class VZRedEnvelopesController : public VZTableBaseVC {
 public:
  void viewDidLoad() override;

  void setDelegate(std::weak_ptr<redEnvelopesDelegate> d) { delegate_ = std::move(d); }
  const std::string& store_id() const { return store_id_; }
  void setStore_id(std::string v) { store_id_ = std::move(v); }
  const std::string& goods_id() const { return goods_id_; }
  void setGoods_id(std::string v) { goods_id_ = std::move(v); }
  int64_t redType() const { return redType_; }
  void setRedType(int64_t v) { redType_ = v; }
  bool support_red_packet() const { return support_red_packet_; }
  void setSupport_red_packet(bool v) { support_red_packet_ = v; }
  const std::shared_ptr<VZRedPacketItem>& selectItem() const { return selectItem_; }
  void setSelectItem(std::shared_ptr<VZRedPacketItem> item);
  std::vector<std::shared_ptr<VZRedPacketItem>>& packets() { return packets_; }

  // Reports the marked packet and goes back.
  void confirm();

  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;

 private:
  std::weak_ptr<redEnvelopesDelegate> delegate_;
  std::string store_id_, goods_id_;
  int64_t redType_ = 1;
  bool support_red_packet_ = false;
  std::shared_ptr<VZRedPacketItem> selectItem_;
  std::vector<std::shared_ptr<VZRedPacketItem>> packets_;
};
