/*
 * Multiple-selection search. preparar puts a SEL column holding 0 in front of the caller's
 * columns, and the grid shows it as an untitled check box next to read-only data columns. Tick
 * edits go through the query's cached updates. The three buttons use marcar, which walks every row
 * to set, clear or flip SEL. resultado returns the ResultField values of the ticked rows, or the
 * value of the only row. montarColunas rebuilds the grid columns after each reset of the query,
 * but only when the field list has changed.
 */
#include "framework/TF_PesquisaMultiplaSelecao.h"
#include "db/ModuleDatabaseName.h"
#include "framework/TGradeDados.h"
#include "framework/TratadorErros.h"
#include "db/DbError.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>

namespace zanto::framework {

TF_PesquisaMultiplaSelecao::TF_PesquisaMultiplaSelecao(QWidget* parent) : TF_PesquisaBase(parent)
{
    setObjectName(QStringLiteral("F_PesquisaMultiplaSelecao"));
    QueryConsulta = new db::Query(db::kDataBase, this);
    QueryConsulta->setObjectName(QStringLiteral("QueryConsulta"));
    // Edits to the SEL field go through cached updates with UpdateConsulta.
    QueryConsulta->setCachedUpdates(true);
    QueryConsulta->setUpdateObject(&UpdateConsulta);
    cxGrid1DBTableView1 = new TGradeDados(QStringLiteral("cxGrid1DBTableView1"), this);
    cxGrid1DBTableView1->setDataSet(QueryConsulta);
    cxGrid1DBTableView1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    colocarGrade(cxGrid1DBTableView1);

    auto* botoes = new QVBoxLayout;
    botoes->setSpacing(0);
    b_SelecionarTodos = new QPushButton(Panel1);
    b_SelecionarTodos->setObjectName(QStringLiteral("b_SelecionarTodos"));
    b_DesmarcarTodos = new QPushButton(Panel1);
    b_DesmarcarTodos->setObjectName(QStringLiteral("b_DesmarcarTodos"));
    b_InverterSelecao = new QPushButton(Panel1);
    b_InverterSelecao->setObjectName(QStringLiteral("b_InverterSelecao"));
    for (QPushButton* b : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    // Panel1's layout is the base class's horizontal bar, so the selection buttons form a column
    // at its right end.
    static_cast<QBoxLayout*>(Panel1->layout())->addLayout(botoes);
    // Tall enough for the search bar and the selection buttons at any font size.
    Panel1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(b_SelecionarTodos, &QPushButton::clicked, this, &TF_PesquisaMultiplaSelecao::b_SelecionarTodosClick);
    connect(b_DesmarcarTodos, &QPushButton::clicked, this, &TF_PesquisaMultiplaSelecao::b_DesmarcarTodosClick);
    connect(b_InverterSelecao, &QPushButton::clicked, this, &TF_PesquisaMultiplaSelecao::b_InverterSelecaoClick);
    // Every reset of the query, such as a reopen after a search, lets montarColunas check the
    // columns.
    connect(QueryConsulta, &db::Query::reset, this, [this] { montarColunas(); });
    TF_PesquisaMultiplaSelecao::traduzir();
}

void TF_PesquisaMultiplaSelecao::traduzir()
{
    // The base texts come first, so a language change also retranslates the search bar.
    TF_PesquisaBase::traduzir();
    b_SelecionarTodos->setText(tr("Selecionar Todos"));
    b_DesmarcarTodos->setText(tr("Desmarcar Todos"));
    b_InverterSelecao->setText(tr("Inverter Seleção"));
}

QWidget* TF_PesquisaMultiplaSelecao::grade() { return cxGrid1DBTableView1; }

void TF_PesquisaMultiplaSelecao::montarColunas()
{
    if (!QueryConsulta->active()) return;
    QVector<db::QueryModel::Column> colunas;
    // i <= MaxColunas allows column 0 plus MaxColunas data columns; preparar refuses anything
    // wider.
    for (int i = 0; i < QueryConsulta->fieldCount() && i <= MaxColunas; ++i) {
        db::QueryModel::Column c;
        c.field = QueryConsulta->field(i).fieldName();
        // Only column 0, the untitled check box, can be edited.
        c.title = i == 0 ? QString() : c.field;
        c.checkBox = i == 0;
        c.readOnly = i != 0;
        colunas << c;
    }
    const auto& atuais = cxGrid1DBTableView1->queryModel()->columns();
    bool iguais = atuais.size() == colunas.size();
    for (int i = 0; iguais && i < colunas.size(); ++i) iguais = atuais[i].field == colunas[i].field;
    // The same field list keeps the current columns and their widths; only a change resets them
    // and resizes them to the contents.
    if (iguais) return;
    cxGrid1DBTableView1->queryModel()->setColumns(colunas);
    cxGrid1DBTableView1->resizeColumnsToContents();
}

std::optional<QStringList> TF_PesquisaMultiplaSelecao::Open(const QString& SQL, int ResultField, int DefaultField,
                                                            int DefaultOperator, const QString& OrderField)
{
    // preparar throws db::DbError for a statement that is too wide, before exec().
    preparar(SQL, DefaultField, DefaultOperator, OrderField);
    return resultado(exec(), ResultField);
}

void TF_PesquisaMultiplaSelecao::abrir(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                       std::function<void(const std::optional<QStringList>&)> escolhidos, const QString& OrderField)
{
    preparar(SQL, DefaultField, DefaultOperator, OrderField);
    // Single-shot, so reusing the dialog doesn't call an earlier callback again.
    connect(this, &QDialog::finished, this, [this, ResultField, escolhidos = std::move(escolhidos)](int codigo) {
        escolhidos(resultado(codigo, ResultField));
    }, Qt::SingleShotConnection);
    open();
}

void TF_PesquisaMultiplaSelecao::preparar(const QString& SQL, int DefaultField, int DefaultOperator, const QString& OrderField)
{
    QueryConsulta->close();
    // The SEL column is field 0 and the statement's columns follow it, one index later. So
    // ResultField 1 reads field(1), the statement's first column. The ordering is prefixed with V.
    // to name the outer table's column.
    QueryConsulta->setSql(montarSql({QStringLiteral("SELECT 0 SEL, V.* FROM ("), QStringLiteral("SELECT * FROM (")}, SQL,
                                    {QStringLiteral(") PESQUISA) V")}, OrderField, QStringLiteral("V.")));
    QueryConsulta->open();
    // The field count includes SEL, so the limit is MaxColunas + 1. The query is closed before the
    // error is thrown.
    if (QueryConsulta->fieldCount() > MaxColunas + 1) {
        QueryConsulta->close();
        throw db::DbError(tr("A consulta da pesquisa pode ter no máximo %1 colunas.").arg(MaxColunas));
    }
    QStringList campos;
    for (int i = 0; i < QueryConsulta->fieldCount(); ++i) campos << QueryConsulta->field(i).fieldName();
    // DefaultField is used without subtracting 1 because SEL sits at index 0. DefaultField 1
    // selects the first statement column, and then SEL is removed from the list.
    prepararBarra(campos, DefaultField, 0, DefaultOperator - 1);
}

std::optional<QStringList> TF_PesquisaMultiplaSelecao::resultado(int codigo, int ResultField)
{
    std::optional<QStringList> resultado;
    if (codigo == QDialog::Accepted && QueryConsulta->active()) {
        QStringList valores;
        // With one row, that row's value is returned whether it is ticked or not.
        if (QueryConsulta->recordCount() == 1) {
            valores << QueryConsulta->field(ResultField).asString();
        } else {
            // Otherwise, every row whose SEL is 1 is collected by row index. With none ticked, the
            // result is an empty list, which differs from the empty optional of a cancel.
            for (int r = 0; r < QueryConsulta->recordCount(); ++r)
                if (QueryConsulta->fieldValue(r, 0).toInt() == 1) valores << QueryConsulta->fieldValue(r, ResultField).toString();
        }
        resultado = valores;
    }
    // Closed in every case, so the next Open starts from the SQL again.
    QueryConsulta->close();
    return resultado;
}

void TF_PesquisaMultiplaSelecao::marcar(Marca m)
{
    db::Query& q = *QueryConsulta;
    // With no rows, the buttons do nothing.
    if (!q.active() || q.isEmpty()) return;
    TratadorErros::executar(this, [&] {
        q.checkBrowseMode();
        const auto marca = q.bookmark();
        // The grid stops following the dataset during the walk; the Reativa destructor turns this
        // back on even when an edit throws.
        q.disableControls();
        struct Reativa {
            db::Query& q;
            ~Reativa() { q.enableControls(); }
        } reativa{q};
        for (q.first(); !q.eof(); q.next()) {
            q.edit();
            db::Field& sel = q.field(0);
            const int novo = m == Marca::Todos ? 1 : m == Marca::Nenhum ? 0 : (sel.asInteger() != 0 ? 0 : 1);
            sel.setValue(novo);
            q.post();
        }
        // Returns to the row that was current before the walk.
        q.gotoBookmark(marca);
    });
}

void TF_PesquisaMultiplaSelecao::b_SelecionarTodosClick() { marcar(Marca::Todos); }
void TF_PesquisaMultiplaSelecao::b_DesmarcarTodosClick() { marcar(Marca::Nenhum); }
void TF_PesquisaMultiplaSelecao::b_InverterSelecaoClick() { marcar(Marca::Inverter); }

} // namespace zanto::framework
