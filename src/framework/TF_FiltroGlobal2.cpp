/*
 * Edits filter criteria rows in a grid and turns them into a new statement for a list form's main
 * query. Filtro loads the main query's field names as choices, saves its statement and parameter
 * values, and runs the dialog modally. On OK, aplicar builds the statement with ConstrutorFiltro
 * and tries it on QryTeste with a false condition added. Only then does it swap the statement into
 * the main query, restoring the old one if the open fails. OK tells the caller whether a filter
 * took effect. The static helpers give a query the in-memory criteria layout and copy rows between
 * two such queries.
 */
#include "framework/TF_FiltroGlobal2.h"
#include "db/ModuleDatabaseName.h"
#include "framework/CriterioDelegate.h"
#include "framework/TGradeDados.h"
#include "framework/TSpeedButton.h"
#include "framework/TToolBarPanel.h"
#include "framework/TratadorErros.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace zanto::framework {

namespace {
// Reads one criteria field as text by name.
QString texto(db::Query& q, const char* campo)
{
    return q.fieldByName(QLatin1String(campo)).asString();
}
} // namespace

void TF_FiltroGlobal2::prepararCriterios(db::Query& q, db::UpdateSql& upd)
{
    // WHERE 1 = 0 makes the open yield the five typed columns and no rows; the update statements
    // are only SQL comments, so the rows exist in the cache alone.
    q.close();
    q.setSql({QStringLiteral("SELECT CAST(NULL AS VARCHAR(2)) conector, CAST(NULL AS VARCHAR(30)) campo,"),
              QStringLiteral(" CAST(NULL AS VARCHAR(15)) operador, CAST(NULL AS VARCHAR(40)) valor1,"),
              QStringLiteral(" CAST(NULL AS VARCHAR(40)) valor2 FROM DUAL WHERE 1 = 0")});
    upd.modifySQL = {QStringLiteral("/* criteria stay in memory */")};
    upd.insertSQL = {QStringLiteral("/* criteria stay in memory */")};
    upd.deleteSQL = {QStringLiteral("/* criteria stay in memory */")};
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
}

void TF_FiltroGlobal2::copiarCriterios(db::Query& de, db::Query& para)
{
    // Closing and reopening empties para, since its criteria statement returns no rows, and an
    // inactive de leaves it empty. Fields are copied by position up to the shorter field list, and
    // the loop leaves de at its end. Example: two rows in de give two appended and posted rows in
    // para.
    para.close();
    para.open();
    if (!de.active()) return;
    for (de.first(); !de.eof(); de.next()) {
        para.append();
        for (int i = 0; i < de.fieldCount() && i < para.fieldCount(); ++i) para.field(i).setValue(de.field(i).value());
        para.post();
    }
}

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    Panel_ToolBar = new TToolBarPanel(this);
    col->addWidget(Panel_ToolBar);
    B_OK1 = Panel_ToolBar->addButton(QStringLiteral("B_OK1"), {}, {}, QStyle::SP_DialogOkButton);
    B_Cancela1 = Panel_ToolBar->addButton(QStringLiteral("B_Cancela1"), {}, {}, QStyle::SP_DialogCancelButton);

    auto* cab = new QGridLayout;
    cab->setContentsMargins(8, 4, 8, 0);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont negrito = Label1->font();
    negrito.setBold(true);
    Label1->setFont(negrito);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    DBNavigator1 = new QWidget(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto* nav = new QHBoxLayout(DBNavigator1);
    nav->setContentsMargins(0, 0, 0, 0);
    nbInsert = new QToolButton(DBNavigator1);
    nbInsert->setObjectName(QStringLiteral("nbInsert"));
    nbInsert->setText(QStringLiteral("+"));
    nbDelete = new QToolButton(DBNavigator1);
    nbDelete->setObjectName(QStringLiteral("nbDelete"));
    nbDelete->setText(QStringLiteral("-"));
    nav->addWidget(nbInsert);
    nav->addWidget(nbDelete);
    cab->addWidget(Label1, 0, 0, 1, 3);
    cab->addWidget(DBNavigator1, 0, 3, Qt::AlignRight);
    cab->addWidget(Label2, 1, 0);
    cab->addWidget(Label3, 1, 1);
    cab->addWidget(Label4, 1, 2);
    col->addLayout(cab);

    Q_Criterio = new db::Query(QStringLiteral("Data_base"), this);
    Q_Criterio->setObjectName(QStringLiteral("Q_Criterio"));
    prepararCriterios(*Q_Criterio, Upd_Criterio);
    // A new row gets its defaults from Q_CriterioAfterInsert; before each post DBComboBox2Change
    // clears the values the chosen operator does not use.
    Q_Criterio->onNewRecord = [this](db::Query& q) { Q_CriterioAfterInsert(q); };
    Q_Criterio->beforePost = [this](db::Query& q) { DBComboBox2Change(q); };
    QryTeste = new db::Query(db::kDataBase, this);
    QryTeste->setObjectName(QStringLiteral("QryTeste"));

    DBCtrlGrid1 = new TGradeDados(QStringLiteral("DBCtrlGrid1"), this);
    m_delegate = new CriterioDelegate(DBCtrlGrid1);
    DBCtrlGrid1->setItemDelegate(m_delegate);
    DBCtrlGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    DBCtrlGrid1->horizontalHeader()->setVisible(false);
    // Room for about eight rows of text with padding.
    DBCtrlGrid1->setMinimumHeight(8 * (fontMetrics().height() + 8));
    QVector<db::QueryModel::Column> colunas;
    for (const char* c : {"CONECTOR", "CAMPO", "OPERADOR", "VALOR1", "VALOR2"}) {
        db::QueryModel::Column k;
        k.field = QLatin1String(c);
        k.readOnly = false;
        colunas << k;
    }
    DBCtrlGrid1->setDataSet(Q_Criterio, colunas);
    col->addWidget(DBCtrlGrid1, 1);
    resize(640, 360);

    connect(B_OK1, &QToolButton::clicked, this, &TF_FiltroGlobal2::B_OK1Click);
    connect(B_Cancela1, &QToolButton::clicked, this, &TF_FiltroGlobal2::B_Cancela1Click);
    // Appending and posting at once stores the new row with its defaults before the user edits it;
    // the query is opened first if needed.
    connect(nbInsert, &QToolButton::clicked, this, [this] {
        TratadorErros::executar(this, [this] {
            if (!Q_Criterio->active()) Q_Criterio->open();
            Q_Criterio->append();
            Q_Criterio->post();
        });
    });
    connect(nbDelete, &QToolButton::clicked, this, [this] {
        TratadorErros::executar(this, [this] {
            // Skipped on a closed or empty query, where there is no current row.
            if (Q_Criterio->active() && !Q_Criterio->isEmpty()) Q_Criterio->deleteRecord();
        });
    });
    traduzir();
}

