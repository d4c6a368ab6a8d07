// A whole design from arbitrary bytes: range, switches, shown curves, scale
// positions and background from a header, then the 25 field texts separated
// by NUL (fields without a text keep their default). Typed, swept and drawn;
// see CheckDesign for what must hold.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/model/parameter_set.h"
#include "design_check.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvanel::fuzz::InputReader in(data, size);
    korvanel::fuzz::Design d;
    d.range_index = in.Byte();
    const std::uint8_t switches = in.Byte();
    d.use_compensator = (switches & 1) != 0;
    d.use_low_up = (switches & 2) != 0;
    d.use_zobel = (switches & 4) != 0;
    d.white_bkgd = (switches & 8) != 0;
    const unsigned shown = static_cast<unsigned>(in.Byte()) | (static_cast<unsigned>(in.Byte()) << 8);
    for (std::size_t c = 0; c < d.show.size(); ++c) d.show[c] = ((shown >> c) & 1) != 0;
    for (auto& p : d.positions) p = in.Int16();
    for (const auto& info : korvanel::InputFields()) {
        d.texts[static_cast<std::size_t>(info.id)] = in.AtEnd() ? std::string(info.default_text) : in.Text();
    }
    static const auto work = std::make_unique<korvanel::fuzz::DesignWork>();
    const std::string problems = korvanel::fuzz::CheckDesign(d, *work);
    FUZZ_CHECK(problems.empty(), problems);
    return 0;
}
