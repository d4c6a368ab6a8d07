// The yardstick for the desktop program's start-up time and memory: the
// plainest gtkmm program with the same two windows, a form of 60 entries
// and a drawing area with a grid. bench/startup_bench.sh runs both.
#include <gtkmm.h>

#include <array>
#include <cstddef>
#include <memory>

namespace {

class FormWindow : public Gtk::Window {
public:
  FormWindow() {
    set_title("Form");
    set_default_size(378, 688);
    // Three columns of 20.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      Gtk::Entry& entry = entries_[i];
      // Without a width in characters an entry asks for 150 pixels at least.
      entry.set_width_chars(4);
      entry.set_size_request(60, 23);
      fixed_.put(entry, 12 + static_cast<int>(i / 20) * 122, 2 + static_cast<int>(i % 20) * 34);
    }
    add(fixed_);
    show_all();
  }

private:
  Gtk::Fixed fixed_;
  std::array<Gtk::Entry, 60> entries_;
};

class GridWindow : public Gtk::Window {
public:
  GridWindow() {
    set_title("Grid");
    area_.set_size_request(1000, 700);
    area_.signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
      cr->set_source_rgb(0.0, 0.0, 0.0);
      cr->paint();
      cr->set_source_rgb(1.0, 1.0, 1.0);
      cr->set_line_width(1.0);
      for (int x = 50; x < 1000; x += 50) {
        cr->move_to(x + 0.5, 0.0);
        cr->line_to(x + 0.5, 700.0);
      }
      for (int y = 50; y < 700; y += 50) {
        cr->move_to(0.0, y + 0.5);
        cr->line_to(1000.0, y + 0.5);
      }
      cr->stroke();
      return true;
    });
    add(area_);
    show_all();
  }

private:
  Gtk::DrawingArea area_;
};

}  // namespace

int main(int argc, char* argv[]) {
  auto app = Gtk::Application::create("org.korvanel.PlainTwoWindows", Gio::APPLICATION_NON_UNIQUE);
  std::unique_ptr<FormWindow> form;
  std::unique_ptr<GridWindow> grid;
  app->signal_activate().connect([&] {
    form = std::make_unique<FormWindow>();
    grid = std::make_unique<GridWindow>();
    app->add_window(*form);
    app->add_window(*grid);
  });
  return app->run(argc, argv);
}
