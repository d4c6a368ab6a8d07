#include "core/text/text_scanner.h"

namespace korvanel {

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

void TextScanner::Advance() {
    const char c = text_[pos_];
    // A CR LF pair is one line end: the CR counts it, its LF does not.
    if (c == '\r' || (c == '\n' && (pos_ == 0 || text_[pos_ - 1] != '\r'))) ++line_;
    ++pos_;
}

std::size_t TextScanner::SkipBlanks() {
    std::size_t skipped = 0;
    while (!AtEnd() && IsBlank(text_[pos_])) {
        Advance();
        ++skipped;
    }
    return skipped;
}

std::string_view TextScanner::TakeToken() {
    const std::size_t start = pos_;
    while (!AtEnd() && !IsBlank(text_[pos_]) && pos_ - start < kMaxToken) ++pos_;
    return text_.substr(start, pos_ - start);
}

void TextScanner::SkipLine() {
    while (!AtEnd()) {
        const char c = text_[pos_];
        Advance();
        if (c == '\n') return;
        if (c == '\r') {
            if (!AtEnd() && text_[pos_] == '\n') Advance();
            return;
        }
    }
}

}  // namespace korvanel
