/*
 * Collects the choices for an impedance fit and shows what the session makes of them. Every
 * trigger leads to Refit, which reads all widgets anew through Request, lets the session fit, and
 * then sets the result text and the sensitivity of the rows and buttons. The constructor ends with
 * a first fit, so the dialog opens with a result or an error. Run closes the session's work with
 * either Apply or Cancel, while saving as a driver leaves the dialog open.
 */
#include "fit_dialog.h"

#include <gtkmm/filefilter.h>

#include "core/text/display_text.h"
#include "driver_prompts.h"
#include "widget_style.h"

namespace korvanel::gui {

// The first button of each group starts active, so the first fit is for free air with the field's
// Bl. The groups must stay declared before the buttons that join them. The measurement's name
// passes through DisplayText because a label takes UTF-8 only.
FitDialog::FitDialog(Gtk::Window& parent, FitSession& session)
    : Gtk::Dialog("Fit Driver to Measurement", parent, true),
      session_(session),
      source_("Measured impedance: " + DisplayText(session.Measured().name)),
      free_air_(target_group_, "Driver in free air"),
      in_box_(target_group_, "Box around this driver"),
      keep_bl_(keep_group_, "the field's Bl"),
      keep_mms_(keep_group_, "the field's Mms"),
      added_mass_(keep_group_, "an added mass"),
      test_box_(keep_group_, "a test box"),
      target_row_(Gtk::ORIENTATION_HORIZONTAL, 12),
      keep_row_(Gtk::ORIENTATION_HORIZONTAL, 12),
      band_row_(Gtk::ORIENTATION_HORIZONTAL, 6),
      keep_from_("Bl or Mms from:"),
      second_row_(Gtk::ORIENTATION_HORIZONTAL, 6),
      second_file_("Second measurement", Gtk::FILE_CHOOSER_ACTION_OPEN),
      second_unit_("g"),
      band_from_("Fit band from"),
      band_to_("to (Hz; empty: the whole file)"),
      fit_("Fit"),
      save_driver_("Save as _Driver...", true) {
    set_border_width(8);
    Gtk::Box& box = *get_content_area();
    box.set_spacing(6);
    source_.set_xalign(0.0f);
    box.pack_start(source_, Gtk::PACK_SHRINK);
    target_row_.pack_start(free_air_, Gtk::PACK_SHRINK);
    target_row_.pack_start(in_box_, Gtk::PACK_SHRINK);
    box.pack_start(target_row_, Gtk::PACK_SHRINK);
    keep_row_.pack_start(keep_from_, Gtk::PACK_SHRINK);
    keep_row_.pack_start(keep_bl_, Gtk::PACK_SHRINK);
    keep_row_.pack_start(keep_mms_, Gtk::PACK_SHRINK);
    keep_row_.pack_start(added_mass_, Gtk::PACK_SHRINK);
    keep_row_.pack_start(test_box_, Gtk::PACK_SHRINK);
    box.pack_start(keep_row_, Gtk::PACK_SHRINK);
    const Glib::RefPtr<Gtk::FileFilter> impedances = Gtk::FileFilter::create(), all = Gtk::FileFilter::create();
    impedances->set_name("Impedance measurements (*.zma)");
    impedances->add_pattern("*.zma");
    // Patterns tell upper from lower case, so both spellings are listed; a name such as "a.Zma"
    // appears only under "All files".
    impedances->add_pattern("*.ZMA");
    all->set_name("All files");
    all->add_pattern("*");
    second_file_.add_filter(impedances);
    second_file_.add_filter(all);
    second_file_.set_width_chars(24);
    second_file_.set_name("FitSecondFile");
    second_value_.set_width_chars(8);
    second_value_.set_name("FitSecondValue");
    second_row_.pack_start(second_file_, Gtk::PACK_SHRINK);
    second_row_.pack_start(second_value_, Gtk::PACK_SHRINK);
    second_row_.pack_start(second_unit_, Gtk::PACK_SHRINK);
    box.pack_start(second_row_, Gtk::PACK_SHRINK);
    band_low_.set_width_chars(8);
    band_high_.set_width_chars(8);
    band_low_.set_name("FitBandLow");
    band_high_.set_name("FitBandHigh");
    band_row_.pack_start(band_from_, Gtk::PACK_SHRINK);
    band_row_.pack_start(band_low_, Gtk::PACK_SHRINK);
    band_row_.pack_start(band_to_, Gtk::PACK_SHRINK);
    band_row_.pack_start(band_high_, Gtk::PACK_SHRINK);
    band_row_.pack_start(fit_, Gtk::PACK_SHRINK);
    box.pack_start(band_row_, Gtk::PACK_SHRINK);
    StyleResultLabel(result_, "FitResult");
    box.pack_start(result_, Gtk::PACK_EXPAND_WIDGET);
    save_driver_.set_name("FitSaveDriver");
    save_driver_.signal_clicked().connect([this] { SaveAsDriver(); });
    box.pack_start(save_driver_, Gtk::PACK_SHRINK);

    add_button("_Cancel", Gtk::RESPONSE_CANCEL);
    // The dialog owns this button. Refit uses the pointer, so no fit may run before this line;
    // that is why the signals are connected below it.
    apply_ = add_button("_Apply", Gtk::RESPONSE_APPLY);
    set_default_response(Gtk::RESPONSE_APPLY);

    // A choice that is switched on fits again; its partner switching off
    // does not fit twice.
    for (Gtk::RadioButton* r : {&free_air_, &in_box_, &keep_bl_, &keep_mms_, &added_mass_, &test_box_}) {
        r->signal_toggled().connect([this, r] {
            if (r->get_active()) Refit();
        });
    }
    fit_.signal_clicked().connect([this] { Refit(); });
    // Enter in one of the entries fits again and does not close the dialog, since none of them is
    // set to activate the default button.
    band_low_.signal_activate().connect([this] { Refit(); });
    band_high_.signal_activate().connect([this] { Refit(); });
    second_file_.signal_file_set().connect([this] { Refit(); });
    second_value_.signal_activate().connect([this] { Refit(); });
    show_all_children();
    Refit();
}

FitRequest FitDialog::Request() const {
    FitRequest r;
    r.target = in_box_.get_active() ? FitTarget::Box : FitTarget::FreeAir;
    // The four buttons of the keep group exclude each other. With an added mass or a test box
    // chosen, Mms is off and keep reads Bl; r.second then tells the session that a second
    // measurement is meant.
    r.keep = keep_mms_.get_active() ? FitKeep::Mms : FitKeep::Bl;
    // The band goes over as typed text, empty included; nothing is parsed here, and a text the
    // session refuses comes back as the outcome's error.
    r.band_low = band_low_.get_text();
    r.band_high = band_high_.get_text();
    r.second = added_mass_.get_active() ? FitSecond::AddedMass
               : test_box_.get_active() ? FitSecond::TestBox
                                        : FitSecond::None;
    // The path is empty as long as no file is chosen. Path and value are filled in even when
    // r.second is None.
    r.second_path = second_file_.get_filename();
    r.second_value = second_value_.get_text();
    return r;
}

// Can be called from any of the signals, as it keeps no state of its own. It changes no choice, so
// it does not set off another fit.
void FitDialog::Refit() {
    const FitOutcome outcome = session_.Fit(Request());
    // Keeping Bl or Mms matters only in free air.
    keep_row_.set_sensitive(!in_box_.get_active());
    // Needs free air and a choice that uses a second measurement: with the added mass picked and
    // the target then switched to the box, the row turns grey but keeps its file and value.
    second_row_.set_sensitive(!in_box_.get_active() && (added_mass_.get_active() || test_box_.get_active()));
    second_unit_.set_text(test_box_.get_active() ? "L" : "g");
    if (!outcome.ok) {
        result_.set_text(outcome.error);
    } else {
        result_.set_text(FitReportTable(outcome.report));
    }
    // Asked after the fit and on failure too, so the buttons follow the session's state and not
    // merely outcome.ok.
    apply_->set_sensitive(session_.CanApply());
    save_driver_.set_sensitive(session_.CanSaveAsDriver());
}

void FitDialog::SaveAsDriver() {
    std::string name, error;
    if (!AskDriverName(*this, "Save as Driver", "", name)) return;
    // A success shows no message. A refusal does, unless its text is empty, and the fit stays open
    // either way.
    if (!session_.SaveAsDriver(name, [this](const std::string& q) { return ConfirmQuestion(*this, q); }, error)) {
        ShowDriverError(*this, error);
    }
}

void FitDialog::Run() {
    const int response = run();
    hide();
    // Closing the window or pressing Escape gives another response than Apply, so it cancels. Each
    // run thus ends in exactly one of the two calls.
    if (response == Gtk::RESPONSE_APPLY) {
        session_.Apply();
    } else {
        session_.Cancel();
    }
}

}  // namespace korvanel::gui
