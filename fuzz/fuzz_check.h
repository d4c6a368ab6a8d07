#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// Shared by the fuzz targets: an invariant that fails aborts, which libFuzzer
// reports as a crash with the input saved, and the replay test as a failure.
#define FUZZ_CHECK(cond, what)                                                               \
    do {                                                                                     \
        if (!(cond)) {                                                                       \
            std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", __FILE__, __LINE__,   \
                         #cond, std::string(what).c_str());                                  \
            std::abort();                                                                    \
        }                                                                                    \
    } while (0)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace korvanel::fuzz {

// Reads an input as a few fixed header bytes and then texts separated by NUL,
// the one byte no text field or command line can carry.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size)
        : text_(reinterpret_cast<const char*>(data), size) {}

    // The next byte, 0 once the input is used up.
    std::uint8_t Byte() { return pos_ < text_.size() ? static_cast<std::uint8_t>(text_[pos_++]) : 0; }
    std::int16_t Int16() {
        const unsigned lo = Byte();
        const unsigned hi = Byte();
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
    }
    bool AtEnd() const { return pos_ >= text_.size(); }
    // Up to the next NUL or the end.
    std::string Text() {
        const std::size_t end = text_.find('\0', pos_);
        const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
        std::string t(text_.substr(pos_, stop - pos_));
        pos_ = stop == text_.size() ? stop : stop + 1;
        return t;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace korvanel::fuzz
