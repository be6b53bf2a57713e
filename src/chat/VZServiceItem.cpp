/*
 * Maps a ticket's JSON keys to its members through one schema table; a new member needs an entry
 * there to be covered.
 */
#include "chat/VZServiceItem.h"

#include <nlohmann/json.hpp>

const lq::ModelSchema* VZServiceItem::schema() const {
  using M = VZServiceItem;
  // Built on the first call and shared by all tickets; static storage keeps the returned pointer
  // valid.
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("description", &M::description),
      lq::property("assignee_id", &M::assignee_id),
      lq::property("created_at", &M::created_at),
      lq::property("due_date", &M::due_date),
      lq::property("group_id", &M::group_id),
      lq::property("organization_id", &M::organization_id),
      lq::property("priority", &M::priority),
      lq::property("status", &M::status),
      lq::property("title", &M::title),
      lq::property("type", &M::type),
      lq::property("updated_at", &M::updated_at),
      lq::property("requester_id", &M::requester_id),
  });
  return &s;
}
