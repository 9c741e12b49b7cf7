/*
 * Measures names in display units; exactly 12 units still pass.
 */
#include "online/account_name.h"

#include "framework/utility.h"

namespace online {

bool nameTooLong(std::string_view text) {
    return framework::Utility::Text_Length(text) > kMaxNameLength;
}

}  // namespace online
