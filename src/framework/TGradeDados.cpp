/*
 * Wraps a QTableView around a db::Query through a QueryModel, keeping the view's current row and
 * the query's current row in step both ways. setDataSet builds the model and wires the two
 * directions: seguirDataSet moves the view to the query's row, and the selection handler moves the
 * query to the view's row. Column widths are fitted once per set of captions and widened for
 * numeric display formats. When frozen columns are set, a second view that shares the model and
 * selection model is laid over the left edge once the grid scrolls sideways.
 */
#include "framework/TGradeDados.h"
#include "db/Query.h"

#include "framework/GridLocalizer.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>
#include <QMenu>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace zanto::framework {

TGradeDados::TGradeDados(const QString& name, QWidget* parent) : QTableView(parent)
{
    setObjectName(name);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QFont f = horizontalHeader()->font();
    f.setBold(true);
    horizontalHeader()->setFont(f);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // A fresh menu is built for each request and deletes itself on close. logicalIndexAt gives -1
    // outside any section, which disables the single-column fit.
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu* menu = menuCabecalho(horizontalHeader()->logicalIndexAt(pos));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(horizontalHeader()->mapToGlobal(pos));
    });
}

QMenu* TGradeDados::menuCabecalho(int coluna)
{
    // The grid's own texts: built in, or from the localisation file beside the client.
    const auto& textos = GridLocalizer::instance();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuCabecalho"));
    QAction* ajustar = menu->addAction(textos.text(QStringLiteral("GridBestFit"), QStringLiteral("Best Fit")));
    ajustar->setObjectName(QStringLiteral("GridBestFit"));
    ajustar->setEnabled(coluna >= 0);
    connect(ajustar, &QAction::triggered, this, [this, coluna] { resizeColumnToContents(coluna); });
    QAction* todas = menu->addAction(textos.text(QStringLiteral("GridBestFitAll"), QStringLiteral("Best Fit (all columns)")));
    todas->setObjectName(QStringLiteral("GridBestFitAll"));
    connect(todas, &QAction::triggered, this, [this] { resizeColumnsToContents(); });
    return menu;
}

void TGradeDados::setDataSet(db::Query* q, const QVector<db::QueryModel::Column>& colunas)
{
    // Deletion is deferred so that the view, which still holds the old model until setModel below,
    // never touches a freed one.
    if (m_model) m_model->deleteLater();
    m_query = q;
    m_model = new db::QueryModel(q, this);
    m_model->setColumns(colunas);
    setModel(m_model);
    // Cleared so that the first fit runs for the new model even when its captions match the old
    // ones.
    m_colunasAjustadas.clear();
    connect(q, &db::Query::currentChanged, this, [this] { seguirDataSet(); });
    // A reset drops the view's current index, so the query's row is followed again and the widths
    // are checked again.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        seguirDataSet();
        ajustarColunas();
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& atual) {
        // Returns when the row already matches, which also stops the echo when seguirDataSet has
        // just set this row.
        if (!m_query || !m_query->active() || !atual.isValid() || atual.row() == m_query->currentRow()) return;
        try {
            m_query->moveTo(atual.row());
        } catch (...) {
            seguirDataSet();
        }
    });
    seguirDataSet();
    ajustarColunas();
}

void TGradeDados::ajustarColunas()
{
    if (!m_model) return;
    QHeaderView* h = horizontalHeader();
    if (m_model->rowCount() == 0) {
        // Without rows the captions are whole at least; the data is fitted when it comes.
        for (int c = 0; c < m_model->columnCount(); ++c)
            if (!h->isSectionHidden(c)) setColumnWidth(c, std::max(columnWidth(c), h->sectionSizeHint(c)));
        return;
    }
    // Once per set of columns, so a width the user chose survives reloads.
    QStringList cabecalhos;
    for (int c = 0; c < m_model->columnCount(); ++c) cabecalhos << m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    if (cabecalhos == m_colunasAjustadas) return;
    m_colunasAjustadas = cabecalhos;
    resizeColumnsToContents();
    // A number column is as wide as the widest value its format shows, typed later or not.
    for (int c = 0; c < m_model->columnCount(); ++c) setColumnWidth(c, std::max(columnWidth(c), larguraFormato(c)));
    // A long description keeps the other columns in view.
    const int maximo = qMax(200, viewport()->width() / 2);
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (columnWidth(c) > maximo) setColumnWidth(c, maximo);
}

