/*
 * Collects the settings for an optimisation run, starts it in the session, follows it with a timer
 * and ends by keeping or undoing the result. Run blocks in the dialog's own loop; meanwhile the
 * button calls StartRun, which passes Choices() to the session and starts a 50 ms timer on Poll.
 * Poll shows the progress and, once the session has stopped running, fetches the result table and
 * enables Apply. The settings grid, which holds the start button, is greyed during a run, so a
 * second one cannot be started from it.
 */
#include "optimize_dialog.h"

#include <glibmm/main.h>
#include <glibmm/miscutils.h>

#include <algorithm>

#include "widget_style.h"

namespace korvanel::gui {

namespace {
// The row number in the combo box is cast to and from ESeries, so these names must stay in the
// order of that enum's values.
constexpr const char* kSeriesNames[] = {"exact", "E12", "E24", "E48", "E96"};
}  // namespace

// The session is held by reference and must outlive the dialog; d only supplies the starting
// values of the controls.
OptimizeDialog::OptimizeDialog(Gtk::Window& parent, OptimizeSession& session, const OptimizeChoices& d)
    : Gtk::Dialog("Optimize Networks", parent, true),
      session_(session),
      closed_box_(target_group_, "Closed-box high-pass, fc (Hz) and Q:"),
      from_file_(target_group_, "Target curve from an FRD file:"),
      file_("Target FRD file", Gtk::FILE_CHOOSER_ACTION_OPEN),
      hold_level_("Hold the present level"),
      use_compensator_("Use Compensator"),
      use_low_up_("Use Low-Up"),
      optimize_("_Optimize", true) {
    set_border_width(8);
    grid_.set_row_spacing(4);
    grid_.set_column_spacing(6);
    // The grid does not own what is attached by reference, so labels_ keeps the labels alive as
    // long as the dialog.
    const auto label = [this](const char* text) -> Gtk::Label& {
        labels_.push_back(std::make_unique<Gtk::Label>(text));
        labels_.back()->set_halign(Gtk::ALIGN_START);
        return *labels_.back();
    };
    fc_.set_text(d.fc);
    q_.set_text(d.q);
    level_.set_text(d.level);
    fc_.set_name("OptFc");
    q_.set_name("OptQ");
    level_.set_name("OptLevel");
    file_.set_name("OptTargetFile");
    file_.set_current_folder(Glib::get_current_dir());
    fc_.set_width_chars(8);
    q_.set_width_chars(6);
    level_.set_width_chars(8);
    grid_.attach(closed_box_, 0, 0, 2, 1);
    grid_.attach(fc_, 2, 0);
    grid_.attach(q_, 3, 0);
    grid_.attach(label("    at level (dB; empty: free):"), 0, 1, 2, 1);
    grid_.attach(level_, 2, 1);
    hold_level_.set_name("OptHoldLevel");
    hold_level_.set_active(d.hold_level);
    grid_.attach(hold_level_, 3, 1);
    grid_.attach(from_file_, 0, 2, 2, 1);
    grid_.attach(file_, 2, 2, 2, 1);
    band_low_.set_text(d.band_low);
    band_high_.set_text(d.band_high);
    band_low_.set_width_chars(8);
    band_high_.set_width_chars(8);
    grid_.attach(label("Band from / to (Hz):"), 0, 3, 2, 1);
    grid_.attach(band_low_, 2, 3);
    grid_.attach(band_high_, 3, 3);
    // Every value the optimiser changes stays within these.
    const auto bound = [&](Gtk::Entry& entry, const std::string& text, const char* name, int column, int row) {
        entry.set_text(text);
        entry.set_name(name);
        entry.set_width_chars(8);
        grid_.attach(entry, column, row);
    };
    grid_.attach(label("Resistors from / to (Ohm):"), 0, 4, 2, 1);
    bound(r_low_, d.r_low, "OptRLow", 2, 4);
    bound(r_high_, d.r_high, "OptRHigh", 3, 4);
    grid_.attach(label("Capacitors from / to (F):"), 0, 5, 2, 1);
    bound(c_low_, d.c_low, "OptCLow", 2, 5);
    bound(c_high_, d.c_high, "OptCHigh", 3, 5);
    use_compensator_.set_active(d.use_compensator);
    use_low_up_.set_active(d.use_low_up);
    grid_.attach(use_compensator_, 0, 6);
    grid_.attach(use_low_up_, 2, 6);
    // The free components under their network, two columns each.
    const auto add_free = [&](const std::vector<InputField>& fields, int column) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            free_.push_back(std::make_unique<Gtk::CheckButton>(std::string(Info(fields[i]).name)));
            free_fields_.push_back(fields[i]);
            free_.back()->set_active(std::find(d.free.begin(), d.free.end(), fields[i]) != d.free.end());
            const int col = column + static_cast<int>(i % 2);
            const int row = 7 + static_cast<int>(i / 2);
            grid_.attach(*free_.back(), col, row);
        }
    };
    // The compensator's boxes must be added first, because ShowNetworks tells the networks apart
    // by index.
    add_free(CompensatorComponents(), 0);
    add_free(LowUpComponents(), 2);
    grid_.attach(label("Series:"), 0, 10);
    for (const char* s : kSeriesNames) series_.append(s);
    series_.set_active(static_cast<int>(d.series));
    grid_.attach(series_, 1, 10);
    grid_.attach(optimize_, 3, 10);

    Gtk::Box& box = *get_content_area();
    box.set_spacing(6);
    box.pack_start(grid_, Gtk::PACK_SHRINK);
    box.pack_start(progress_, Gtk::PACK_SHRINK);
    StyleResultLabel(result_, "OptimizeResult");
    box.pack_start(result_, Gtk::PACK_EXPAND_WIDGET);
    add_button("_Cancel", Gtk::RESPONSE_CANCEL);
    apply_ = add_button("_Apply", Gtk::RESPONSE_APPLY);
    // Apply stays off until Poll has a finished result to offer.
    apply_->set_sensitive(false);

    // A held level is the design's own: a typed one would not be read.
    hold_level_.signal_toggled().connect([this] { level_.set_sensitive(!hold_level_.get_active()); });
    // The box was set before its handler was connected, so the entry's first state has to be set
    // by hand.
    level_.set_sensitive(!d.hold_level);
    use_compensator_.signal_toggled().connect([this] { ShowNetworks(); });
    use_low_up_.signal_toggled().connect([this] { ShowNetworks(); });
    optimize_.signal_clicked().connect([this] { StartRun(); });
    ShowNetworks();
    show_all_children();
}

