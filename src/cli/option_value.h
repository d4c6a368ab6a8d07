#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace korvanel::cli {

// Takes the value of an option given as "--opt VALUE" or "--opt=VALUE",
// moving `i` past a separate value; false with `error` when none follows.
inline bool TakeValue(const std::vector<std::string>& args, std::size_t& i, const std::string& opt,
                      std::string& value, std::string& error) {
    const std::string& a = args[i];
    if (a.size() > opt.size() && a.compare(0, opt.size() + 1, opt + "=") == 0) {
        value = a.substr(opt.size() + 1);
        return true;
    }
    if (i + 1 >= args.size()) {
        error = "option " + opt + " needs a value";
        return false;
    }
    value = args[++i];
    return true;
}

}  // namespace korvanel::cli
