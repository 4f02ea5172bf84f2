// The output page's children: making them, placing them for the window's scale, and the keys
// and clicks the page keeps to itself.
#include "pages/output_page.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "controls/band/band_strip.h"
#include "controls/graph/response_graph.h"
#include "controls/numeric/numeric_box.h"
#include "controls/skin_button.h"
#include "controls/skin_combo_box.h"
#include "controls/skin_label.h"
#include "controls/text_box.h"
#include "pages/output_page_layout.h"
#include "params/value_tables.h"
#include "platform/ui/fonts.h"
#include "platform/ui/skin.h"

namespace qv {

namespace {

using namespace output_layout;

// Below this the page is too small to lay out and keeps its old layout.
constexpr double kMinScale = 0.5;

constexpr QRgb kLabelText = 0xFFD2D8E0;
constexpr QRgb kEditText = 0xFFFFFFFF;
// The captions beside the strips end at the strips; the section texts read from the left.
constexpr int kRowLabelFlags = kTextRight | kTextMiddle | kTextSingleLine;
constexpr int kSectionLabelFlags = kTextMiddle | kTextSingleLine;
constexpr int kButtonFlags = kTextCentre | kTextMiddle | kTextSingleLine;

// The graph's window text (its caption is never drawn).
const QString kGraphText = QStringLiteral("重置");
const QString kBlank = QStringLiteral(" ");
// The texts the buttons are made with; all but MUTE are set again by each text refresh.
constexpr std::array<const char*, 4> kButtonStartTexts{"reset", "bypass", "MUTE", "GEQ"};

QRect StripRect(int band, const DesignScale& scale) {
    return ScaledOriginRect(kStripLeft + kStripPitch * band, kStripTop, kStripWidth, kStripHeight,
                            scale);
}

// The closed face of list i; its whole rectangle is the height of the dropped-down list. The
// face is as tall as the skin frame at the list's width (the frame would be cut otherwise when the
// window is scaled more in one direction than in the other).
QRect ListFaceRect(int i, const DesignScale& scale) {
    DesignRect face = kListRects[static_cast<std::size_t>(i)];
    face.bottom = face.top + kListFaceHeight;
    QRect rect = ScaledRect(face, scale);
    rect.setHeight(SkinComboBox::FaceHeightFor(rect.width()));
    return rect;
}

int FontPixels(double designSize, const DesignScale& scale) {
    return static_cast<int>(designSize * scale.s);
}

}  // namespace

OutputPage::OutputPage(QWidget* mainWindow, int group) : PageWindow(mainWindow, group) {
    // A click on the page's own background takes the focus from its controls.
    setFocusPolicy(Qt::ClickFocus);
}

void OutputPage::Layout() {
    if (Skin() == nullptr || Scale().s < kMinScale) return;
    SetDesignRegion(kRegion);
    if (IsBuilt()) {
        PlaceChildren();
    } else {
        MakeChildren();
    }
    SetFonts();
    update();
}

// In the order the page has always made them: graph, strips, row labels, buttons, section
// labels, edits, lists. Each is made at its place, so that its set-up sees its real size.
void OutputPage::MakeChildren() {
    const DesignScale& scale = Scale();

    graph_ = new ResponseGraph(this, kGraphId);
    graph_->setWindowTitle(kGraphText);
    graph_->SetScale(scale.y);
    graph_->setGeometry(ScaledRect(kGraphRect, scale));
    graph_->SetupBands();
    PlaceBandsAtStart();
    graph_->show();
    // A right-click on the graph opens the EQ exchange menu; the graph's own mouse is left alone.
    graph_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(graph_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { OnGraphMenu(pos); });

    for (int b = 0; b < kBands; ++b) {
        auto* strip = new BandStrip(this, kStripId);
        strip->setWindowTitle(kBlank);
        strip->setGeometry(StripRect(b, scale));
        strip->Init(Skin());
        strip->SetTag(b);
        // The strip starts where the graph's band starts.
        strip->SetField(BandStrip::kChangeFrequency,
                        strip->StepField(BandStrip::kChangeFrequency, 0,
                                         kBandDefaultFrequencies[static_cast<std::size_t>(b)]));
        strip->SetField(BandStrip::kChangeGain, 0.0);
        strip->SetField(BandStrip::kChangeQ, strip->StepField(BandStrip::kChangeQ, 0, kBandStartQ));
        strip->show();
        strips_[static_cast<std::size_t>(b)] = strip;
    }

    for (std::size_t i = 0; i < rowLabels_.size(); ++i) {
        auto* label = new SkinLabel(this, kRowLabelId);
        label->setGeometry(ScaledRect(kRowLabelRects[i], scale));
        label->SetBackground(Skin());
        label->show();
        rowLabels_[i] = label;
    }

    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto* button = new SkinButton(this, kButtonId);
        button->SetText(QString::fromUtf8(kButtonStartTexts[i]));
        button->setGeometry(ScaledRect(kButtonRects[i], scale));
        button->LoadSkin(Skin(), kSkinEqButton);
        button->SetTag(static_cast<int>(i));
        if (kButtonToggles[i] != 0) button->SetToggle(kButtonToggles[i]);
        button->show();
        buttons_[i] = button;
    }

