#include "shell/main_window.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

#include "controls/fader/fader.h"
#include "controls/progress_panel.h"
#include "controls/skin_button.h"
#include "controls/text_box.h"
#include "pages/main_page.h"
#include "pages/output_page.h"
#include "pages/window_messages.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message_box.h"
#include "platform/ui/skin.h"
#include "platform/ui/ui_text.h"
#include "presets/settings.h"
#include "shell/about_box.h"
#include "shell/start_language.h"
#include "text/text_table.h"

namespace qv {

namespace {

// Design rectangles of the window's own controls.
constexpr std::array<DesignRect, 4> kCaptionRects{{
    {1058, 0, 1106, 39},    // minimise
    {1106, 0, 1154, 39},    // maximise / restore
    {1154, 0, 1202, 39},    // close
    {1120, 70, 1195, 100},  // link status
}};

constexpr std::array<DesignRect, 7> kTabRects{{
    {11, 70, 86, 100},
    {90, 70, 165, 100},
    {169, 70, 244, 100},
    {248, 70, 323, 100},
    {327, 70, 402, 100},
    {406, 70, 481, 100},
    {485, 70, 560, 100},
}};

constexpr std::array<QPoint, 2> kFaderOrigins{{{750, 70}, {930, 70}}};

// What a caption or tab button is made with.
struct ButtonSpec {
    std::uint32_t message;  // posted to the main window on a click
    int tag;
    int pngId;    // the frame strip
    int toggle;   // the toggle state it starts in
    double font;  // the caption's design size
};

constexpr std::array<int, 4> kCaptionSkins{kSkinCaptionMinimise, kSkinCaptionMaximise,
                                           kSkinCaptionClose, kSkinTab};
constexpr int kLinkStatusButton = 3;
constexpr int kPlainButton = 0;     // no toggle state
constexpr int kTabNotSelected = 1;  // the toggle state a tab starts in
constexpr int kVisibleTabs = 4;     // tabs 4..6 exist off screen only
constexpr int kFaderWidth = 170;
constexpr int kFaderHeight = 33;
constexpr std::array<double, 2> kFaderMax{100.0, 7.0};
constexpr QRgb kFaderText = 0xFFBAC2D0;
constexpr int kCentredLine = kTextCentre | kTextMiddle | kTextSingleLine;
constexpr double kCaptionFont = 12.0;
constexpr double kLinkStatusFont = 14.5;
constexpr double kTabFont = 15.0;
// The pages fill the window below the top bar.
constexpr int kPageTop = 112;
// Presses above this line (design pixels) move the window; the About line hides in the corner.
constexpr int kMoveBarHeight = 37;
constexpr int kAboutCorner = 10;
constexpr int kAboutCommand = 16;
constexpr auto kCloseSettle = std::chrono::milliseconds(30);
constexpr const char* kAboutMenuText = "关于 QV418N(&A)...";

// The locale Qt's system locale names ("zh_TW"). It reads LC_ALL, LC_MESSAGES and LANG like
// qv::SystemLocaleName(), but a LANGUAGE list can override them and a bare language gets its
// usual territory ("zh" reads as "zh_CN"), so the program starts in the language the desktop's
// own dialogs show. The environment's name alone would start such a desktop in English.
std::string QtSystemLocaleName() {
    return QLocale::system().name().toStdString();
}

// Where nobody can see a box nobody could answer it either: the notice goes to the error stream.
void DefaultRunningNotice(const QString& text) {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return;
    }
    ShowStartupMessage(kBoxOk, text.toStdString(), {});
}

}  // namespace

