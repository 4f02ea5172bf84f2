#pragma once

#include <QTableWidget>

#include <cstdint>

namespace qv {

// The look both lists of the mode window share: a report view with the columns "Model" (a
// quarter of the width, the row's number) and "Model Name" (the rest), one row selected at a
// time across its whole width, grid lines, nothing edited by the view itself. A right click
// selects the row under the cursor and is handed to OnRightClick.
class ModeListView : public QTableWidget {
  public:
    static constexpr int kNumberColumn = 0;
    static constexpr int kNameColumn = 1;

    ModeListView(QWidget* parent, std::uint32_t id);

    // The column headers in the current language.
    void ApplyHeaderTexts();
    // Sets both cells of `row`, making the items when needed.
    void SetRow(int row, const QString& number, const QString& name);
    QString NameAt(int row) const;

  protected:
    // `row` is the row under the cursor, -1 below the last row.
    virtual void OnRightClick(int row, const QPoint& globalPos) = 0;

    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void FitColumns();
};

}  // namespace qv
