#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

#include "pages/mode_window_context.h"
#include "platform/ui/message.h"

class QGroupBox;

namespace qv {

class DeviceModeList;
class PresetList;
class SettingsLists;
struct JobOutcome;

// The "System" window, run modally over the main window: the processor's mode memories (recall
// any, store into the first three), the PC presets (save, load, delete), and the language and
// link-type settings. It prepares the device jobs and hands them to the link thread; the jobs
// outlive the window. While it is shown a timer keeps the current mode up to date.
class ModeWindow : public MessageWindow<QDialog> {
  public:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 360;
    static constexpr std::uintptr_t kModeTimer = 1;
    static constexpr int kModeTimerMs = 500;
    static constexpr int kGroupCount = 5;
    // Group 4 ("Noise Gate") exists but is never shown.
    static constexpr int kHiddenGroup = 4;

    ModeWindow(ModeWindowContext context, QWidget* owner);
    ~ModeWindow() override;

    // The texts of the current language: the title, the column headers, the group boxes and
    // the device list.
    void ApplyTexts();
    // The timer's step: follows a change of the current mode and asks the link to read it again.
    void TimerStep();
    // A device job ended (user-interface thread).
    void OnJobFinished(const JobOutcome& outcome);

    // --- Read by tests. ---
    DeviceModeList* DeviceModes() const { return deviceModes_; }
    PresetList* Presets() const { return presets_; }
    SettingsLists* Settings() const { return settings_; }
    QGroupBox* Group(int i) const { return groups_.at(static_cast<std::size_t>(i)); }
    bool TimerRunning() const { return timerRunning_; }

    // Closing stops the timer.
    void done(int result) override;

  protected:
    std::intptr_t OnMessage(std::uint32_t number, std::uintptr_t wParam,
                            std::intptr_t lParam) override;
    void showEvent(QShowEvent* e) override;
    // Enter never closes the window.
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void CentreOnOwner();
    // The group's title in the current language, in a size that fits its box.
    void SetGroupTitle(int i);

    ModeWindowContext context_;
    std::array<QGroupBox*, kGroupCount> groups_{};
    DeviceModeList* deviceModes_ = nullptr;
    PresetList* presets_ = nullptr;
    SettingsLists* settings_ = nullptr;
    // The remembered mode when the context keeps none.
    int ownRememberedMode_ = 0;
    bool timerRunning_ = false;
    bool centred_ = false;
};

}  // namespace qv
