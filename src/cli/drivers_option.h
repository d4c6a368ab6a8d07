#pragma once
#include <memory>
#include <ostream>
#include <string>

#include "core/drivers/driver.h"
#include "core/drivers/driver_library.h"
#include "core/form/main/parameter_form.h"
#include "core/model/limits.h"

// The command line's driver library: --drivers, --driver, --list-drivers,
// --save-driver with --replace, and a driver typed as a data sheet (--ts).
namespace korvanel::cli {

struct DriverOptions {
    std::string folder;  // --drivers; empty: the folder the environment names
    bool use_given = false;
    std::string use;  // --driver: the library driver typed into the fields
    bool list = false;
    bool save_given = false;
    std::string save;  // --save-driver: the name the resulting driver is stored under
    bool replace = false;
    bool ts_given = false;
    Driver ts;  // --ts, already worked out into element values

    // Whether the library has to be opened at all.
    bool NeedsLibrary() const { return use_given || list || save_given; }
};

// --list-drivers and --replace (no value).
bool IsDriverFlag(const std::string& arg);
void SetDriverFlag(const std::string& arg, DriverOptions& options);
// --drivers, --driver, --save-driver, --ts (each takes a value).
bool IsDriverOption(const std::string& arg);
// False with a one-line usage message when the value is not usable: an empty
// folder or name, a name the library cannot store, a --ts list with an
// unknown or repeated key, a bad number or an incomplete or inconsistent set.
bool ParseDriverOption(const std::string& arg, const std::string& value, DriverOptions& options, std::string& error);
// The combinations that cannot run, once every option is known.
bool CheckDriverOptions(const DriverOptions& options, std::string& error);

// The library as a run uses it: opened and checked before anything is
// written, the drivers typed into the design, the listing, the final save.
class DriverRun {
public:
    explicit DriverRun(const DriverOptions& options);

    // Opens the library when an option needs it, writing nothing (a new one
    // holds the default driver until Finish), and checks the names of
    // --driver and --save-driver against it. 0 to go on; else the exit
    // status, the message on `err`: 1 when the library cannot be read or
    // could not be made, 2 for an unknown or taken name.
    int Prepare(std::ostream& err);
    // --driver, then --ts: their seven values typed into the fields and
    // stored exactly, their Xmax and Pe into `limits` (0 clears a limit).
    void TypeInto(ParameterForm& form, InputFieldsView& fields, Limits& limits) const;
    // --list-drivers: the library tab-separated on `out` under a header line,
    // the files that are not drivers on `err`.
    void PrintList(std::ostream& out, std::ostream& err) const;
    // --save-driver, before anything is written: whether the design's driver
    // can be stored (every value finite and not below 0). True, or false with
    // the message on `err` (a usage error).
    bool CheckSave(const ParameterSet& design, const Limits& limits, std::ostream& err) const;
    // The end of a run that succeeded: --save-driver stores the design's
    // driver with its Xmax and Pe limits, and a new library is started. 0, or
    // the exit status with the message on `err`: 2 when another program saved
    // the name first, 1 when the library could not be written.
    int Finish(const ParameterSet& design, const Limits& limits, std::ostream& err);

private:
    const DriverOptions& options_;
    std::unique_ptr<DriverLibrary> library_;
};

// The texts of the driver typed into the seven fields, then its exact values
// stored and every derived value recomputed from them, so the design holds
// the driver bit for bit. A Bl of 0 is stored as 1, as the field stores a typed 0.
void TypeDriver(const Driver& d, ParameterForm& form, InputFieldsView& fields);

std::string DriverUsageText();

}  // namespace korvanel::cli
