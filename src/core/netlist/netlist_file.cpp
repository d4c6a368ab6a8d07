/*
 * Decides from a path's extension which kind of netlist it names, checks the name and the design,
 * and produces or saves the text. SaveNetlist goes through NetlistText, which runs
 * NetlistNameProblem before anything is formatted; DeckBaseName relies on that check. The first
 * problem found ends the work and becomes the message.
 */
#include "core/netlist/netlist_file.h"

#include "core/files/base_name.h"
#include "core/files/safe_save.h"
#include "core/netlist/netlist_values.h"
#include "core/text/display_text.h"

namespace korvanel {

namespace {

std::string_view ExtensionOf(NetlistKind kind) { return kind == NetlistKind::Deck ? ".cir" : ".lib"; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds the case of `path` only, so `ext` has to be lower case: "BOX.CIR" matches ".cir".
bool EndsWith(std::string_view path, std::string_view ext) {
    if (path.size() < ext.size()) return false;
    const std::string_view tail = path.substr(path.size() - ext.size());
    for (std::size_t k = 0; k < ext.size(); ++k) {
        if (LowerAscii(tail[k]) != ext[k]) return false;
    }
    return true;
}

// Plain ASCII ranges, independent of the locale: each byte of a multi-byte UTF-8 character is
// refused.
bool PlainNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '+' || c == '-';
}

}  // namespace

bool NetlistKindOf(std::string_view path, NetlistKind& out) {
    for (NetlistKind kind : {NetlistKind::Deck, NetlistKind::Library}) {
        if (EndsWith(path, ExtensionOf(kind))) {
            out = kind;
            return true;
        }
    }
    return false;
}

// Cuts four characters without looking at them, so the extension must have been checked before:
// "box.cir" has 7 and leaves "box".
std::string DeckBaseName(std::string_view path) {
    const std::string base = BaseName(path);
    return base.size() >= 4 ? base.substr(0, base.size() - 4) : base;
}

std::string NetlistNameProblem(std::string_view path, NetlistKind kind) {
    const std::string_view ext = ExtensionOf(kind);
    NetlistKind named = kind;
    // NetlistKindOf leaves `named` as it was when it fails, and it starts equal to `kind`, so the
    // return value has to be tested too.
    if (!NetlistKindOf(path, named) || named != kind) {
        std::string text = "the name must end in ";
        text += ext;
        return text;
    }
    const std::string base = BaseName(path);
    if (base.size() == ext.size()) {
        std::string text = "the name needs more than its extension ";
        text += ext;
        return text;
    }
    // A library's text does not contain its file name, so the characters of that name are free.
    if (kind == NetlistKind::Library) return "";
    for (char c : base) {
        if (!PlainNameChar(c)) {
            return "ngspice takes the name of the data file from the deck's, so the name may hold only letters, "
                   "digits, '.', '_', '+' and '-'";
        }
    }
    return "";
}

bool NetlistText(const std::string& path, NetlistKind kind, const NetlistDesign& design, std::string& text,
                 std::string& error) {
    std::string problem = NetlistNameProblem(path, kind);
    if (problem.empty()) problem = NetlistValueProblem(design.params);
    if (!problem.empty()) {
        error = "Cannot write " + DisplayText(path) + ": " + problem + ".";
        return false;
    }
    text = kind == NetlistKind::Deck ? SpiceDeckText(design, DeckBaseName(path) + ".data")
                                     : SubcircuitLibraryText(design);
    return true;
}

bool SaveNetlist(const std::string& path, NetlistKind kind, const NetlistDesign& design, std::string& error) {
    std::string text;
    // The whole text exists before the save begins; a refused name or value never reaches the
    // disk.
    if (!NetlistText(path, kind, design, text, error)) return false;
    FileError err;
    if (!SaveFileSafely(path, text, err)) {
        error = err.UserText();
        return false;
    }
    return true;
}

}  // namespace korvanel
