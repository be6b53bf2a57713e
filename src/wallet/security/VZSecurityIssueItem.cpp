/*
 * Ties the names issue_no and issue_content to the item's fields, in one schema built on first use
 * and shared by all items.
 */
#include "wallet/security/VZSecurityIssueItem.h"

const lq::ModelSchema* VZSecurityIssueItem::schema() const {
  using M = VZSecurityIssueItem;
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("issue_no", &M::issue_no),
      lq::property("issue_content", &M::issue_content),
  });
  return &s;
}
