#include <cairo.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "gui/graph_window.h"
#include "gui/main_window.h"
#include "gui_support.h"

namespace korvanel::gui {
namespace {

using test::Flush;
using test::ShowLaidOut;

// Contrast of two sRGB colours as WCAG 2 defines it, from 1 to 21.
double Luminance(std::uint32_t rgb) {
    const auto channel = [](std::uint32_t v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) + 0.0722 * channel(rgb & 0xFF);
}
double Contrast(std::uint32_t a, std::uint32_t b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void UseTheme(bool dark) {
    g_object_set(gtk_settings_get_default(), "gtk-theme-name", "Adwaita", "gtk-application-prefer-dark-theme",
                 dark ? TRUE : FALSE, nullptr);
    Flush();
}

// The window as it is painted, in 0xRRGGBB pixels.
struct Painted {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels.at(static_cast<std::size_t>(y * width + x)); }
};
Painted Paint(Gtk::Window& window) {
    Painted p;
    p.width = window.get_allocated_width();
    p.height = window.get_allocated_height();
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width, p.height);
    cairo_t* cr = cairo_create(image);
    gtk_widget_draw(GTK_WIDGET(window.gobj()), cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    for (int y = 0; y < p.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < p.width; ++x) p.pixels.push_back(row[x] & 0xFFFFFF);
    }
    cairo_surface_destroy(image);
    return p;
}

// Every text of the window, a label's or a field's, against what is behind
// it: the commonest colour of its box is the background, the colour that
// stands out most from it the ink. Its worst contrast, and where.
struct WorstText {
    double contrast = 21.0;
    std::string where;
    int texts = 0;
};
void CheckTexts(Gtk::Widget& w, Gtk::Window& top, const Painted& painted, WorstText& worst) {
    if (!w.get_visible()) return;
    if (dynamic_cast<Gtk::Label*>(&w) != nullptr || dynamic_cast<Gtk::Entry*>(&w) != nullptr) {
        int x0 = 0, y0 = 0;
        w.translate_coordinates(top, 0, 0, x0, y0);
        std::map<std::uint32_t, int> counts;
        for (int y = std::max(0, y0); y < std::min(painted.height, y0 + w.get_allocated_height()); ++y) {
            for (int x = std::max(0, x0); x < std::min(painted.width, x0 + w.get_allocated_width()); ++x) {
                ++counts[painted.At(x, y)];
            }
        }
        if (counts.size() > 1) {
            std::uint32_t background = 0;
            int most = 0;
            for (const auto& [color, n] : counts) {
                if (n > most) std::tie(background, most) = std::tie(color, n);
            }
            double ink = 1.0;
            for (const auto& [color, n] : counts) ink = std::max(ink, Contrast(color, background));
            ++worst.texts;
            if (ink < worst.contrast) {
                worst.contrast = ink;
                worst.where = std::string(G_OBJECT_TYPE_NAME(w.gobj())) + " " + w.get_name() + " in " +
                              (w.get_parent() ? std::string(w.get_parent()->get_name()) : "");
            }
        }
    }
    if (auto* c = dynamic_cast<Gtk::Container*>(&w)) {
        for (Gtk::Widget* child : c->get_children()) CheckTexts(*child, top, painted, worst);
    }
}

// The two windows laid out pixel by pixel keep their own light palette in
// a dark theme too: every text at least 4.5 : 1 against what is behind it.
TEST(ThemeTest, EveryTextOfTheFixedWindowsIsReadableInALightAndADarkTheme) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark theme" : "light theme");
        UseTheme(dark);
        // The theme did change: a window of the theme's own is dark in it.
        Gtk::Window plain;
        plain.set_default_size(40, 40);
        ShowLaidOut(plain);
        const Painted themed = Paint(plain);
        EXPECT_EQ(Luminance(themed.At(20, 20)) < 0.1, dark);
        MainWindow main;
        GraphWindow graph(kDefaultScalePositions);
        ShowLaidOut(main);
        ShowLaidOut(graph);
        // Every caption, unit and field of each (a label that is only
        // background, such as an empty one, does not count).
        for (const auto& [window, texts] : {std::pair<Gtk::Window*, int>{&main, 120}, {&graph, 14}}) {
            WorstText worst;
            CheckTexts(*window, *window, Paint(*window), worst);
            EXPECT_GE(worst.texts, texts);
            EXPECT_GE(worst.contrast, 4.5) << worst.where;
        }
    }
    UseTheme(false);
}

// A field marked as holding a text the design cannot use keeps its black
// text readable on the mark's pale red, in either theme, and the mark shows.
TEST(ThemeTest, MarkedFieldsAreReadableInALightAndADarkTheme) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark theme" : "light theme");
        UseTheme(dark);
        MainWindow main;
        for (const InputFieldInfo& info : InputFields()) main.SetFieldProblem(info.id, "marked");
        ShowLaidOut(main);
        // No selected text, whose highlight would be measured instead.
        if (auto* focused = dynamic_cast<Gtk::Entry*>(main.get_focus())) focused->select_region(0, 0);
        Flush();
        const Painted painted = Paint(main);
        WorstText worst;
        CheckTexts(main, main, painted, worst);
        EXPECT_GE(worst.contrast, 4.5) << worst.where;
        Gtk::Widget* bl = test::FindByName(main, "TbxBl");
        ASSERT_NE(bl, nullptr);
        int x = 0, y = 0;
        bl->translate_coordinates(main, bl->get_allocated_width() - 4, 4, x, y);
        EXPECT_EQ(painted.At(x, y), 0xFFD5D5u);
    }
    UseTheme(false);
}

}  // namespace
}  // namespace korvanel::gui
