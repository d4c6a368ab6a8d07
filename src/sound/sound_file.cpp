/*
 * Reads a sound file through libsndfile, from a path or from bytes in memory, and averages its
 * channels into one run of mono samples. Both entry points open a handle and pass it to Decode,
 * which checks the header, reads chunk by chunk and compares the frames read with the number
 * declared. The samples are built in a local object and moved to the caller only after the last
 * check, so a refused file leaves the output as it was. For bytes in memory, callbacks over
 * MemoryFile take the place of the file.
 */
#include "sound/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/transient/time_signal.h"

namespace korvanel::sound {

namespace {

// unique_ptr calls this only for a non-null handle, so a failed open closes nothing.
struct Closer {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using SoundHandle = std::unique_ptr<SNDFILE, Closer>;

// Frames read per call: a long file is mixed down as it is read.
constexpr sf_count_t kChunkFrames = 65536;
// Room taken at once for the samples (a minute at 48 kHz); more grows as
// they are read.
constexpr sf_count_t kReserveFrames = sf_count_t{1} << 22;

// libsndfile reads a WAV or AIFF whose data chunk ends before its declared
// length as a shorter file, and says so only in its log ("data : 800
// (should be 699)"); a file cut short in the middle is refused here.
bool DataChunkCutShort(SNDFILE* file) {
    std::string log(16384, '\0');
    sf_command(file, SFC_GET_LOG_INFO, log.data(), static_cast<int>(log.size()));
    std::size_t start = 0;
    while (start < log.size() && log[start] != '\0') {
        std::size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        const std::string_view line(log.data() + start, end - start);
        // SSND is the name of the AIFF data chunk. Testing how the line starts keeps a length
        // remark about another chunk, such as RIFF, from refusing the file.
        if ((line.starts_with("data") || line.starts_with("SSND")) && line.find("(should be") != std::string_view::npos) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

bool Decode(SNDFILE* file, const SF_INFO& info, const std::string& name, SoundSamples& out, std::string& error) {
    if (info.samplerate <= 0 || info.channels <= 0) {
        error = name + ": the sound file names no sample rate or channels";
        return false;
    }
    if (DataChunkCutShort(file)) {
        error = name + ": the sound file is cut short: its samples end before its header says they do";
        return false;
    }
    if (info.frames <= 0) {
        error = name + ": the sound file holds no samples";
        return false;
    }
    // The header's length is the file's word only: a run is at most
    // kMaxTimeDuration long, and memory is taken as samples arrive.
    if (static_cast<double>(info.frames) > kMaxTimeDuration * static_cast<double>(info.samplerate)) {
        error = name + ": the sound file is longer than " + std::to_string(static_cast<int>(kMaxTimeDuration)) +
                " s, the longest time response";
        return false;
    }
    const auto channels = static_cast<std::size_t>(info.channels);
    SoundSamples s;
    s.rate = info.samplerate;
    s.mono.reserve(static_cast<std::size_t>(std::min<sf_count_t>(info.frames, kReserveFrames)));
    std::vector<double> chunk(static_cast<std::size_t>(kChunkFrames) * channels);
    for (;;) {
        // Counts in frames, not single values, so a stereo chunk fills up to 131072 doubles. Both
        // the end of the file and a read error end the loop; sf_error below tells them apart.
        const sf_count_t got = sf_readf_double(file, chunk.data(), kChunkFrames);
        if (got <= 0) break;
        for (sf_count_t f = 0; f < got; ++f) {
            double sum = 0.0;
            // The channels are interleaved: in stereo, frame 3 lies at indexes 6 and 7, and values
            // of 0.2 and 0.6 there give 0.4.
            for (std::size_t c = 0; c < channels; ++c) sum += chunk[static_cast<std::size_t>(f) * channels + c];
            const double v = sum / static_cast<double>(channels);
            // A NaN or infinity in one channel makes the mean non-finite too, so this single test
            // covers all channels of the frame.
            if (!std::isfinite(v)) {
                error = name + ": sample " + std::to_string(s.mono.size() + 1) + " is not a finite number";
                return false;
            }
            s.mono.push_back(v);
        }
        // Tested after each chunk, so reading stops at most one chunk beyond the declared length.
        if (static_cast<sf_count_t>(s.mono.size()) > info.frames) {
            error = name + ": the sound file holds more samples than its header declares";
            return false;
        }
    }
    // Comes before the count below, so that a read error is reported with libsndfile's own reason
    // and not as a file cut short.
    if (sf_error(file) != SF_ERR_NO_ERROR) {
        error = name + ": " + sf_strerror(file);
        return false;
    }
    // Only too few frames can get here, as a surplus was refused inside the loop.
    if (static_cast<sf_count_t>(s.mono.size()) != info.frames) {
        error = name + ": the sound file is cut short: " + std::to_string(s.mono.size()) + " of the " +
                std::to_string(info.frames) + " frames its header declares";
        return false;
    }
    out = std::move(s);
    return true;
}

// libsndfile's reading from memory.
struct MemoryFile {
    // A view, so the caller's bytes must stay in place until the handle is closed. Seek and
    // ReadBytes keep pos between 0 and the size.
    std::string_view bytes;
    sf_count_t pos = 0;
};

sf_count_t Length(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(m->bytes.size());
    sf_count_t to = offset;
    if (whence == SEEK_CUR) to = m->pos + offset;
    if (whence == SEEK_END) to = size + offset;
    // The end itself is a valid position. In 100 bytes, SEEK_END with -10 moves to 90, while
    // SEEK_END with 1 returns -1 and leaves pos alone.
    if (to < 0 || to > size) return -1;
    m->pos = to;
    return to;
}
sf_count_t ReadBytes(void* ptr, sf_count_t count, void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    // A read near the end is shortened: at position 90 of 100, a request for 20 bytes gives 10 and
    // the next one 0.
    const sf_count_t left = static_cast<sf_count_t>(m->bytes.size()) - m->pos;
    const sf_count_t n = count < left ? count : left;
    if (n <= 0) return 0;
    std::copy_n(m->bytes.data() + m->pos, n, static_cast<char*>(ptr));
    m->pos += n;
    return n;
}
sf_count_t WriteBytes(const void*, sf_count_t, void*) { return 0; }
sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

std::string OpenError(const std::string& name) {
    // Without a handle, sf_strerror describes the latest failed open, so this has to be called
    // before another file is opened.
    return name + ": not a sound file that can be read (" + sf_strerror(nullptr) + ")";
}

}  // namespace

bool SndfileReader::Read(const std::string& path, SoundSamples& out, std::string& error) {
    SF_INFO info{};
    SoundHandle file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        error = OpenError(path);
        return false;
    }
    return Decode(file.get(), info, path, out, error);
}

bool ReadSoundBytes(std::string_view bytes, const std::string& name, SoundSamples& out, std::string& error) {
    SF_VIRTUAL_IO io{Length, Seek, ReadBytes, WriteBytes, Tell};
    // Declared before the handle so that it is destroyed after it: libsndfile holds this pointer
    // until the file is closed.
    MemoryFile memory{bytes};
    SF_INFO info{};
    SoundHandle file(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!file) {
        error = OpenError(name);
        return false;
    }
    return Decode(file.get(), info, name, out, error);
}

}  // namespace korvanel::sound
