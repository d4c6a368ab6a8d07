#include <gtest/gtest.h>

#include <string>

#include "core/text/display_text.h"

namespace korvanel {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(DisplayTextTest, ValidUtf8StaysAndEveryBadByteIsReplaced) {
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"/data/box.param", "/data/box.param"},
        {"/data/caf\xC3\xA9.param", "/data/caf\xC3\xA9.param"},      // é in UTF-8
        {"/data/caf\xE9.param", "/data/caf" + kFffd + ".param"},      // é in Latin-1
        {"\xF0\x9F\x94\x8A", "\xF0\x9F\x94\x8A"},                     // a four-byte character
        {"\xC0\xAF", kFffd + kFffd},                                  // overlong "/"
        {"\xED\xA0\x80", kFffd + kFffd + kFffd},                      // a surrogate
        {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},          // above U+10FFFF
        {"a\xE2\x82", "a" + kFffd + kFffd},                           // cut short at the end
        {"\x80x\xFF", kFffd + "x" + kFffd},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayText(c.bytes), c.shown) << c.bytes;
}

}  // namespace
}  // namespace korvanel
