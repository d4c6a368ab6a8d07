/*
 * Runs a modal dialog that has a session compute the response to a step, a burst or a sound file,
 * and shows it as a plot, a readout at the pointer and tables. The dialog registers itself as the
 * session's view, offering file choosers, messages and picture writing, and withdraws when
 * destroyed. Runs and CSV exports share one path: the session starts the job, the controls are
 * locked, and a timer polls until the job ends and the results are shown. The plot holds no
 * picture of its own: each draw asks the session again, using the last surface size and pointer
 * position.
 */
#include "time_dialog.h"

#include <glibmm/fileutils.h>
#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/frame.h>
#include <gtkmm/messagedialog.h>

#include <algorithm>

#include "file_dialog.h"
#include "graph_dialogs.h"
#include "render/cairo_canvas.h"
#include "render/picture_files.h"
#include "swatch.h"
#include "widget_style.h"

namespace korvanel::gui {

namespace {

// Room for the plot's labels and a readable trace; the window grows it.
constexpr int kPlotWidth = 760, kPlotHeight = 380;

}  // namespace

TimeDialog::TimeDialog(Gtk::Window& parent, TimeSession& session)
    : Gtk::Dialog("Time Response", parent, true),
      session_(session),
      step_("_Step", true),
      burst_("_Burst", true),
      file_("Sound _file", true),
      browse_("Choose..."),
      run_("_Run", true),
      cancel_("C_ancel", true),
      export_csv_("E_xport CSV...", true),
      export_picture_("Export _Picture...", true) {
    set_border_width(8);
    // The session keeps a pointer to this dialog from here until the destructor clears it, so the
    // session must outlive the dialog.
    session_.SetView(this);
    BuildSignal();

    Gtk::Box* run = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6));
    progress_.set_valign(Gtk::ALIGN_CENTER);
    NameControl(progress_, "TimeProgress");
    run->pack_start(run_, Gtk::PACK_SHRINK);
    run->pack_start(progress_, Gtk::PACK_EXPAND_WIDGET);
    run->pack_start(cancel_, Gtk::PACK_SHRINK);
    NameControl(message_, "TimeMessage");
    message_.set_xalign(0.0f);
    message_.set_line_wrap(true);

    plot_.set_size_request(kPlotWidth, kPlotHeight);
    // A drawing area gets no motion or leave events unless they are asked for, and the readout
    // depends on both.
    plot_.add_events(Gdk::POINTER_MOTION_MASK | Gdk::LEAVE_NOTIFY_MASK);
    NameControl(plot_, "TimePlot");
    NameControl(readout_, "TimeReadout");
    readout_.set_xalign(0.0f);
    BuildSignals();

    NameControl(headroom_, "TimeHeadroom");
    NameControl(poles_, "TimePoles");
    for (Gtk::Grid* g : {&headroom_, &poles_}) {
        g->set_column_spacing(12);
        g->set_row_spacing(2);
    }
    Gtk::Frame* headroom = Gtk::manage(new Gtk::Frame("Headroom over the signal"));
    headroom->add(headroom_);
    Gtk::Frame* poles = Gtk::manage(new Gtk::Frame("Poles and zeros"));
    poles->add(poles_);
    Gtk::Box* tables = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12));
    tables->pack_start(*headroom, Gtk::PACK_EXPAND_WIDGET);
    tables->pack_start(*poles, Gtk::PACK_EXPAND_WIDGET);
    Gtk::Box* exports = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6));
    exports->pack_start(export_csv_, Gtk::PACK_SHRINK);
    exports->pack_start(export_picture_, Gtk::PACK_SHRINK);

    Gtk::Box& box = *get_content_area();
    box.set_spacing(6);
    box.pack_start(signal_, Gtk::PACK_SHRINK);
    box.pack_start(*run, Gtk::PACK_SHRINK);
    box.pack_start(message_, Gtk::PACK_SHRINK);
    box.pack_start(signals_, Gtk::PACK_SHRINK);
    // The one row that expands, so extra window height goes to the plot; the size request above is
    // its minimum.
    box.pack_start(plot_, Gtk::PACK_EXPAND_WIDGET);
    box.pack_start(readout_, Gtk::PACK_SHRINK);
    box.pack_start(*tables, Gtk::PACK_SHRINK);
    box.pack_start(*exports, Gtk::PACK_SHRINK);
    add_button("_Close", Gtk::RESPONSE_CLOSE);
    run_.set_can_default(true);
    run_.grab_default();

    plot_.signal_draw().connect(sigc::mem_fun(*this, &TimeDialog::OnDraw));
    // Connected before the dialog is shown, so the session knows the surface size from the first
    // allocation on and follows each resize.
    plot_.signal_size_allocate().connect(
        [this](Gtk::Allocation& a) { session_.SetSurfaceSize(a.get_width(), a.get_height()); });
    // The pointer's x is in the plot's own pixels, the same measure as the size given to the
    // session. Returning false lets other handlers see the event.
    plot_.signal_motion_notify_event().connect([this](GdkEventMotion* e) {
        cursor_x_ = static_cast<int>(e->x);
        ShowReadout();
        return false;
    });
    plot_.signal_leave_notify_event().connect([this](GdkEventCrossing*) {
        // -1 lies left of the plot and stands for no pointer over it; both the readout and the
        // drawn cursor receive it.
        cursor_x_ = -1;
        ShowReadout();
        return false;
    });
    browse_.signal_clicked().connect([this] { ChooseSoundFile(); });
    run_.signal_clicked().connect([this] { StartRun(); });
    cancel_.signal_clicked().connect([this] { session_.Cancel(); });
    export_csv_.signal_clicked().connect([this] { ExportCsv(); });
    export_picture_.signal_clicked().connect([this] { session_.ExportPicture(); });
    // Filled once here; a run refreshes only the headroom table.
    ShowTable(poles_, session_.PoleRows(), "TimePole");
    SetRunning(false);
    show_all_children();
}

