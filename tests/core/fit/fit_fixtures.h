#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/fit/driver_fit.h"
#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"
#include "core/model/curve_store.h"

// Measurements made by the program's own sweep, for drivers typed into the
// form as a user types them.
namespace korvanel::testing {

// Field texts in the display units (cm2, N/A, Ohm, mH, mm/N, g, kg/s).
struct DriverTexts {
    const char* name;
    const char* Sd;
    const char* Bl;
    const char* Re;
    const char* Le;
    const char* Cms;
    const char* Mms;
    const char* Rms;
};

// A small midrange, an 8-inch woofer of high Q (weak motor) and a 15-inch of
// low Q (strong motor): fs from about 29 to 89 Hz, Qts from 0.2 to 1.
const std::vector<DriverTexts>& Drivers();

class SweptDriver {
public:
    explicit SweptDriver(const DriverTexts& d);
    void Type(InputField f, const std::string& text) { fields_.WriteText(f, text); }
    const ParameterSet& Params() const { return form_.Params(); }
    // The sweep's curve of 1001 points from 10 Hz to 10 kHz, with or without its phase.
    ImpedanceData Measure(Curve c, bool with_phase) const;

private:
    ParameterForm form_;
    MemoryInputFields fields_{form_};
};

// Each point's complex value (or magnitude, without phase) times 1 + e with
// e normal of standard deviation `relative` (in each of its parts), seeded.
ImpedanceData WithNoise(const ImpedanceData& data, double relative, unsigned seed);

double Relative(double value, double expected);

}  // namespace korvanel::testing
