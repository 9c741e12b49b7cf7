// The argument bag of a relayed game message: a JSON object keyed by argument position.
#pragma once

#include "platform/json/arg_bag.h"

namespace online {

using NetworkParas = engine::json::ArgBag;

}  // namespace online
