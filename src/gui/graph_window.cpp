/*
 * Shows the plot with the strip of scale controls under it, and carries input and drawing between
 * GTK and a GraphForm. Input goes from a widget's signal, through the handlers set in Connect, to
 * the form, which answers by calling the view methods here. A redraw runs BeginDrawing, the form's
 * drawing on the offscreen picture, then EndDrawing; OnDraw later paints that picture on screen
 * with the cursor on top. Connect must come before any use of the cursor. Size changes take their
 * own path, through an idle callback into PlotResized.
 */
#include "graph_window.h"

#include <atk/atk.h>
#include <gdk/gdkkeysyms.h>
#include <glibmm/fileutils.h>
#include <glibmm/main.h>
#include <gtkmm/messagedialog.h>

#include "fit_dialog.h"
#include "graph_dialogs.h"
#include "core/graph/graph_geometry.h"
#include "drivers_dialog.h"
#include "limits_dialog.h"
#include "optimize_dialog.h"
#include "render/picture_files.h"
#include "step_dialog.h"
#include "time_dialog.h"
#include "tolerance_dialog.h"
#include "widget_style.h"

namespace korvanel::gui {

namespace {
// The plot's first size, as the graph's geometry opens.
constexpr int kPictureWidth = graph::kSurfaceWidth, kPictureHeight = graph::kSurfaceHeight;
// The strip below the plot, and where its phase controls begin at the
// plot's first width.
constexpr int kStripHeight = 55, kStripRightLeft = 800;

struct StripLabel {
    const char* text;
    int left, top;
};
constexpr StripLabel kLabels[] = {
    {"Amplitude", 8, 728}, {"Per Div", 64, 704}, {"Offset", 136, 704}, {" # Divs", 440, 704},
    {"Phase", 800, 728},   {"Per Div", 840, 704}, {"Offset", 920, 704},
};
// The up-downs share one top, set in the constructor; only the fields' tops differ, by a pixel.
struct StripControl {
    ScaleControl id;
    int ud_left, field_left, field_top;
};
// In settings file order.
constexpr StripControl kControls[] = {
    {ScaleControl::AmplitudePerDiv, 64, 88, 727}, {ScaleControl::AmplitudeOffset, 136, 160, 728},
    {ScaleControl::NDivs, 432, 458, 728},         {ScaleControl::PhasePerDiv, 840, 865, 728},
    {ScaleControl::PhaseOffset, 920, 943, 727},
};
}  // namespace

// menu_ is built from area_ and accelerators_, so the class has to declare it after both.
GraphWindow::GraphWindow(const ScalePositions& positions)
    : root_(Gtk::ORIENTATION_VERTICAL), strip_(Gtk::ORIENTATION_HORIZONTAL), white_("White Background"),
      more_("More..."), accelerators_(Gtk::AccelGroup::create()), menu_(area_, accelerators_) {
    set_title("FrmLogGraph (design)");
    UseFixedLayoutStyle(*this);
    set_default_size(kPictureWidth, kPictureHeight + kStripHeight);
    // The graph lives as long as the program: its window can be minimised
    // but not closed on its own.
    signal_delete_event().connect([](GdkEventAny*) { return true; });
    add(root_);
    area_.set_size_request(graph::kMinSurfaceWidth, graph::kMinSurfaceHeight);
    area_.set_hexpand(true);
    area_.set_vexpand(true);
    area_.signal_draw().connect(sigc::mem_fun(*this, &GraphWindow::OnDraw));
    // A drawing area gets no pointer or key events unless they are asked for here; keys also need
    // the focus allowed below.
    area_.add_events(Gdk::POINTER_MOTION_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::BUTTON_PRESS_MASK |
                     Gdk::KEY_PRESS_MASK);
    area_.set_can_focus(true);
    area_.set_name("Graph");
    area_.get_accessible()->set_name("Graph");
    atk_object_set_role(area_.get_accessible()->gobj(), ATK_ROLE_CHART);
    add_accel_group(accelerators_);
    root_.pack_start(area_, Gtk::PACK_EXPAND_WIDGET);
    // A fixed width, packed at the end, keeps the phase controls at the window's right edge when
    // it grows; the left part stays put.
    strip_right_.set_size_request(kPictureWidth - kStripRightLeft, kStripHeight);
    strip_left_.set_size_request(-1, kStripHeight);
    strip_.pack_start(strip_left_, Gtk::PACK_SHRINK);
    strip_.pack_end(strip_right_, Gtk::PACK_SHRINK);
    root_.pack_start(strip_, Gtk::PACK_SHRINK);
    // Strip positions are given in window coordinates at the first size.
    const auto put = [this](Gtk::Widget& w, int left, int top) {
        // With a plot 700 high, a label at 840, 728 goes into the right part at 40, 28, while one
        // at 136, 704 goes into the left part at 136, 4.
        if (left >= kStripRightLeft) {
            strip_right_.put(w, left - kStripRightLeft, top - kPictureHeight);
        } else {
            strip_left_.put(w, left, top - kPictureHeight);
        }
    };
    for (const StripLabel& l : kLabels) {
        labels_.push_back(std::make_unique<Gtk::Label>(l.text));
        labels_.back()->set_name("Lbl" + std::string(l.text));
        put(*labels_.back(), l.left, l.top);
    }
    for (const StripControl& c : kControls) {
        const ScaleControlInfo& info = ScaleControls()[static_cast<std::size_t>(c.id)];
        // Filled in the order of kControls, so up_downs_[i] belongs to kControls[i]. The positions
        // and fields_ are indexed by the control's id instead.
        up_downs_.push_back(std::make_unique<UpDown>(info.min, info.max, info.increment,
                                                     positions[static_cast<std::size_t>(c.id)]));
        UpDown& ud = *up_downs_.back();
        NameControl(ud, std::string(info.up_down));
        ud.set_size_request(23, 35);
        // 720 is 20 below the plot's edge, and 20 + 35 = 55 fills the strip's height exactly.
        put(ud, c.ud_left, 720);
        TextField& field = fields_[static_cast<std::size_t>(c.id)];
        NameControl(field, std::string(info.field));
        field.SetReadOnly();
        // The field shows its own name until SetScaleText gives it a value.
        field.set_text(std::string(info.field));
        field.set_size_request(40, 23);
        put(field, c.field_left, c.field_top);
    }
    white_.set_name("CbxWhiteBkgd");
    // As wide as its caption needs: nothing stands to its right.
    white_.set_size_request(-1, 19);
    white_.get_style_context()->add_class("korvanel-short");
    put(white_, 520, 730);
    more_.set_name("ButtMore");
    // On the button, not on the plot, where a tooltip following the pointer
    // would cover the curves being read.
    more_.set_tooltip_text("The plot's menu; also right-click the plot");
    more_.set_size_request(64, 23);
    put(more_, 300, 728);

    // The picture is made here because OnDraw can paint it before the form has drawn anything.
    picture_.Make(kPictureWidth, kPictureHeight, area_.get_scale_factor());
    area_.signal_size_allocate().connect([this](Gtk::Allocation&) {
        // After the layout pass, not inside it: a redraw sets texts and the
        // window's width.
        if (!resize_idle_.connected()) {
            // Further allocations before the idle call runs share it, so a burst of size changes
            // gives one redraw. Returning false removes the source, which lets the next change
            // queue a new one.
            resize_idle_ = Glib::signal_idle().connect([this] {
                PlotResized();
                return false;
            });
        }
    });
    // The scale can change with the plot's size unchanged, as on a move to another monitor, so it
    // needs a signal of its own.
    area_.property_scale_factor().signal_changed().connect([this] { PlotResized(); });
    root_.show_all();
}

// A waiting idle call holds `this` and must not run once the window is gone.
GraphWindow::~GraphWindow() { resize_idle_.disconnect(); }

// Does nothing before Connect, since the first layout may come when there is no form to draw.
void GraphWindow::PlotResized() {
    if (form_ == nullptr) return;
    const int scale = area_.get_scale_factor();
    // A new scale keeps the picture's width and height but needs another pixel grid, so the form
    // has to paint again even if SetSurfaceSize then finds the same size.
    if (scale != picture_.Scale() && picture_.Make(picture_.Width(), picture_.Height(), scale)) form_->Repaint();
    // The form keeps the size within its limits and draws at the size it
    // keeps; the window shows that much of it.
    form_->SetSurfaceSize(area_.get_allocated_width(), area_.get_allocated_height());
    area_.queue_draw();
}

// The callbacks keep a reference to the design, which must outlive their use by the menu.
void GraphWindow::ConnectDesign(MainForm& design) {
    menu_.ConnectDesign({[&design] { design.Undo(); }, [&design] { design.Redo(); },
                         [&design] { design.ButtSaveClick(); }, [&design] { design.ButtSaveAsClick(); },
                         [&design](const std::string& path) { design.OpenRecent(path); }});
}

// Keeps a plain pointer to the form, which must live as long as events can arrive. Call it once:
// the signals add handlers, so a second call would report each pointer move and click twice.
void GraphWindow::Connect(GraphForm& form) {
    form_ = &form;
    for (std::size_t i = 0; i < up_downs_.size(); ++i) {
        // The index is good for both because the constructor made one up-down for each table
        // entry, in order.
        const ScaleControl id = kControls[i].id;
        UpDown* ud = up_downs_[i].get();
        ud->on_click = [this, id, ud] { form_->UpDownClick(id, ud->Position()); };
    }
    white_.signal_toggled().connect([this] { form_->CbxWhiteBkgdClick(white_.get_active()); });
    area_.signal_motion_notify_event().connect([this](GdkEventMotion* e) {
        // Fractions of a pixel are cut off, so 12.9 becomes 12. Returning false lets other
        // handlers see the event too.
        form_->PointerMoved(static_cast<int>(e->x), static_cast<int>(e->y));
        return false;
    });
    area_.signal_leave_notify_event().connect([this](GdkEventCrossing*) {
        form_->PointerLeft();
        return false;
    });
    area_.signal_button_press_event().connect(sigc::mem_fun(*this, &GraphWindow::OnButtonPress));
    area_.signal_key_press_event().connect(sigc::mem_fun(*this, &GraphWindow::OnKeyPress));
    // GTK sends this for the keyboard's menu keys; there is no pointer position to use, so the
    // menu opens by the plot.
    area_.signal_popup_menu().connect([this] {
        menu_.PopupBelow(area_);
        return true;
    });
    more_.signal_clicked().connect([this] { menu_.PopupBelow(more_); });
    // The callbacks are matched by position alone. Two of the same signature can be swapped
    // without a compile error, so keep the order of the menu's own structure.
    menu_.Connect({[this] { form_->SavePictureAs(); }, [this] { form_->ExportCurvesAs(); },
                   [this] { form_->HoldAsReference(); }, [this] { form_->ClearReference(); },
                   [this] { form_->LoadMeasurement(); }, [this] { form_->RemoveMeasurements(); },
                   [this] { form_->FitDriverToMeasurement(); }, [this] { form_->OpenOptimizer(); },
                   [this] { form_->OpenLimits(); }, [this] { form_->OpenDrivers(); },
                   [this](ExtraCurve c, bool shown) { form_->ShowExtraCurve(c, shown); },
                   [this] { form_->OpenStepValue(); }, [this] { form_->OpenTolerances(); },
                   [this] { form_->ClearVariation(); }, [this] { form_->OpenTimeResponse(); }});
    menu_.ConnectExportNetlist([this] { form_->ExportNetlist(); });
    // The legend's tick is read from the form now, so the form must know its setting before
    // Connect.
    menu_.ConnectLegend(
        form_->LegendShown(), [this](bool shown) { form_->SetLegendShown(shown); }, [this] { form_->FitScaleToCurves(); });
}

// Turns table order back into id order, the order the constructor takes its positions in.
ScalePositions GraphWindow::Positions() const {
    ScalePositions p{};
    for (std::size_t i = 0; i < up_downs_.size(); ++i) p[static_cast<std::size_t>(kControls[i].id)] = up_downs_[i]->Position();
    return p;
}

// Keeps the height. A redraw can come from a resize and set the width again; skipping an equal
// width stops that from asking for yet another resize.
void GraphWindow::SetWidth(int width) {
    int w = 0, h = 0;
    get_size(w, h);
    if (w != width) resize(width, h);
}

void GraphWindow::SetScaleText(ScaleControl c, const std::string& text) {
    fields_[static_cast<std::size_t>(c)].set_text(text);
}

// Looks the control up by id, because up_downs_ follows the table and not the enum.
void GraphWindow::SetScalePosition(ScaleControl c, std::int16_t position) {
    for (std::size_t i = 0; i < up_downs_.size(); ++i) {
        if (kControls[i].id == c) up_downs_[i]->SetPosition(position);
    }
}

// The canvas belongs to picture_. What is drawn on it reaches the screen only after EndDrawing.
Canvas& GraphWindow::BeginDrawing(int width, int height) {
    picture_.Make(width, height, area_.get_scale_factor());
    return picture_.Canvas();
}

// Flush comes first so that the finished drawing is in the picture when it is painted. queue_draw
// only asks for a repaint, which the main loop does later.
void GraphWindow::EndDrawing() {
    picture_.Flush();
    area_.queue_draw();
}

// Paints the picture first and the cursor over it, so the cursor never becomes part of the picture
// and a cursor move needs no new traces. GTK clips the context to the areas that were invalidated.
bool GraphWindow::OnDraw(const Cairo::RefPtr<Cairo::Context>& context) {
    cairo_t* cr = context->cobj();
    cairo_save(cr);
    picture_.PaintOn(cr);
    if (form_) {
        render::CairoCanvas overlay(cr);
        form_->DrawCursorOverlay(overlay);
    }
    cairo_restore(cr);
    return true;
}

// A click takes the focus, without which the arrow keys would not reach OnKeyPress.
bool GraphWindow::OnButtonPress(GdkEventButton* event) {
    area_.grab_focus();
    // A double click also sends events of another type; testing for the plain press keeps those
    // from opening the menu again.
    if (event->type == GDK_BUTTON_PRESS && event->button == 3) menu_.Popup(event);
    return true;
}

// The keypad's keys have key values of their own, so they are listed beside the main ones.
bool GraphWindow::OnKeyPress(GdkEventKey* event) {
    static constexpr struct {
        guint key;
        CursorKey cursor;
    } kKeys[] = {
        {GDK_KEY_Left, CursorKey::Left},         {GDK_KEY_KP_Left, CursorKey::Left},
        {GDK_KEY_Right, CursorKey::Right},       {GDK_KEY_KP_Right, CursorKey::Right},
        {GDK_KEY_Page_Up, CursorKey::PageUp},    {GDK_KEY_KP_Page_Up, CursorKey::PageUp},
        {GDK_KEY_Page_Down, CursorKey::PageDown}, {GDK_KEY_KP_Page_Down, CursorKey::PageDown},
        {GDK_KEY_Home, CursorKey::Home},         {GDK_KEY_KP_Home, CursorKey::Home},
        {GDK_KEY_End, CursorKey::End},           {GDK_KEY_KP_End, CursorKey::End},
        {GDK_KEY_Escape, CursorKey::Escape},
    };
    // With Ctrl or Alt held, the key is left to other handlers. Shift is not tested, so Shift+Left
    // moves the cursor as Left does.
    if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) return false;
    for (const auto& k : kKeys) {
        // The form's answer decides whether GTK goes on with the key; a key not in the table, such
        // as Tab, goes on as well.
        if (k.key == event->keyval) return form_->KeyPressed(k.cursor);
    }
    return false;
}

