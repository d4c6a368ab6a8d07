/*
 * Drives real GTK widgets on a live display and reads back what a user or an assistive tool would
 * find: reported texts, positions in pixels, accessible names, tooltips and the place of a menu. A
 * test acts through a synthetic key event, a button's clicked() or a setter, runs the main loop
 * with Flush where the outcome arrives as events, then compares. The MainWindowTest cases get a
 * newly shown window each and look up its controls by name. main has to set up the toolkit and the
 * style sheet before a test builds its first widget.
 */
#include <atk/atk.h>
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gdkmm/display.h>
#include <gdkmm/monitor.h>
#include <gtkmm/application.h>
#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/menu.h>
#include <gtkmm/radiobutton.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/graph_window.h"
#include "gui/main_window.h"
#include "gui/plot_menu.h"
#include "gui/text_field.h"
#include "gui/up_down.h"
#include "gui/widget_style.h"
#include "gui_support.h"

namespace korvanel::gui {
namespace {

using test::FindByName;
using test::Flush;
using test::ShowLaidOut;

// ATK returns null for an object without a name, and a std::string cannot be built from null, so
// that case becomes "".
std::string AccessibleName(Gtk::Widget& w) {
    const char* n = atk_object_get_name(gtk_widget_get_accessible(w.gobj()));
    return n ? n : "";
}

// Follows the accessible relation from a widget to its label, as a screen reader does, and returns
// the accessible name of the first target. No relation, no target or a nameless label all give "".
std::string LabelledBy(Gtk::Widget& w) {
    // The set comes with a reference of its own, dropped at the end. The relation and its targets
    // are borrowed from the set, so the name is copied into a string before the unref.
    AtkRelationSet* set = atk_object_ref_relation_set(gtk_widget_get_accessible(w.gobj()));
    AtkRelation* rel = atk_relation_set_get_relation_by_type(set, ATK_RELATION_LABELLED_BY);
    std::string name;
    if (rel) {
        GPtrArray* targets = atk_relation_get_target(rel);
        if (targets->len > 0) {
            const char* n = atk_object_get_name(ATK_OBJECT(g_ptr_array_index(targets, 0)));
            name = n ? n : "";
        }
    }
    g_object_unref(set);
    return name;
}

// A key press as the X server would deliver it to the field.
void PressKey(Gtk::Widget& w, guint keyval, const char* text) {
    GdkEvent* ev = gdk_event_new(GDK_KEY_PRESS);
    // gdk_event_free drops a reference on the window and frees the string, so the event gets its
    // own reference here and its own copy of the text below. The widget must be realized already,
    // as it has no GDK window before that.
    ev->key.window = GDK_WINDOW(g_object_ref(w.get_window()->gobj()));
    ev->key.send_event = TRUE;
    ev->key.time = GDK_CURRENT_TIME;
    ev->key.keyval = keyval;
    ev->key.length = static_cast<gint>(std::strlen(text));
    ev->key.string = g_strdup(text);
    GdkKeymapKey* keys = nullptr;
    gint n = 0;
    GdkDisplay* display = gdk_display_get_default();
    // Takes the first physical key that yields this keyval, so that code looking at the keycode
    // agrees with code looking at the keyval. If the keymap has none, the keycode stays 0; g_free
    // accepts the null pointer then left in keys.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &n) && n > 0) {
        ev->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    }
    g_free(keys);
    gdk_event_set_device(ev, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    // Hands the event straight to this widget, past the window's focus handling, so the outcome
    // does not depend on which window the desktop has made active.
    gtk_widget_event(w.gobj(), ev);
    gdk_event_free(ev);
    Flush();
}

TEST(TextFieldTest, ReportsEveryNewTextOnceAndNothingElse) {
    Gtk::Window window;
    TextField field;
    window.add(field);
    field.set_text("placeholder");  // before the handler: reaches nobody
    std::vector<std::string> seen;
    field.SetChangeHandler([&](const std::string& t) { seen.push_back(t); });
    // Showing the window realizes the field, which PressKey needs for the event's window.
    window.show_all();
    Flush();
    field.set_text("466");
    field.set_text("466");  // equal text: nothing
    ASSERT_EQ(seen, std::vector<std::string>{"466"});
    // Typing one key over the whole selection reports only where it ends up,
    // not GTK's transient empty text.
    field.grab_focus();
    field.select_region(0, -1);
    PressKey(field, GDK_KEY_5, "5");
    EXPECT_EQ(seen, (std::vector<std::string>{"466", "5"}));
    // The cursor now stands behind the 5 with nothing selected, so 0 is appended and gives "50".
    // BackSpace then takes it away again, and "5" is reported a second time because it differs
    // from the text just before it.
    PressKey(field, GDK_KEY_0, "0");
    EXPECT_EQ(seen, (std::vector<std::string>{"466", "5", "50"}));
    PressKey(field, GDK_KEY_BackSpace, "");
    EXPECT_EQ(seen, (std::vector<std::string>{"466", "5", "50", "5"}));
}

TEST(UpDownTest, StepsWithinTheRangeAndKeepsAPositionFromOutside) {
    UpDown ud(4, 12, 2, 10);
    int clicks = 0;
    ud.on_click = [&] { ++clicks; };
    // Child 0 steps up and child 1 steps down. The cast is unchecked, so this relies on the order
    // and type of the control's children. clicked() emits the signal directly, which is why no
    // window has to be shown.
    auto press = [&](int index) {
        std::vector<Gtk::Widget*> children = ud.get_children();
        static_cast<Gtk::Button*>(children[static_cast<std::size_t>(index)])->clicked();
    };
    press(0);
    EXPECT_EQ(ud.Position(), 12);
    // The first press went from 10 to the upper limit 12. This one cannot move any further, yet
    // on_click still runs, hence two clicks for one change.
    press(0);  // no wrap
    EXPECT_EQ(ud.Position(), 12);
    EXPECT_EQ(clicks, 2);
    ud.SetPosition(40);  // from a settings file: kept as is
    EXPECT_EQ(ud.Position(), 40);
    // The step is taken from the position held, 40 - 2 = 38, and is not pulled back to the limit
    // of 12 first.
    press(1);
    EXPECT_EQ(ud.Position(), 38);
}

class MainWindowTest : public ::testing::Test {
protected:
    // Positions and sizes exist only after layout, so the window is shown before each test body.
    // GoogleTest builds a new fixture for every test, so a mark or switch set in one does not
    // reach the next.
    void SetUp() override {
        ShowLaidOut(window_);
    }
    // Callers downcast the result with static_cast, so the name has to belong to a widget of the
    // type they expect.
    Gtk::Widget& W(const std::string& name) {
        Gtk::Widget* w = FindByName(window_, name);
        EXPECT_NE(w, nullptr) << name;
        return *w;
    }
    void ExpectAt(const std::string& name, int x, int y, int width, int height) {
        // A failed translation stores nothing, so the -1 stays and shows up as a mismatch instead
        // of passing for a real position.
        int wx = -1, wy = -1;
        Gtk::Widget& w = W(name);
        w.translate_coordinates(window_, 0, 0, wx, wy);
        EXPECT_EQ(wx, x) << name;
        EXPECT_EQ(wy, y) << name;
        EXPECT_EQ(w.get_allocation().get_width(), width) << name;
        EXPECT_EQ(w.get_allocation().get_height(), height) << name;
    }
    MainWindow window_;
};

TEST_F(MainWindowTest, LayoutAndStartState) {
    int w = 0, h = 0;
    window_.get_size(w, h);
    EXPECT_EQ(w, 378);
    EXPECT_EQ(h, 688);
    EXPECT_FALSE(window_.get_resizable());
    ExpectAt("TbxInputLevel", 73, 336, 40, 23);
    ExpectAt("ButtReCalculate", 144, 332, 74, 24);
    ExpectAt("ButtOpen", 8, 527, 58, 25);
    ExpectAt("ButtSaveAs", 8, 560, 58, 25);
    ExpectAt("ButtDefaults", 8, 600, 74, 25);
    ExpectAt("ButtDefaultColors", 8, 632, 74, 25);
    // Inside a group the offsets are those of the group's client area.
    int gx = 0, gy = 0, fx = 0, fy = 0;
    // Only the distance between two fields of the group is compared, which leaves the group's own
    // offset out. Rows are 26 apart and the field is 23 high, so 3 pixels stay free below it.
    W("TbxBl").translate_coordinates(window_, 0, 0, gx, gy);
    W("TbxRe").translate_coordinates(window_, 0, 0, fx, fy);
    EXPECT_EQ(fx, gx);
    EXPECT_EQ(fy - gy, 26);
    EXPECT_EQ(W("TbxBl").get_allocation().get_width(), 60);
    EXPECT_EQ(W("TbxBl").get_allocation().get_height(), 23);
    EXPECT_TRUE(static_cast<Gtk::RadioButton&>(W("RbRange2")).get_active());
    EXPECT_FALSE(static_cast<Gtk::CheckButton&>(W("CbxShowZspkr")).get_active());
    EXPECT_FALSE(static_cast<Gtk::CheckButton&>(W("CbxUseZobel")).get_active());
    auto& qtc = static_cast<Gtk::Entry&>(W("TbxQtc"));
    EXPECT_FALSE(qtc.get_editable());
    EXPECT_EQ(qtc.get_tooltip_text(), "This field cannot be edited");
    EXPECT_EQ(W("TbxRms").get_tooltip_text(), "Enter Mechanical resistance of membrane in kg/s (cannot be zero)");
}

// Text fields carry their widget name as accessible name and get their visible caption through the
// labelled-by relation, while buttons and switches carry the caption itself.
TEST_F(MainWindowTest, AccessibleNamesAndLabels) {
    EXPECT_EQ(AccessibleName(W("TbxBl")), "TbxBl");
    EXPECT_EQ(LabelledBy(W("TbxBl")), "Bl");
    EXPECT_EQ(LabelledBy(W("TbxVbx")), "Vol");
    EXPECT_EQ(LabelledBy(W("TbxInputLevel")), "Input Level");
    EXPECT_EQ(LabelledBy(W("TbxQtc")), "Qtc");
    EXPECT_EQ(LabelledBy(W("TbxCbx")), "Cbx");
    EXPECT_EQ(LabelledBy(W("TbxDipFreq")), "DipFr");
    EXPECT_EQ(AccessibleName(W("ButtOpen")), "Open...");
    EXPECT_EQ(AccessibleName(W("CbxShowZspkr")), "Z Spkr in Air");
    EXPECT_EQ(AccessibleName(W("RbRange5")), "10-10000");
    EXPECT_EQ(AccessibleName(W("LblSelColor10")), "LblSelColor10");
}


// A marked field says what was taken in its tooltip, which is also its
// accessible description, and gives its own hint back when the mark goes.
TEST_F(MainWindowTest, AMarkedFieldDescribesWhatWasTaken) {
    const auto description = [](Gtk::Widget& w) -> std::string {
        const char* d = atk_object_get_description(gtk_widget_get_accessible(w.gobj()));
        return d ? d : "";
    };
    Gtk::Widget& bl = W("TbxBl");
    // A text sets the mark and an empty text clears it. The style class and the description are
    // checked both times, since they have to change together.
    window_.SetFieldProblem(InputField::Bl, "'abc' is not a number: Bl counts as 0");
    EXPECT_TRUE(bl.get_style_context()->has_class("korvanel-invalid"));
    EXPECT_EQ(description(bl), "'abc' is not a number: Bl counts as 0");
    window_.SetFieldProblem(InputField::Bl, "");
    EXPECT_FALSE(bl.get_style_context()->has_class("korvanel-invalid"));
    EXPECT_EQ(description(bl), "Enter Force Factor in N/A or T m");
    // A field without a hint is left without a tooltip.
    Gtk::Widget& cgy = W("TbxCgy");
    window_.SetFieldProblem(InputField::Cgy, "Cgy: marked");
    EXPECT_EQ(description(cgy), "Cgy: marked");
    window_.SetFieldProblem(InputField::Cgy, "");
    EXPECT_EQ(description(cgy), "");
    // An empty description alone would not tell an absent tooltip from an empty one, so the flag
    // is checked as well.
    EXPECT_FALSE(cgy.get_has_tooltip());
}

// A file's switches and range reach the form through the window's own
// buttons, as clicks do, so the buttons show what the sweep uses.
TEST_F(MainWindowTest, SwitchesAndRangeSetThroughTheButtons) {
    // The form needs a graph and a file store to be built. These do nothing: the plot callback is
    // dropped uncalled, and loading reports failure with its outputs untouched.
    struct NoGraph : GraphHost {
        void Plot(const PlotRequest&, std::function<void()>) override {}
    } graph;
    struct NoFiles : ParameterFiles {
        bool Load(const std::string&, ParameterFileContents&, std::string&) override { return false; }
        bool Save(const std::string&, const ParameterSet&, const DesignSwitches&, const Limits&,
                  std::string&) override {
            return false;
        }
        std::string CurrentFolder() override { return "."; }
    } files;
    MainForm form(window_, graph, files);
    // The form is connected before the setters run, because it learns of the new switches through
    // the buttons' signals.
    window_.Connect(form);
    form.FormCreate();
    window_.SetZobelSwitch(true);
    window_.SetNetworkSwitches(false, true);
    // The range counts from 0 while the button names count from 1, so 6 selects RbRange7 and the
    // radio group releases RbRange2, the start choice.
    window_.SetRange(6);
    Flush();
    EXPECT_TRUE(static_cast<Gtk::CheckButton&>(W("CbxUseZobel")).get_active());
    EXPECT_TRUE(static_cast<Gtk::RadioButton&>(W("RbRange7")).get_active());
    EXPECT_FALSE(static_cast<Gtk::RadioButton&>(W("RbRange2")).get_active());
    EXPECT_EQ(form.Switches(), (DesignSwitches{false, true, true, 6}));
    // Two decades up from 100 end at 100 * 10 * 10 = 10000.
    EXPECT_EQ(form.Sweep().freq_low, 100);
    EXPECT_EQ(form.Sweep().decade_count, 2);
}

TEST(GraphWindowTest, TheMenuHintIsOnMoreNotOverThePlot) {
    GraphWindow window(kDefaultScalePositions);
    Gtk::Widget* more = FindByName(window, "ButtMore");
    Gtk::Widget* plot = FindByName(window, "Graph");
    ASSERT_NE(more, nullptr);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(more->get_tooltip_text(), "The plot's menu; also right-click the plot");
    // A tooltip there would follow the pointer over the curves being read.
    EXPECT_FALSE(plot->get_has_tooltip());
}

// The open menu's popup window, or nullptr.
Gtk::Window* OpenMenuWindow(Gtk::Menu*& menu) {
    // A menu's popup is a toplevel with the menu as its child, so the search goes through all
    // toplevels. The output is overwritten for each window tried and is valid only together with a
    // non-null result.
    for (Gtk::Window* w : Gtk::Window::list_toplevels()) {
        menu = dynamic_cast<Gtk::Menu*>(w->get_child());
        if (menu != nullptr && w->get_visible()) return w;
    }
    menu = nullptr;
    return nullptr;
}

// "More..." is at the bottom of the graph window: near the bottom of the
// screen its menu opens above it, whole, instead of pushed up over it and
// scrolled.
TEST(PlotMenuTest, OpensBelowTheAnchorOrAboveWhereItDoesNotFitBelow) {
    Gtk::Window window;
    Gtk::Box box(Gtk::ORIENTATION_VERTICAL);
    Gtk::DrawingArea plot;
    Gtk::Button more("More...");
    plot.set_size_request(100, 20);
    box.pack_start(plot);
    box.pack_start(more);
    window.add(box);
    const Glib::RefPtr<Gtk::AccelGroup> accelerators = Gtk::AccelGroup::create();  // outlives the menu
    PlotMenu menu(plot, accelerators);
    Gdk::Rectangle monitor;
    Gdk::Display::get_default()->get_monitor(0)->get_geometry(monitor);
    const int screen_height = monitor.get_height();
    for (const bool near_bottom : {false, true}) {
        SCOPED_TRACE(near_bottom ? "near the bottom" : "near the top");
        // 60 pixels above the screen's lower edge leave too little room for the menu below the
        // button; at 100 from the top there is plenty.
        window.move(100, near_bottom ? screen_height - 60 : 100);
        window.show_all();
        // Waits until the X server has handled the move and the show, so that Flush finds the
        // resulting events in the queue.
        gdk_display_sync(gdk_display_get_default());
        Flush();
        menu.PopupBelow(more);
        Gtk::Menu* open = nullptr;
        Gtk::Window* popup = nullptr;
        // Mapped and laid out, however loaded the machine.
        const gint64 deadline = g_get_monotonic_time() + 10 * G_TIME_SPAN_SECOND;
        do {
            Flush();
            popup = OpenMenuWindow(open);
            if (popup != nullptr && popup->get_mapped() && popup->get_allocated_height() > 1) break;
            g_usleep(1000);
        } while (g_get_monotonic_time() < deadline);
        ASSERT_NE(popup, nullptr);
        int wx = 0, wy = 0, x = 0, y = 0;
        // A button draws in its parent's GDK window, so its allocation counts from that window's
        // origin. Adding the two gives screen coordinates, comparable with the popup's origin.
        window.get_window()->get_origin(wx, wy);
        const int top = wy + more.get_allocation().get_y();
        const int bottom = top + more.get_allocation().get_height();
        popup->get_window()->get_origin(x, y);
        const int height = popup->get_allocation().get_height();
        int minimum = 0, natural = 0;
        open->get_preferred_height(minimum, natural);
        EXPECT_EQ(height, natural);  // whole, not cut short
        EXPECT_EQ(x, wx + more.get_allocation().get_x());
        if (near_bottom) {
            EXPECT_GT(bottom + height, screen_height);  // it would not fit below
            // The menu's lower edge touches the button's upper one: with top at 1000 and a height
            // of 200 it has to start at 800.
            EXPECT_EQ(y + height, top);
        } else {
            EXPECT_EQ(y, bottom);
        }
        // Closed before the next pass, since OpenMenuWindow takes the first visible menu it meets
        // and could return this one again.
        open->popdown();
        Flush();
    }
}

}  // namespace
}  // namespace korvanel::gui

int main(int argc, char** argv) {
    // Has to come before GTK is initialised. It keeps GTK from taking over the locale of the
    // environment, so number formats do not vary with the machine.
    gtk_disable_setlocale();
    ::testing::InitGoogleTest(&argc, argv);
    // Creating the application initialises GTK; it is never run, as the tests turn the main loop
    // themselves. Non-unique lets several test processes work side by side.
    const Glib::RefPtr<Gtk::Application> kit =
        Gtk::Application::create(argc, argv, "org.korvanel.GuiTest", Gio::APPLICATION_NON_UNIQUE);
    korvanel::gui::InstallStyleSheet();
    return RUN_ALL_TESTS();
}
