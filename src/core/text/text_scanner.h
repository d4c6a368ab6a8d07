#pragma once
#include <cstddef>
#include <string_view>

// Walks the text of a number file the way a text-file reader of numbers does:
// blanks and control characters between numbers are skipped across lines, a
// number is the following run of visible characters, and the rest of a line
// is skipped up to its end, whichever of LF, CR LF or a lone CR ends it.
namespace korvanel {

class TextScanner {
public:
    // Longest token taken; the rest of a longer run is left for SkipLine.
    static constexpr std::size_t kMaxToken = 255;

    explicit TextScanner(std::string_view text) : text_(text) {}

    // Skips characters with codes 0 to 32, line ends included. Returns how
    // many were skipped.
    std::size_t SkipBlanks();
    // The run of characters above code 32 at the cursor, at most kMaxToken.
    std::string_view TakeToken();
    // Moves past the end of the current line.
    void SkipLine();

    bool AtEnd() const { return pos_ >= text_.size(); }
    // 1-based line of the cursor, counting each line end once.
    int Line() const { return line_; }
    // Offset of the cursor in the text, for a reader that goes on by itself.
    std::size_t Position() const { return pos_; }

private:
    void Advance();

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace korvanel