    for (std::size_t i = 0; i < sectionLabels_.size(); ++i) {
        auto* label = new SkinLabel(this, kSectionLabelId + static_cast<std::uint32_t>(i));
        label->setGeometry(ScaledRect(kSectionLabels[i].rect, scale));
        label->SetBackground(Skin());
        label->show();
        sectionLabels_[i] = label;
    }

    for (std::size_t j = 0; j < edits_.size(); ++j) {
        const EditSetup& setup = kEdits[j];
        auto* edit = new NumericBox(this, kEditId + static_cast<std::uint32_t>(j));
        edit->setGeometry(ScaledRect(setup.rect, scale));
        edit->SetBackground(Skin());
        edit->SetTag(static_cast<int>(j));
        edit->SetValueKind(setup.kind, setup.divisor);
        edit->SetRange(setup.min, setup.max);
        if (setup.format != nullptr) edit->SetFormat(QString::fromUtf8(setup.format));
        edit->SetFont(FontPixels(kEditFont, scale), kEditText, kFigureFamily);
        edit->SetValue(setup.initial);
        edit->show();
        edits_[j] = edit;
    }

    for (std::size_t i = 0; i < lists_.size(); ++i) {
        auto* list = new SkinComboBox(this, kListId + static_cast<std::uint32_t>(i));
        list->setGeometry(ListFaceRect(static_cast<int>(i), scale));
        list->Setup(Skin());
        list->SetTag(static_cast<int>(i));
        list->SetDropHeight(ScaledRect(kListRects[i], scale).height());
        // No tab stop, like every control of the page: nothing takes the focus on its own.
        list->setFocusPolicy(Qt::ClickFocus);
        lists_[i] = list;
    }
    FillTypeList(lists_[kHighPassTypeList]);
    FillTypeList(lists_[kLowPassTypeList]);
    for (const int i : {kHighPassSlopeList, kLowPassSlopeList}) {
        for (const char* text : kSlopeTexts) lists_[i]->addItem(QString::fromUtf8(text));
    }
    for (const char* text : kAttackTexts) lists_[kAttackList]->addItem(QString::fromUtf8(text));
    for (SkinComboBox* list : lists_) {
        list->SetSelection(0);
        list->show();
    }

    // The captions and list entries in the current language.
    ApplyTexts();
}

void OutputPage::PlaceBandsAtStart() {
    for (int b = 0; b < kBands; ++b) {
        graph_->SetBandFrequency(b, kBandDefaultFrequencies[static_cast<std::size_t>(b)]);
        graph_->SetBandGain(b, 0.0);
        graph_->SetBandQ(b, kBandStartQ);
    }
    graph_->SetCrossoverFrequency(0, kHighPassStart);
    graph_->SetCrossoverFrequency(1, kLowPassStart);
}

void OutputPage::PlaceChildren() {
    const DesignScale& scale = Scale();
    // The graph's label font and crossover row follow the scale it has when it is resized.
    graph_->SetScale(scale.y);
    graph_->setGeometry(ScaledRect(kGraphRect, scale));
    for (int b = 0; b < kBands; ++b)
        strips_[static_cast<std::size_t>(b)]->setGeometry(StripRect(b, scale));
    for (std::size_t i = 0; i < rowLabels_.size(); ++i) {
        rowLabels_[i]->setGeometry(ScaledRect(kRowLabelRects[i], scale));
    }
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setGeometry(ScaledRect(kButtonRects[i], scale));
        buttons_[i]->InvalidateAll();
    }
    for (std::size_t i = 0; i < sectionLabels_.size(); ++i) {
        sectionLabels_[i]->setGeometry(ScaledRect(kSectionLabels[i].rect, scale));
    }
    for (std::size_t j = 0; j < edits_.size(); ++j) {
        edits_[j]->setGeometry(ScaledRect(kEdits[j].rect, scale));
    }
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        lists_[i]->setGeometry(ListFaceRect(static_cast<int>(i), scale));
        lists_[i]->SetDropHeight(ScaledRect(kListRects[i], scale).height());
    }
}

// Fonts follow the common scale on every pass.
void OutputPage::SetFonts() {
    const DesignScale& scale = Scale();
    const int labelPixels = FontPixels(kLabelFont, scale);
    for (SkinLabel* label : rowLabels_) {
        label->SetTextStyle(labelPixels, kInterfaceFamily, kLabelText, kRowLabelFlags);
    }
    for (SkinLabel* label : sectionLabels_) {
        label->SetTextStyle(labelPixels, kInterfaceFamily, kLabelText, kSectionLabelFlags);
    }
    for (NumericBox* edit : edits_) {
        edit->SetFont(FontPixels(kEditFont, scale), kEditText, kFigureFamily);
    }
    for (SkinButton* button : buttons_) {
        button->SetTextStyle(kButtonFont * scale.s, kInterfaceFamily, SkinButton::kCaptionText,
                             SkinButton::kCaptionTextOn, kButtonFlags);
    }
}

// --- Keys and clicks ---

void OutputPage::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Whatever the controls did not take ends here.
            e->accept();
            return;
        default:
            PageWindow::keyPressEvent(e);
    }
}

bool OutputPage::focusNextPrevChild(bool) {
    // Tab is taken, but the focus stays where it is.
    return true;
}

void OutputPage::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    e->accept();
}

}  // namespace qv
