#include "graph_window.h"

#include <atk/atk.h>
#include <gdk/gdkkeysyms.h>
#include <gdkmm/general.h>
#include <gtkmm/messagedialog.h>

#include "fit_dialog.h"
#include "graph_dialogs.h"
#include "drivers_dialog.h"
#include "limits_dialog.h"
#include "optimize_dialog.h"
#include "render/picture_files.h"
#include "step_dialog.h"
#include "tolerance_dialog.h"
#include "widget_style.h"

namespace korvanel::gui {

namespace {
constexpr int kPictureWidth = 1000, kPictureHeight = 700;

struct StripLabel {
    const char* text;
    int left, top;
};
constexpr StripLabel kLabels[] = {
    {"Amplitude", 8, 728}, {"Per Div", 64, 704}, {"Offset", 136, 704}, {" # Divs", 440, 704},
    {"Phase", 800, 728},   {"Per Div", 840, 704}, {"Offset", 920, 704},
};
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

GraphWindow::GraphWindow(const ScalePositions& positions)
    : white_("White Background"), more_("More..."), accelerators_(Gtk::AccelGroup::create()),
      menu_(area_, accelerators_) {
    set_title("FrmLogGraph (design)");
    set_type_hint(Gdk::WINDOW_TYPE_HINT_UTILITY);
    set_position(Gtk::WIN_POS_CENTER);
    set_default_size(1121, 755);
    // The graph lives as long as the program: its window can be minimised
    // but not closed on its own.
    signal_delete_event().connect([](GdkEventAny*) { return true; });
    add(root_);
    area_.set_size_request(kPictureWidth, kPictureHeight);
    area_.signal_expose_event().connect(sigc::mem_fun(*this, &GraphWindow::OnExpose));
    area_.add_events(Gdk::POINTER_MOTION_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::BUTTON_PRESS_MASK |
                     Gdk::KEY_PRESS_MASK);
    area_.set_can_focus(true);
    area_.set_name("Graph");
    area_.get_accessible()->set_name("Graph");
    atk_object_set_role(area_.get_accessible()->gobj(), ATK_ROLE_CHART);
    add_accel_group(accelerators_);
    root_.put(area_, 0, 0);
    for (const StripLabel& l : kLabels) {
        labels_.push_back(std::make_unique<Gtk::Label>(l.text));
        ApplyWindowFont(*labels_.back());
        root_.put(*labels_.back(), l.left, l.top);
    }
    for (const StripControl& c : kControls) {
        const ScaleControlInfo& info = ScaleControls()[static_cast<std::size_t>(c.id)];
        up_downs_.push_back(std::make_unique<UpDown>(info.min, info.max, info.increment,
                                                     positions[static_cast<std::size_t>(c.id)]));
        UpDown& ud = *up_downs_.back();
        NameControl(ud, std::string(info.up_down));
        ud.set_size_request(23, 35);
        root_.put(ud, c.ud_left, 720);
        TextField& field = fields_[static_cast<std::size_t>(c.id)];
        NameControl(field, std::string(info.field));
        ApplyWindowFont(field);
        field.SetReadOnly();
        field.set_text(std::string(info.field));
        field.set_size_request(40, 23);
        root_.put(field, c.field_left, c.field_top);
    }
    white_.set_name("CbxWhiteBkgd");
    ApplyWindowFont(white_);
    // As wide as its caption needs: nothing stands to its right.
    white_.set_size_request(-1, 19);
    root_.put(white_, 520, 730);
    more_.set_name("ButtMore");
    // On the button, not on the plot, where a tooltip following the pointer
    // would cover the curves being read.
    more_.set_tooltip_text("The plot's menu; also right-click the plot");
    ApplyWindowFont(more_);
    more_.set_size_request(64, 23);
    root_.put(more_, 300, 728);

    picture_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPictureWidth, kPictureHeight);
    cr_ = cairo_create(picture_);
    canvas_ = std::make_unique<render::CairoCanvas>(cr_, render::kWindowCanvasOptions);
    scratch_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    scratch_cr_ = cairo_create(scratch_);
    scratch_canvas_ = std::make_unique<render::CairoCanvas>(scratch_cr_);
    show_all_children();
}

GraphWindow::~GraphWindow() {
    scratch_canvas_.reset();
    cairo_destroy(scratch_cr_);
    cairo_surface_destroy(scratch_);
    canvas_.reset();
    cairo_destroy(cr_);
    cairo_surface_destroy(picture_);
}

void GraphWindow::Connect(GraphForm& form) {
    form_ = &form;
    for (std::size_t i = 0; i < up_downs_.size(); ++i) {
        const ScaleControl id = kControls[i].id;
        UpDown* ud = up_downs_[i].get();
        ud->on_click = [this, id, ud] { form_->UpDownClick(id, ud->Position()); };
    }
    white_.signal_toggled().connect([this] { form_->CbxWhiteBkgdClick(white_.get_active()); });
    area_.signal_motion_notify_event().connect([this](GdkEventMotion* e) {
        form_->PointerMoved(static_cast<int>(e->x), static_cast<int>(e->y));
        return false;
    });
    area_.signal_leave_notify_event().connect([this](GdkEventCrossing*) {
        form_->PointerLeft();
        return false;
    });
    area_.signal_button_press_event().connect(sigc::mem_fun(*this, &GraphWindow::OnButtonPress));
    area_.signal_key_press_event().connect(sigc::mem_fun(*this, &GraphWindow::OnKeyPress));
    area_.signal_popup_menu().connect([this] {
        menu_.PopupBelow(area_);
        return true;
    });
    more_.signal_clicked().connect([this] { menu_.PopupBelow(more_); });
    menu_.Connect({[this] { form_->SavePictureAs(); }, [this] { form_->ExportCurvesAs(); },
                   [this] { form_->HoldAsReference(); }, [this] { form_->ClearReference(); },
                   [this] { form_->LoadMeasurement(); }, [this] { form_->RemoveMeasurements(); },
                   [this] { form_->FitDriverToMeasurement(); }, [this] { form_->OpenOptimizer(); },
                   [this] { form_->OpenLimits(); }, [this] { form_->OpenDrivers(); },
                   [this](ExtraCurve c, bool shown) { form_->ShowExtraCurve(c, shown); },
                   [this] { form_->OpenStepValue(); }, [this] { form_->OpenTolerances(); },
                   [this] { form_->ClearVariation(); }});
    menu_.ConnectExportNetlist([this] { form_->ExportNetlist(); });
}

ScalePositions GraphWindow::Positions() const {
    ScalePositions p{};
    for (std::size_t i = 0; i < up_downs_.size(); ++i) p[static_cast<std::size_t>(kControls[i].id)] = up_downs_[i]->Position();
    return p;
}

void GraphWindow::SetWidth(int width) {
    int w = 0, h = 0;
    get_size(w, h);
    if (w != width) resize(width, h);
}

void GraphWindow::SetScaleText(ScaleControl c, const std::string& text) {
    fields_[static_cast<std::size_t>(c)].set_text(text);
}

void GraphWindow::SetScalePosition(ScaleControl c, std::int16_t position) {
    for (std::size_t i = 0; i < up_downs_.size(); ++i) {
        if (kControls[i].id == c) up_downs_[i]->SetPosition(position);
    }
}

Canvas& GraphWindow::BeginDrawing() { return *canvas_; }

void GraphWindow::EndDrawing() {
    canvas_->Flush();
    cairo_surface_flush(picture_);
    area_.queue_draw();
}

bool GraphWindow::OnExpose(GdkEventExpose* event) {
    cairo_t* cr = gdk_cairo_create(area_.get_window()->gobj());
    gdk_cairo_region(cr, event->region);
    cairo_clip(cr);
    cairo_set_source_surface(cr, picture_, 0, 0);
    cairo_paint(cr);
    if (form_) {
        render::CairoCanvas overlay(cr);
        form_->DrawCursorOverlay(overlay);
    }
    cairo_destroy(cr);
    return true;
}

bool GraphWindow::OnButtonPress(GdkEventButton* event) {
    area_.grab_focus();
    if (event->type == GDK_BUTTON_PRESS && event->button == 3) menu_.Popup(event->button, event->time);
    return true;
}

bool GraphWindow::OnKeyPress(GdkEventKey* event) {
    static constexpr struct {
        guint key;
        CursorKey cursor;
    } kKeys[] = {
        {GDK_Left, CursorKey::Left},         {GDK_KP_Left, CursorKey::Left},
        {GDK_Right, CursorKey::Right},       {GDK_KP_Right, CursorKey::Right},
        {GDK_Page_Up, CursorKey::PageUp},    {GDK_KP_Page_Up, CursorKey::PageUp},
        {GDK_Page_Down, CursorKey::PageDown}, {GDK_KP_Page_Down, CursorKey::PageDown},
        {GDK_Home, CursorKey::Home},         {GDK_KP_Home, CursorKey::Home},
        {GDK_End, CursorKey::End},           {GDK_KP_End, CursorKey::End},
        {GDK_Escape, CursorKey::Escape},
    };
    if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) return false;
    for (const auto& k : kKeys) {
        if (k.key == event->keyval) return form_->KeyPressed(k.cursor);
    }
    return false;
}

