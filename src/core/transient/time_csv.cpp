/*
 * Appends each block of rows to one growing string, writing the header when the first block
 * arrives. If no block comes, the text stays empty.
 */
#include "core/transient/time_csv.h"

#include "core/text/number_text.h"

namespace korvanel {

TimeCsvSink::TimeCsvSink() = default;

void TimeCsvSink::Rows(const TimeBlock& b) {
    auto exported = [&b](std::size_t k) {
        return b.column[k] != nullptr && static_cast<ChainSignal>(k) != ChainSignal::DriverI;
    };
    // The header takes its columns from this first block, so later blocks must have the same
    // signals present to stay aligned.
    if (!header_) {
        text_ += "t_s";
        for (std::size_t k = 0; k < kChainSignalCount; ++k) {
            if (exported(k)) text_.append(",").append(ChainSignalInfos()[k].column);
        }
        text_ += '\n';
        header_ = true;
    }
    for (std::size_t i = 0; i < b.count; ++i) {
        text_ += FormatCsv(b.Time(i));
        for (std::size_t k = 0; k < kChainSignalCount; ++k) {
            if (exported(k)) text_.append(",").append(FormatCsv(b.column[k][i]));
        }
        text_ += '\n';
    }
}

}  // namespace korvanel
