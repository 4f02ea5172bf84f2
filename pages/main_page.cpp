#include "pages/main_page.h"

#include <QImage>
#include <QLineEdit>
#include <QString>

#include "controls/number_format.h"
#include "controls/numeric/numeric_box.h"
#include "controls/skin_button.h"
#include "controls/skin_combo_box.h"
#include "controls/skin_label.h"
#include "controls/text_box.h"
#include "pages/window_messages.h"
#include "params/encodings.h"
#include "params/value_ranges.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message_box.h"
#include "platform/ui/skin.h"
#include "platform/ui/ui_text.h"
#include "text/text_table.h"

namespace qv {

namespace {

// The corner the output pages leave free, in design coordinates relative to the page.
constexpr std::array<QPoint, 9> kRegion{{{1040, 162},
                                         {1209, 162},
                                         {1209, 358},
                                         {1209, 592},
                                         {873, 592},
                                         {873, 358},
                                         {1040, 358},
                                         {1040, 162},
                                         {1209, 162}}};

// A control's design rectangle relative to the page, and whether it is placed on screen. Those
// that are not exist all the same, parked left of the page.
struct Placement {
    DesignRect rect;
    bool onScreen;
};

constexpr std::array<Placement, MainPage::kButtonCount> kButtons{{
    {{245, 77, 345, 96}, false},     // show output page 0
    {{245, 202, 345, 221}, false},   // show output page 1
    {{1084, 170, 1159, 198}, true},  // frequency shift switch
    {{1047, 321, 1122, 349}, true},  // notch switch
    {{1124, 321, 1199, 349}, true},  // clear the learned notch points
    {{900, 527, 975, 555}, false},   // load
    {{997, 527, 1072, 555}, false},  // save
}};

constexpr std::array<Placement, MainPage::kLevelEditCount> kLevelEdits{{
    {{570, 77, 640, 96}, false},
    {{570, 119, 640, 138}, false},
    {{570, 160, 640, 179}, false},
    {{570, 202, 640, 221}, false},
}};

// Labels 4..7 sit far above the page and 8 and 9 far left of it: never seen, but there.
constexpr std::array<DesignRect, MainPage::kLabelCount> kLabels{{
    {1044, 203, 1114, 225},
    {1044, 233, 1114, 255},
    {1044, 263, 1114, 285},
    {1044, 293, 1114, 315},
    {1044, -1697, 1114, -1675},
    {1044, -1667, 1114, -1645},
    {1044, -1637, 1114, -1615},
    {1044, -1607, 1114, -1585},
    {-1100, 203, -1030, 225},
    {-1100, 233, -1030, 255},
    {900, 394, 1175, 422},
}};

// The lists end inside the page's frame, at 1203: the window itself ends at 1209.
constexpr std::array<Placement, MainPage::kListCount> kLists{{
    {{1115, 203, 1203, 222}, true},
    {{1115, 233, 1203, 252}, true},
    {{1115, 263, 1203, 282}, true},
    {{1115, 293, 1203, 312}, true},
    {{900, 470, 988, 489}, false},
}};

// What each label says; label 7 shows the notch points in use once they are known.
constexpr std::array<Txt, MainPage::kLabelCount> kLabelTexts{
    Txt::Freqb, Txt::Points,  Txt::Deep,  Txt::SpeedLabel, Txt::NotchPass, Txt::FbeOnOff,
    Txt::Clear, Txt::Current, Txt::Model, Txt::No,         Txt::Route};

// The buttons with a fixed text; the two switches say what state they are in.
struct ButtonText {
    int button;
    Txt text;
};
constexpr std::array<ButtonText, 5> kButtonTexts{{{MainPage::kButtonOut1, Txt::PeqLimit},
                                                  {MainPage::kButtonOut2, Txt::PeqLimit},
                                                  {MainPage::kButtonClear, Txt::Clear},
                                                  {MainPage::kButtonLoad, Txt::Load},
                                                  {MainPage::kButtonSave, Txt::Save}}};

constexpr std::array<Txt, 3> kSpeedTexts{Txt::SpeedFast, Txt::Default, Txt::Slow};
constexpr int kModesPerKind = 3;  // User:1..3, then Meet:1..3

// Toggle states of the two switches: the lit frame (2) means "off" for both.
constexpr int kToggleOff = 1;
constexpr int kToggleOn = 2;

constexpr double kButtonFontSize = 12.0;
constexpr double kLabelFontSize = 14.0;
constexpr double kRouteLabelFontSize = 16.0;
constexpr double kLevelFontSize = 12.0;
constexpr QRgb kLabelText = 0xFFBAC2D0;
constexpr QRgb kLevelText = 0xFFFFFFFF;
constexpr int kCentredLine = kTextCentre | kTextMiddle | kTextSingleLine;

QRect Scaled(const Placement& placement, const DesignScale& scale) {
    const QRect rect = ScaledRect(placement.rect, scale);
    return placement.onScreen ? rect : OffScreen(rect);
}

// A list's closed face is its skin frame scaled to the list's width, so it is as tall as the
// frame at that scale (the frame would be cut otherwise); the designed height is not used.
QRect ListRect(const Placement& placement, const DesignScale& scale) {
    QRect rect = Scaled(placement, scale);
    rect.setHeight(SkinComboBox::FaceHeightFor(rect.width()));
    return rect;
}

// A control that is never seen takes no keyboard focus either: the Tab key would otherwise
// walk into it, and typing there would change a setting nobody can see.
void KeepOffKeyboard(QWidget* control, const Placement& placement) {
    if (!placement.onScreen) control->setFocusPolicy(Qt::NoFocus);
}

// The route a level edit and a route item stand for: items 0..3 are input 1 to outputs 1 and 2,
// then input 2 to outputs 1 and 2.
Route RouteOfItem(int item) {
    const int index = item - page_item::kRouteIn1Out1;
    return {index / RouteMatrix::kOutputs, index % RouteMatrix::kOutputs};
}

bool IsRouteItem(int item) {
    return item >= page_item::kRouteIn1Out1 && item <= page_item::kRouteIn2Out2;
}

}  // namespace

int MainPage::RouteItem(Route route) {
    return page_item::kRouteIn1Out1 + route.input * RouteMatrix::kOutputs + route.output;
}

MainPage::MainPage(QWidget* mainWindow) : PageWindow(mainWindow, kMainPageNumber) {
    // The mouse is followed without a button too: an input dot shows the hand.
    setMouseTracking(true);
    CreateControls();
}

// Made in the order buttons, route levels, labels, lists, each at its design place; the layout
// moves them to the current scale.
void MainPage::CreateControls() {
    const QImage buttonFace = LoadSkinPng(kSkinMainButton);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto* button = new SkinButton(this, kButtonId);
        button->SetText(QStringLiteral(" "));
        button->setGeometry(Scaled(kButtons[i], Scale()));
        button->SetTag(static_cast<int>(i));
        button->LoadSkinImage(nullptr, buttonFace);
        buttons_[i] = button;
    }
    buttons_[kButtonShift]->SetToggle(kToggleOff);
    buttons_[kButtonNotch]->SetToggle(kToggleOff);

