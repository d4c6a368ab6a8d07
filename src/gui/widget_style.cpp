#include "widget_style.h"

#include <atk/atk.h>
#include <gtkmm/bin.h>
#include <gtkmm/label.h>
#include <pangomm/fontdescription.h>

namespace korvanel::gui {

void ApplyWindowFont(Gtk::Widget& widget) {
    Pango::FontDescription font("Arial");
    font.set_absolute_size(11 * PANGO_SCALE);
    widget.modify_font(font);
    widget.modify_fg(Gtk::STATE_NORMAL, Gdk::Color("#000000"));
    widget.modify_text(Gtk::STATE_NORMAL, Gdk::Color("#000000"));
    if (auto* bin = dynamic_cast<Gtk::Bin*>(&widget)) {
        if (Gtk::Widget* child = bin->get_child()) ApplyWindowFont(*child);
    }
}

Gdk::Color ToGdk(std::uint32_t value) {
    Gdk::Color c;
    c.set_rgb(static_cast<gushort>((value & 0xFF) * 257), static_cast<gushort>(((value >> 8) & 0xFF) * 257),
              static_cast<gushort>(((value >> 16) & 0xFF) * 257));
    return c;
}

std::uint32_t FromGdk(const Gdk::Color& color) {
    const std::uint32_t r = color.get_red() >> 8, g = color.get_green() >> 8, b = color.get_blue() >> 8;
    return r | (g << 8) | (b << 16);
}

void NameControl(Gtk::Widget& widget, const std::string& name) {
    widget.set_name(name);
    atk_object_set_name(gtk_widget_get_accessible(widget.gobj()), name.c_str());
}

void LabelFor(Gtk::Widget& label, Gtk::Widget& target) {
    AtkObject* l = gtk_widget_get_accessible(label.gobj());
    AtkObject* t = gtk_widget_get_accessible(target.gobj());
    atk_object_add_relationship(t, ATK_RELATION_LABELLED_BY, l);
    atk_object_add_relationship(l, ATK_RELATION_LABEL_FOR, t);
}

void StyleResultLabel(Gtk::Label& label, const std::string& name) {
    label.set_name(name);
    label.set_alignment(0.0, 0.0);
    label.set_selectable(true);
    label.modify_font(Pango::FontDescription("Monospace 9"));
}

}  // namespace korvanel::gui
