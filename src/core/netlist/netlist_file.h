#pragma once
#include <string>
#include <string_view>

#include "core/netlist/spice_deck.h"

// The netlist files and their names: an ngspice deck ends in ".cir", the
// library of subcircuits in ".lib".
namespace korvanel {

enum class NetlistKind { Deck, Library };

// From the name's extension, any case; false for any other.
bool NetlistKindOf(std::string_view path, NetlistKind& out);

// "" when `path` can name a file of `kind`, else the one-line reason. A deck
// names the data file it writes after itself, in a command line of ngspice,
// so its name (before ".cir") may hold only letters, digits, '.', '_', '+'
// and '-'; a name that is only an extension names no file.
std::string NetlistNameProblem(std::string_view path, NetlistKind kind);

// "box" for ".../box.cir": the deck's name without its folder and extension.
std::string DeckBaseName(std::string_view path);

// Checks the name and the values and formats: the file's text in `text`, or
// false with a one-line message in `error`.
bool NetlistText(const std::string& path, NetlistKind kind, const NetlistDesign& design, std::string& text,
                 std::string& error);

// Checks the name and the values, formats and saves through SaveFileSafely:
// whole or not at all. False with a one-line message in `error`.
bool SaveNetlist(const std::string& path, NetlistKind kind, const NetlistDesign& design, std::string& error);

}  // namespace korvanel
