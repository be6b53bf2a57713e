#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"

class VZUserInfoItem;

// The badges after a user's nick in the Me page's header and in another user's: the technician's,
// with the approval mark of a verified technician after it, or the shopkeeper's. The nick and its
// badges stand centred as one line.
class VZRoleBadges {
 public:
  // The technician's and the shopkeeper's badge, hidden, as large as their pictures, on `parent`,
  // which later also carries the approval mark.
  void addTo(const std::shared_ptr<kit::View>& parent, const std::string& nailerImage,
             const std::string& shopKeeperImage);
  // Places the nick's label (as wide as the nick in `font`, at most `width` − 110) at `top` and the
  // badges of the user's role 2 points after it, 1.5 lower, the line centred in `width`; shows only
  // the role's badges and makes the approval mark the first time it is shown.
  void place(kit::Label& name, const VZUserInfoItem& user, const kit::Font& font, double width, double top);

  const std::shared_ptr<kit::ImageView>& nailer() const { return nailer_; }
  const std::shared_ptr<kit::ImageView>& shopKeeper() const { return shopKeeper_; }
  // Made the first time a verified technician is shown.
  const std::shared_ptr<kit::ImageView>& approve() const { return approve_; }

 private:
  std::weak_ptr<kit::View> parent_;
  std::shared_ptr<kit::ImageView> nailer_, shopKeeper_, approve_;
};
