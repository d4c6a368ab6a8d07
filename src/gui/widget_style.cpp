/*
 * Gives the windows their looks and the controls their names for assistive technology. One style
 * sheet is installed for the whole screen, and its rules take hold only where a widget or its
 * window carries one of the style classes added here. The colour helpers convert between the
 * program's packed values and GDK's colours. The ATK calls go through the C interface, using the
 * widgets' underlying GTK objects.
 */
#include "widget_style.h"

#include <atk/atk.h>
#include <gdkmm/screen.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>
#include <cmath>

namespace korvanel::gui {

namespace {
// These names are repeated literally in the selectors of the style sheet; a change here must be
// made there too, or the rules silently stop matching.
constexpr const char* kFixedLayoutClass = "korvanel-fixed";
constexpr const char* kResultClass = "korvanel-result";
constexpr const char* kInvalidClass = "korvanel-invalid";

// Adwaita pads every widget for touch; the fixed windows give each control
// exactly its box instead, and fix the colours they were designed in, so
// that a dark theme cannot turn their black text on light fields into
// black on dark grey.
constexpr const char* kStyleSheet = R"css(
.korvanel-fixed, .korvanel-fixed * {
    font-family: "Arial";
    font-size: 11px;
    color: #000000;
    text-shadow: none;
    -gtk-icon-shadow: none;
}
.korvanel-fixed { background-color: #DCDAD5; }
.korvanel-fixed .korvanel-group { background-color: #C0C0C0; }
/* The caption stands in the frame's top line, which runs through its
   middle: drawn as an inset shadow so that the contents start right under
   the caption, and hidden behind the caption's own background. */
.korvanel-fixed frame > border {
    border-style: solid;
    border-color: #8E8E8A;
    border-width: 0 1px 1px 1px;
    border-radius: 0;
    padding: 0 1px 1px 1px;
    box-shadow: inset 0 1px #8E8E8A;
}
.korvanel-fixed frame > label { padding: 0; margin: 0; background-color: #C0C0C0; }
.korvanel-fixed entry {
    min-height: 0;
    min-width: 0;
    padding: 0 2px;
    margin: 0;
    border: 1px solid #8E8E8A;
    border-radius: 0;
    background-color: #FFFFFF;
    background-image: none;
    box-shadow: none;
    color: #000000;
    caret-color: #000000;
}
.korvanel-fixed entry:focus { border-color: #3465A4; box-shadow: inset 0 0 0 1px #3465A4; }
.korvanel-fixed entry selection { background-color: #3465A4; color: #FFFFFF; }
.korvanel-fixed entry:disabled { color: #555555; background-color: #EEEEEE; }
/* A field whose text the design cannot use: a pale red ground behind the
   same black text, and a red border of the same width, so that nothing
   moves and it reads on the fields' fixed white palette in every theme. */
.korvanel-fixed entry.korvanel-invalid { background-color: #FFD5D5; border-color: #CC0000; }
.korvanel-fixed entry.korvanel-invalid:focus { border-color: #CC0000; box-shadow: inset 0 0 0 1px #CC0000; }
.korvanel-fixed button {
    min-height: 0;
    min-width: 0;
    padding: 0;
    margin: 0;
    border: 1px solid #8E8E8A;
    border-radius: 2px;
    background-color: #EDEDEB;
    background-image: none;
    box-shadow: none;
    color: #000000;
}
.korvanel-fixed button:hover { background-color: #F7F7F6; }
.korvanel-fixed button:active { background-color: #C8C6C1; }
.korvanel-fixed button:focus { border-color: #3465A4; }
.korvanel-fixed checkbutton, .korvanel-fixed radiobutton {
    min-height: 0;
    padding: 4px 2px 3px 0;
    margin: 0;
    background: none;
}
.korvanel-fixed check, .korvanel-fixed radio {
    min-width: 11px;
    min-height: 11px;
    margin: 0 6px 0 2px;
    padding: 0;
    border: 1px solid #6E6E6A;
    background-color: #FFFFFF;
    background-image: none;
    box-shadow: none;
    color: #000000;
}
.korvanel-fixed radio { border-radius: 50%; }
/* The graph's background box is two pixels lower than the other boxes. */
.korvanel-fixed checkbutton.korvanel-short { padding-top: 3px; padding-bottom: 2px; }
.korvanel-fixed checkbutton label, .korvanel-fixed radiobutton label { margin: 0; padding: 0; }
.korvanel-fixed check:disabled, .korvanel-fixed radio:disabled { background-color: #EEEEEE; }
.korvanel-fixed label:disabled { color: #555555; }
.korvanel-result { font-family: monospace; font-size: 9pt; }
)css";
}  // namespace

void InstallStyleSheet() {
    static bool installed = false;
    if (installed) return;
    // Set before loading, so a refused sheet is reported once and not tried again by later calls.
    installed = true;
    Glib::RefPtr<Gtk::CssProvider> provider = Gtk::CssProvider::create();
    try {
        provider->load_from_data(kStyleSheet);
    } catch (const Glib::Error& e) {
        // Only the looks suffer: the windows still work in the theme's style.
        g_warning("korvanel: the style sheet was refused: %s", e.what().c_str());
        return;
    }
    // Application priority puts these rules above the theme's and below those of the user's own
    // style sheet.
    Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), provider,
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void UseFixedLayoutStyle(Gtk::Window& window) { window.get_style_context()->add_class(kFixedLayoutClass); }

// Multiplying by 257 stretches a byte over the full 16 bits, as 255 * 257 = 65535. For 0xC08040
// red is 0x40, giving 16448, green 0x80 gives 32896 and blue 0xC0 gives 49344. The top byte is
// ignored and the colour is opaque.
Gdk::RGBA ToRgba(std::uint32_t value) {
    Gdk::RGBA c;
    c.set_rgba_u(static_cast<gushort>((value & 0xFF) * 257), static_cast<gushort>(((value >> 8) & 0xFF) * 257),
                 static_cast<gushort>(((value >> 16) & 0xFF) * 257));
    return c;
}

// Undoes ToRgba exactly: red 16448 of 65535 times 255 is 64 again. Rounding matters, since a
// result a hair below 64 would otherwise be cut to 63. Channels outside 0 to 1 are clamped so that
// they cannot spill into the neighbouring byte, and alpha is dropped.
std::uint32_t FromRgba(const Gdk::RGBA& color) {
    const auto byte = [](double v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    };
    return byte(color.get_red()) | (byte(color.get_green()) << 8) | (byte(color.get_blue()) << 16);
}

// Sets two separate names: the widget name, which style sheets can also select by, and the
// accessible name. The accessible object belongs to the widget and must not be released here.
void NameControl(Gtk::Widget& widget, const std::string& name) {
    widget.set_name(name);
    atk_object_set_name(gtk_widget_get_accessible(widget.gobj()), name.c_str());
}

// ATK does not add the opposite relation by itself, so both directions are recorded: from the
// field to its caption and from the caption to its field.
void LabelFor(Gtk::Widget& label, Gtk::Widget& target) {
    AtkObject* l = gtk_widget_get_accessible(label.gobj());
    AtkObject* t = gtk_widget_get_accessible(target.gobj());
    atk_object_add_relationship(t, ATK_RELATION_LABELLED_BY, l);
    atk_object_add_relationship(l, ATK_RELATION_LABEL_FOR, t);
}

// The matching rules apply only to entries inside a window given the fixed layout style; elsewhere
// the class is set without a visible effect. Repeating a call with the same state changes nothing.
void MarkInvalid(Gtk::Widget& widget, bool invalid) {
    if (invalid) {
        widget.get_style_context()->add_class(kInvalidClass);
    } else {
        widget.get_style_context()->remove_class(kInvalidClass);
    }
}

// The result rule does not depend on the fixed layout class, so it also works in dialogs that keep
// the theme. The alignment places the text within the label's space, which matters when the label
// is stretched beyond its text.
void StyleResultLabel(Gtk::Label& label, const std::string& name) {
    label.set_name(name);
    label.set_xalign(0.0);
    label.set_yalign(0.0);
    label.set_selectable(true);
    label.get_style_context()->add_class(kResultClass);
}

}  // namespace korvanel::gui
