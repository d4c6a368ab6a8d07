#pragma once
#include <string>

#include "core/transient/time_response.h"

// The rows of a time response as CSV: a header, then t_s and each signal the
// chain has in SI units, every number in full precision.
namespace korvanel {

class TimeCsvSink : public TimeRowSink {
public:
    TimeCsvSink();
    void Rows(const TimeBlock& block) override;
    const std::string& Text() const { return text_; }

private:
    bool header_ = false;
    std::string text_;
};

}  // namespace korvanel
