/*
 * Builds a fixed-size window of sample controls and reports the messages they send. The
 * constructor loads the skin and sprite sheets first, because the Add helpers hand the skin to the
 * controls and paintEvent draws the sheets. The helpers create children with shared defaults,
 * which the constructor then overrides for the states on show. Messages arrive in OnMessage, which
 * writes them to the status label and acts on two of the caption buttons.
 */
#include "gallery/gallery_window.h"

#include <QPainter>

#include "controls/text_box.h"
#include "platform/ui/message_box.h"
#include "platform/ui/skin.h"

namespace qv {

namespace {

constexpr std::uint32_t kCaptionCommand = 3024;
constexpr std::uint32_t kTabCommand = 5134;
constexpr std::uint32_t kPageButton = 7000;
constexpr std::uint32_t kListCommand = 16124;
const QString kYaHei = QStringLiteral("微软雅黑");
constexpr int kCentredLine = kTextCentre | kTextMiddle | kTextSingleLine;

}  // namespace

GalleryWindow::GalleryWindow() {
    setWindowTitle(QStringLiteral("QV418N control gallery"));
    // Positions below are absolute pixels within this area. The width equals kSheetWidth in
    // value_sheet.cpp, so the two sheets line up when stacked.
    setFixedSize(1209, 704);
    skin_.LoadSkin();
    faderImage_ = LoadSkinPng(kSkinFader);
    bandImage_ = LoadSkinPng(kSkinBand);
    iconImage_ = LoadSkinPng(kSkinIcon);
    eqButtonImage_ = LoadSkinPng(kSkinEqButton);

    // the top bar: caption buttons (the close button lit), the tab row with "Out1" on
    const QRect caption[] = {{1058, 0, 48, 39}, {1106, 0, 48, 39}, {1154, 0, 48, 39}};
    const int captionSkins[] = {kSkinCaptionMinimise, kSkinCaptionMaximise, kSkinCaptionClose};
    for (int i = 0; i < 3; ++i) {
        // A toggle value of 1 shows a button off and 2 shows it on; 0 is passed for buttons that
        // have no off and on faces to show.
        SkinButton* b = AddButton(caption[i], captionSkins[i], QString(), i == 2 ? 2 : 0);
        SetControlId(b, kCaptionCommand);
        // The three buttons share one command, so the tag tells them apart: OnMessage opens a
        // message box for 1 and closes the window for 2.
        b->SetTag(i);
    }
    const char* tabs[] = {"Out1", "Out2", "System", "Joint"};
    for (int i = 0; i < 4; ++i) {
        // Tabs 75 wide at a step of 79 leave gaps of 4: they start at x = 11, 90, 169 and 248.
        SkinButton* b = AddButton(QRect(11 + 79 * i, 70, 75, 30), kSkinTab,
                                   QString::fromUtf8(tabs[i]), i == 0 ? 2 : 1);
        SetControlId(b, kTabCommand);
        b->SetTag(i);
    }
    SkinButton* link = AddButton(QRect(1120, 70, 75, 30), kSkinTab, QStringLiteral("Linked"), 2);
    link->SetTextStyle(14.5, kYaHei, 0xC8FAFAFA, 0xC8000000, kCentredLine);
    AddLabel(QRect(750, 70, 170, 14), QStringLiteral("MainVOL:  60"), 13, 0xFFBAC2D0);
    AddLabel(QRect(930, 70, 170, 14), QStringLiteral("Gain:  3"), 13, 0xFFBAC2D0);

    // buttons
    AddLabel(QRect(20, 124, 300, 22), QStringLiteral("Buttons — off, on, hover, inert, bare"), 15,
             0xFFE0E6EE);
    AddButton(QRect(20, 156, 75, 28), kSkinMainButton, QStringLiteral("FBE OFF"), 1);
    AddButton(QRect(105, 156, 75, 28), kSkinMainButton, QStringLiteral("FBE ON"), 2);
    AddButton(QRect(190, 152, 78, 41), kSkinEqButton, QStringLiteral("bypass"), 1);
    AddButton(QRect(278, 152, 78, 41), kSkinEqButton, QStringLiteral("bypass"), 2);
    SkinButton* hover =
        AddButton(QRect(366, 156, 75, 28), kSkinMainButton, QStringLiteral("悬停"), 1);
    // The main page's strip has two frames (off, on); a four-frame copy adds a brightened "off"
    // as frame 2, the one drawn over the face while the mouse is over the button.
    QImage fourFrames(300, 28, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels and the strips are blended over them, so it has to be
    // cleared first.
    fourFrames.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image goes to the button. Frames are 75
        // wide: the second copy at x = 150 supplies frames 2 and 3, and the white wash, alpha 40
        // of 255 (about 16 %), covers frame 2 only.
        const QImage two = LoadSkinPng(kSkinMainButton);
        QPainter p(&fourFrames);
        p.drawImage(0, 0, two);
        p.drawImage(150, 0, two);
        p.fillRect(QRect(150, 0, 75, 28), QColor(255, 255, 255, 40));
    }
    hover->LoadSkinImage(&skin_, fourFrames);
    hover->SetHover(true);
    SkinButton* inert =
        AddButton(QRect(451, 156, 75, 28), kSkinMainButton, QStringLiteral("Inert"), 1);
    inert->SetClickable(false);
    SkinButton* bare = AddButton(QRect(536, 156, 75, 28), 0, QStringLiteral("确定"), 0);
    bare->SetTextStyle(15, kYaHei, 0xFF000000, 0xFF000000, kCentredLine);  // no image: grey

    // drop-down boxes
    AddLabel(QRect(20, 208, 620, 22),
             QStringLiteral("Drop-down boxes — normal, focused, disabled, ×2, main page, long"), 15,
             0xFFE0E6EE);
    AddCombo(QRect(20, 240, 80, 20))->SetCurSel(4);
    SkinComboBox* focused = AddCombo(QRect(110, 240, 80, 20));
    focused->SetCurSel(3);
    focused->SetFocusFace(true);
    SkinComboBox* disabled = AddCombo(QRect(200, 240, 80, 20));
    disabled->SetCurSel(1);
    disabled->setEnabled(false);
    AddCombo(QRect(290, 232, 160, 40))->SetCurSel(5);
    AddCombo(QRect(460, 239, 88, 22))->SetCurSel(6);
    AddCombo(QRect(558, 240, 80, 20))->SetCurSel(7);

    // labels
    AddLabel(QRect(20, 292, 400, 22), QStringLiteral("Labels — plain, fill, image frame, overflow"),
             15, 0xFFE0E6EE);
    AddLabel(QRect(20, 324, 90, 22), QStringLiteral("Gain:"), 14, 0xFFBAC2D0, kTextMiddle);
    SkinLabel* fill =
        AddLabel(QRect(120, 324, 90, 22), QStringLiteral("NotchON"), 14, 0xFF101214, kCentredLine);
    fill->SetFill(0xFF5FDC8F);
    SkinLabel* framed =
        AddLabel(QRect(220, 318, 78, 41), QStringLiteral("PEQ"), 14, 0xFF101214, kCentredLine);
    // The pointer is to a member, not a local image, so it stays valid after the constructor ends.
    // The size given is that of one frame, from which SetFrame picks frame 1.
    framed->SetImage(&eqButtonImage_, 78, 41);
    framed->SetFrame(1);
    AddLabel(QRect(340, 324, 40, 22), QStringLiteral("Speed Default Slow"), 14, 0xFFFFD45E,
             kCentredLine);
    AddLabel(QRect(420, 324, 200, 22), QStringLiteral("欢迎使用! 簡體 繁體"), 16, 0xFFE0E6EE,
             kCentredLine)
        ->SetTextStyle(16, QStringLiteral("黑体"), 0xFFE0E6EE, kCentredLine);

    // the progress panel at the start and half way (its window floats; its pictures are here)
    AddLabel(QRect(660, 124, 400, 22), QStringLiteral("Progress panel — 0 % and 50 %"), 15,
             0xFFE0E6EE);
    // One panel serves both pictures, so each Picture() result is stored before the next texts and
    // progress are set. 137 of 275 is 49.8 %, which a format without decimals shows as 50.
    progress_ = new ProgressPanel(this);
    progress_->SetTotal(275);
    progress_->SetTexts(QStringLiteral("Read Device Data:%5.0f %%"), QString());
    progress_->SetProgress(0);
    progressStartImage_ = progress_->Picture();
    progress_->SetTexts(QStringLiteral("更新场景数据:%5.0f %%"), QStringLiteral("USB"));
    progress_->SetProgress(137);
    progressHalfImage_ = progress_->Picture();

    // raw sheets of the controls that come later: fader, band strip, icon
    AddLabel(QRect(20, 392, 500, 22), QStringLiteral("Sprite sheets — fader ×2, band ×2, icon"), 15,
             0xFFE0E6EE);
    status_ = AddLabel(QRect(660, 670, 540, 22), QStringLiteral("Click a control."), 13,
                         0xFF9DA6B3, kTextMiddle);
}

SkinButton* GalleryWindow::AddButton(const QRect& place, int skin, const QString& text,
                                      int toggle) {
    auto* button = new SkinButton(this, kPageButton);
    button->setGeometry(place);
    if (skin != 0) {
        button->LoadSkin(&skin_, skin);
    } else {
        // Skin number 0 stands for no picture: the button gets a null image and no back buffer.
        button->LoadSkinImage(nullptr, QImage());
    }
    button->SetTextStyle(15, kYaHei, 0xC8FAFAFA, 0xC8000000, kCentredLine);
    button->SetToggle(toggle);
    button->SetText(text);
    return button;
}

SkinComboBox* GalleryWindow::AddCombo(const QRect& place) {
    auto* box = new SkinComboBox(this, kListCommand);
    box->setGeometry(place);
    // The constructor selects entries up to 7, so the list must keep at least eight.
    for (const char* item :
         {"Atk*2", "Atk*4", "Atk*8", "24dB/Oct", "butter_w", "巴特沃斯", "-12db", "48dB/Oct"}) {
        box->addItem(QString::fromUtf8(item));
    }
    box->Setup(&skin_);
    return box;
}

SkinLabel* GalleryWindow::AddLabel(const QRect& place, const QString& text, double size,
                                      QRgb colour, int flags) {
    auto* label = new SkinLabel(this);
    label->setGeometry(place);
    label->SetBackground(&skin_);
    // The fraction is dropped here, so 14.5 would become 14; the constructor passes whole sizes
    // only.
    label->SetTextStyle(static_cast<int>(size), kYaHei, colour, flags);
    label->SetText(text);
    return label;
}

std::intptr_t GalleryWindow::OnMessage(std::uint32_t number, std::uintptr_t wParam,
                                       std::intptr_t lParam) {
    // Each arg() fills the lowest marker left. The inserted texts are plain numbers, so a later
    // call cannot mistake part of one for a marker.
    status_->SetText(
        QStringLiteral("Message %1  wParam %2  lParam %3").arg(number).arg(wParam).arg(lParam));
    // window() is the top-level widget around this sheet, so the whole gallery closes; close() on
    // this object would hide only the sheet.
    if (number == kCaptionCommand && wParam == 2) window()->close();
    if (number == kCaptionCommand && wParam == 1) {
        ShowMessage(kBoxOkCancel, "这是一个消息框。\nThis is a message box.", "");
    }
    return 0;
}

void GalleryWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, skin_.Image());
    // A target rectangle scales the picture to fit, whereas the calls that take a point draw at
    // the source size.
    painter.drawImage(QRect(660, 156, 541, 161), progressStartImage_);
    painter.drawImage(QRect(660, 325, 541, 161), progressHalfImage_);
    painter.drawImage(QRect(20, 424, 680, 66), faderImage_);
    // band sheet: the strip panel as is, the type columns and the thumbs magnified
    painter.drawImage(QPoint(20, 500), bandImage_, QRect(0, 0, 47, 194));
    // Both magnified pieces are doubled: 56 by 56 becomes 112 by 112, and 20 by 48 becomes 40 by
    // 96.
    painter.drawImage(QRect(90, 500, 112, 112), bandImage_, QRect(46, 0, 56, 56));
    painter.drawImage(QRect(220, 500, 40, 96), bandImage_, QRect(13, 206, 20, 48));
    painter.drawImage(QPoint(290, 500), iconImage_);
}

}  // namespace qv
