#pragma once
#include <string>
#include <string_view>

#include "core/transient/sound_source.h"

// Sound files through libsndfile: WAV, FLAC and whatever else it reads,
// mixed to mono. Strict: a file libsndfile cannot open, one that holds
// fewer frames than its header declares, no samples at all, or a sample
// that is not a finite number is refused with the reason, and nothing of it
// is kept.
namespace korvanel::sound {

class SndfileReader : public SoundReader {
public:
    bool Read(const std::string& path, SoundSamples& out, std::string& error) override;
};

// The same for a file's bytes in memory; `name` names it in the messages.
bool ReadSoundBytes(std::string_view bytes, const std::string& name, SoundSamples& out, std::string& error);

}  // namespace korvanel::sound