// A component counts only while its network is in the chain.
void OptimizeDialog::ShowNetworks() {
    for (std::size_t i = 0; i < free_.size(); ++i) {
        // With four compensator components, for example, indexes 0 to 3 follow the compensator's
        // switch and the rest follow the Low-Up's.
        const bool compensator = i < CompensatorComponents().size();
        free_[i]->set_sensitive(compensator ? use_compensator_.get_active() : use_low_up_.get_active());
    }
}

OptimizeChoices OptimizeDialog::Choices() const {
    OptimizeChoices c;
    c.fc = fc_.get_text();
    c.q = q_.get_text();
    c.level = level_.get_text();
    c.hold_level = hold_level_.get_active();
    if (from_file_.get_active()) {
        c.target_file = file_.get_filename();
        // Chosen nothing: a name no file has, so the reader says so.
        if (c.target_file.empty()) c.target_file = "(no file chosen)";
    }
    c.band_low = band_low_.get_text();
    c.band_high = band_high_.get_text();
    c.r_low = r_low_.get_text();
    c.r_high = r_high_.get_text();
    c.c_low = c_low_.get_text();
    c.c_high = c_high_.get_text();
    c.use_compensator = use_compensator_.get_active();
    c.use_low_up = use_low_up_.get_active();
    for (std::size_t i = 0; i < free_.size(); ++i) {
        // is_sensitive() also looks at the parents, so with the grid greyed no component would
        // count as free. Choices() therefore has to be called before StartRun disables the grid.
        if (free_[i]->get_active() && free_[i]->is_sensitive()) c.free.push_back(free_fields_[i]);
    }
    const int series = series_.get_active_row_number();
    // With no row selected the number is -1, and row 2, "E24", is used.
    c.series = static_cast<ESeries>(series < 0 ? 2 : series);
    return c;
}

void OptimizeDialog::StartRun() {
    std::string error;
    // Switched off before the start, so an earlier result cannot be applied after a failed start
    // or during the new run.
    apply_->set_sensitive(false);
    if (!session_.Start(Choices(), error)) {
        result_.set_text(error);
        return;
    }
    result_.set_text("Optimizing...");
    grid_.set_sensitive(false);
    progress_.set_fraction(0.0);
    // The run goes on beside the toolkit's loop; the windows stay live.
    poll_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &OptimizeDialog::Poll), 50);
}

// True keeps the timeout going and false ends it, which happens once per run whether Finish
// succeeds or not.
bool OptimizeDialog::Poll() {
    progress_.set_fraction(std::clamp(session_.Progress(), 0.0, 1.0));
    if (session_.Running()) return true;
    // Enabled before the outcome is known, so the settings can be changed and run again after a
    // failure too.
    grid_.set_sensitive(true);
    std::string table, error;
    if (!session_.Finish(table, error)) {
        result_.set_text(error);
        return false;
    }
    progress_.set_fraction(1.0);
    result_.set_text(table);
    apply_->set_sensitive(true);
    return false;
}

void OptimizeDialog::Run() {
    const int response = run();
    // Ends polling before the session is applied or restored, since the dialog can be closed in
    // the middle of a run.
    poll_.disconnect();
    hide();
    if (response == Gtk::RESPONSE_APPLY) {
        session_.Apply();
    } else {
        // Reached by Cancel and equally by closing the window. The run is stopped before the
        // earlier state is put back.
        session_.Stop();
        session_.Restore();
    }
}

}  // namespace korvanel::gui
