#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The scale state of the graph window: the positions of its five up-down
// controls, the values they stand for, the texts of the read-only fields
// beside them, the background choice, and the spans and shifts the traces
// are scaled with. Knows nothing of widgets or of redrawing: after a handler
// the host shows the returned text and, once the graph has been drawn at
// least once, redraws.
namespace korvanel {

// In the order of the graph settings file.
enum class ScaleControl { AmplitudePerDiv, AmplitudeOffset, NDivs, PhasePerDiv, PhaseOffset };
inline constexpr std::size_t kScaleControlCount = 5;

using ScalePositions = std::array<std::int16_t, kScaleControlCount>;
inline constexpr ScalePositions kDefaultScalePositions{2, 0, 10, 3, 4};

struct ScaleControlInfo {
    ScaleControl id;
    std::string_view up_down;  // "UdAmplitudePerDiv"
    std::string_view field;    // "TbxAmplitudePerDiv"
    std::int16_t min, max, increment, default_position;
};
// In settings file order.
const std::array<ScaleControlInfo, kScaleControlCount>& ScaleControls();
// The value a per-division control stands for at `position`; 0 for the
// other controls and for positions the control's table does not hold.
std::int32_t PerDivValue(ScaleControl c, std::int16_t position);

class GraphScales {
public:
    // As the graph window's creation leaves it: the positions are set (the
    // form's, or those read from the settings file) and the five handlers run
    // in the window's order, number of divisions first.
    explicit GraphScales(const ScalePositions& positions = kDefaultScalePositions);

    std::int16_t Position(ScaleControl c) const { return positions_[Index(c)]; }
    const ScalePositions& Positions() const { return positions_; }
    // What the toolkit does when an arrow is pressed or a settings file is
    // read: the position alone changes, unchecked; no handler runs.
    void SetPosition(ScaleControl c, std::int16_t position) { positions_[Index(c)] = position; }

    // The handlers: read the position, store the value, and return the new
    // text of the control's read-only field ("%2d" of the value). A position
    // that would leave a per-division value at zero or the number of
    // divisions below 1 is first replaced by the control's default position,
    // so the host should also show Position() again.
    const std::string& UdAmplitudePerDivClick();
    const std::string& UdAmplitudeOffsetClick();
    const std::string& UdnDivsClick();
    const std::string& UdPhasePerDivClick();
    const std::string& UdPhaseOffsetClick();
    const std::string& Click(ScaleControl c);  // the handler of that control

    const std::string& FieldText(ScaleControl c) const { return texts_[Index(c)]; }

    void CbxWhiteBkgdClick(bool checked) { white_bkgd_ = checked; }
    bool WhiteBkgd() const { return white_bkgd_; }

    std::int32_t AmplitudePerDiv() const { return amplitude_per_div_; }
    std::int32_t AmplitudeOffset() const { return amplitude_offset_; }
    std::int32_t NDivs() const { return n_divs_; }
    std::int32_t PhasePerDiv() const { return phase_per_div_; }
    std::int32_t PhaseOffset() const { return phase_offset_; }

    // Run by every grid drawing, and only there: the traces use the spans
    // and shifts as the last grid drawing left them.
    void ComputeSpans();
    std::int32_t AmplitudeSpan() const { return amplitude_span_; }
    std::int32_t AmplitudeShift() const { return amplitude_shift_; }
    std::int32_t PhaseSpan() const { return phase_span_; }
    std::int32_t PhaseShift() const { return phase_shift_; }

private:
    static std::size_t Index(ScaleControl c) { return static_cast<std::size_t>(c); }
    const std::string& Store(ScaleControl c, std::int32_t& variable, std::int32_t value);
    void RestoreDefault(ScaleControl c);

    ScalePositions positions_;
    std::array<std::string, kScaleControlCount> texts_;
    std::int32_t amplitude_per_div_ = 0;
    std::int32_t amplitude_offset_ = 0;
    std::int32_t n_divs_ = 0;
    std::int32_t phase_per_div_ = 0;
    std::int32_t phase_offset_ = 0;
    std::int32_t amplitude_span_ = 0;
    std::int32_t amplitude_shift_ = 0;
    std::int32_t phase_span_ = 0;
    std::int32_t phase_shift_ = 0;
    bool white_bkgd_ = false;
};

}  // namespace korvanel
