/*
 * Words the save question from its kind and the design name alone; Close and Replace differ only
 * in how the main line ends and in the discard caption.
 */
#include "core/form/main/save_question.h"

namespace korvanel {

std::string SaveQuestionText(SaveQuestion question, const std::string& design) {
    const std::string named = "Save changes to the design \"" + design + "\"";
    return question == SaveQuestion::Close ? named + " before closing?" : named + "?";
}

std::string SaveQuestionDetail() { return "Your changes will be lost if you don't save them."; }

std::string DiscardCaption(SaveQuestion question) {
    return question == SaveQuestion::Close ? "Close _without Saving" : "_Discard Changes";
}

}  // namespace korvanel
