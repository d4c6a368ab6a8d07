#pragma once
#include <string>

// The question asked before a changed design is closed or replaced, in the
// words GNOME's own applications use, and its three answers.
namespace korvanel {

enum class SaveQuestion {
    Close,    // the main window is closing: the program ends
    Replace,  // "Open...", "Open Recent" or "Deflt. Values" puts another design in its place
};
enum class SaveAnswer { Save, Discard, Cancel };

// The dialog's main line, naming the design as the title does.
std::string SaveQuestionText(SaveQuestion question, const std::string& design);
// The line below it.
std::string SaveQuestionDetail();
// The caption of the button that goes on without saving, with its mnemonic.
std::string DiscardCaption(SaveQuestion question);

}  // namespace korvanel
