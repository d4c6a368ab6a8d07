/*
 * Builds the two stacked arrow buttons and turns each click into one bounded step of the position,
 * followed by the owner's callback.
 */
#include "up_down.h"

#include <algorithm>

namespace korvanel::gui {

UpDown::UpDown(int min, int max, int increment, int position)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      min_(min), max_(max), increment_(increment), position_(static_cast<std::int16_t>(position)) {
    // The theme's own arrows, at the size of the small buttons.
    up_arrow_.set_from_icon_name("pan-up-symbolic", Gtk::ICON_SIZE_MENU);
    down_arrow_.set_from_icon_name("pan-down-symbolic", Gtk::ICON_SIZE_MENU);
    up_arrow_.set_pixel_size(8);
    down_arrow_.set_pixel_size(8);
    up_.add(up_arrow_);
    down_.add(down_arrow_);
    up_.set_focus_on_click(false);
    down_.set_focus_on_click(false);
    pack_start(up_, true, true);
    pack_start(down_, true, true);
    up_.signal_clicked().connect([this] { Step(+1); });
    down_.signal_clicked().connect([this] { Step(-1); });
}

// Stops at the limit, but never pulls back a position already beyond it. With maximum 10 and
// increment 3, up from 9 gives 10, while up from 15 stays at 15 and down from 15 gives 12. The
// callback runs even when the position did not change.
void UpDown::Step(int direction) {
    int next = position_ + direction * increment_;
    if (direction > 0 && next > max_) next = std::max<int>(position_, max_);
    if (direction < 0 && next < min_) next = std::min<int>(position_, min_);
    position_ = static_cast<std::int16_t>(next);
    if (on_click) on_click();
}

}  // namespace korvanel::gui