MainWindow::MainWindow(Options options, QWidget* parent)
    : MessageWindow<QDialog>(parent, Qt::Window | Qt::FramelessWindowHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint),
      options_(std::move(options)),
      instance_(options_.instanceName, options_.instanceFolder),
      link_({options_.simulator, options_.timeScale, options_.sim}) {
    icon_ = QIcon(QPixmap::fromImage(LoadSkinPng(kSkinIcon)));
    // The window paints every pixel itself: no background erase before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The link thread ends in link_'s destructor, the first of the members to run.
MainWindow::~MainWindow() = default;

bool MainWindow::OnInitDialog() {
    setWindowIcon(icon_);

    const std::string locale =
        options_.systemLocale ? options_.systemLocale() : QtSystemLocaleName();
    language_.Set(StartLanguage(Settings().Language(), locale));

    if (!instance_.Acquire([this] { ComeForward(); })) {
        instance_.KnockOnRunning();
        const QString notice = UiText(Txt::ProgramIsRunning);
        if (options_.runningNotice) {
            options_.runningNotice(notice);
        } else {
            DefaultRunningNotice(notice);
        }
        return false;
    }

    setWindowTitle(QString::fromStdString(options_.instanceName));

    skin_.LoadSkin();
    skinImage_ = skin_.Image();  // shared until the first stretch: one decode

    mainPage_ = CreateMainPage();
    mainPage_->SetPageNumber(kMainPageNumber);
    mainPage_->SetSkin(&skin_);
    mainPage_->show();
    for (int group = 0; group < 2; ++group) {
        OutputPage* page = CreateOutputPage(group);
        page->SetPageNumber(group);
        page->SetSkin(&skin_);
        // An EQ import says that the other output follows while "Joint" is on.
        page->SetJointQuery([this] { return Link().JoinedChannels.load() != 0; });
        page->hide();  // the tab command shows one
        outputPage_[static_cast<std::size_t>(group)] = page;
    }

    setGeometry(0, 0, kDesignWidth, kDesignHeight);
    Layout();
    update();

    PostMessage(this, WM_APPLY_TEXTS, 0, 0);

    progress_ = new ProgressPanel(this);
    progress_->hide();
    SetMessageOwner(this);
    link_.StartLink(this, progress_);

    PostMessage(this, WM_TAB_COMMAND, 0, 0);
    return true;
}

MainPage* MainWindow::CreateMainPage() {
    return new MainPage(this);
}

OutputPage* MainWindow::CreateOutputPage(int group) {
    return new OutputPage(this, group);
}

PageWindow* MainWindow::PageByNumber(std::uintptr_t number) const {
    if (number == kMainPageNumber) return mainPage_;
    if (number < outputPage_.size()) return outputPage_[number];
    return nullptr;
}

// --- Layout ---

void MainWindow::resizeEvent(QResizeEvent* e) {
    MessageWindow<QDialog>::resizeEvent(e);
    // The resize that setGeometry in OnInitDialog postpones until the window shows finds the
    // window laid out for that size already.
    if (size() != laidOutSize_) Layout();
}

void MainWindow::Layout() {
    if (!skin_.IsReady()) return;
    laidOutSize_ = size();
    scale_ = ScaleFor(size());
    RenderSkin();
    LayoutButtons();
    LayoutFaders();
    LayoutPages();
    update();
}

void MainWindow::RenderSkin() {
    if (skinImage_.isNull()) return;
    skin_.StretchDraw(skinImage_, 0, 0, width(), height(), 0, 0, skinImage_.width(),
                      skinImage_.height());
}

void MainWindow::LayoutButtons() {
    // Buttons that show the same picture share one decode of it.
    std::map<int, QImage> faces;
    // Moves a button to `rect`; one that does not exist yet is made there first.
    const auto place = [this, &faces](SkinButton*& button, const ButtonSpec& spec,
                                      const QRect& rect) {
        if (button == nullptr) {
            auto [face, added] = faces.try_emplace(spec.pngId);
            if (added) face->second = LoadSkinPng(spec.pngId);
            button = new SkinButton(this, spec.message);
            button->SetText(QStringLiteral(" "));
            button->setGeometry(rect);
            button->SetTag(spec.tag);
            button->LoadSkinImage(&skin_, face->second);
            if (spec.toggle != 0) button->SetToggle(spec.toggle);
            button->show();
        } else {
            button->setGeometry(rect);
            button->InvalidateAll();
        }
        button->SetTextStyle(spec.font * scale_.s, kInterfaceFamily, SkinButton::kCaptionText,
                             SkinButton::kCaptionTextOn, kCentredLine);
    };

    for (std::size_t i = 0; i < captionButtons_.size(); ++i) {
        QRect rect = ScaledRect(kCaptionRects[i], scale_);
        if (captionVisible_[i] == 0) rect = OffScreen(rect);
        const double font = i == kLinkStatusButton ? kLinkStatusFont : kCaptionFont;
        place(captionButtons_[i],
              {WM_CAPTION_COMMAND, static_cast<int>(i), kCaptionSkins[i], kPlainButton, font},
              rect);
    }
    for (std::size_t i = 0; i < tabButtons_.size(); ++i) {
        QRect rect = ScaledRect(kTabRects[i], scale_);
        if (i >= kVisibleTabs) rect = OffScreen(rect);
        place(tabButtons_[i],
              {WM_TAB_COMMAND, static_cast<int>(i), kSkinTab, kTabNotSelected, kTabFont}, rect);
    }
}

void MainWindow::LayoutFaders() {
    for (std::size_t i = 0; i < faders_.size(); ++i) {
        QRect rect = ScaledOriginRect(kFaderOrigins[i].x(), kFaderOrigins[i].y(), kFaderWidth,
                                      kFaderHeight, scale_);
        if (faderVisible_[i] == 0) rect = OffScreen(rect, kFaderOffScreenX);
        Fader*& fader = faders_[i];
        if (fader != nullptr) {
            fader->setGeometry(rect);
            fader->InvalidateAll();
            continue;
        }
        fader = new Fader(this, WM_FADER_CHANGED);
        // Only the master volume has the toggle (its "on" adds 500 to the value).
        fader->SetToggleMode(i == 0);
        fader->SetTextQuiet(QStringLiteral(" "));
        fader->setGeometry(rect);
        fader->Init(&skin_);
        fader->SetToggleOn(fader->IsToggleMode());
        fader->SetTag(static_cast<int>(i));
        fader->SetTextColour(kFaderText);
        fader->SetRange(0.0, kFaderMax[i]);
        fader->show();
        fader->InvalidateAll();
    }
}

QRect MainWindow::PageRect() const {
    return QRect(QPoint(0, static_cast<int>(kPageTop * scale_.y)),
                 QPoint(static_cast<int>(kDesignWidth * scale_.x) - 1,
                        static_cast<int>(kDesignHeight * scale_.y) - 1));
}

void MainWindow::LayoutPages() {
    const QRect rect = PageRect();
    PageWindow* pages[] = {mainPage_, outputPage_[0], outputPage_[1]};
    for (PageWindow* page : pages) {
        if (page != nullptr) page->Place(rect, scale_);
    }
}

// --- Painting ---

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (isMinimized()) {
        const QSize icon(32, 32);
        icon_.paint(&painter, QRect(QPoint((width() - icon.width() + 1) / 2,
                                           (height() - icon.height() + 1) / 2),
                                    icon));
        return;
    }
    if (skin_.Image().isNull()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    // The whole frame is built off screen (skin, tabs, caption buttons, faders) and copied once.
    QImage frame(size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter buffer(&frame);
        buffer.drawImage(QPoint(0, 0), skin_.Image());
        for (SkinButton* tab : tabButtons_) {
            if (tab != nullptr) tab->DrawInto(buffer);
        }
        for (SkinButton* button : captionButtons_) {
            if (button != nullptr) button->DrawInto(buffer);
        }
        for (Fader* fader : faders_) {
            if (fader != nullptr) fader->DrawInto(buffer);
        }
    }
    // After the first frame the pages own their rectangle and are not overdrawn.
    if (firstPaint_) {
        painter.setClipRegion(QRegion(rect()).subtracted(QRegion(PageRect())));
    } else {
        firstPaint_ = true;
    }
    painter.drawImage(QPoint(0, 0), frame);
}

// --- Mouse: moving the window, the About line, the window menu ---

void MainWindow::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        const QPoint p = e->position().toPoint();
        if (p.x() < kAboutCorner && p.y() < kAboutCorner) {
            ShowAbout();
        } else if (p.y() < kMoveBarHeight * scale_.y && !isMaximized()) {
            setCursor(Qt::PointingHandCursor);
            StartMove(e->globalPosition().toPoint());
        }
    }
    MessageWindow<QDialog>::mousePressEvent(e);
}

