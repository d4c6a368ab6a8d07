/*
 * Builds a fixed-size window from layout tables and carries traffic both ways between its widgets
 * and a form object. The constructor makes and places the controls; Connect then stores the form
 * and attaches the signal handlers, so it has to run before user input can have an effect. After
 * that a widget's signal calls the form through form_, and the form answers through the setters
 * here, which write to the same widgets. Widgets are found by index: enum values index the group
 * and field arrays, while labels_, ranges_ and checks_ run parallel to the tables they were built
 * from.
 */
#include "main_window.h"

#include <glibmm/fileutils.h>
#include <glibmm/main.h>
#include <gtkmm/messagedialog.h>

#include "core/form/main/memory_fields.h"
#include "core/text/display_text.h"
#include "design_shortcuts.h"
#include "main_dialogs.h"
#include "recent_files.h"
#include "save_question_dialog.h"
#include "widget_style.h"

namespace korvanel::gui {

namespace {
constexpr int kClientWidth = 378, kClientHeight = 688;
}  // namespace

MainWindow::MainWindow() {
    set_resizable(false);
    UseFixedLayoutStyle(*this);
    // With resizing off, the window takes the size its content asks for. This request is a
    // minimum, so a control placed on root_ beyond 378 x 688 would make the window larger.
    root_.set_size_request(kClientWidth, kClientHeight);
    add(root_);

    // Put picks the client area by casting a GroupId to this index, so Groups() must keep the
    // order of the enum, with Speaker at 0 and ShowOutputs at 7.
    for (std::size_t i = 0; i < Groups().size(); ++i) {
        GroupBox& g = groups_[i];
        const GroupLayout& layout = Groups()[i];
        g.background.get_style_context()->add_class("korvanel-group");
        g.background.set_size_request(layout.rect.width, layout.rect.height);
        g.frame.set_label(std::string(layout.caption));
        // Named for the layout's tests.
        const std::string number = std::to_string(i + 1);
        g.background.set_name("Group" + number);
        g.client.set_name("GroupClient" + number);
        g.frame.get_label_widget()->set_name("GroupCaption" + number);
        g.frame.get_label_widget()->set_margin_start(5);
        g.frame.add(g.client);
        g.background.add(g.frame);
        root_.put(g.background, layout.rect.left, layout.rect.top);
    }
    for (const LabelLayout& l : Labels()) {
        labels_.push_back(std::make_unique<Gtk::Label>(std::string(l.text)));
        Gtk::Label& label = *labels_.back();
        label.set_name("Lbl" + std::string(l.text));
        // The width of -1 leaves the label at its natural size. Only the widget moves down by 4
        // pixels; LabelFields compares the unshifted tops of the table.
        Put(label, l.group, {l.left, l.top + 4, -1, -1});
    }
    for (const InputLayout& in : InputLayouts()) {
        TextField& field = inputs_[static_cast<std::size_t>(in.field)];
        const InputFieldInfo& info = Info(in.field);
        NameControl(field, std::string(info.control));
        if (!info.hint.empty()) field.set_tooltip_text(std::string(info.hint));
        field.set_text(PlaceholderText(in.field));
        Put(field, in.group, in.rect);
    }
    for (const DerivedLayout& d : DerivedLayouts()) {
        TextField& field = derived_[static_cast<std::size_t>(d.field)];
        NameControl(field, std::string(Info(d.field).control));
        field.SetReadOnly();
        field.set_text(std::string(Info(d.field).control));
        Put(field, d.group, d.rect);
    }
    // Each button takes its top from kRadioTops, which has eight entries, so kRanges cannot grow
    // past eight without more tops.
    for (std::size_t i = 0; i < kRanges.size(); ++i) {
        ranges_.push_back(std::make_unique<Gtk::RadioButton>(range_group_, std::string(kRanges[i].caption)));
        Gtk::RadioButton& rb = *ranges_.back();
        rb.set_name("RbRange" + std::to_string(i + 1));
        // Put requests no size when the width is -1, so the height has to be requested here.
        rb.set_size_request(-1, 22);
        Put(rb, GroupId::Frequencies, {6, kRadioTops[i], -1, 22});
    }
    ranges_[kDefaultRangeIndex]->set_active(true);  // no handler is connected yet
    for (const CheckLayout& c : CheckLayouts()) {
        checks_.push_back(std::make_unique<Gtk::CheckButton>(std::string(c.caption)));
        Gtk::CheckButton& cb = *checks_.back();
        cb.set_name(std::string(c.control));
        Put(cb, c.group, {31, c.top, -1, 22});
        // Slots count from 0 and names from 1, so slot 0 gives LblSelColor1. A network switch,
        // with slot -1, gets no swatch.
        if (c.slot >= 0) {
            Swatch& swatch = swatches_[static_cast<std::size_t>(c.slot)];
            NameControl(swatch, "LblSelColor" + std::to_string(c.slot + 1));
            Put(swatch, c.group, {8, c.top + 6, 15, 10});
        }
    }
    recalculate_ = &MakeButton("ButtReCalculate", "ReCalculate", {144, 332, 74, 24});
    open_ = &MakeButton("ButtOpen", "Open...", {8, 527, 58, 25});
    save_as_ = &MakeButton("ButtSaveAs", "Save As", {8, 560, 58, 25});
    defaults_ = &MakeButton("ButtDefaults", "Deflt. Values", {8, 600, 74, 25});
    default_colors_ = &MakeButton("ButtDefaultColors", "Deflt. Colors", {8, 632, 74, 25});
    // Needs all labels and fields in place, since it pairs labels_ with Labels() by index.
    LabelFields();
    show_all_children();
}

// Positions are relative to the group's client area, or to root_ for GroupId::None, which has no
// entry in groups_. A width of zero or less keeps whatever size the widget already asks for.
void MainWindow::Put(Gtk::Widget& w, GroupId group, const Rect& r) {
    if (r.width > 0) w.set_size_request(r.width, r.height);
    // A control may reach a pixel above the client area; GTK's fixed
    // container takes only positions from 0 on.
    const int top = r.top < 0 ? 0 : r.top;
    if (group == GroupId::None) {
        root_.put(w, r.left, top);
    } else {
        groups_[static_cast<std::size_t>(group)].client.put(w, r.left, top);
    }
}

MainWindow::~MainWindow() { timer_.disconnect(); }

// buttons_ owns the button on the heap, so the returned reference, which the constructor keeps as
// a raw pointer, stays valid when the vector grows.
Gtk::Button& MainWindow::MakeButton(const char* name, const char* caption, const Rect& r) {
    buttons_.push_back(std::make_unique<Gtk::Button>(caption));
    Gtk::Button& b = *buttons_.back();
    b.set_name(name);
    Put(b, GroupId::None, r);
    return b;
}

// Every field is labelled by the caption beside it: an input by its name on
// the left, a result in the right column by the unit that says what it is.
void MainWindow::LabelFields() {
    // Considers labels of the same group whose top lies within 5 pixels of the field's, and keeps
    // the one whose left edge is nearest on the wanted side. For a field at 100 with labels at 10
    // and 60, the left search starts from -1, takes 10, then 60. The right search starts from 1 <<
    // 30 and takes ever smaller values. Null means that no label fits.
    auto find_label = [this](GroupId group, const Rect& r, bool right) -> Gtk::Label* {
        Gtk::Label* best = nullptr;
        int best_left = right ? 1 << 30 : -1;
        for (std::size_t i = 0; i < Labels().size(); ++i) {
            const LabelLayout& l = Labels()[i];
            if (l.group != group || l.top < r.top - 5 || l.top > r.top + 5) continue;
            if (right ? (l.left > r.left && l.left < best_left) : (l.left < r.left && l.left > best_left)) {
                best = labels_[i].get();
                best_left = l.left;
            }
        }
        return best;
    };
    for (const InputLayout& in : InputLayouts()) {
        if (Gtk::Label* l = find_label(in.group, in.rect, false)) LabelFor(*l, inputs_[static_cast<std::size_t>(in.field)]);
    }
    for (const DerivedLayout& d : DerivedLayouts()) {
        // Results placed beyond 100 pixels try the label on their right first and fall back to the
        // left one; the others look only to the left.
        Gtk::Label* l = d.rect.left > 100 ? find_label(d.group, d.rect, true) : nullptr;
        if (!l) l = find_label(d.group, d.rect, false);
        if (l) LabelFor(*l, derived_[static_cast<std::size_t>(d.field)]);
    }
}

// The form is kept by pointer and not owned, so it must outlive the signals this window can still
// send. Call this once: a second call would attach a second set of signal handlers.
void MainWindow::Connect(MainForm& form) {
    form_ = &form;
    for (const auto& info : InputFields()) {
        const InputField f = info.id;
        inputs_[static_cast<std::size_t>(f)].SetChangeHandler([this, f](const std::string& t) { form_->FieldChanged(f, t); });
    }
    for (std::size_t i = 0; i < ranges_.size(); ++i) {
        ranges_[i]->signal_toggled().connect([this, i] { form_->RbRangeChange(i, ranges_[i]->get_active()); });
    }
    for (std::size_t i = 0; i < CheckLayouts().size(); ++i) {
        Gtk::CheckButton* cb = checks_[i].get();
        const CheckLayout& c = CheckLayouts()[i];
        if (c.slot >= 0) {
            const auto slot = static_cast<std::size_t>(c.slot);
            cb->signal_toggled().connect([this, cb, slot] { form_->CbxShowChange(slot, cb->get_active()); });
            swatches_[slot].on_click = [this, slot] { form_->LblSelColorClick(slot); };
        } else if (c.control == "CbxUseCompensator") {
            cb->signal_toggled().connect([this, cb] { form_->CbxUseCompensatorChange(cb->get_active()); });
        } else if (c.control == "CbxUseLowUp") {
            cb->signal_toggled().connect([this, cb] { form_->CbxUseLowUpChange(cb->get_active()); });
        } else {
            // A control without a slot that matches neither name above lands here, so a further
            // switch in the table needs a branch of its own.
            cb->signal_toggled().connect([this, cb] { form_->CbxUseZobelChange(cb->get_active()); });
        }
    }
    recalculate_->signal_clicked().connect([this] { form_->ButtReCalculateClick(); });
    open_->signal_clicked().connect([this] { form_->ButtOpenClick(); });
    save_as_->signal_clicked().connect([this] { form_->ButtSaveAsClick(); });
    defaults_->signal_clicked().connect([this] { form_->ButtDefaultsClick(); });
    default_colors_->signal_clicked().connect([this] { form_->ButtDefaultColorsClick(); });
    ConnectHistory();
}

void MainWindow::ConnectHistory() {
    for (const auto& info : InputFields()) {
        const InputField f = info.id;
        inputs_[static_cast<std::size_t>(f)].signal_focus_out_event().connect([this, f](GdkEventFocus*) {
            form_->FieldLeft(f);
            // False lets the event travel on to GTK's own focus handling.
            return false;
        });
    }
    AddDesignShortcuts(*this, *form_);
    // Before the window's own handler, which would close it.
    signal_delete_event().connect([this](GdkEventAny*) { return !form_->MayClose(); }, false);
}

SaveAnswer MainWindow::AskSaveChanges(SaveQuestion question, const std::string& design) {
    // The qualifier is needed because the member of the same name hides the free function.
    return gui::AskSaveChanges(*this, question, design);
}

void MainWindow::SetUndoRedoEnabled(bool can_undo, bool can_redo) {
    // Calling an empty std::function throws, so nothing is passed on until a receiver has been
    // set.
    if (on_undo_redo) on_undo_redo(can_undo, can_redo);
}

void MainWindow::AddRecentFile(const std::string& path) { AddRecentParameterFile(path); }

void MainWindow::WriteText(InputField f, const std::string& text) { inputs_[static_cast<std::size_t>(f)].set_text(text); }

std::string MainWindow::Text(InputField f) const { return inputs_[static_cast<std::size_t>(f)].get_text(); }

void MainWindow::SetDerivedText(DerivedField f, const std::string& text) {
    derived_[static_cast<std::size_t>(f)].set_text(text);
}

void MainWindow::SetSwatchColor(std::size_t slot, Color color) {
    swatches_[slot].SetColor(color);
}

void MainWindow::SetTimerEnabled(bool enabled) {
    // Dropping the old connection first means that enabling twice still leaves a single timer
    // running.
    timer_.disconnect();
    if (enabled) {
        // Returning true keeps the timeout repeating every 500 ms until it is disconnected.
        timer_ = Glib::signal_timeout().connect([this] { form_->Timer1Timer(); return true; }, 500);
    }
}

void MainWindow::ShowError(const std::string& message) {
    // Markup is off, so characters such as < and & in the message appear as they are. The call to
    // run() blocks the caller but keeps dispatching events, the timer's included.
    Gtk::MessageDialog dialog(*this, message, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, true);
    dialog.set_title("Korvanel");
    dialog.run();
}

bool MainWindow::ChooseColor(Color initial, Color& chosen) { return ChooseCurveColor(*this, initial, chosen); }

bool MainWindow::ChooseFileToOpen(const std::string& folder, std::string& path) {
    return ChooseParameterFileToOpen(*this, folder, path);
}

bool MainWindow::ChooseFileToSave(std::string& path) { return ChooseParameterFileToSave(*this, path); }

void MainWindow::SetNetworkSwitches(bool compensator, bool low_up) {
    for (std::size_t i = 0; i < CheckLayouts().size(); ++i) {
        const std::string_view control = CheckLayouts()[i].control;
        // Once connected, a box whose state changes here emits toggled, so the form is called back
        // from inside this setter. A box already in the wanted state stays silent.
        if (control == "CbxUseCompensator") checks_[i]->set_active(compensator);
        if (control == "CbxUseLowUp") checks_[i]->set_active(low_up);
    }
}

void MainWindow::SetZobelSwitch(bool zobel) {
    for (std::size_t i = 0; i < CheckLayouts().size(); ++i) {
        if (CheckLayouts()[i].control == "CbxUseZobel") checks_[i]->set_active(zobel);
    }
}

// Checking one button of the group unchecks the other, and both report it.
void MainWindow::SetRange(std::size_t index) {
    // An index past the last range leaves the selection as it is.
    if (index < ranges_.size()) ranges_[index]->set_active(true);
}

// The tooltip, and with it the accessible description, says what was taken
// while the field is marked, and gives back the field's hint after.
void MainWindow::SetFieldProblem(InputField f, const std::string& message) {
    TextField& field = inputs_[static_cast<std::size_t>(f)];
    // An empty message means the problem is gone: the mark is removed and the tooltip reset below.
    MarkInvalid(field, !message.empty());
    const std::string_view hint = Info(f).hint;
    if (!message.empty()) {
        field.set_tooltip_text(message);
    } else if (!hint.empty()) {
        field.set_tooltip_text(std::string(hint));
    } else {
        // A null pointer clears the tooltip. The C function accepts one, while the gtkmm method
        // takes a string.
        gtk_widget_set_tooltip_text(GTK_WIDGET(field.gobj()), nullptr);
    }
}

// Handles what is queued without waiting for more. Widget handlers and the timer can run in here,
// so the form may be entered again before this call returns.
void MainWindow::ProcessPendingEvents() {
    const Glib::RefPtr<Glib::MainContext> context = Glib::MainContext::get_default();
    while (context->pending()) context->iteration(false);
}

}  // namespace korvanel::gui
