#include "core/drivers/driver_file_name.h"

#include <cstddef>
#include <cstdint>

namespace korvanel {

namespace {

// File names stay well below NAME_MAX (255) with the safe save's temporary
// suffix; longer encodings are cut and told apart by a hash of the whole name.
constexpr std::size_t kMaxEncodedName = 180;

bool IsKept(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

std::string DriverFileName(const std::string& name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsKept(c)) {
            encoded += ch;
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    if (encoded.size() > kMaxEncodedName) {
        std::size_t cut = kMaxEncodedName - 17;
        while (cut > 0 && encoded.size() > cut && (encoded[cut - 1] == '%' || (cut > 1 && encoded[cut - 2] == '%'))) {
            --cut;
        }
        std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the whole name
        for (const char ch : name) hash = (hash ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
        std::string tail = "~";
        for (int shift = 60; shift >= 0; shift -= 4) tail += kHex[(hash >> shift) & 15];
        encoded = encoded.substr(0, cut) + tail;
    }
    return encoded + kDriverFileExtension;
}

}  // namespace korvanel