TimeDialog::~TimeDialog() { session_.SetView(nullptr); }

void TimeDialog::BuildSignal() {
    signal_.set_row_spacing(4);
    signal_.set_column_spacing(6);
    // One group for all three makes the choices exclude each other, and the first, Step, starts
    // out chosen.
    Gtk::RadioButton::Group group = step_.get_group();
    burst_.set_group(group);
    file_.set_group(group);
    const TimeChoices d = session_.Defaults();
    duration_.set_text(d.duration);
    freq_.set_text(d.freq);
    cycles_.set_text(d.cycles);
    level_.set_text(d.level);
    const auto label = [this](const char* text, Gtk::Widget& target) -> Gtk::Label& {
        auto l = std::make_unique<Gtk::Label>(text, true);
        l->set_halign(Gtk::ALIGN_START);
        l->set_mnemonic_widget(target);
        LabelFor(*l, target);
        // Taken before the pointer is moved into the owning list; the label itself stays where it
        // is, so the reference remains good.
        Gtk::Label& ref = *l;
        owned_.push_back(std::move(l));
        return ref;
    };
    NameControl(step_, "TimeStep");
    NameControl(burst_, "TimeBurst");
    NameControl(file_, "TimeFile");
    NameControl(duration_, "TimeDuration");
    NameControl(freq_, "TimeFrequency");
    NameControl(cycles_, "TimeCycles");
    NameControl(path_, "TimeSoundFile");
    NameControl(level_, "TimeLevel");
    for (Gtk::Entry* e : {&duration_, &freq_, &cycles_, &level_}) {
        e->set_width_chars(8);
        e->set_activates_default(true);
    }
    path_.set_width_chars(30);
    path_.set_activates_default(true);
    signal_.attach(step_, 0, 0);
    signal_.attach(label("_Duration (s):", duration_), 1, 0);
    signal_.attach(duration_, 2, 0);
    signal_.attach(burst_, 0, 1);
    signal_.attach(label("Fr_equency (Hz):", freq_), 1, 1);
    signal_.attach(freq_, 2, 1);
    signal_.attach(label("C_ycles:", cycles_), 3, 1);
    signal_.attach(cycles_, 4, 1);
    signal_.attach(file_, 0, 2);
    signal_.attach(label("F_ile:", path_), 1, 2);
    // Spans columns 2 to 4, under the frequency entry and the cycles label and entry, which leaves
    // column 5 for the button.
    signal_.attach(path_, 2, 2, 3, 1);
    signal_.attach(browse_, 5, 2);
    signal_.attach(label("_Level (dB):", level_), 1, 3);
    signal_.attach(level_, 2, 3);
}

