/*
 * Translates once, at assignment, so a later language change leaves the label's text as it is.
 */
#include "framework/language_text.h"

#include "framework/language_dic.h"
#include "platform/ui/widgets.h"

namespace framework {

void LanguageText::setText(std::string_view value) {
    if (txt_text) txt_text->text = LanguageDic::CurrentText(value);
}

}  // namespace framework