    for (std::size_t i = 0; i < levelEdits_.size(); ++i) {
        auto* edit = new NumericBox(this, kLevelEditId);
        edit->setGeometry(Scaled(kLevelEdits[i], Scale()));
        edit->SetTag(static_cast<int>(i));
        edit->SetRange(static_cast<int>(kRouteLevelRange.min),
                       static_cast<int>(kRouteLevelRange.max));
        edit->SetValueKind(NumericBox::kKindPlain, 1);
        edit->SetFormat(QStringLiteral("%0.0fdb"));
        edit->SetValue(0);
        KeepOffKeyboard(edit, kLevelEdits[i]);
        KeepOffKeyboard(edit->InnerEdit(), kLevelEdits[i]);
        levelEdits_[i] = edit;
    }

    for (std::size_t i = 0; i < labels_.size(); ++i) {
        auto* label = new SkinLabel(this, kLabelId);
        label->setGeometry(ScaledRect(kLabels[i], Scale()));
        labels_[i] = label;
    }

    for (std::size_t i = 0; i < lists_.size(); ++i) {
        auto* list = new SkinComboBox(this, kListId);
        list->setGeometry(ListRect(kLists[i], Scale()));
        list->SetTag(static_cast<int>(i));
        list->Setup(nullptr);
        KeepOffKeyboard(list, kLists[i]);
        lists_[i] = list;
    }
    // 1.0 .. 8.0 Hz counted in tenths, so that no step drifts.
    const int shiftFirst = EncodeTenths(kShiftAmountRange.min);
    const int shiftLast = EncodeTenths(kShiftAmountRange.max);
    for (int tenths = shiftFirst; tenths <= shiftLast; ++tenths) {
        lists_[kListShift]->addItem(FormatNumber(QStringLiteral("%0.1fHz"), tenths / 10.0));
    }
    for (int n = static_cast<int>(kNotchPointsRange.min); n <= kNotchPointsRange.max; ++n) {
        lists_[kListPoints]->addItem(QString::number(n));
    }
    for (int db = static_cast<int>(kNotchDepthRange.min); db <= kNotchDepthRange.max; ++db) {
        lists_[kListDepth]->addItem(QString::number(db) + QStringLiteral("db"));
    }
    for (std::size_t i = 0; i < kSpeedTexts.size(); ++i) lists_[kListSpeed]->addItem(QString());
    for (int i = 0; i < 2 * kModesPerKind; ++i) lists_[kListMode]->addItem(QString());