// Gives each signal two grid columns: the first has its patch in 0 and its box in 1, the second in
// 2 and 3. Patches after the first get a margin of 8 to set the pairs apart.
void TimeDialog::BuildSignals() {
    signals_.set_column_spacing(4);
    int column = 0;
    for (ChainSignal s : session_.Signals()) {
        auto swatch = std::make_unique<Swatch>();
        swatch->SetColor(session_.SignalColor(s));
        // The main window's patch, beside the box it names.
        swatch->set_size_request(15, 10);
        swatch->set_valign(Gtk::ALIGN_CENTER);
        swatch->set_margin_start(column == 0 ? 0 : 8);
        auto check = std::make_unique<Gtk::CheckButton>(std::string(Info(s).name));
        NameControl(*check, "TimeShow" + std::string(Info(s).name));
        // Set before the handler is connected, so the starting state is not reported back to the
        // session as a change.
        check->set_active(session_.Shown(s));
        // The handler and the list below need a plain pointer, because ownership moves to the
        // owning list at the end of the pass.
        Gtk::CheckButton* c = check.get();
        check->signal_toggled().connect([this, s, c] {
            session_.SetShown(s, c->get_active());
            plot_.queue_draw();
        });
        signals_.attach(*swatch, column++, 0);
        signals_.attach(*check, column++, 0);
        checks_.emplace_back(s, c);
        owned_.push_back(std::move(swatch));
        owned_.push_back(std::move(check));
    }
}

TimeChoices TimeDialog::Choices() const {
    TimeChoices c;
    // Step is what remains when neither of the other two buttons is active. All the texts are
    // passed on whatever the kind, unparsed.
    c.kind = file_.get_active() ? TimeSignalKind::File : burst_.get_active() ? TimeSignalKind::Burst : TimeSignalKind::Step;
    c.duration = duration_.get_text();
    c.freq = freq_.get_text();
    c.cycles = cycles_.get_text();
    c.path = path_.get_text();
    c.level = level_.get_text();
    return c;
}

// The exports also need a result, so this must be called again once a job has ended; Poll does so
// after Finish.
void TimeDialog::SetRunning(bool running) {
    signal_.set_sensitive(!running);
    run_.set_sensitive(!running);
    cancel_.set_sensitive(running);
    export_csv_.set_sensitive(!running && session_.HasResult());
    export_picture_.set_sensitive(!running && session_.HasResult());
}

void TimeDialog::StartRun() {
    std::string error;
    // A refused start shows its reason and leaves the controls unlocked, so the entries can be
    // corrected at once.
    if (!session_.Start(Choices(), error)) {
        message_.set_text(error);
        return;
    }
    message_.set_text("Computing...");
    progress_.set_fraction(0.0);
    SetRunning(true);
    // Beside the toolkit's loop: the windows stay live through a long file.
    poll_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &TimeDialog::Poll), 50);
}

void TimeDialog::ExportCsv() {
    std::string error;
    // A false return with an empty error leaves the message as it was; otherwise the error is
    // shown. In neither case is a timer started.
    if (!session_.ExportCsv(error)) {
        if (!error.empty()) message_.set_text(error);
        return;
    }
    message_.set_text("Saving...");
    progress_.set_fraction(0.0);
    // Locks Run and both exports, so a second job cannot start from them and replace the timer
    // held in poll_.
    SetRunning(true);
    poll_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &TimeDialog::Poll), 50);
}

// Serves both runs and CSV exports. The progress is held to 0 to 1, the range the bar accepts.
// While the session is running the timer goes on; afterwards Finish is called once and false
// removes the timer.
bool TimeDialog::Poll() {
    progress_.set_fraction(std::clamp(session_.Progress(), 0.0, 1.0));
    if (session_.Running()) return true;
    std::string message;
    session_.Finish(message);
    message_.set_text(message);
    ShowResult();
    SetRunning(false);
    return false;
}

