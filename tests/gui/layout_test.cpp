/*
 * Compares where the widgets of a shown window really are with a table kept in a text file.
 * ReadLayout parses the table, CollectNamed walks the widget tree and groups what it finds by
 * name, and ExpectLayout pairs the two. The window must have been through ShowLaidOut first.
 * Widgets missing from the table are not reported.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gui/graph_window.h"
#include "gui/main_window.h"
#include "gui_support.h"

namespace korvanel::gui {
namespace {

using test::ShowLaidOut;

// Every named control, in the order the window holds them, where the layout
// table of the window puts it: position in the window and size, in logical
// pixels. A name used twice ("LblkOhm") is matched in order.
struct Placed {
    std::string name;
    int x, y, width, height;
};
// A row "73 336 40 23 TbxInputLevel" gives x, y, width, height and name. The name is the rest of
// the line, so it may contain spaces. Blank lines and lines without four leading numbers end up
// nameless and are skipped.
std::vector<Placed> ReadLayout(const std::string& file) {
    std::ifstream in(std::string(KORVANEL_GUI_TEST_DATA) + "/" + file);
    std::vector<Placed> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Placed p;
        fields >> p.x >> p.y >> p.width >> p.height >> std::ws;
        std::getline(fields, p.name);
        if (!p.name.empty()) rows.push_back(p);
    }
    return rows;
}
// Goes depth first in child order, parent before children; the matching of repeated names relies
// on that order.
void CollectNamed(Gtk::Widget& w, Gtk::Window& top, std::map<std::string, std::vector<Placed>>& out) {
    int x = -1, y = -1;
    w.translate_coordinates(top, 0, 0, x, y);
    out[w.get_name()].push_back({w.get_name(), x, y, w.get_allocated_width(), w.get_allocated_height()});
    if (auto* c = dynamic_cast<Gtk::Container*>(&w)) {
        for (Gtk::Widget* child : c->get_children()) CollectNamed(*child, top, out);
    }
}
void ExpectLayout(Gtk::Window& window, const std::string& file) {
    const std::vector<Placed> want = ReadLayout(file);
    // A table that cannot be opened reads as empty, and without this check the test would pass
    // with nothing compared.
    ASSERT_GT(want.size(), 10u) << file;
    std::map<std::string, std::vector<Placed>> have;
    CollectNamed(window, window, have);
    std::map<std::string, std::size_t> seen;
    for (const Placed& p : want) {
        // The first row of a name gets k = 0, the second k = 1. With two such widgets a third row
        // has k = 2 and fails as missing, and the loop goes on to report the other rows too.
        const std::size_t k = seen[p.name]++;
        const auto it = have.find(p.name);
        if (it == have.end() || k >= it->second.size()) {
            ADD_FAILURE() << "no widget named " << p.name;
            continue;
        }
        const Placed& got = it->second[k];
        EXPECT_TRUE(got.x == p.x && got.y == p.y && got.width == p.width && got.height == p.height)
            << p.name << " #" << k << ": at " << got.x << "," << got.y << " size " << got.width << "x" << got.height
            << ", want " << p.x << "," << p.y << " size " << p.width << "x" << p.height;
    }
}

TEST(MainWindowLayoutTest, EveryControlWhereTheLayoutPutsIt) {
    MainWindow window;
    ShowLaidOut(window);
    ExpectLayout(window, "main_window_layout.txt");
}

// The mark of a field the design cannot use changes colours only.
TEST(MainWindowLayoutTest, MarkedFieldsStayWhereTheLayoutPutsThem) {
    MainWindow window;
    // Every field is marked before the window is shown, so the very first layout already includes
    // the marks.
    for (const InputFieldInfo& info : InputFields()) window.SetFieldProblem(info.id, "marked");
    ShowLaidOut(window);
    ExpectLayout(window, "main_window_layout.txt");
}

TEST(GraphWindowLayoutTest, EveryControlWhereTheLayoutPutsIt) {
    GraphWindow window(kDefaultScalePositions);
    ShowLaidOut(window);
    int w = 0, h = 0;
    window.get_size(w, h);
    EXPECT_EQ(w, 1000);
    EXPECT_EQ(h, 755);
    ExpectLayout(window, "graph_window_layout.txt");
}


}  // namespace
}  // namespace korvanel::gui