int TGradeDados::larguraFormato(int coluna) const
{
    // A column beyond the explicit column list has no format and gets 0; with no list at all,
    // every column does.
    if (!m_model || coluna >= m_model->columns().size()) return 0;
    const QString formato = m_model->columns()[coluna].displayFormat;
    // Only formats made of '#', '0' and ',' pass, optionally followed by a point and zeros, such
    // as "#,##0.00". Any other format gives 0.
    static const QRegularExpression numerico(QStringLiteral("^[#0,]*(\\.0*)?$"));
    if (formato.isEmpty() || !numerico.match(formato).hasMatch()) return 0;
    const int ponto = formato.indexOf(QLatin1Char('.'));
    const QString inteira = ponto < 0 ? formato : formato.left(ponto);
    // "#,##0.00" counts 4 integer digits and 2 decimals, so the sample is 8888.88. "0" still
    // counts 2 digits and 1 decimal, giving 88.8.
    const int digitos = std::max<int>(2, int(inteira.count(QLatin1Char('#')) + inteira.count(QLatin1Char('0'))));
    const int decimais = ponto < 0 ? 0 : int(formato.size() - ponto - 1);
    const double amostra = QString(digitos, QLatin1Char('8')).append(QLatin1Char('.')).append(QString(std::max(decimais, 1), QLatin1Char('8'))).toDouble();
    QStyleOptionViewItem opcao;
    initViewItemOption(&opcao);
    opcao.features |= QStyleOptionViewItem::HasDisplay;
    opcao.text = db::QueryModel::formatValue(amostra, formato);
    // The style sizes an item cell holding the formatted sample; 2 pixels are added when grid
    // lines are shown.
    return style()->sizeFromContents(QStyle::CT_ItemViewItem, &opcao, QSize(), this).width() + 2 * showGrid();
}

void TGradeDados::seguirDataSet()
{
    if (!m_query || !m_model || !m_query->active()) return;
    const int linha = m_query->currentRow();
    // Nothing is followed while the query is closed or when its row is outside the model, such as
    // -1 on an empty result.
    if (linha < 0 || linha >= m_model->rowCount()) return;
    const QModelIndex atual = currentIndex();
    // Returning when the view is already on the row avoids a current-row change that would move
    // the query again.
    if (atual.isValid() && atual.row() == linha) return;
    // The current column is kept; with no current cell, the first column is used.
    setCurrentIndex(m_model->index(linha, atual.isValid() ? atual.column() : 0));
}

QString TGradeDados::fieldName(int coluna) const
{
    if (!m_model || !m_query || !m_query->active()) return {};
    // With an explicit column list, a view column maps to that list's field; otherwise view column
    // i is query field i.
    if (!m_model->columns().isEmpty())
        return coluna >= 0 && coluna < m_model->columns().size() ? m_model->columns()[coluna].field : QString();
    return coluna >= 0 && coluna < m_query->fieldCount() ? m_query->field(coluna).fieldName() : QString();
}

void TGradeDados::setFrozenColumns(int count)
{
    m_colunasFixas = count;
    // The overlay is created only once; later calls only change the count and place it again.
    if (count > 0 && !m_fixas) {
        m_fixas = new QTableView(this);
        m_fixas->setObjectName(objectName() + QStringLiteral("Fixas"));
        m_fixas->setFocusPolicy(Qt::NoFocus);
        m_fixas->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_fixas->setFrameShape(QFrame::NoFrame);
        m_fixas->verticalHeader()->hide();
        m_fixas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_fixas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_fixas->horizontalHeader()->setFont(horizontalHeader()->font());
        m_fixas->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_fixas->hide();
        // Pixels, so that a cell brought into view lands beside the frozen ones, not under them.
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { posicionarFixas(); });
        connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { posicionarFixas(); });
        // The two vertical scroll bars mirror each other, so the rows line up whichever view
        // scrolls.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, m_fixas->verticalScrollBar(), &QScrollBar::setValue);
        connect(m_fixas->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { posicionarFixas(); });
        // A click on a frozen cell is a click on the grid's.
        connect(m_fixas, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
            setCurrentIndex(i);
            Q_EMIT clicked(i);
        });
    }
    posicionarFixas();
}