void TimeDialog::ShowResult() {
    set_title(session_.Caption());
    ShowTable(headroom_, session_.HeadroomRows(), "TimeHeadroomRow");
    ShowReadout();
    plot_.queue_draw();
}

// Replaces all rows. The labels are managed, so removing the old ones from the grid frees them.
// Each value label is named by its row, counted from 0: the second row of "TimePole" is
// "TimePole1".
void TimeDialog::ShowTable(Gtk::Grid& grid, const std::vector<TimeTableRow>& rows, const std::string& name) {
    for (Gtk::Widget* w : grid.get_children()) grid.remove(*w);
    int row = 0;
    for (const TimeTableRow& r : rows) {
        Gtk::Label* caption = Gtk::manage(new Gtk::Label(r.caption));
        Gtk::Label* value = Gtk::manage(new Gtk::Label(r.value));
        caption->set_xalign(0.0f);
        value->set_xalign(0.0f);
        NameControl(*value, name + std::to_string(row));
        LabelFor(*caption, *value);
        grid.attach(*caption, 0, row);
        grid.attach(*value, 1, row);
        ++row;
    }
    // New widgets start hidden, and the constructor's show_all_children does not reach rows added
    // by a later run.
    grid.show_all();
}

// Joins the lines with four spaces between them, none before the first, and redraws the plot so
// that its cursor moves along with the text.
void TimeDialog::ShowReadout() {
    std::string text;
    for (const ReadoutLine& l : session_.ReadoutAt(cursor_x_)) {
        if (!text.empty()) text += "    ";
        text += l.text;
    }
    readout_.set_text(text);
    plot_.queue_draw();
}

bool TimeDialog::OnDraw(const Cairo::RefPtr<Cairo::Context>& context) {
    render::CairoCanvas canvas(context->cobj());
    session_.Draw(canvas);
    // After the curves, so the cursor lies on top of them.
    session_.DrawCursor(canvas, cursor_x_);
    return true;
}

void TimeDialog::ChooseSoundFile() {
    std::string path;
    // The gui:: prefix is needed: inside the class the bare name finds this method, not the free
    // function. A false return leaves both the path and the chosen kind alone.
    if (!gui::ChooseSoundFile(*this, path)) return;
    path_.set_text(path);
    // Picking a file also selects the sound file as the signal, so the next run uses it even if
    // Step was chosen before.
    file_.set_active(true);
}

bool TimeDialog::ChooseCsvFile(std::string& path) { return gui::ChooseTimeCsvFile(*this, path); }
bool TimeDialog::ChoosePictureFile(std::string& path) { return gui::ChoosePictureFile(*this, path); }
// True for a directory as well as a file.
bool TimeDialog::FileExists(const std::string& path) { return Glib::file_test(path, Glib::FILE_TEST_EXISTS); }
bool TimeDialog::ConfirmReplace(const std::string& path) { return gui::ConfirmReplace(*this, path); }

// Every format other than Svg is written as PNG; `draw` paints the content in either case.
bool TimeDialog::WritePicture(const std::string& path, PictureFormat format, int width, int height,
                              const std::function<void(Canvas&)>& draw, std::string& error) {
    return format == PictureFormat::Svg ? render::WriteSvg(path, width, height, draw, error)
                                        : render::WritePng(path, width, height, draw, error);
}

void TimeDialog::ShowError(const std::string& message) {
    // Markup is off, so a message with "<" or "&" in it, such as a file path, appears as written.
    Gtk::MessageDialog dialog(*this, message, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, true);
    dialog.set_title("Korvanel");
    dialog.run();
}

// Blocks until the dialog is closed, even during a job. The timer goes first, so Poll cannot run
// against a stopped session; disconnecting one that has already ended does nothing.
void TimeDialog::Run() {
    run();
    poll_.disconnect();
    hide();
    session_.Stop();
}

}  // namespace korvanel::gui
