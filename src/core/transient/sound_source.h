#pragma once
#include <string>
#include <vector>

// A sound file as the time responses take it: its channels mixed to one
// (their mean) at its own sample rate, full scale +-1. The reading itself
// belongs to a library outside the core; the core sees only this.
namespace korvanel {

struct SoundSamples {
    double rate = 0.0;           // Hz
    std::vector<double> mono;    // one value per sample time
};

class SoundReader {
public:
    virtual ~SoundReader() = default;
    // False with the reason, naming the file, when it cannot be read as sound;
    // `out` is then left as it was.
    virtual bool Read(const std::string& path, SoundSamples& out, std::string& error) = 0;
};

}  // namespace korvanel