void TF_FiltroGlobal2::traduzir()
{
    setWindowTitle(tr("Filtro"));
    B_OK1->setText(tr("&OK"));
    B_Cancela1->setText(tr("&Cancela"));
    Label1->setText(tr("Critério de Seleção"));
    Label2->setText(tr("Campo"));
    Label3->setText(tr("Operador"));
    Label4->setText(tr("Valor"));
}

void TF_FiltroGlobal2::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) traduzir();
    QDialog::changeEvent(e);
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert(db::Query& q)
{
    // Every new row starts with connector E and operator IGUAL; the field takes CampoDefault only
    // if none is set, and CampoDefault is empty when the main query has no fields.
    q.fieldByName(QStringLiteral("CONECTOR")).setValue(QStringLiteral("E"));
    q.fieldByName(QStringLiteral("OPERADOR")).setValue(QStringLiteral("IGUAL"));
    if (q.fieldByName(QStringLiteral("CAMPO")).asString().isEmpty())
        q.fieldByName(QStringLiteral("CAMPO")).setValue(CampoDefault);
}

void TF_FiltroGlobal2::DBComboBox2Change(db::Query& q)
{
    const QString op = texto(q, "OPERADOR");
    // Runs before each post: a value the operator's editor does not offer is cleared, so no
    // leftover text from an earlier operator reaches the filter.
    if (!CriterioDelegate::editavel(CriterioDelegate::Valor1, op)) q.fieldByName(QStringLiteral("VALOR1")).clear();
    if (!CriterioDelegate::editavel(CriterioDelegate::Valor2, op)) q.fieldByName(QStringLiteral("VALOR2")).clear();
}

void TF_FiltroGlobal2::B_OK1Click()
{
    // Posts the cell being edited.
    if (QWidget* w = focusWidget()) w->clearFocus();
    done(QDialog::Accepted);
}

void TF_FiltroGlobal2::B_Cancela1Click()
{
    done(QDialog::Rejected);
}

void TF_FiltroGlobal2::mensagemErro(const QString& texto)
{
    QMessageBox::critical(this, windowTitle(), texto);
}

void TF_FiltroGlobal2::Filtro(db::Query& mainQuery)
{
    QStringList campos;
    // The main query's field names become the choices of the field column, and the first one
    // becomes the default for new rows.
    for (int i = 0; i < mainQuery.fieldCount(); ++i) campos << mainQuery.field(i).fieldName();
    m_delegate->setCampos(campos);
    CampoDefault = campos.value(0);
    // Saved before the dialog runs, so aplicar builds from the statement and parameter values the
    // main query had when the dialog opened.
    ParametersValues = mainQuery.params();
    m_copia = mainQuery.sql();
    if (!Q_Criterio->active()) Q_Criterio->open();
    if (!Q_Criterio->isEmpty()) Q_Criterio->first();
    // OK stays false after Cancel; only a filter that opens sets it.
    OK = false;
    if (exec() != QDialog::Accepted) return;
    aplicar(mainQuery);
}

