#pragma once
#include <complex>
#include <string>

#include "core/fit/impedance_data.h"
#include "core/fit/impedance_model.h"
#include "core/model/parameter_set.h"

// A driver's parameters fitted to its measured impedance, in free air or in
// its closed box, for designers who measure their own sample. The model is
// the sweep's (see impedance_model.h); the fit is least squares of the
// relative error over the band, solved from the classical reading of the
// curve (see start_values.h and least_squares.h).
namespace korvanel {

// Which mechanical value the user knows: the electrical fit gives Bl^2 Cms,
// Mms / Bl^2 and Bl^2 / Rms, so one of Bl and Mms must come from elsewhere.
enum class FitKeep { Bl, Mms };

struct FreeAirResult {
    double Re, Le, Cms, Mms, Rms, Bl;  // SI
    double fs, Qms, Qes, Qts, Vas;     // Hz, -, -, -, m³
    double error_percent;
};

// fc and Qtc are the driver's in the box from the fitted electrical values,
// without the box's losses: fc = 1 / (2 pi sqrt(Cmms (Lcms || Lcbx))), which
// is fs sqrt(1 + Vas / Vbx), and Qtc = (Re || Rrms) sqrt(Cmms / (Lcms ||
// Lcbx)), the form's Qtc.
struct BoxResult {
    double Vbx, Rbx;  // m³, kg/s
    double fc, Qtc;
    double error_percent;
};

// `kept` is Bl (N/A) with FitKeep::Bl or Mms (kg) with FitKeep::Mms; `Sd` in m² for Vas.
// False with a one-line message in `error`, `out` untouched, when the data,
// the band or the kept values are unusable, the band has fewer than 10
// points or no peak inside it, or the solve does not converge.
bool FitFreeAir(const ImpedanceData& data, const FitBand& band, FitKeep keep, double kept, double Sd,
                FreeAirResult& out, std::string& error);
// The free-air fit's electrical elements alone, for a caller that finds Bl
// otherwise (from a second measurement); the RMS error in per cent in
// `error_percent`. Refuses as FitFreeAir does, `out` untouched.
bool FitFreeAirElements(const ImpedanceData& data, const FitBand& band, FreeAirElements& out,
                        double& error_percent, std::string& error);
// The mechanical values and the figures of fitted elements once Bl is known
// (Sd in m² for Vas). False when any comes out not finite.
bool FreeAirResultOf(const FreeAirElements& e, double Bl, double Sd, double error_percent, FreeAirResult& out,
                     std::string& error);
// The driver's fields as they stand (SI ParameterSet: Re, Le, Cms, Mms, Rms, Bl, Sd used).
bool FitInBox(const ImpedanceData& data, const FitBand& band, const ParameterSet& driver, BoxResult& out,
              std::string& error);

// The model's impedance of a fitted result at f, for the preview over the measurement.
std::complex<double> FreeAirImpedance(const FreeAirResult& r, double f);
std::complex<double> BoxImpedance(const ParameterSet& driver, const BoxResult& r, double f);

}  // namespace korvanel
