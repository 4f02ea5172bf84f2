#pragma once

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QSize>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "controls/back_buffer.h"
#include "platform/ui/message.h"
#include "platform/ui/placement.h"
#include "shell/shell_link.h"
#include "shell/single_instance.h"
#include "text/text_language.h"

namespace qv {

class Fader;
class SkinButton;
class ProgressPanel;
class MainPage;
class OutputPage;
class PageWindow;

// The main window: a borderless, skinned window of design size 1209 x 704 scaled to its actual
// size, with the caption buttons (minimise, maximise/restore, close, link status), the tab row,
// the master volume and gain faders and the three pages. It chooses the language, keeps the
// program to one running copy, runs the link thread, and routes every message between the
// controls, the pages, the parameter table and the link.
class MainWindow : public MessageWindow<QDialog> {
  public:
    struct Options {
        // Link this run to the built-in virtual processor; nothing is read from or written to
        // the link settings.
        bool simulator = false;
        // Every wait of the link thread is multiplied by this; 1 in the product.
        double timeScale = 1.0;
        // The virtual processor to link to in a simulator run; one of the link's own when null.
        VirtualProcessor* sim = nullptr;
        // The single-instance name and the folder of its lock and socket (the runtime folder
        // when empty).
        std::string instanceName = kInstanceName;
        std::string instanceFolder;
        // The system locale's name ("zh_TW", "en_US"); QLocale::system() when not given.
        std::function<std::string()> systemLocale;
        // Tells a later start that the program already runs. Not given: a message box, or a
        // line on the error stream where there is no display to show a box on (nobody could
        // answer it there).
        std::function<void(const QString& text)> runningNotice;
    };

    explicit MainWindow(Options options, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The main-window initialisation: language, single instance, skin, pages, size, then the
    // text apply, the link thread and tab 0 (the last two messages are posted). False when
    // another copy of the program runs: it was asked to come forward and the user was told; the
    // caller ends the program.
    bool OnInitDialog();

    // The window menu's commands: 16 (and its low variants) opens the About dialog.
    void OnSysCommand(int id);

    // Escape (and anything else that would dismiss the dialog) asks the close question first.
    void reject() override;

    // The link: its shared state, its thread, and the host through which it reaches this window
    // (the mode window takes the outcomes of its jobs there).
    LinkContext& Link() { return link_.Context(); }
    LinkEngine& Engine() { return link_.Engine(); }
    GuiLinkHost& Host() { return link_.Host(); }
    // The language the program shows its texts in; the settings list switches it.
    TextLanguage& Language() { return language_; }

    // --- Read by tests and the start-up benchmark. ---
    VirtualProcessor* Simulator() { return link_.Simulator(); }
    SkinButton* CaptionButton(int i) const { return captionButtons_.at(i); }
    SkinButton* TabButton(int i) const { return tabButtons_.at(i); }
    Fader* FaderAt(int i) const { return faders_.at(i); }
    PageWindow* PageByNumber(std::uintptr_t number) const;
    const DesignScale& Scale() const { return scale_; }
    const BackBuffer& Skin() const { return skin_; }
    bool FirstPaintDone() const { return firstPaint_; }

  protected:
    std::intptr_t OnMessage(std::uint32_t number, std::uintptr_t wParam,
                            std::intptr_t lParam) override;

    // The pages, parented to this window. Tests hand in pages that record what they are told.
    virtual MainPage* CreateMainPage();
    virtual OutputPage* CreateOutputPage(int group);

    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    // Layout (on every size change once the skin is loaded).
    void Layout();
    void RenderSkin();
    // The caption buttons and the tab row.
    void LayoutButtons();
    void LayoutFaders();
    void LayoutPages();
    QRect PageRect() const;

    void ComeForward();
    void StartMove(const QPoint& globalPos);
    void ShowAbout();
    void ReleaseSkin();

    // Message handlers (every one answers 1).
    void OnLinkNotify(std::uintptr_t wParam, std::intptr_t lParam);
    void OnCaptionCommand(std::intptr_t button);
    void OnTabCommand(std::intptr_t tab);
    void OnFaderChanged(std::uintptr_t fader);
    void OnPageItemChanged(std::uintptr_t page, std::intptr_t item);
    void OnApplyTexts();

    void RefreshSlot(std::intptr_t slot);
    void SetLinkStatus(bool linking);
    void ToggleUserOffline();
    void ToggleJoint();
    void SelectTab(std::intptr_t tab);
    // The fader's value as the processor stores it: for the master volume 500 while its toggle
    // is on, plus the track value.
    int FaderValue(int fader) const;

    Options options_;
    // The program's language, in use for every text lookup while the window lives; it outlives
    // the link thread, which looks texts up too.
    TextLanguage language_;
    TextLanguageInUse languageInUse_{language_};
    QIcon icon_;
    QImage skinImage_;  // the skin as loaded; skin_ holds it stretched to the client size
    BackBuffer skin_;
    DesignScale scale_;
    QSize laidOutSize_;  // the client size of the last layout
    std::array<int, 4> captionVisible_{1, 1, 1, 1};
    std::array<SkinButton*, 4> captionButtons_{};
    std::array<SkinButton*, 7> tabButtons_{};
    std::array<Fader*, 2> faders_{};
    std::array<int, 2> faderVisible_{1, 1};
    MainPage* mainPage_ = nullptr;
    std::array<OutputPage*, 2> outputPage_{};
    ProgressPanel* progress_ = nullptr;
    // Once the first frame is on screen the pages paint their own rectangle.
    bool firstPaint_ = false;
    // A move by hand where the window system cannot move the window itself.
    bool moving_ = false;
    QPoint moveOffset_;

    SingleInstance instance_;
    // Last, so that it is destroyed first: the link thread talks to this window and ends
    // before anything of the window goes.
    ShellLink link_;
};

}  // namespace qv