void TF_FiltroGlobal2::aplicar(db::Query& mainQuery)
{
    OK = false;
    // aplicar can run without Filtro; then the base statement and parameters are taken here.
    if (m_copia.isEmpty()) {
        m_copia = mainQuery.sql();
        ParametersValues = mainQuery.params();
    }
    // Posts a row still being edited, so its values are read below.
    Q_Criterio->checkBrowseMode();
    QVector<CriterioFiltro> criterios;
    // Rows are read in grid order, which leaves Q_Criterio at its end.
    for (Q_Criterio->first(); !Q_Criterio->eof(); Q_Criterio->next())
        criterios << CriterioFiltro{texto(*Q_Criterio, "CONECTOR"), texto(*Q_Criterio, "CAMPO"), texto(*Q_Criterio, "OPERADOR"),
                                    texto(*Q_Criterio, "VALOR1"), texto(*Q_Criterio, "VALOR2")};
    ConstrutorFiltro::Resultado r;
    try {
        // An unknown field name is an error of the caller, reported as such.
        r = ConstrutorFiltro::construir(m_copia, criterios,
                                        [&mainQuery](const QString& c) { return mainQuery.fieldByName(c).dataType(); });
    } catch (const ConstrutorFiltro::Falha& f) {
        // A date error gets its own message with the expected format, any other builder failure
        // the general one; either way the main query is left untouched.
        if (f.erro() == ConstrutorFiltro::Erro::DataInvalida)
            mensagemErro(tr("Data Inválida!") + QLatin1Char('\n') + tr("Formato válido : DD/MM/AAAA"));
        else
            mensagemErro(tr("Erro no Critério de Seleção!"));
        return;
    }
    m_datas = r.datas;
    QryTeste->close();
    QryTeste->setSql(r.linhas);
    // The built statement is tried first on QryTeste; if the database refuses it, the main query
    // is never closed.
    if (!testarCriterio(*QryTeste)) {
        mensagemErro(tr("Erro no Critério de Seleção!"));
        return;
    }
    const QStringList antes = mainQuery.sql();
    const bool estavaAberta = mainQuery.active();
    mainQuery.close();
    // ORDER BY is added only here, after the test, because testarCriterio appends its condition to
    // the end of the statement, where it must not land after the ordering.
    mainQuery.setSql(r.linhas + r.orderBy);
    // Parameter values saved from the main query win; the filter's date values fill the rest.
    aplicarParametros(mainQuery, m_datas);
    try {
        mainQuery.open();
    } catch (...) {
        // The database refused it after all: the list stays as it was.
        mainQuery.close();
        // The old statement comes back with only the saved parameter values, and it is reopened
        // only if it was open before.
        mainQuery.setSql(antes);
        aplicarParametros(mainQuery, {});
        if (estavaAberta) mainQuery.open();
        mensagemErro(tr("Erro no Critério de Seleção!"));
        return;
    }
    OK = true;
    // Cleared after success, so a later aplicar without Filtro takes the main query's current
    // statement; after a failure they are kept, so a retry starts from the same base.
    ParametersValues.clear();
    m_copia.clear();
}

void TF_FiltroGlobal2::aplicarParametros(db::Query& q, const db::Params& extras)
{
    // Each parameter of q takes its type and value from ParametersValues if its name is found
    // there, otherwise from extras; a parameter found in neither is left as it was. Example: a
    // name present in both gets the main query's value.
    for (db::Param& p : q.params()) {
        const db::Param* v = ParametersValues.find(p.name());
        if (!v) v = extras.find(p.name());
        if (v) {
            p.setDataType(v->dataType());
            p.setValue(v->value());
        }
    }
}

bool TF_FiltroGlobal2::testarCriterio(db::Query& q)
{
    q.close();
    // The appended condition is false, so the open returns no rows and only tests that the
    // database accepts the statement; AND is used when criteria rows exist, WHERE when there are
    // none.
    q.sql() << (Q_Criterio->active() && !Q_Criterio->isEmpty() ? QStringLiteral("AND 1 = 0") : QStringLiteral("WHERE 1 = 0"));
    aplicarParametros(q, m_datas);
    bool abriu = false;
    // Any exception from open counts as a refusal, and the query is closed either way.
    try {
        q.open();
        abriu = true;
    } catch (...) {
    }
    q.close();
    return abriu;
}

} // namespace zanto::framework
