/*
 * Holds the main window's layout as constant tables: group frames, labels, input fields, derived
 * values and check boxes. An entry names its group and gives a place within it; entries of G::None
 * are placed in the coordinates the frames themselves use. Nothing links a label to its field but
 * their positions, so moving a row means changing the same top in several tables. Each table is
 * built on the first call and lives until the program ends, so callers may keep the reference.
 */
#include "main_layout.h"

namespace korvanel::gui {

namespace {
using G = GroupId;
using F = InputField;
using D = DerivedField;

constexpr int kW = 60, kH = 23;  // edit field size unless stated
}  // namespace

// Rectangles are left, top, width and height: the first frame ends at 8 + 218 = 226, which leaves
// a gap of 6 before the next at 232. An entry carries no GroupId, so keep the order when editing.
// Frequencies gets only its frame here; no other table names it.
const std::array<GroupLayout, 8>& Groups() {
    static const std::array<GroupLayout, 8> groups{{
        {"Loudspeaker and box", {8, 0, 218, 329}},
        {"Compensator", {232, 0, 140, 240}},
        {"LowUp Filter", {232, 245, 140, 113}},
        {"Zobel", {8, 360, 171, 144}},
        {"Frequencies", {88, 512, 91, 153}},
        {"Show Impedances", {210, 363, 162, 88}},
        {"Show Transmissions", {210, 456, 162, 68}},
        {"Show Outputs", {210, 528, 162, 155}},
    }};
    return groups;
}

// One row shows how the tables fit: at top 193 the name Cbx stands at 6, its field covers 32 to
// 92, the unit follows at 98, a second field covers 129 to 189 and its unit stands at 193. A top
// of -1 is valid and puts the row just above the group's origin.
const std::vector<LabelLayout>& Labels() {
    static const std::vector<LabelLayout> labels{
        // Loudspeaker and box: names at 6, units at 98 and 193.
        {G::Speaker, "Sd", 6, -1}, {G::Speaker, "cm2", 98, -1},
        {G::Speaker, "Bl", 6, 20}, {G::Speaker, "N/A", 98, 20},
        {G::Speaker, "Re", 6, 46}, {G::Speaker, "Ohm", 98, 46},
        {G::Speaker, "Le", 6, 66}, {G::Speaker, "mH", 98, 66},
        {G::Speaker, "Cms", 6, 95}, {G::Speaker, "mm/N", 98, 95}, {G::Speaker, "mH", 193, 95},
        {G::Speaker, "Mms", 6, 116}, {G::Speaker, "g", 98, 116}, {G::Speaker, "mF", 193, 116},
        {G::Speaker, "Rms", 6, 137}, {G::Speaker, "kg/s", 98, 137}, {G::Speaker, "Ohm", 193, 137},
        {G::Speaker, "Vol", 6, 169}, {G::Speaker, "dm3", 98, 169},
        {G::Speaker, "Cbx", 6, 193}, {G::Speaker, "mm/N", 98, 193}, {G::Speaker, "mH", 193, 193},
        {G::Speaker, "Rbx", 6, 217}, {G::Speaker, "kg/s", 98, 217}, {G::Speaker, "Ohm", 193, 217},
        {G::Speaker, "Ctot", 6, 257}, {G::Speaker, "mm/N", 98, 257}, {G::Speaker, "mH", 193, 257},
        {G::Speaker, "Qtc", 6, 282},
        // Compensator: names at 6 or 7, units at 101 to 103.
        {G::Compensator, "Rco1", 6, 0}, {G::Compensator, "kOhm", 102, 0},
        {G::Compensator, "Rco2", 6, 24}, {G::Compensator, "kOhm", 102, 24},
        {G::Compensator, "Cco1", 6, 48}, {G::Compensator, "uF", 102, 48},
        {G::Compensator, "Rgy1", 7, 77}, {G::Compensator, "kOhm", 102, 77},
        {G::Compensator, "Rgy2", 7, 99}, {G::Compensator, "kOhm", 102, 99},
        {G::Compensator, "Cgy", 7, 121}, {G::Compensator, "nF", 103, 121},
        {G::Compensator, "Lgy", 7, 150}, {G::Compensator, "Henry", 101, 150},
        {G::Compensator, "DipFr", 6, 171}, {G::Compensator, "Hz", 103, 171},
        {G::Compensator, "Qcmp", 6, 194},
        // LowUp Filter.
        {G::LowUp, "Rlu1", 7, 0}, {G::LowUp, "kOhm", 102, 0},
        {G::LowUp, "Rlu2", 7, 24}, {G::LowUp, "kOhm", 102, 24},
        {G::LowUp, "Rlu3", 7, 48}, {G::LowUp, "kOhm", 102, 48},
        {G::LowUp, "Clu1", 7, 72}, {G::LowUp, "nF", 103, 72},
        // Zobel.
        {G::Zobel, "Rzo1", 6, 0}, {G::Zobel, "Ohm", 121, 0},
        {G::Zobel, "Lzo1", 7, 21}, {G::Zobel, "mH", 121, 21},
        {G::Zobel, "Czo1", 6, 42}, {G::Zobel, "uF", 121, 42},
        {G::Zobel, "Rzo2", 6, 72}, {G::Zobel, "Ohm", 121, 72},
        {G::Zobel, "Czo2", 6, 94}, {G::Zobel, "uF", 121, 94},
        // Free-standing.
        {G::None, "Input Level", 12, 339}, {G::None, "V", 120, 341},
    };
    return labels;
}

// The rows missing from the loudspeaker group, at 193, 257 and 282, hold derived values only. Vbx
// is the field beside the label "Vol". InputLevel is narrower than the rest: 73 + 40 = 113 keeps
// it clear of its unit at 120.
const std::vector<InputLayout>& InputLayouts() {
    static const std::vector<InputLayout> inputs{
        {F::Sd, G::Speaker, {32, -1, kW, kH}},   {F::Bl, G::Speaker, {32, 20, kW, kH}},
        {F::Re, G::Speaker, {32, 46, kW, kH}},   {F::Le, G::Speaker, {32, 66, kW, kH}},
        {F::Cms, G::Speaker, {32, 95, kW, kH}},  {F::Mms, G::Speaker, {32, 116, kW, kH}},
        {F::Rms, G::Speaker, {32, 137, kW, kH}}, {F::Vbx, G::Speaker, {32, 169, kW, kH}},
        {F::Rbx, G::Speaker, {32, 217, kW, kH}},
        {F::Rco1, G::Compensator, {38, 0, kW, kH}},  {F::Rco2, G::Compensator, {38, 24, kW, kH}},
        {F::Cco1, G::Compensator, {38, 48, kW, kH}}, {F::Rgy1, G::Compensator, {38, 77, kW, kH}},
        {F::Rgy2, G::Compensator, {38, 99, kW, kH}}, {F::Cgy, G::Compensator, {38, 121, kW, kH}},
        {F::Rlu1, G::LowUp, {38, 0, kW, kH}},  {F::Rlu2, G::LowUp, {38, 24, kW, kH}},
        {F::Rlu3, G::LowUp, {38, 48, kW, kH}}, {F::Clu1, G::LowUp, {38, 72, kW, kH}},
        {F::Rzo1, G::Zobel, {49, 0, kW, kH}},  {F::Lzo1, G::Zobel, {49, 21, kW, kH}},
        {F::Czo1, G::Zobel, {49, 42, kW, kH}}, {F::Rzo2, G::Zobel, {49, 72, kW, kH}},
        {F::Czo2, G::Zobel, {49, 94, kW, kH}},
        {F::InputLevel, G::None, {73, 336, 40, kH}},
    };
    return inputs;
}

// Most loudspeaker values stand at 129, to the right of the input in the same row. Cbx and Ctot
// stand at 32 instead, in the input column, because their rows have no input.
const std::vector<DerivedLayout>& DerivedLayouts() {
    static const std::vector<DerivedLayout> derived{
        {D::Lcms, G::Speaker, {129, 95, kW, kH}},   {D::Cmms, G::Speaker, {129, 116, kW, kH}},
        {D::Rrms, G::Speaker, {129, 137, kW, kH}},  {D::Cbx, G::Speaker, {32, 193, kW, kH}},
        {D::Lcbx, G::Speaker, {129, 193, kW, kH}},  {D::Rrbx, G::Speaker, {129, 217, kW, kH}},
        {D::Ctot, G::Speaker, {32, 257, kW, kH}},   {D::Lctot, G::Speaker, {129, 257, kW, kH}},
        {D::Qtc, G::Speaker, {129, 282, kW, kH}},
        {D::Lgy, G::Compensator, {38, 150, kW, kH}}, {D::DipFreq, G::Compensator, {38, 171, kW, kH}},
        {D::Qcomp, G::Compensator, {38, 194, kW, kH}},
    };
    return derived;
}

// The two numbers of an entry are its top and an index. The indexes 0 to 11 each occur once, on
// the boxes named Show, and do not follow the order on screen: "Spl Spkr+box" comes first in its
// group but has 9. The three Use boxes have -1 in its place. Boxes stand 16 apart, but the step
// from 64 to 90 sets the Use boxes off from those above.
const std::vector<CheckLayout>& CheckLayouts() {
    static const std::vector<CheckLayout> checks{
        {"CbxShowZspkr", "Z Spkr in Air", G::ShowImpedances, 0, 0},
        {"CbxShowZspkrInBox", "Z Spkr in Box", G::ShowImpedances, 16, 1},
        {"CbxShowZzobel", "Z Zobel", G::ShowImpedances, 32, 2},
        {"CbxShowZzobelSpkrBox", "Z Zobel+Spkr in Box", G::ShowImpedances, 48, 3},
        {"CbxShowLowUp", "LowUp", G::ShowTransmissions, 0, 4},
        {"CbxShowComp", "Compensator", G::ShowTransmissions, 16, 5},
        {"CbxShowAll", "All", G::ShowTransmissions, 32, 6},
        {"CbxShowSpl", "Spl Spkr+box", G::ShowOutputs, 0, 9},
        {"CbxShowConeVelocity", "Cone Velocity cm/s", G::ShowOutputs, 16, 7},
        {"CbxShowSpeakerX", "Speaker X 0.1 mm", G::ShowOutputs, 32, 8},
        {"CbxShowAmpV", "Amplifier V Out", G::ShowOutputs, 48, 10},
        {"CbxShowAmpI", "Amplifier I Out x10", G::ShowOutputs, 64, 11},
        {"CbxUseCompensator", "Use Compensator", G::ShowOutputs, 90, -1},
        {"CbxUseLowUp", "Use Low-Up", G::ShowOutputs, 106, -1},
        {"CbxUseZobel", "Use Zobel", G::ShowOutputs, 122, -1},
    };
    return checks;
}

}  // namespace korvanel::gui