void GraphWindow::Invalidate(const PixelArea& a) {
    if (a.width > 0 && a.height > 0) area_.queue_draw_area(a.x, a.y, a.width, a.height);
}

// Marks the old place before the new one is stored; without that the old line and box would stay
// on screen. If the line goes from x = 200 to 210, both strips are repainted in the next draw. The
// box's size depends on its text, hence the measuring canvas.
void GraphWindow::CursorChanged(const std::string& description) {
    Invalidate(cursor_area_.line);
    Invalidate(cursor_area_.box);
    cursor_area_ = form_->CursorOverlayArea(picture_.MeasuringCanvas());
    Invalidate(cursor_area_.line);
    Invalidate(cursor_area_.box);
    // Gives assistive tools the readout as text, since the drawn one is only pixels.
    area_.get_accessible()->set_description(description);
}

void GraphWindow::SetCommandsEnabled(const GraphCommands& commands) { menu_.SetEnabled(commands); }

void GraphWindow::ShowError(const std::string& message) {
    // Markup is off, so a message with "<" or "&" is shown as written.
    Gtk::MessageDialog dialog(*this, message, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, true);
    dialog.set_title("Korvanel");
    dialog.run();
}

// The gui:: is needed: inside the class the plain name finds this member, which hides the free
// function.
bool GraphWindow::ChoosePictureFile(std::string& path) { return gui::ChoosePictureFile(*this, path); }

