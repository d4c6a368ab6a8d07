/*
 * Checks that sound files are read as one mono channel with its rate, and that unusable ones are
 * refused with a reason. The first test writes stereo files in two formats and compares the mix
 * with means worked out by hand. The second holds each bad input as a byte string, gives it to
 * ReadSoundBytes, then writes it to disk for SndfileReader, so both ways in must refuse it for the
 * same reason.
 */
#include "sound/sound_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/sound_fixture.h"
#include "support/temp_dir.h"

namespace korvanel::sound {
namespace {

using korvanel::testing::ReadBytes;
using korvanel::testing::TempDir;
using korvanel::testing::WriteBytes;
using korvanel::testing::WriteSound;

TEST(SoundFile, MixesChannelsToTheirMeanAtTheFilesRate) {
    TempDir dir;
    // Two channels interleaved make three frames: (0.5 - 0.25) / 2 = 0.125, (0.25 + 0.25) / 2 =
    // 0.25 and (-1 + 0) / 2 = -0.5. These values are exact in floats, so the WAV is held to a
    // tolerance of 0.
    const std::vector<double> stereo{0.5, -0.25, 0.25, 0.25, -1.0, 0.0};
    for (int format : {korvanel::testing::kWavFloat, korvanel::testing::kFlac}) {
        const std::string path = dir / (format == korvanel::testing::kFlac ? "a.flac" : "a.wav");
        ASSERT_TRUE(WriteSound(path, format, 44100, 2, stereo));
        SndfileReader reader;
        SoundSamples s;
        std::string error;
        ASSERT_TRUE(reader.Read(path, s, error)) << error;
        EXPECT_EQ(s.rate, 44100.0);
        // Stops here on a wrong size, before the indexing below could run past the end.
        ASSERT_EQ(s.mono.size(), 3u);
        // 16 bits hold them to within a step of 2^-15.
        const double tol = format == korvanel::testing::kFlac ? 1.0 / 32768 : 0.0;
        EXPECT_NEAR(s.mono[0], 0.125, tol);
        EXPECT_NEAR(s.mono[1], 0.25, tol);
        EXPECT_NEAR(s.mono[2], -0.5, tol);
    }
}

// Each refusal says why, names the file and leaves what it was given alone.
// Found by the fuzzer: its STREAMINFO declares a length of hours.
constexpr char kLongFlac[] =
        "\x66\x4c\x61\x43\x00\x00\x00\x22\x10\x00\x10\x00\x00\x00\x4f\x00\x00\x4f\x0a\xc4\x40\xff\xff\xff"
        "\xff\x40\x01\x06\x6b\x69\xe9\xe3\xa5\x6a\x17\xc5\x8b\x82\x46\x07\xde\x5d\x84\x00\x00\x28\x20\x00"
        "\x00\x00\x72\x65\x66\x65\x72\x65\x6e\x63\x65\x20\x6c\x69\x62\x46\x4c\x41\x43\x20\x31\x2e\x34\x2e"
        "\x32\x20\x32\x30\x32\x32\x31\x30\xff\xff\xff\xff\x32\x32\x00\x00\x00\x00\xff\xf8\x08\xa0\x69\x3f"
        "\x18\x11\x34\x49\x85\x7e\xad\x7e\x56\x4a\x4a\xe5\x3e\xe0\x70\xa1\xf1\x21\x61\x63\xe7\x08\x2a\x97"
        "\xf6\xae\xca\xc9\xc8\x5e\xa7\xc6\x5f\x16\x3a\x2c\x28\x2c\x27\x02";

TEST(SoundFile, RefusesWhatIsNotWholeFiniteSound) {
    TempDir dir;
    const std::string wav = dir / "full.wav";
    ASSERT_TRUE(WriteSound(wav, korvanel::testing::kWav16, 8000, 1, std::vector<double>(400, 0.5)));
    const std::string bytes = ReadBytes(wav);
    const std::string silent = dir / "silent.wav";
    ASSERT_TRUE(WriteSound(silent, korvanel::testing::kWav16, 8000, 1, {}));
    const std::string nan_wav = dir / "nan.wav";
    ASSERT_TRUE(WriteSound(nan_wav, korvanel::testing::kWavFloat, 8000, 1,
                           {0.0, std::numeric_limits<double>::quiet_NaN(), 0.0}));
    // Losing 101 bytes takes 50 samples of 16 bits and half of another. The header kept in
    // header.wav still declares 400 samples, so it counts as cut short, while silent.wav was
    // written with none. The NaN at index 1 is reported as sample 2, counting from one.
    struct Case {
        std::string name, bytes, reason;
    } cases[] = {
        {"cut.wav", bytes.substr(0, bytes.size() - 101), "cut short"},
        {"text.wav", "Sd 466\nBl 10.5\n", "not a sound file"},
        {"empty.wav", "", "not a sound file"},
        {"header.wav", bytes.substr(0, 44), "cut short"},
        {"silent.wav", ReadBytes(silent), "no samples"},
        {"nan.wav", ReadBytes(nan_wav), "sample 2 is not a finite number"},
        // A FLAC header that declares far more samples than the file holds:
        // no memory is taken for them.
        {"long.flac", std::string(kLongFlac, sizeof kLongFlac - 1), "longer than 600 s"},
    };
    for (const Case& c : cases) {
        SoundSamples s{123.0, {1.0}};
        std::string error;
        EXPECT_FALSE(ReadSoundBytes(c.bytes, c.name, s, error)) << c.name;
        EXPECT_NE(error.find(c.name + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(s.rate, 123.0);
        EXPECT_EQ(s.mono.size(), 1u);
        // From the disk the same.
        const std::string path = dir / c.name;
        // For silent.wav and nan.wav this replaces the file with the same bytes, already held in
        // cases.
        WriteBytes(path, c.bytes);
        SndfileReader reader;
        EXPECT_FALSE(reader.Read(path, s, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
}  // namespace korvanel::sound
