/*
 * Shows the tolerance settings as text fields, starts a sampling run and reports its outcome. The
 * constructor fills the fields from the session's defaults; StartRun hands their raw text back
 * through Choices. While the session works, a 50 ms timer calls Poll, which moves the bar and,
 * once the session no longer runs, fetches the result text and unlocks the fields. Run wraps all
 * this in a modal loop and stops the timer and the session when the dialog closes.
 */
#include "tolerance_dialog.h"

#include <glibmm/main.h>

#include <algorithm>

#include "widget_style.h"

namespace korvanel::gui {

namespace {
// Indexed by ToleranceClass, like the entries and the session's percentages, so the order must
// follow that enum.
constexpr const char* kClassCaptions[kToleranceClassCount] = {"Resistors", "Capacitors, Lzo1", "Driver", "Box"};
constexpr int kValueColumns = 4;
}  // namespace

// Creates a caption whose underscored letter, pressed with Alt, moves the focus to the target. The
// grids get only a reference; labels_ owns the label through a pointer, so its address holds when
// the vector grows.
Gtk::Label& ToleranceDialog::Label(const std::string& text, Gtk::Widget& target) {
    labels_.push_back(std::make_unique<Gtk::Label>(text, true));
    labels_.back()->set_halign(Gtk::ALIGN_START);
    labels_.back()->set_mnemonic_widget(target);
    LabelFor(*labels_.back(), target);
    return *labels_.back();
}

ToleranceDialog::ToleranceDialog(Gtk::Window& parent, ToleranceSession& session)
    : Gtk::Dialog("Tolerances", parent, true),
      session_(session),
      values_frame_("Own tolerance of a value, % (empty: its class's)"),
      driver_spreads_("_Driver production spreads: Cms, Rms 15 %; Re, Bl, Mms 5 %", true),
      uniform_(distribution_, "_Uniform within the tolerance", true),
      gauss_(distribution_, "_Gauss, sigma = tolerance / 3", true),
      run_("_Run", true),
      cancel_("C_ancel", true) {
    set_border_width(8);
    const ToleranceChoices d = session_.Defaults();
    for (Gtk::Grid* g : {&classes_, &values_, &sampling_}) {
        g->set_row_spacing(4);
        g->set_column_spacing(6);
    }
    // Tolerances by class, in per cent.
    for (std::size_t k = 0; k < kToleranceClassCount; ++k) {
        Gtk::Entry& e = class_[k];
        // Caption and entry take a column each: class 2 has its caption in column 4 and its entry
        // in column 5.
        const int col = 2 * static_cast<int>(k);
        NameControl(e, "Tol" + std::string(ClassName(static_cast<ToleranceClass>(k))));
        e.set_width_chars(5);
        e.set_text(d.class_percent[k]);
        classes_.attach(Label(std::string(kClassCaptions[k]) + " %", e), col, 0);
        classes_.attach(e, col + 1, 0);
    }
    driver_spreads_.set_active(d.driver_spreads);
    classes_.attach(driver_spreads_, 0, 1, 2 * static_cast<int>(kToleranceClassCount), 1);
    // Each part's own, beside its name; the input level is no part.
    int slot = 0;
    for (const InputFieldInfo& info : InputFields()) {
        // The skipped entry still exists in value_, but is never shown or filled, so Choices reads
        // it as empty text.
        if (info.id == InputField::InputLevel) continue;
        Gtk::Entry& e = value_[static_cast<std::size_t>(info.id)];
        NameControl(e, "Tol" + std::string(info.name));
        e.set_width_chars(5);
        e.set_text(d.value_percent[static_cast<std::size_t>(info.id)]);
        // Counted by slot, not by id, so the skipped field leaves no gap. Slot 5 gives column 2
        // and row 1, with the entry in column 3.
        const int col = 2 * (slot % kValueColumns), row = slot / kValueColumns;
        values_.attach(Label(std::string(info.name), e), col, row);
        values_.attach(e, col + 1, row);
        ++slot;
    }
    values_.set_border_width(4);
    values_frame_.add(values_);
    // Sampling and the yield.
    (d.gauss ? gauss_ : uniform_).set_active(true);
    NameControl(samples_, "TolSamples");
    NameControl(seed_, "TolSeed");
    NameControl(yield_db_, "TolYieldDb");
    NameControl(band_low_, "TolBandLow");
    NameControl(band_high_, "TolBandHigh");
    samples_.set_text(d.samples);
    seed_.set_text(d.seed);
    yield_db_.set_text(d.yield_db);
    band_low_.set_text(d.band_low);
    band_high_.set_text(d.band_high);
    for (Gtk::Entry* e : {&samples_, &seed_, &yield_db_, &band_low_, &band_high_}) {
        e->set_width_chars(8);
        // Enter in one of these fields presses the default button, which is Run.
        e->set_activates_default(true);
    }
    sampling_.attach(uniform_, 0, 0, 2, 1);
    sampling_.attach(gauss_, 2, 0, 4, 1);
    sampling_.attach(Label("_Samples (1 to 100000):", samples_), 0, 1);
    sampling_.attach(samples_, 1, 1);
    sampling_.attach(Label("S_eed:", seed_), 2, 1);
    sampling_.attach(seed_, 3, 1, 3, 1);
    sampling_.attach(Label("_Yield within +- dB:", yield_db_), 0, 2);
    sampling_.attach(yield_db_, 1, 2);
    sampling_.attach(Label("o_ver Hz:", band_low_), 2, 2);
    sampling_.attach(band_low_, 3, 2);
    sampling_.attach(Label("to", band_high_), 4, 2);
    sampling_.attach(band_high_, 5, 2);

    Gtk::Box* run = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6));
    // The theme's bar is a thin line: centred beside the buttons, not stretched to their height.
    progress_.set_valign(Gtk::ALIGN_CENTER);
    run->pack_start(run_, Gtk::PACK_SHRINK);
    run->pack_start(progress_, Gtk::PACK_EXPAND_WIDGET);
    run->pack_start(cancel_, Gtk::PACK_SHRINK);
    StyleResultLabel(result_, "ToleranceResult");
    NameControl(result_, "ToleranceResult");
    Gtk::Box& box = *get_content_area();
    box.set_spacing(6);
    box.pack_start(classes_, Gtk::PACK_SHRINK);
    box.pack_start(values_frame_, Gtk::PACK_SHRINK);
    box.pack_start(sampling_, Gtk::PACK_SHRINK);
    box.pack_start(*run, Gtk::PACK_SHRINK);
    box.pack_start(result_, Gtk::PACK_EXPAND_WIDGET);
    add_button("_Close", Gtk::RESPONSE_CLOSE);
    // A button must be allowed to be the default before it can grab that role.
    run_.set_can_default(true);
    run_.grab_default();

    run_.signal_clicked().connect([this] { StartRun(); });
    // Only asks the session to cancel. The fields stay locked until Poll sees that the run has
    // ended.
    cancel_.signal_clicked().connect([this] { session_.Cancel(); });
    SetRunning(false);
    show_all_children();
}

