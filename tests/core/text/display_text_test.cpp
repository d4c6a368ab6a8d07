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

// A name from a shared file must not command the terminal it is printed on,
// nor split a one-line message.
TEST(DisplayTextTest, ControlsAreShownEscapedOnOneLine) {
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"Acme\x1b]0;owned\x07", "Acme\\x1b]0;owned\\x07"},      // a title-setting sequence
        {"two\nlines\r\n", "two\\nlines\\r\\n"},
        {"a\tb", "a\\tb"},
        {std::string("\0" "5", 2), "\\x005"},
        {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
        {"\xC2\x9B" "2J", "\\u009b2J"},                             // CSI as a C1 control
        {"\xC2\x80\xC2\x9F\xC2\xA0", "\\u0080\\u009f\xC2\xA0"},  // no-break space is text
        {"\x1b\xFF", "\\x1b" + kFffd},
        {"C:\\drivers ~ 8\"", "C:\\drivers ~ 8\""},                // printable ASCII stays
    };
    for (const auto& c : cases) {
        const std::string shown = DisplayText(c.bytes);
        EXPECT_EQ(shown, c.shown) << c.bytes;
        EXPECT_EQ(DisplayText(shown), shown) << "shown again: " << shown;
    }
}

}  // namespace
}  // namespace korvanel
