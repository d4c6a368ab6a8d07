#pragma once
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/fixed.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/layout.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/window.h>

#include <array>
#include <memory>
#include <vector>

#include "core/form/main/main_form.h"
#include "main_layout.h"
#include "swatch.h"
#include "text_field.h"

namespace korvanel::gui {

// The main window: builds the controls where the layout puts them, forwards
// every signal to the form logic and shows what the logic says.
class MainWindow : public Gtk::Window, public MainView {
public:
    MainWindow();
    // The timer's handler reaches this window and its form: it stops here.
    ~MainWindow() override;
    // Connects the handlers; nothing runs before this, so building the
    // window never reaches the logic.
    void Connect(MainForm& form);

    // MainView
    void WriteText(InputField f, const std::string& text) override;
    std::string Text(InputField f) const override;
    void SetDerivedText(DerivedField f, const std::string& text) override;
    void SetCaption(const std::string& caption) override { set_title(caption); }
    void SetSwatchColor(std::size_t slot, Color color) override;
    void SetTimerEnabled(bool enabled) override;
    void ShowError(const std::string& message) override;
    bool ChooseColor(Color initial, Color& chosen) override;
    bool ChooseFileToOpen(const std::string& folder, std::string& path) override;
    bool ChooseFileToSave(std::string& path) override;
    void ProcessPendingEvents() override;
    void SetNetworkSwitches(bool compensator, bool low_up) override;
    void SetZobelSwitch(bool zobel) override;
    void SetRange(std::size_t index) override;
    void SetFieldProblem(InputField f, const std::string& message) override;
    SaveAnswer AskSaveChanges(SaveQuestion question, const std::string& design) override;
    void SetUndoRedoEnabled(bool can_undo, bool can_redo) override;
    void AddRecentFile(const std::string& path) override;

    // Where Undo and Redo are offered: the graph window's menu.
    std::function<void(bool can_undo, bool can_redo)> on_undo_redo;

private:
    // A group's contents sit on a layout, not a fixed container: a control
    // that reaches past the group's edge is cut off there instead of
    // widening the group.
    struct GroupBox {
        Gtk::EventBox background;
        Gtk::Frame frame;
        Gtk::Layout client;
    };
    void Put(Gtk::Widget& w, GroupId group, const Rect& r);
    Gtk::Button& MakeButton(const char* name, const char* caption, const Rect& r);
    void LabelFields();
    // Focus leaving a field, the shortcuts and closing, for the design's history.
    void ConnectHistory();

    MainForm* form_ = nullptr;
    Gtk::Fixed root_;
    std::array<GroupBox, 8> groups_;
    std::vector<std::unique_ptr<Gtk::Label>> labels_;
    std::array<TextField, kInputFieldCount> inputs_;
    std::array<TextField, kDerivedFieldCount> derived_;
    Gtk::RadioButtonGroup range_group_;
    std::vector<std::unique_ptr<Gtk::RadioButton>> ranges_;
    std::vector<std::unique_ptr<Gtk::CheckButton>> checks_;
    std::array<Swatch, kCurveCount> swatches_;
    std::vector<std::unique_ptr<Gtk::Button>> buttons_;
    Gtk::Button *recalculate_ = nullptr, *open_ = nullptr, *save_as_ = nullptr, *defaults_ = nullptr,
                *default_colors_ = nullptr;
    sigc::connection timer_;
};

}  // namespace korvanel::gui
