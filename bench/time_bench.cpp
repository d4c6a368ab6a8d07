#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// A minute of 48 kHz sound through the design with every network in, as
// korvanel-cli --time file:... --time-headroom runs it (the whole process:
// start, decoding, the response, the headroom), against a yardstick that
// decodes the same file with libsndfile and runs a dense 8-state filter with
// 8 outputs over it in a plain scalar loop. The target: at most 3 times the
// yardstick. Both run in each iteration, so a disturbance of the machine
// falls on both; `ratio` is their quotient over all iterations.
extern char** environ;

namespace {

constexpr int kRate = 48000;
constexpr int kSeconds = 60;

// A stereo 16-bit WAV of bass-heavy "music": a kick every half second, a
// bass line and a little high content, so every stage has work that is not
// silence (which some decoders and filters would shortcut).
std::string WriteMinuteOfSound(const std::filesystem::path& dir) {
    const std::string path = (dir / "minute.wav").string();
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (f == nullptr) throw std::runtime_error(path + ": " + sf_strerror(nullptr));
    constexpr double kTwoPi = 6.283185307179586;
    std::vector<double> frames(2 * kRate);
    for (int s = 0; s < kSeconds; ++s) {
        for (int k = 0; k < kRate; ++k) {
            const double t = s + static_cast<double>(k) / kRate;
            const double beat = std::fmod(t, 0.5);
            const double kick = std::exp(-beat * 18.0) * std::sin(kTwoPi * (45.0 + 60.0 * std::exp(-beat * 30.0)) * beat);
            const double bass = 0.3 * std::sin(kTwoPi * (55.0 + 27.5 * std::floor(std::fmod(t, 4.0))) * t);
            const double air = 0.05 * std::sin(kTwoPi * 3100.0 * t);
            frames[2 * k] = 0.5 * kick + bass + air;
            frames[2 * k + 1] = 0.5 * kick + bass - air;
        }
        sf_writef_double(f, frames.data(), kRate);
    }
    sf_close(f);
    return path;
}

// The yardstick: decode, mix to mono, x = A x + B u and y = C x + D u with
// dense 8 x 8 matrices, every output's peak kept so nothing is left out.
double Yardstick(const std::string& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (f == nullptr) throw std::runtime_error(path + ": " + sf_strerror(nullptr));
    constexpr std::size_t n = 8;
    std::array<double, n * n> a{}, c{};
    std::array<double, n> b{}, d{}, x{}, next{}, peak{};
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            a[i * n + j] = (i == j ? 0.9 : 0.0) + 0.01 * std::sin(static_cast<double>(i * n + j));
            c[i * n + j] = std::cos(static_cast<double>(i + 3 * j));
        }
        b[i] = 0.1 * static_cast<double>(i + 1);
        d[i] = 0.01 * static_cast<double>(i);
    }
    const std::size_t channels = static_cast<std::size_t>(info.channels);
    std::vector<double> chunk(65536 * channels);
    for (sf_count_t got; (got = sf_readf_double(f, chunk.data(), 65536)) > 0;) {
        for (sf_count_t k = 0; k < got; ++k) {
            double u = 0.0;
            for (std::size_t ch = 0; ch < channels; ++ch) u += chunk[static_cast<std::size_t>(k) * channels + ch];
            u /= static_cast<double>(channels);
            for (std::size_t i = 0; i < n; ++i) {
                double y = d[i] * u;
                for (std::size_t j = 0; j < n; ++j) y += c[i * n + j] * x[j];
                peak[i] = std::max(peak[i], std::abs(y));
            }
            for (std::size_t i = 0; i < n; ++i) {
                double v = b[i] * u;
                for (std::size_t j = 0; j < n; ++j) v += a[i * n + j] * x[j];
                next[i] = v;
            }
            x = next;
        }
    }
    sf_close(f);
    double all = 0.0;
    for (double p : peak) all += p;
    return all;
}

// korvanel-cli with `args`, its output to /dev/null; throws unless it exits 0.
void RunCli(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = KORVANEL_CLI;
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start " + program);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(program + " failed");
}

struct Fixture {
    std::filesystem::path dir;
    std::string wav;
    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvanel_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        dir = pattern;
        wav = WriteMinuteOfSound(dir);
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_MinuteOfSoundOverYardstick(benchmark::State& state) {
    static Fixture fixture;
    const std::vector<std::string> args{"--compensator", "--lowup", "--zobel", "--set", "InputLevel=2",
                                        "--time", "file:" + fixture.wav, "--time-headroom"};
    // One uncounted run of each: the file and the program in the page cache.
    benchmark::DoNotOptimize(Yardstick(fixture.wav));
    RunCli(args);
    double cli = 0.0, yard = 0.0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Yardstick(fixture.wav));
        auto t1 = std::chrono::steady_clock::now();
        RunCli(args);
        auto t2 = std::chrono::steady_clock::now();
        yard += Seconds(t1 - t0);
        cli += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t2 - t1));
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["cli_s"] = cli / runs;
    state.counters["yardstick_s"] = yard / runs;
    state.counters["ratio"] = cli / yard;
}
BENCHMARK(BM_MinuteOfSoundOverYardstick)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