void MainWindow::StartMove(const QPoint& globalPos) {
    // The window system moves the window where it can; otherwise the window follows the mouse.
    if (windowHandle() != nullptr && windowHandle()->startSystemMove()) return;
    moving_ = true;
    moveOffset_ = globalPos - pos();
}

void MainWindow::mouseMoveEvent(QMouseEvent* e) {
    if (moving_ && (e->buttons() & Qt::LeftButton)) {
        move(e->globalPosition().toPoint() - moveOffset_);
    }
    MessageWindow<QDialog>::mouseMoveEvent(e);
}

void MainWindow::mouseReleaseEvent(QMouseEvent* e) {
    // The hand shows while a move starts; a move by the window system ends with a release too.
    if (e->button() == Qt::LeftButton) {
        moving_ = false;
        unsetCursor();
    }
    MessageWindow<QDialog>::mouseReleaseEvent(e);
}

void MainWindow::enterEvent(QEnterEvent* e) {
    // Back from a window-system move whose release went elsewhere.
    if (!moving_) unsetCursor();
    MessageWindow<QDialog>::enterEvent(e);
}

void MainWindow::ShowAbout() {
    ShowMessage(kBoxOk, AboutText().toStdString(), AboutCaption().toStdString());
}

// The borderless window has no title bar to carry a window menu: the top bar offers it instead.
void MainWindow::contextMenuEvent(QContextMenuEvent* e) {
    if (e->pos().y() >= kMoveBarHeight * scale_.y) {
        MessageWindow<QDialog>::contextMenuEvent(e);
        return;
    }
    QMenu menu(this);
    menu.addSeparator();
    QAction* about = menu.addAction(QString::fromUtf8(kAboutMenuText));
    if (menu.exec(e->globalPos()) == about) OnSysCommand(kAboutCommand);
}

void MainWindow::OnSysCommand(int id) {
    if ((id & 0xFFF0) != kAboutCommand) return;
    AboutBox about(this);
    about.exec();
}

void MainWindow::ComeForward() {
    if (isMinimized()) showNormal();
    raise();
}

// --- Closing ---

void MainWindow::reject() {
    close();
}

void MainWindow::closeEvent(QCloseEvent* e) {
    e->ignore();
    // No has the focus: Escape opens this question, and a second Escape or Enter must not quit.
    if (ShowMessage(kBoxYesNo | kBoxSecondDefault, GetText(Txt::WhetherToExitProgram),
                    GetText(Txt::Tip)) != kAnswerYes) {
        return;
    }
    hide();
    link_.StopLink();
    // A notice the link thread had open is nobody's any more: while it stays open its modal loop
    // would hold up the end of this window's.
    for (QMessageBox* box : findChildren<QMessageBox*>()) box->done(0);
    ReleaseSkin();
    std::this_thread::sleep_for(kCloseSettle);
    e->accept();
    done(QDialog::Accepted);
}

void MainWindow::ReleaseSkin() {
    skin_ = BackBuffer();
    skinImage_ = QImage();
}

}  // namespace qv
