#pragma once
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>

#include <cstdint>
#include <functional>

namespace korvanel::gui {

// A vertical pair of arrow buttons holding a 16-bit position between Min and
// Max, moved by Increment, without wrapping. A position set from outside is
// kept as it is, even beyond the range.
class UpDown : public Gtk::Box {
public:
    UpDown(int min, int max, int increment, int position);
    std::int16_t Position() const { return position_; }
    void SetPosition(std::int16_t position) { position_ = position; }
    // Called after every click, once the position has moved.
    std::function<void()> on_click;

private:
    void Step(int direction);

    Gtk::Button up_, down_;
    Gtk::Image up_arrow_, down_arrow_;
    int min_, max_, increment_;
    std::int16_t position_;
};

}  // namespace korvanel::gui