bool GraphWindow::ChooseExportFile(const std::vector<std::string>& curves, std::string& path, std::size_t& choice) {
    return gui::ChooseExportFile(*this, curves, path, choice);
}

bool GraphWindow::ChooseNetlistFile(std::string& path) { return gui::ChooseNetlistFile(*this, path); }

bool GraphWindow::ConfirmReplace(const std::string& path) { return gui::ConfirmReplace(*this, path); }

// Runs `draw` on a canvas made for the file, so width and height need not match the window's. Any
// format other than Svg is written as PNG.
bool GraphWindow::WritePicture(const std::string& path, PictureFormat format, int width, int height,
                               const std::function<void(Canvas&)>& draw, std::string& error) {
    return format == PictureFormat::Svg ? render::WriteSvg(path, width, height, draw, error)
                                        : render::WritePng(path, width, height, draw, error);
}

// True for a folder of that name as well as for a file.
bool GraphWindow::FileExists(const std::string& path) { return Glib::file_test(path, Glib::FILE_TEST_EXISTS); }

bool GraphWindow::ChooseMeasurementFile(std::string& path) { return gui::ChooseMeasurementFile(*this, path); }

// The dialog is local and modal: Run returns when it is closed, and the session stays the
// caller's.
void GraphWindow::RunOptimizeDialog(OptimizeSession& session, const OptimizeChoices& defaults) {
    OptimizeDialog dialog(*this, session, defaults);
    dialog.Run();
}

// Returns nothing to tell OK from Cancel; the form holds the outcome.
void GraphWindow::RunLimitsDialog(LimitsForm& form) {
    LimitsDialog dialog(*this, form);
    dialog.Run();
}

void GraphWindow::RunDriversDialog(DriversSession& session) {
    DriversDialog dialog(*this, session);
    dialog.Run();
}

void GraphWindow::RunStepDialog(StepSession& session) {
    StepDialog dialog(*this, session);
    dialog.Run();
}

void GraphWindow::RunToleranceDialog(ToleranceSession& session) {
    ToleranceDialog dialog(*this, session);
    dialog.Run();
}

void GraphWindow::RunTimeDialog(TimeSession& session) {
    TimeDialog dialog(*this, session);
    dialog.Run();
}

void GraphWindow::RunFitDialog(FitSession& session) {
    FitDialog dialog(*this, session);
    dialog.Run();
}

}  // namespace korvanel::gui
