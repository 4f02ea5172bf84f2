#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <thread>

#include "eq_exchange/eq_filters.h"
#include "eq_fit/fit.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace qv {

class FitPreview;
class ProgressPanel;
class ResponseGraph;

// "Fit to measurement…": the options of a fit (measurement file, target, bands, range, boost
// limit, smoothing, crossovers), the measurement, the target and the predicted result drawn over
// the graph's grid, and the fit's report. The fit runs on a thread of its own; after half a
// second the progress panel shows, and Cancel stops it. OK, once a fit is shown, applies it;
// Cancel (or closing the dialog) leaves everything as it was.
class EqFitDialog : public QDialog {
  public:
    // `output` is the output's number as the user sees it (1 or 2); `present` the output as the
    // page shows it (its crossovers stay unless the fit may choose them).
    EqFitDialog(QWidget* parent, int output, bool joint, const eq_exchange::OutputEq& present,
                const ResponseGraph& graph);
    ~EqFitDialog() override;

    // Reads the files and starts the fit (the Fit button); a file or an option that cannot be
    // used is named in the report, and nothing starts.
    void StartFit();
    bool IsFitting() const { return worker_.joinable(); }
    // The fit shown (null before the first, after a change of an option, or when it failed).
    const eq_fit::FitResult* Result() const;
    // The crossovers the result holds are to be applied too.
    bool AppliesCrossovers() const { return fittedCrossovers_; }

    QString Heading() const;
    QString Report() const;
    QLineEdit* MeasurementEdit() const { return measurement_; }
    QComboBox* TargetBox() const { return target_; }
    QDoubleSpinBox* TiltBox() const { return tilt_; }
    QLineEdit* TargetFileEdit() const { return targetFile_; }
    QSpinBox* BandsBox() const { return bands_; }
    QDoubleSpinBox* LowBox() const { return low_; }
    QDoubleSpinBox* HighBox() const { return high_; }
    QDoubleSpinBox* BoostBox() const { return boost_; }
    QComboBox* SmoothingBox() const { return smoothing_; }
    QCheckBox* CrossoversBox() const { return crossovers_; }
    QPushButton* FitButton() const { return fit_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    const FitPreview* Preview() const { return preview_; }
    const ProgressPanel* Progress() const { return progress_; }

    // Shows the dialog until it is answered: true for OK.
    bool Run();

  protected:
    void reject() override;

  private:
    void BuildOptions(QWidget* box);
    // An option changed: the fit shown no longer answers them.
    void OptionsChanged();
    bool ReadCurveFile(const QString& path, eq_fit::Curve& curve);
    void ShowProblem(const QString& text);
    void Poll();
    void Finish();
    void ShowCurves();
    void OnCancel();

    const int output_;
    const eq_exchange::OutputEq present_;
    QLabel* heading_ = nullptr;
    QLineEdit* measurement_ = nullptr;
    QComboBox* target_ = nullptr;
    QDoubleSpinBox* tilt_ = nullptr;
    QLineEdit* targetFile_ = nullptr;
    QSpinBox* bands_ = nullptr;
    QDoubleSpinBox* low_ = nullptr;
    QDoubleSpinBox* high_ = nullptr;
    QDoubleSpinBox* boost_ = nullptr;
    QComboBox* smoothing_ = nullptr;
    QCheckBox* crossovers_ = nullptr;
    QPushButton* fit_ = nullptr;
    FitPreview* preview_ = nullptr;
    QPlainTextEdit* report_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    ProgressPanel* progress_ = nullptr;
    QTimer* poll_ = nullptr;

    // The fit on its thread: it writes result_ and then sets done_; the dialog reads them after.
    std::thread worker_;
    eq_fit::FitControl control_;
    std::atomic<bool> done_{false};
    std::unique_ptr<eq_fit::FitResult> result_;
    bool shown_ = false;  // result_ answers the options as they are
    bool fittingCrossovers_ = false;
    bool fittedCrossovers_ = false;
    int pollsWaited_ = 0;
};

// Lets tests answer the dialog without showing it: the hook gets the built dialog and returns
// true for OK.
using EqFitDialogHook = std::function<bool(EqFitDialog& dialog)>;
void SetEqFitDialogHook(EqFitDialogHook hook);

}  // namespace qv
