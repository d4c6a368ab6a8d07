#pragma once
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/dialog.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/entry.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/radiobutton.h>

#include <memory>
#include <vector>

#include "core/form/dialogs/time_session.h"

namespace korvanel::gui {

// "Time Response": the signal (step, burst, sound file), the run with its
// progress and Cancel, the plot with a check box per signal in its colour and
// the cursor's readout, the headroom table, the poles and the exports.
class TimeDialog : public Gtk::Dialog, public TimeView {
public:
    TimeDialog(Gtk::Window& parent, TimeSession& session);
    ~TimeDialog() override;
    void Run();

    bool ChooseCsvFile(std::string& path) override;
    bool ChoosePictureFile(std::string& path) override;
    bool FileExists(const std::string& path) override;
    bool ConfirmReplace(const std::string& path) override;
    bool WritePicture(const std::string& path, PictureFormat format, int width, int height,
                      const std::function<void(Canvas&)>& draw, std::string& error) override;
    void ShowError(const std::string& message) override;

private:
    TimeChoices Choices() const;
    void BuildSignal();
    void BuildSignals();
    void StartRun();
    void ExportCsv();
    bool Poll();
    void SetRunning(bool running);
    void ShowResult();
    void ShowTable(Gtk::Grid& grid, const std::vector<TimeTableRow>& rows, const std::string& name);
    void ChooseSoundFile();
    bool OnDraw(const Cairo::RefPtr<Cairo::Context>& cr);
    void ShowReadout();

    TimeSession& session_;
    Gtk::Grid signal_;
    std::vector<std::unique_ptr<Gtk::Widget>> owned_;
    Gtk::RadioButton step_, burst_, file_;
    Gtk::Entry duration_, freq_, cycles_, path_, level_;
    Gtk::Button browse_, run_, cancel_, export_csv_, export_picture_;
    Gtk::ProgressBar progress_;
    Gtk::Label message_, readout_;
    Gtk::DrawingArea plot_;
    Gtk::Grid signals_, headroom_, poles_;
    std::vector<std::pair<ChainSignal, Gtk::CheckButton*>> checks_;
    int cursor_x_ = -1;
    sigc::connection poll_;
};

}  // namespace korvanel::gui