void GraphWindow::Invalidate(const PixelArea& a) {
    if (a.width > 0 && a.height > 0) area_.queue_draw_area(a.x, a.y, a.width, a.height);
}

void GraphWindow::CursorChanged(const std::string& description) {
    Invalidate(cursor_area_.line);
    Invalidate(cursor_area_.box);
    cursor_area_ = form_->CursorOverlayArea(*scratch_canvas_);
    Invalidate(cursor_area_.line);
    Invalidate(cursor_area_.box);
    area_.get_accessible()->set_description(description);
}

void GraphWindow::SetCommandsEnabled(const GraphCommands& commands) { menu_.SetEnabled(commands); }

void GraphWindow::ShowError(const std::string& message) {
    Gtk::MessageDialog dialog(*this, message, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, true);
    dialog.set_title("Korvanel");
    dialog.run();
}

bool GraphWindow::ChoosePictureFile(std::string& path) { return gui::ChoosePictureFile(*this, path); }

bool GraphWindow::ChooseExportFile(const std::vector<std::string>& curves, std::string& path, std::size_t& choice) {
    return gui::ChooseExportFile(*this, curves, path, choice);
}

bool GraphWindow::ChooseNetlistFile(std::string& path) { return gui::ChooseNetlistFile(*this, path); }

bool GraphWindow::ConfirmReplace(const std::string& path) { return gui::ConfirmReplace(*this, path); }

bool GraphWindow::WritePicture(const std::string& path, PictureFormat format,
                               const std::function<void(Canvas&)>& draw, std::string& error) {
    return format == PictureFormat::Svg ? render::WriteSvg(path, kPictureWidth, kPictureHeight, draw, error)
                                        : render::WritePng(path, kPictureWidth, kPictureHeight, draw, error);
}

bool GraphWindow::FileExists(const std::string& path) { return Glib::file_test(path, Glib::FILE_TEST_EXISTS); }

bool GraphWindow::ChooseMeasurementFile(std::string& path) { return gui::ChooseMeasurementFile(*this, path); }

void GraphWindow::RunOptimizeDialog(OptimizeSession& session, const OptimizeChoices& defaults) {
    OptimizeDialog dialog(*this, session, defaults);
    dialog.Run();
}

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

void GraphWindow::RunFitDialog(FitSession& session) {
    FitDialog dialog(*this, session);
    dialog.Run();
}

}  // namespace korvanel::gui
