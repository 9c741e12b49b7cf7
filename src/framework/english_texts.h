// The program's English text table: every Chinese display text of the framework and the modes
// with its English form, in the order the dictionary reads it.
#pragma once

#include <vector>

#include "framework/cn_to_en.h"

namespace framework {

const std::vector<CnToEn>& EnglishTexts();

}  // namespace framework
