// The sound-file reader on arbitrary bytes, through libsndfile's reading
// from memory: it must end; what it accepts is sound the time response can
// take (a rate above 0, at least one sample, every one finite); what it
// refuses names the file and leaves the caller's samples alone.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "sound/sound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    korvanel::SoundSamples s{-1.0, {7.0}};
    std::string error;
    if (!korvanel::sound::ReadSoundBytes(bytes, "input.wav", s, error)) {
        FUZZ_CHECK(error.rfind("input.wav: ", 0) == 0, error);
        FUZZ_CHECK(s.rate == -1.0 && s.mono.size() == 1 && s.mono[0] == 7.0, "refused input changed the samples");
        return 0;
    }
    FUZZ_CHECK(s.rate > 0.0 && std::isfinite(s.rate), "rate");
    FUZZ_CHECK(!s.mono.empty(), "no samples accepted");
    for (double v : s.mono) FUZZ_CHECK(std::isfinite(v), "a sample is not finite");
    return 0;
}
