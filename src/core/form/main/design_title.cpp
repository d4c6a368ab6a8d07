#include "core/form/main/design_title.h"

#include "core/files/base_name.h"
#include "core/text/display_text.h"

namespace korvanel {

namespace {
constexpr const char* kTitleBase = "Korvanel V 1.0 ....";
}

// A window title must be UTF-8; the file name need not be.
std::string DesignNameOf(const std::string& file) { return file.empty() ? "Defaults" : DisplayText(BaseName(file)); }

std::string DesignTitle(const std::string& file, bool changed) {
    const std::string mark = changed ? "*" : "";
    if (file.empty()) return std::string(kTitleBase) + " " + mark + "Defaults";
    return std::string(kTitleBase) + kPathSeparator + mark + DesignNameOf(file);
}

}  // namespace korvanel
