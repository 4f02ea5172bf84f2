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
    // Runs before the row under the cursor is looked up, so that whatever it changes in the rows
    // is already there.
    virtual void BeforeRightClick() {}
    // `row` is the row under the cursor (-1 below the last row), `menuAt` where a menu for it
    // goes, and `pointer` where the mouse pointer is: the click's place, or where it rests when
    // the keyboard's menu key was pressed (all global).
    virtual void OnRightClick(int row, const QPoint& menuAt, const QPoint& pointer) = 0;

    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void FitColumns();
};

}  // namespace qv
