/*
 * Single-value lookup dialog. preparar wraps the caller's statement as SELECT * FROM (...)
 * PESQUISA, opens it, and either fills the search bar from the column names (leaving out ROWID) or
 * hides the bar. Open blocks in exec(); abrir uses open() and passes the same result to a callback
 * once. Either way resultado reads the chosen column of the current row and closes the query.
 * Clicking a column title re-sorts, and every open hides the ROWID columns again.
 */
#include "framework/TF_PesquisaGlobal5.h"
#include "db/ModuleDatabaseName.h"
#include "framework/ClausulasSql.h"
#include "framework/CursorEspera.h"
#include "framework/TDBGrid.h"
#include "framework/TSpeedButton.h"
#include "framework/TratadorErros.h"
#include "db/Query.h"

#include <QAction>
#include <QHeaderView>

namespace zanto::framework {

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent) : TF_PesquisaBase(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    Query = new db::Query(db::kDataBase, this);
    Query->setObjectName(QStringLiteral("Query"));
    // Runs after every open, including searches and re-sorts, so ROWID columns stay hidden.
    Query->afterOpen = [this](db::Query&) { QueryAfterOpen(); };
    DBGrid1 = new TDBGrid(QStringLiteral("DBGrid1"), this);
    DBGrid1->setDataSet(Query);
    DBGrid1->setReadOnly(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    colocarGrade(DBGrid1);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TF_PesquisaGlobal5::DBGrid1DblClick);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TF_PesquisaGlobal5::DBGrid1TitleClick);
}

QWidget* TF_PesquisaGlobal5::grade() { return DBGrid1; }

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    for (int i = 0; i < Query->fieldCount(); ++i)
        DBGrid1->setColumnHidden(i, Query->field(i).fieldName().toUpper() == QLatin1String("ROWID"));
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField)
{
    // preparar opens the statement, so a failing statement throws before exec() shows the dialog.
    preparar(SQL, DefaultField, DefaultOperator, Style, OrderField);
    return resultado(exec(), ResultField);
}

void TF_PesquisaGlobal5::abrir(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                               std::function<void(const QVariant&)> escolhido, const QString& OrderField)
{
    preparar(SQL, DefaultField, DefaultOperator, Style, OrderField);
    // Single-shot, so a later abrir on the same dialog doesn't also run this call's callback.
    connect(this, &QDialog::finished, this, [this, ResultField, escolhido = std::move(escolhido)](int codigo) {
        escolhido(resultado(codigo, ResultField));
    }, Qt::SingleShotConnection);
    open();
}

void TF_PesquisaGlobal5::preparar(const QString& SQL, int DefaultField, int DefaultOperator, pgStyle Style, const QString& OrderField)
{
    Query->close();
    // With OrderField "NOME", the lines are: SELECT * FROM (, the statement, ) PESQUISA, the two
    // markers, then ORDER BY followed by the identifier form of NOME.
    Query->setSql(montarSql({QStringLiteral("SELECT * FROM (")}, SQL, {QStringLiteral(") PESQUISA")}, OrderField, {}));
    Query->open();
    if (Style == pgWordSearch) {
        QStringList campos;
        int rowid = -1;
        for (int i = 0; i < Query->fieldCount(); ++i) {
            campos << Query->field(i).fieldName();
            // Index of the ROWID column, so it is left out of the column list; with several, the
            // last one counts.
            if (campos.last().toUpper() == QLatin1String("ROWID")) rowid = i;
        }
        // The 1-based arguments become combo indexes. DefaultField 2 selects index 1 before ROWID
        // is removed, and DefaultOperator 1 selects Iniciado.
        prepararBarra(campos, DefaultField - 1, rowid, DefaultOperator - 1);
    } else {
        // A plain list has no search bar or F3, and tag 0 sends the focus to the grid.
        B_Localiza->setVisible(false);
        Panel1->setVisible(false);
        Pesquisar1->setEnabled(false);
        setTag(0);
    }
}

QVariant TF_PesquisaGlobal5::resultado(int codigo, int ResultField)
{
    QVariant valor;
    // A value only on OK with rows present. ResultField 1 reads field(0) of the current row; a
    // cancel gives a null QVariant.
    if (codigo == QDialog::Accepted && Query->active() && !Query->isEmpty()) valor = Query->field(ResultField - 1).value();
    // Closed in every case, so the next Open starts from a fresh statement.
    Query->close();
    return valor;
}

void TF_PesquisaGlobal5::DBGrid1DblClick() { B_OK->click(); }

void TF_PesquisaGlobal5::DBGrid1TitleClick(int coluna)
{
    TratadorErros::executar(this, [&] {
        const QString campo = DBGrid1->fieldName(coluna);
        // A title with no field behind it does nothing.
        if (campo.isEmpty()) return;
        CursorEspera espera;
        Query->close();
        // Passes the query's SQL and the clicked field to ClausulasSql::ordenarPor between the
        // close and the reopen.
        ClausulasSql::ordenarPor(Query->sql(), campo);
        Query->open();
    });
}

} // namespace zanto::framework
