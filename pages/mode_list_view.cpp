/*
 * Sets up a two-column table that starts with no rows, then fills and sizes it on demand. The
 * constructor fixes the look and the first headers; SetRow writes cells, and a resize splits the
 * viewport width again. A context-menu event runs through two virtual steps, one before the row is
 * found and one after it is selected, so a subclass supplies the menu.
 */
#include "pages/mode_list_view.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>

#include "platform/ui/message.h"
#include "platform/ui/ui_text.h"

namespace qv {

namespace {
constexpr int kColumns = 2;
}  // namespace

ModeListView::ModeListView(QWidget* parent, std::uint32_t id) : QTableWidget(0, kColumns, parent) {
    SetControlId(this, id);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    verticalHeader()->hide();
    // Measured from the font at construction; a later font change leaves this height as it is.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ApplyHeaderTexts();
}

void ModeListView::ApplyHeaderTexts() {
    setHorizontalHeaderLabels({UiText(Txt::Model), UiText(Txt::ModelName)});
}

// `row` must already exist, since nothing here adds rows. Items already present are reused and
// only their text changes.
void ModeListView::SetRow(int row, const QString& number, const QString& name) {
    const QString texts[kColumns] = {number, name};
    for (int column = 0; column < kColumns; ++column) {
        QTableWidgetItem* cell = item(row, column);
        if (cell == nullptr) {
            cell = new QTableWidgetItem;
            setItem(row, column, cell);
        }
        cell->setText(texts[column]);
    }
}

QString ModeListView::NameAt(int row) const {
    const QTableWidgetItem* cell = item(row, kNameColumn);
    return cell == nullptr ? QString() : cell->text();
}

void ModeListView::contextMenuEvent(QContextMenuEvent* e) {
    // The event comes in viewport coordinates. A keyboard menu key acts on the current row.
    BeforeRightClick();
    const bool mouse = e->reason() == QContextMenuEvent::Mouse;
    const int row = mouse ? rowAt(e->pos().y()) : currentRow();
    // With -1 the old selection stays, yet OnRightClick still runs.
    if (row >= 0) selectRow(row);
    OnRightClick(row, e->globalPos(), mouse ? e->globalPos() : QCursor::pos());
    e->accept();
}

void ModeListView::resizeEvent(QResizeEvent* e) {
    QTableWidget::resizeEvent(e);
    FitColumns();
}

void ModeListView::FitColumns() {
    const int width = viewport()->width();
    setColumnWidth(kNumberColumn, width / 4);
    // Takes the rounding remainder, so both columns fill the width exactly: 203 pixels give 50 and
    // 153.
    setColumnWidth(kNameColumn, width - width / 4);
}

}  // namespace qv
