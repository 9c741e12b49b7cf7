// One entry of the English text table: a Chinese display text and its English form.
#pragma once

#include <string>

namespace framework {

struct CnToEn {
    std::string cn;
    std::string en;
};

}  // namespace framework