    ApplyPageTexts();
    ApplyItemText(page_item::kNotchPass);
    ApplyItemText(page_item::kShiftOn);
}

void MainPage::Layout() {
    if (Skin() == nullptr || !Skin()->IsReady()) return;
    routes_.Place(Scale());
    SetDesignRegion(kRegion);
    PlaceControls();
    ApplyFonts();
    update();
}

void MainPage::PlaceControls() {
    const BackBuffer* skin = Skin();
    // Moving a control makes it take its background anew; so does a new skin.
    const auto place = [skin](auto* control, const QRect& rect) {
        control->setGeometry(rect);
        if (control->Background() != skin) control->SetBackground(skin);
    };
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        place(buttons_[i], Scaled(kButtons[i], Scale()));
    }
    for (std::size_t i = 0; i < levelEdits_.size(); ++i) {
        place(levelEdits_[i], Scaled(kLevelEdits[i], Scale()));
    }
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        place(labels_[i], ScaledRect(kLabels[i], Scale()));
    }
    for (std::size_t i = 0; i < lists_.size(); ++i) place(lists_[i], ListRect(kLists[i], Scale()));
}

void MainPage::ApplyFonts() {
    const double s = Scale().s;
    for (SkinButton* button : buttons_) {
        button->SetTextStyle(kButtonFontSize * s, kInterfaceFamily, SkinButton::kCaptionText,
                             SkinButton::kCaptionTextOn, kCentredLine);
    }
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const double size = i == kLabelRoute ? kRouteLabelFontSize : kLabelFontSize;
        labels_[i]->SetTextStyle(static_cast<int>(size * s), kInterfaceFamily, kLabelText,
                                 kCentredLine);
    }
    for (NumericBox* edit : levelEdits_) {
        edit->SetFont(static_cast<int>(kLevelFontSize * s), kLevelText, kFigureFamily);
    }
}

// --- Items ---

double MainPage::ListNumber(int index) const {
    const SkinComboBox* list = lists_.at(static_cast<std::size_t>(index));
    return ReadLeadingNumber(list->itemText(list->CurSel()));
}

std::int32_t MainPage::GetItemValue(int item) {
    namespace pi = page_item;
    if (IsRouteItem(item)) {
        return EncodeRoute(
            static_cast<int>(levelEdits_[static_cast<std::size_t>(item)]->GetValue()));
    }
    switch (item) {
        case pi::kNotchPass:
            return buttons_[kButtonNotch]->ToggleState() == kToggleOn ? 1 : 0;
        case pi::kNotchPoints:
            return TruncateToInt(ListNumber(kListPoints));
        case pi::kDetectSpeed:
            return lists_[kListSpeed]->CurSel();
        case pi::kNotchDepth:
            return EncodeOffsetTenths(TruncateToInt(ListNumber(kListDepth)));
        case pi::kShiftOn:
            return buttons_[kButtonShift]->ToggleState() != kToggleOn ? 1 : 0;
        case pi::kShiftAmount:
            return EncodeTenths(ListNumber(kListShift));
        case pi::kClearNotches:
            return 1;
        default:
            return 0;
    }
}

void MainPage::SetItemValue(int item, std::int32_t value) {
    namespace pi = page_item;
    if (IsRouteItem(item)) {
        // The level rides in bits 8..15; anything below 256 is no route.
        levelEdits_[static_cast<std::size_t>(item)]->SetValue(DecodeRouteLevel(value));
        routes_.SetRouted(RouteOfItem(item), IsRouted(value));
        update();
        return;
    }
    switch (item) {
        case pi::kNotchPass:
            buttons_[kButtonNotch]->SetToggle(value != 0 ? kToggleOn : kToggleOff);
            ApplyItemText(item);
            break;
        case pi::kNotchPoints:
            lists_[kListPoints]->SelectByText(QString::number(value));
            break;
        case pi::kDetectSpeed:
            lists_[kListSpeed]->SetSelection(value);
            break;
        case pi::kNotchDepth:
            lists_[kListDepth]->SelectByText(QString::number((value - kTenthsOffset) / 10) +
                                             QStringLiteral("db"));
            break;
        case pi::kShiftOn:
            buttons_[kButtonShift]->SetToggle(value != 0 ? kToggleOff : kToggleOn);
            ApplyItemText(item);
            break;
        case pi::kShiftAmount:
            lists_[kListShift]->SelectByText(FormatNumber(QStringLiteral("%0.1fHz"), value / 10.0));
            break;
        case pi::kNotchCounts:
            notchCounts_ = value;
            ShowNotchCounts();
            break;
        default:
            break;
    }
}

