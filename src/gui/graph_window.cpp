#include "graph_window.h"

#include <gdkmm/general.h>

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

GraphWindow::GraphWindow(const ScalePositions& positions) : white_("White Background") {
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
    white_.set_size_request(108, 19);
    root_.put(white_, 520, 730);

    picture_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPictureWidth, kPictureHeight);
    cr_ = cairo_create(picture_);
    canvas_ = std::make_unique<render::CairoCanvas>(cr_);
    show_all_children();
}

GraphWindow::~GraphWindow() {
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
    cairo_destroy(cr);
    return true;
}

}  // namespace korvanel::gui
