/*
 * Gathers the file paths named in the options into one list and puts each through the output
 * batch's check, stopping at the first refusal.
 */
#include "complaint.h"
#include "output_plan.h"

namespace korvanel::cli {

std::vector<std::string> OutputTargets(const Options& opt) {
    std::vector<std::string> targets;
    // An empty path stands for an option not given, and "-" sends the table to standard output, so
    // neither is a file to check.
    if (!opt.csv_path.empty() && opt.csv_path != "-") targets.push_back(opt.csv_path);
    for (const CurveExportRequest& e : opt.exports) targets.push_back(e.path);
    for (const std::string* path : {&opt.png_path, &opt.svg_path, &opt.netlist.deck_path, &opt.netlist.library_path,
                                    &opt.write_param_path, &opt.time.export_path, &opt.time.png_path,
                                    &opt.time.svg_path}) {
        if (!path->empty()) targets.push_back(*path);
    }
    return targets;
}

bool CheckOutputTargets(const Options& opt, const OutputBatch& outputs, std::ostream& err) {
    for (const std::string& path : OutputTargets(opt)) {
        FileError ferr;
        // FileError is made afresh for each path, so the message belongs to the target that
        // failed.
        if (!outputs.Check(path, ferr)) {
            Complain(err, ferr.UserText());
            return false;
        }
    }
    return true;
}

}  // namespace korvanel::cli