void MainPage::ShowNotchCounts() {
    QString text = UiText(Txt::Current);
    if (notchCounts_) {
        const NotchPointsInUse counts = DecodeNotchPointsInUse(*notchCounts_);
        text += QStringLiteral(" L:%1 R:%2").arg(counts.left).arg(counts.right);
    }
    labels_[kLabelNotchCounts]->SetText(text);
}

// --- Texts ---

void MainPage::ApplyItemText(int item) {
    namespace pi = page_item;
    switch (item) {
        case pi::kNotchPass: {
            SkinButton* button = buttons_[kButtonNotch];
            button->SetText(
                UiText(button->ToggleState() == kToggleOff ? Txt::NotchOn : Txt::NotchOff));
            break;
        }
        case pi::kShiftOn: {
            SkinButton* button = buttons_[kButtonShift];
            button->SetText(UiText(button->ToggleState() == kToggleOff ? Txt::FbeOn : Txt::FbeOff));
            break;
        }
        case kItemPageTexts:
            ApplyPageTexts();
            break;
        default:
            break;
    }
}

// Everything but the two switches. The lists keep what they show.
void MainPage::ApplyPageTexts() {
    for (const ButtonText& b : kButtonTexts) {
        buttons_[static_cast<std::size_t>(b.button)]->SetText(UiText(b.text));
    }
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        if (static_cast<int>(i) == kLabelNotchCounts) {
            ShowNotchCounts();
        } else {
            labels_[i]->SetText(UiText(kLabelTexts[i]));
        }
    }
    SkinComboBox* speed = lists_[kListSpeed];
    for (std::size_t i = 0; i < kSpeedTexts.size(); ++i) {
        speed->setItemText(static_cast<int>(i), UiText(kSpeedTexts[i]));
    }
    SkinComboBox* modes = lists_[kListMode];
    for (int i = 0; i < 2 * kModesPerKind; ++i) {
        const Txt kind = i < kModesPerKind ? Txt::User : Txt::Meet;
        modes->setItemText(i, UiText(kind) + QStringLiteral(":%1").arg(i % kModesPerKind + 1));
    }
    for (SkinComboBox* list : {speed, modes}) list->SetSelection(list->CurSel());
}

// --- Notifications of the controls ---

std::intptr_t MainPage::OnMessage(std::uint32_t number, std::uintptr_t wParam,
                                  std::intptr_t lParam) {
    switch (number) {
        case kButtonId:
            OnButton(lParam);
            return 1;
        case kListId:
            OnList(wParam);
            return 1;
        case kLevelEditId:
            if (wParam < levelEdits_.size()) SendItem(static_cast<int>(wParam));
            return 1;
        default:
            return PageWindow::OnMessage(number, wParam, lParam);
    }
}

void MainPage::OnButton(std::intptr_t index) {
    switch (index) {
        case kButtonOut1:
            PostMessage(parent(), WM_TAB_COMMAND, 0, 0);
            break;
        case kButtonOut2:
            PostMessage(parent(), WM_TAB_COMMAND, 1, 1);
            break;
        case kButtonShift:
            SendItem(page_item::kShiftOn);
            ApplyItemText(page_item::kShiftOn);
            break;
        case kButtonNotch:
            SendItem(page_item::kNotchPass);
            ApplyItemText(page_item::kNotchPass);
            break;
        case kButtonClear:
            // Confirmed once handed on, whether or not a processor is there to take it.
            SendItem(page_item::kClearNotches);
            ShowMessage(kBoxOk, GetText(Txt::ClearSuccess));
            break;
        default:
            break;
    }
}

void MainPage::OnList(std::uintptr_t index) {
    namespace pi = page_item;
    switch (index) {
        case kListShift:
            SendItem(pi::kShiftAmount);
            break;
        case kListPoints:
            SendItem(pi::kNotchPoints);
            break;
        case kListDepth:
            SendItem(pi::kNotchDepth);
            break;
        case kListSpeed:
            SendItem(pi::kDetectSpeed);
            break;
        default:
            break;
    }
}

}  // namespace qv
