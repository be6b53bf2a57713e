// The one copy of the nlohmann::json templates that the precompiled header declares.
#include "JsonInstances.h"

LACQUER_JSON_INSTANCES(template)
