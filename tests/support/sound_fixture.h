#pragma once
#include <sndfile.h>

#include <string>
#include <vector>

// Small sound files made in the test with libsndfile, so that no binary
// fixture is kept: `frames` interleaved over `channels`.
namespace korvanel::testing {

inline bool WriteSound(const std::string& path, int format, int rate, int channels, const std::vector<double>& frames) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (f == nullptr) return false;
    const sf_count_t n = static_cast<sf_count_t>(frames.size()) / channels;
    const bool ok = sf_writef_double(f, frames.data(), n) == n;
    return sf_close(f) == 0 && ok;
}

inline constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
inline constexpr int kWavFloat = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
inline constexpr int kFlac = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;

}  // namespace korvanel::testing