// Passes the texts on unparsed; a refusal comes back as the error text of the session's Start.
ToleranceChoices ToleranceDialog::Choices() const {
    ToleranceChoices c;
    for (std::size_t k = 0; k < kToleranceClassCount; ++k) c.class_percent[k] = class_[k].get_text();
    for (std::size_t k = 0; k < kInputFieldCount; ++k) c.value_percent[k] = value_[k].get_text();
    c.driver_spreads = driver_spreads_.get_active();
    c.gauss = gauss_.get_active();
    c.samples = samples_.get_text();
    c.seed = seed_.get_text();
    c.yield_db = yield_db_.get_text();
    c.band_low = band_low_.get_text();
    c.band_high = band_high_.get_text();
    return c;
}

// Locking a container locks everything inside it. Close is left out, so the dialog can be closed
// during a run.
void ToleranceDialog::SetRunning(bool running) {
    for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{&classes_, &values_frame_, &sampling_, &run_}) {
        w->set_sensitive(!running);
    }
    cancel_.set_sensitive(running);
}

void ToleranceDialog::StartRun() {
    std::string error;
    // A refused start leaves the fields editable and starts no timer, so the user can correct the
    // text and run again.
    if (!session_.Start(Choices(), error)) {
        result_.set_text(error);
        return;
    }
    result_.set_text("Sampling...");
    progress_.set_fraction(0.0);
    SetRunning(true);
    // The samples are swept beside the toolkit's loop; the windows stay live.
    poll_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &ToleranceDialog::Poll), 50);
}

// The return value steers the timer: true keeps it ticking, false removes it. Finish is therefore
// called once per run, and only after Running has turned false.
bool ToleranceDialog::Poll() {
    progress_.set_fraction(std::clamp(session_.Progress(), 0.0, 1.0));
    if (session_.Running()) return true;
    std::string text;
    session_.Finish(text);
    result_.set_text(text);
    SetRunning(false);
    return false;
}

// Blocks in a nested main loop until the dialog is answered or closed. The timer goes first, so
// that Poll cannot fire again while the session is being stopped; disconnecting is harmless if no
// run was started. A run cut short this way never reaches Finish, so its text is not shown.
void ToleranceDialog::Run() {
    run();
    poll_.disconnect();
    hide();
    session_.Stop();
}

}  // namespace korvanel::gui
