#pragma once
#include <string>
#include <string_view>

#include "core/drivers/driver.h"

// One driver per file: JSON, human-readable, with a format version so a
// later version can add fields, written and read by nlohmann/json (inside the
// .cpp only). Numbers are written with the shortest text that reads back as
// the same double.
//
//   {
//     "korvanel-driver": 1,
//     "name": "...", "maker": "...", "note": "...",
//     "Sd_m2": ..., "Bl_NA": ..., "Re_ohm": ..., "Le_H": ..., "Cms_m_per_N": ...,
//     "Mms_kg": ..., "Rms_kg_per_s": ..., "Xmax_mm": ..., "Pe_W": ...
//   }
//
// (the exact key names are the .cpp's; maker, note, Xmax and Pe may be left out).
namespace korvanel {

inline constexpr int kDriverFileVersion = 1;

std::string FormatDriverFile(const Driver& d);

// Whether `d` can be written so that it reads back: every value finite and
// not negative, the texts valid UTF-8. False with a one-line reason.
bool CheckDriverValues(const Driver& d, std::string& reason);

// Strict: not JSON, no version or a version newer than this program's, a
// missing or non-finite or negative value, a wrong type, an unknown key: false
// with the 1-based line and a one-line reason, `out` untouched.
bool ParseDriverFile(std::string_view text, Driver& out, int& line, std::string& reason);

}  // namespace korvanel
