/*
 * Takes the two netlist options from the command line and later turns the finished design into
 * netlist texts. The option reader keeps only a checked file name in NetlistOptions. Once every
 * option and field has been applied, the run asks NetlistProblem whether the design's values can
 * be written, and then has StageNetlists add the texts to the shared OutputBatch. The files take
 * their places only when the run commits that batch.
 */
#include "complaint.h"
#include "netlist_option.h"
#include "option_value.h"

#include "core/netlist/netlist_file.h"
#include "core/netlist/netlist_values.h"
#include "core/text/display_text.h"

namespace korvanel::cli {

bool IsNetlistOption(const std::string& name) { return name == "--netlist" || name == "--netlist-lib"; }

bool TakeNetlistOption(const std::vector<std::string>& args, std::size_t& i, NetlistOptions& out,
                       std::string& error) {
    const std::string& a = args[i];
    // Without an '=' find gives npos and substr keeps the whole argument, so
    // "--netlist-lib=amp.lib" and a bare "--netlist-lib" both give "--netlist-lib".
    const std::string opt = a.substr(0, a.find('='));
    std::string value;
    if (!TakeValue(args, i, opt, value, error)) return false;
    // Anything other than "--netlist" counts as the library here, so the caller must have asked
    // IsNetlistOption first. A repeated option replaces the path kept before.
    const NetlistKind kind = opt == "--netlist" ? NetlistKind::Deck : NetlistKind::Library;
    const std::string problem = NetlistNameProblem(value, kind);
    if (!problem.empty()) {
        error = opt + " " + DisplayText(value) + ": " + problem;
        return false;
    }
    (kind == NetlistKind::Deck ? out.deck_path : out.library_path) = value;
    return true;
}

std::string NetlistProblem(const NetlistOptions& options, const NetlistDesign& design) {
    // With neither file asked for, the values are not checked, so a design no netlist could hold
    // still runs for its other outputs.
    if (!options.Any()) return "";
    const std::string problem = NetlistValueProblem(design.params);
    return problem.empty() ? "" : "cannot write a netlist: " + problem;
}

bool StageNetlists(const NetlistOptions& options, const NetlistDesign& design, OutputBatch& outputs,
                   std::ostream& err) {
    // The deck is staged before the library. If the library fails, the deck is already in
    // `outputs`, so after false the caller must leave without committing the batch.
    for (const auto& [path, kind] : {std::pair{options.deck_path, NetlistKind::Deck},
                                     std::pair{options.library_path, NetlistKind::Library}}) {
        if (path.empty()) continue;
        std::string error, text;
        if (!NetlistText(path, kind, design, text, error)) {
            Complain(err, error);
            return false;
        }
        FileError ferr;
        if (!outputs.Add(path, text, ferr)) {
            Complain(err, ferr.UserText());
            return false;
        }
    }
    return true;
}

std::string NetlistUsageText() {
    return "  --netlist FILE.cir\n"
           "                    write the design (values, switches, range, input level) as\n"
           "                    an ngspice deck: the blocks as subcircuits with ideal\n"
           "                    op-amps, the chain wired as the switches set it, the\n"
           "                    impedances and transmissions beside it.\n"
           "                    'ngspice -b FILE.cir' writes FILE.data in the folder it\n"
           "                    runs in: the frequency and the 24 columns of --csv at the\n"
           "                    same 1001 points. FILE may hold only letters, digits, '.',\n"
           "                    '_', '+' and '-'\n"
           "  --netlist-lib FILE.lib\n"
           "                    write the subcircuits alone, with the design's values as\n"
           "                    params: defaults, for a schematic tool's symbols (KiCad).\n"
           "                    For a real op-amp, replace the body of KORVANEL_OPAMP (pins\n"
           "                    inp, inn, out) by a call of the vendor's model with its\n"
           "                    supplies\n";
}

}  // namespace korvanel::cli
