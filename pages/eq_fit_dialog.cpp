/*
 * Lets the user choose a measurement file, a target and limits, runs the fit on a worker thread
 * and shows the outcome as a report and three curves. StartFit reads the files and options on the
 * user interface thread, then starts the worker. A timer polls until the worker reports that it is
 * done, and Finish joins it and puts the result on show. The two threads share control_, which
 * carries the cancel request one way and the progress the other, as well as result_ and done_. OK
 * is enabled only by a successful fit, and a change of the options disables it again.
 */
#include "pages/eq_fit_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/progress_panel.h"
#include "eq_exchange/text_scan.h"
#include "eq_fit/fit_report.h"
#include "pages/fit_preview.h"
#include "platform/ui/ui_text.h"
#include "presets/file_io.h"

namespace qv {

namespace {

namespace fit = eq_fit;

// The hook lives in a function-local static, so it exists from its first use on. While it is
// empty, Run shows the real dialog.
EqFitDialogHook& Hook() {
    static EqFitDialogHook hook;
    return hook;
}

// The dialog's own texts, in simplified Chinese, traditional Chinese and English.
const LanguageTexts kTitle{"拟合测量曲线", "擬合測量曲線", "Fit to measurement"};
// WithNumber puts the output number in place of {0}, so each translation has to keep that mark.
const LanguageTexts kHeading{"拟合结果将用于输出 {0}。按“确定”之前不会向设备发送任何内容。",
                             "擬合結果將用於輸出 {0}。按「確定」之前不會向設備發送任何內容。",
                             "The fit goes to output {0}. Nothing is sent to the processor "
                             "before OK."};
const LanguageTexts kMeasurement{"测量文件：", "測量文件：", "Measurement:"};
const LanguageTexts kBrowse{"浏览…", "瀏覽…", "Browse…"};
const LanguageTexts kTarget{"目标：", "目標：", "Target:"};
const LanguageTexts kFlat{"平直", "平直", "Flat"};
const LanguageTexts kTilt{"倾斜（dB/倍频程）", "傾斜（dB/倍頻程）", "Tilt (dB/octave)"};
const LanguageTexts kCurveFile{"曲线文件", "曲線文件", "Curve file"};
const LanguageTexts kBands{"频段数：", "頻段數：", "Bands:"};
const LanguageTexts kRange{"范围（Hz）：", "範圍（Hz）：", "Range (Hz):"};
const LanguageTexts kBoost{"最大提升（dB）：", "最大提升（dB）：", "Max boost (dB):"};
const LanguageTexts kSmoothing{"平滑：", "平滑：", "Smoothing:"};
const LanguageTexts kNone{"无", "無", "none"};
const LanguageTexts kOctave{"1/{0} 倍频程", "1/{0} 倍頻程", "1/{0} octave"};
const LanguageTexts kCrossovers{"由拟合选择分频器", "由擬合選擇分頻器",
                                "Let the fit choose the crossovers"};
const LanguageTexts kFit{"拟合", "擬合", "Fit"};
// Unlike the texts with {0}, this one holds a printf-style place for the percentage and goes to
// the progress panel unfilled.
const LanguageTexts kFitting{"正在拟合：%5.0f %%", "正在擬合：%5.0f %%", "Fitting:%5.0f %%"};
const LanguageTexts kLegend{"灰色：测量　黄色虚线：目标　绿色：预测结果",
                            "灰色：測量　黃色虛線：目標　綠色：預測結果",
                            "grey: measurement   yellow dashes: target   green: predicted"};
const LanguageTexts kFilter{"测量文件 (*.txt *.csv *.frd)", "測量文件 (*.txt *.csv *.frd)",
                            "Measurements (*.txt *.csv *.frd)"};

// The order is that of the combo box entries, and StartFit looks the chosen index up here again. 0
// stands for no smoothing, another n for 1/n octave.
constexpr int kSmoothings[] = {0, 3, 6, 12, 24, 48};
constexpr int kDefaultSmoothingEntry = 3;  // 1/12 octave
constexpr int kPollMs = 50;
constexpr int kProgressAfterPolls = 10;  // half a second

QString WithNumber(const LanguageTexts& text, int number) {
    return InLanguage(text).replace(QStringLiteral("{0}"), QString::number(number));
}

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Returns the edit and hands the layout back through `row`. The layout has no parent yet, so the
// caller has to add it to one of its own.
QLineEdit* FileRow(QWidget* parent, QHBoxLayout*& row) {
    auto* edit = new QLineEdit(parent);
    auto* browse = new QPushButton(InLanguage(kBrowse), parent);
    row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(browse);
    QObject::connect(browse, &QPushButton::clicked, parent, [parent, edit] {
        const QString path = QFileDialog::getOpenFileName(
            parent, QString(), edit->text(),
            InLanguage(kFilter) + QStringLiteral(";;") + UiText(Txt::AllFiles));
        // A cancelled file dialog gives an empty path and leaves the edit alone. A new path fires
        // textChanged, just as typing does.
        if (!path.isEmpty()) edit->setText(path);
    });
    return edit;
}

}  // namespace

void SetEqFitDialogHook(EqFitDialogHook hook) {
    Hook() = std::move(hook);
}

EqFitDialog::EqFitDialog(QWidget* parent, int output, bool joint,
                         const eq_exchange::OutputEq& present, const ResponseGraph& graph)
    : QDialog(parent), output_(output), present_(present) {
    setWindowTitle(InLanguage(kTitle));
    setModal(true);
    heading_ = new QLabel(WithNumber(kHeading, output), this);
    heading_->setWordWrap(true);
    // The note names the other output of the pair: 2 when this one is 1, otherwise 1.
    auto* jointNote =
        new QLabel(joint ? UiText(Txt::JointFollows)
                               .replace(QStringLiteral("{0}"), QString::number(output == 1 ? 2 : 1))
                         : QString(),
                   this);
    jointNote->setStyleSheet(QStringLiteral("font-weight: bold"));
    jointNote->setVisible(joint);

    auto* options = new QWidget(this);
    BuildOptions(options);
    preview_ = new FitPreview(this, graph);
    auto* legend = new QLabel(InLanguage(kLegend), this);
    report_ = new QPlainTextEdit(this);
    report_->setReadOnly(true);
    report_->setLineWrapMode(QPlainTextEdit::NoWrap);
    report_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(UiText(Txt::Ok), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(UiText(Txt::Cancel), QDialogButtonBox::RejectRole);
    ok_->setEnabled(false);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // Not connected to reject directly, because Cancel during a fit only stops the fit and leaves
    // the dialog open.
    connect(cancel_, &QPushButton::clicked, this, [this] { OnCancel(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(jointNote);
    layout->addWidget(options);
    layout->addWidget(preview_, 0, Qt::AlignHCenter);
    layout->addWidget(legend);
    layout->addWidget(report_, 1);
    layout->addWidget(buttons);

    // The panel is kept out of the layout, so showing or hiding it does not move the other
    // widgets.
    progress_ = new ProgressPanel(this);
    poll_ = new QTimer(this);
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, [this] { Poll(); });
    preview_->SetCurves({});
    // Sets the first enabled state of the tilt and target file fields; it needs the option widgets
    // and ok_ to exist.
    OptionsChanged();
}

EqFitDialog::~EqFitDialog() {
    // The worker uses members of this object, and destroying a joinable std::thread ends the
    // program, so the fit is asked to stop and then waited for.
    control_.cancel = true;
    if (worker_.joinable()) worker_.join();
}

void EqFitDialog::BuildOptions(QWidget* box) {
    auto* form = new QFormLayout(box);
    QHBoxLayout* row = nullptr;
    measurement_ = FileRow(box, row);
    form->addRow(InLanguage(kMeasurement), row);

    target_ = new QComboBox(box);
    // OptionsChanged and StartFit go by these positions: 0 flat, 1 tilt, 2 curve file. A new entry
    // in between would shift them.
    target_->addItems({InLanguage(kFlat), InLanguage(kTilt), InLanguage(kCurveFile)});
    tilt_ = new QDoubleSpinBox(box);
    tilt_->setRange(-6, 6);
    tilt_->setSingleStep(0.1);
    tilt_->setDecimals(1);
    QHBoxLayout* fileRow = nullptr;
    targetFile_ = FileRow(box, fileRow);
    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(target_);
    targetRow->addWidget(tilt_);
    targetRow->addLayout(fileRow, 1);
    form->addRow(InLanguage(kTarget), targetRow);

    bands_ = new QSpinBox(box);
    bands_->setRange(1, fit::kMaxBands);
    bands_->setValue(fit::kMaxBands);
    form->addRow(InLanguage(kBands), bands_);
    low_ = new QDoubleSpinBox(box);
    high_ = new QDoubleSpinBox(box);
    // Each edge is limited on its own here; that low lies below high is checked when the fit
    // starts.
    for (QDoubleSpinBox* edge : {low_, high_}) {
        edge->setRange(20, 20000);
        edge->setDecimals(1);
    }
    low_->setValue(20);
    high_->setValue(20000);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(low_);
    rangeRow->addWidget(new QLabel(QStringLiteral("-"), box));
    rangeRow->addWidget(high_);
    form->addRow(InLanguage(kRange), rangeRow);
    boost_ = new QDoubleSpinBox(box);
    boost_->setRange(0, fit::kProcessorMaxBoostDb);
    boost_->setDecimals(1);
    boost_->setValue(fit::kDefaultMaxBoostDb);
    form->addRow(InLanguage(kBoost), boost_);
    smoothing_ = new QComboBox(box);
    for (int n : kSmoothings)
        smoothing_->addItem(n == 0 ? InLanguage(kNone) : WithNumber(kOctave, n));
    smoothing_->setCurrentIndex(kDefaultSmoothingEntry);
    form->addRow(InLanguage(kSmoothing), smoothing_);
    crossovers_ = new QCheckBox(InLanguage(kCrossovers), box);
    form->addRow(QString(), crossovers_);
    fit_ = new QPushButton(InLanguage(kFit), box);
    form->addRow(QString(), fit_);
    connect(fit_, &QPushButton::clicked, this, [this] { StartFit(); });

    // Connected only after the defaults are set: the constructor creates ok_ after this method,
    // and OptionsChanged would use it too early if a default fired a signal.
    connect(measurement_, &QLineEdit::textChanged, this, [this] { OptionsChanged(); });
    connect(targetFile_, &QLineEdit::textChanged, this, [this] { OptionsChanged(); });
    connect(target_, &QComboBox::currentIndexChanged, this, [this] { OptionsChanged(); });
    connect(smoothing_, &QComboBox::currentIndexChanged, this, [this] { OptionsChanged(); });
    connect(bands_, &QSpinBox::valueChanged, this, [this] { OptionsChanged(); });
    for (QDoubleSpinBox* spin : {tilt_, low_, high_, boost_}) {
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this] { OptionsChanged(); });
    }
    connect(crossovers_, &QCheckBox::toggled, this, [this] { OptionsChanged(); });
}

// The result on show no longer matches the options, so it is withdrawn: Result gives null and OK
// is disabled until another fit succeeds. The report and curves stay visible.
void EqFitDialog::OptionsChanged() {
    tilt_->setEnabled(target_->currentIndex() == 1);
    targetFile_->setEnabled(target_->currentIndex() == 2);
    shown_ = false;
    ok_->setEnabled(false);
}

// The dialog keeps ownership. The pointer ends with the dialog or with the next fit, whose start
// clears result_, so a caller that needs the data longer has to copy it.
const fit::FitResult* EqFitDialog::Result() const {
    return shown_ && result_ && result_->ok ? result_.get() : nullptr;
}

QString EqFitDialog::Heading() const {
    return heading_->text();
}

QString EqFitDialog::Report() const {
    return report_->toPlainText();
}

void EqFitDialog::ShowProblem(const QString& text) {
    report_->setPlainText(text);
    preview_->SetCurves({});
}

// Writes `curve` only on success. On failure the reason is already on show when this returns
// false, so the caller just leaves.
bool EqFitDialog::ReadCurveFile(const QString& path, fit::Curve& curve) {
    const QString name = QFileInfo(path).fileName();
    std::vector<std::uint8_t> bytes;
    const int language = GetLanguageIndex();
    switch (ReadFileBytes(QFile::encodeName(path).toStdString(), fit::kMaxCurveBytes, bytes)) {
        case FileReadStatus::kOk:
            break;
        case FileReadStatus::kTooLarge:
            // The shift turns the limit from bytes into whole MiB for the message; 4194304 bytes,
            // for example, would read 4.
            ShowProblem(
                name + QStringLiteral(": ") +
                Utf8(fit::FitNoteText(
                    {0, fit::FitCode::kFileTooLarge, {double(fit::kMaxCurveBytes >> 20)}, {}},
                    language)));
            return false;
        case FileReadStatus::kMissing:
        case FileReadStatus::kUnreadable:
            ShowProblem(UiText(Txt::FileCannotBeOpened) + QStringLiteral("\n") + path);
            return false;
    }
    const fit::CurveRead read = fit::ReadCurve(std::string(bytes.begin(), bytes.end()));
    if (!read.ok) {
        ShowProblem(name + QStringLiteral(": ") + Utf8(fit::FitNoteText(read.error, language)));
        return false;
    }
    curve = read.curve;
    return true;
}

// Everything that can be refused is checked before any state of the previous fit is touched. The
// widgets are read here, on the user interface thread, and the worker gets its own copies of the
// values.
void EqFitDialog::StartFit() {
    if (IsFitting()) return;
    fit::Curve measurement;
    if (!ReadCurveFile(measurement_->text(), measurement)) return;
    fit::Target target;
    if (target_->currentIndex() == 1) {
        target.kind = fit::Target::Kind::kTilt;
        target.tiltDbPerOctave = tilt_->value();
    } else if (target_->currentIndex() == 2) {
        target.kind = fit::Target::Kind::kCurve;
        if (!ReadCurveFile(targetFile_->text(), target.curve)) return;
    }
    fit::FitOptions options;
    options.bands = bands_->value();
    options.maxBoostDb = boost_->value();
    options.crossovers = crossovers_->isChecked();
    options.range = {low_->value(), high_->value()};
    // A combo box without a selection reports index -1, which is taken as entry 0, no smoothing.
    options.smoothing = kSmoothings[std::max(0, smoothing_->currentIndex())];
    // Equal edges are refused too: 500-500 leaves nothing to fit, while the default 20-20000
    // passes.
    if (!(options.range.low < options.range.high)) {
        const std::string range = eq_exchange::FrequencyText(options.range.low) + "-" +
                                  eq_exchange::FrequencyText(options.range.high);
        ShowProblem(
            Utf8(fit::FitNoteText({0, fit::FitCode::kBadRange, {}, range}, GetLanguageIndex())));
        return;
    }
    // Keeps the choice this fit started with. Finish takes it over as fittedCrossovers_, so
    // toggling the box meanwhile does not change what is recorded.
    fittingCrossovers_ = options.crossovers;
    // Reset before the thread starts: a cancel left from an earlier fit would stop this one, and a
    // done_ still true would make the first poll finish before there is a result.
    control_.cancel = false;
    control_.permille = 0;
    done_ = false;
    result_.reset();
    shown_ = false;
    ok_->setEnabled(false);
    fit_->setEnabled(false);
    pollsWaited_ = 0;
    // Assigning to a std::thread that is still joinable ends the program; Finish and reject both
    // join, which leaves worker_ free for the next fit. The worker reads present_ through `this`,
    // so present_ must not change while it runs.
    worker_ = std::thread(
        [this, measurement = std::move(measurement), target = std::move(target), options] {
            auto result = std::make_unique<fit::FitResult>(
                fit::FitMeasurement(measurement, target, present_, options, &control_));
            // The result is stored before done_ is raised, because Poll takes done_ as the sign
            // that result_ can be used.
            result_ = std::move(result);
            done_ = true;
        });
    poll_->start();
}

// Runs on the user interface thread at each timer tick, so the worker never touches a widget.
void EqFitDialog::Poll() {
    if (done_) {
        Finish();
        return;
    }
    // The equality shows the panel once, on the tenth poll. A fit that takes 300 ms is finished by
    // then and never makes it flash up. The maximum of 1000 matches the permille scale of the
    // progress.
    if (++pollsWaited_ == kProgressAfterPolls) {
        progress_->ShowProgress(1000, InLanguage(kFitting));
    }
    if (pollsWaited_ >= kProgressAfterPolls) progress_->SetProgress(control_.permille);
}

// Also the end of a fit stopped with Cancel: the worker returns, raises done_, and the next poll
// comes here. The join is short, since raising done_ is the worker's last step, and from then on
// result_ is used by this thread alone.
void EqFitDialog::Finish() {
    poll_->stop();
    worker_.join();
    if (!progress_->IsHidden()) progress_->HideProgress();
    fit_->setEnabled(true);
    fittedCrossovers_ = fittingCrossovers_;
    shown_ = true;
    // A failed fit gets a report as well; only the curves and OK depend on success.
    report_->setPlainText(Utf8(fit::FormatFitReport(*result_, output_, GetLanguageIndex())));
    ShowCurves();
    ok_->setEnabled(result_->ok);
}

void EqFitDialog::ShowCurves() {
    if (!result_->ok) {
        preview_->SetCurves({});
        return;
    }
    const fit::FitInput& input = result_->input;
    // All three curves share one frequency axis. The colours and the dashed target, set by the
    // last field, must agree with kLegend.
    preview_->SetCurves({
        {input.frequency, input.measurement, QColor(170, 170, 170), false},
        {input.frequency, input.target, QColor(255, 220, 0), true},
        {input.frequency, result_->predicted, QColor(60, 230, 60), false},
    });
}

void EqFitDialog::OnCancel() {
    if (IsFitting()) {
        // Only asks the fit to stop; the polling goes on and Finish tidies up. Cancel pressed
        // again once the fit has ended closes the dialog.
        control_.cancel = true;
        return;
    }
    reject();
}

// Qt also calls this for the Escape key, so unlike OnCancel it has to wait for the worker itself.
// Finish is not run for a fit ended here, and shown_ stays as StartFit left it, so that fit's
// result is not offered. A fit finished earlier can still be on show, so callers should go by the
// answer of Run.
void EqFitDialog::reject() {
    // Closing the dialog stops a fit that runs.
    control_.cancel = true;
    if (worker_.joinable()) {
        poll_->stop();
        worker_.join();
        if (!progress_->IsHidden()) progress_->HideProgress();
    }
    QDialog::reject();
}

// A hook gets the dialog itself and replaces the modal loop; its answer counts as OK or Cancel.
bool EqFitDialog::Run() {
    if (Hook()) return Hook()(*this);
    return exec() == QDialog::Accepted;
}

}  // namespace qv