int TGradeDados::larguraFixas() const
{
    int largura = 0;
    // Sums the visible columns among the first m_colunasFixas. A count of 2 with widths 80 and 120
    // gives 200, or 80 when column 1 is hidden.
    for (int c = 0; model() && c < std::min(m_colunasFixas, model()->columnCount()); ++c)
        if (!isColumnHidden(c)) largura += columnWidth(c);
    return largura;
}

void TGradeDados::posicionarFixas()
{
    if (!m_fixas) return;
    // Only once scrolled: unscrolled, the grid shows those columns itself.
    const bool rolada = model() && m_colunasFixas > 0 && horizontalScrollBar()->value() > 0;
    if (!rolada) {
        m_fixas->hide();
        return;
    }
    // Sharing the selection model shows the current cell in both views. It is assigned only when
    // the grid's model has changed.
    if (m_fixas->model() != model()) {
        m_fixas->setModel(model());
        m_fixas->setSelectionModel(selectionModel());
    }
    // Palette, selection rules and row metrics are copied on every call, so the overlay's rows
    // match the grid's.
    m_fixas->setPalette(palette());
    m_fixas->setSelectionBehavior(selectionBehavior());
    m_fixas->setSelectionMode(selectionMode());
    m_fixas->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_fixas->setVerticalScrollMode(verticalScrollMode());
    // In the overlay only the frozen, visible columns are shown, each at the grid's width for it.
    for (int c = 0; c < model()->columnCount(); ++c) {
        const bool mostra = c < m_colunasFixas && !isColumnHidden(c);
        m_fixas->setColumnHidden(c, !mostra);
        if (mostra) m_fixas->setColumnWidth(c, columnWidth(c));
    }
    m_fixas->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // Placed just right of the vertical header, tall enough for the header and the viewport, and
    // as wide as the frozen columns.
    m_fixas->setGeometry(frameWidth() + verticalHeader()->width(), frameWidth(), larguraFixas(),
                         horizontalHeader()->height() + viewport()->height());
    m_fixas->verticalScrollBar()->setValue(verticalScrollBar()->value());
    m_fixas->show();
    m_fixas->raise();
}

void TGradeDados::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    // A cell to the right of the frozen ones is not left under them.
    if (!m_fixas || !index.isValid() || index.column() < m_colunasFixas) return;
    // With a frozen width of 200, a scroll of 300 and the cell's left edge at 150, the bar goes
    // back by 50 to 250, so the cell then starts at 200.
    const int esquerda = visualRect(index).left();
    const int fixas = larguraFixas();
    if (horizontalScrollBar()->value() > 0 && esquerda < fixas)
        horizontalScrollBar()->setValue(std::max(0, horizontalScrollBar()->value() - (fixas - esquerda)));
}

void TGradeDados::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    // The viewport's new height changes the overlay's geometry, so the overlay is placed again.
    posicionarFixas();
}

void TGradeDados::keyPressEvent(QKeyEvent* e)
{
    // Space ticks only with no modifier, outside editing, on a current cell, and when a visible
    // column's field matches the mark field ignoring case.
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier && !m_markField.isEmpty() && state() != EditingState
        && currentIndex().isValid()) {
        for (int c = 0; m_model && c < m_model->columnCount(); ++c) {
            if (isColumnHidden(c) || fieldName(c).compare(m_markField, Qt::CaseInsensitive) != 0) continue;
            // Taken here: on an editable cell Space would otherwise open its editor.
            e->accept();
            // The signal carries the mark cell of the current row, not the current cell.
            Q_EMIT markToggleRequested(m_model->index(currentIndex().row(), c));
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

void TGradeDados::setReadOnly(bool ro)
{
    m_readOnly = ro;
    // When editable, a double-click, the edit key or any typed key opens the editor.
    setEditTriggers(ro ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
}

} // namespace zanto::framework
