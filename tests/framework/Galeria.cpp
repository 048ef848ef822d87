/*
 * A developer dialog with one button per framework base form or message. Each button runs its slot
 * through TratadorErros::executar, so an exception is handled there instead of escaping the click.
 * Each slot builds its form on the stack, fills it with widgets or queries on the demo data, and
 * runs it modally. Several slots then report the outcome through mensagemPadrao.
 */
#include "Galeria.h"
#include "db/ModuleDatabaseName.h"
#include "framework/TDBEdit.h"
#include "framework/TDBGrid.h"
#include "framework/TF_Consult_Form5.h"
#include "framework/TF_DetailGrid5.h"
#include "framework/TF_EntryGrid5.h"
#include "framework/TF_ImpressaoEtiquetasMensagem.h"
#include "framework/TF_MensagemPadrao.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "framework/TF_PesquisaMultiplaSelecao.h"
#include "framework/TF_Single_Form5.h"
#include "framework/TF_VerificaSenha.h"
#include "framework/TFilter5.h"
#include "framework/TNumEdit.h"
#include "framework/TSpeedButton.h"
#include "framework/TratadorErros.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zanto::framework {

// Blocks until the gallery closes.
void showFrameworkGallery(QWidget* parent)
{
    Galeria g(parent);
    g.exec();
}

Galeria::Galeria(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Galeria"));
    setWindowTitle(tr("Galeria de formulários"));
    auto* col = new QVBoxLayout(this);
    col->addWidget(new QLabel(tr("Cada botão abre um formulário base sobre os dados de demonstração."), this));
    // Object names such as btnLista and btnPesquisa are what GaleriaTest finds the buttons by.
    adicionar(QStringLiteral("btnSimples"), tr("Formulário simples (Enter e Esc)"), [this] { formSimples(); });
    adicionar(QStringLiteral("btnFiltro"), tr("Diálogo de filtro"), [this] { filtro(); });
    adicionar(QStringLiteral("btnConsulta"), tr("Formulário de consulta"), [this] { consulta(); });
    adicionar(QStringLiteral("btnLista"), tr("Lista e detalhe (câmaras)"), [this] { listaComDetalhe(); });
    adicionar(QStringLiteral("btnPesquisa"), tr("Pesquisa de câmara"), [this] { pesquisa(); });
    adicionar(QStringLiteral("btnPesquisaMultipla"), tr("Pesquisa de motivos (várias)"), [this] { pesquisaMultipla(); });
    adicionar(QStringLiteral("btnSenha"), tr("Verificação de senha"), [this] { verificaSenha(); });
    adicionar(QStringLiteral("btnMensagem"), tr("Mensagem ao operador"), [this] { mensagem(); });
    adicionar(QStringLiteral("btnEtiquetas"), tr("Mensagem Sim/Não/OK"), [this] { mensagemEtiquetas(); });
}

void Galeria::adicionar(const QString& nome, const QString& titulo, std::function<void()> acao)
{
    auto* b = new QPushButton(titulo, this);
    b->setObjectName(nome);
    // Keeps Enter from clicking whichever button has focus.
    b->setAutoDefault(false);
    layout()->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, acao] { TratadorErros::executar(this, acao); });
}

void Galeria::formSimples()
{
    TF_Single_Form5 f(this);
    f.setWindowTitle(tr("Formulário simples"));
    auto* form = new QFormLayout(f.clientArea());
    form->addRow(tr("Nome"), new QLineEdit(f.clientArea()));
    form->addRow(tr("Cidade"), new QLineEdit(f.clientArea()));
    auto* num = new TNumEdit(QStringLiteral("NumEdit1"), f.clientArea());
    num->setValue(1234.5);
    form->addRow(tr("Valor"), num);
    auto* pct = new TNumEdit(QStringLiteral("NumEdit2"), f.clientArea());
    // Range 1 to 100, starting at 10 as the label says.
    pct->setMinValue(1);
    pct->setMaxValue(100);
    pct->setValue(10);
    form->addRow(tr("Percentual (1 a 100)"), pct);
    form->addRow(tr("Observação"), new QPlainTextEdit(f.clientArea()));
    f.exec();
}

void Galeria::filtro()
{
    TFilter5 f(this);
    f.setWindowTitle(tr("Filtro"));
    auto* form = new QFormLayout(f.clientArea());
    auto* de = new QLineEdit(f.clientArea());
    form->addRow(tr("De"), de);
    form->addRow(tr("Até"), new QLineEdit(f.clientArea()));
    // Reports the "De" text only when the dialog is accepted.
    if (f.exec() == QDialog::Accepted) mensagemPadrao(tr("Filtro confirmado: %1").arg(de->text()), 16, false);
}

void Galeria::consulta()
{
    TF_Consult_Form5 f(this);
    f.setWindowTitle(tr("Consulta de câmaras"));
    db::Query q(db::kDataBase);
    q.sql() << QStringLiteral("select codigo_camara, descricao, capacidade_carcacas from zanto_mat.camara order by codigo_camara");
    auto* grade = new TDBGrid(QStringLiteral("DBGrid1"), f.clientArea());
    grade->setReadOnly(true);
    auto* l = new QVBoxLayout(f.clientArea());
    l->addWidget(grade);
    grade->setDataSet(&q);
    // Finding again closes and reopens the query, so the grid reloads from the table.
    connect(f.B_Localiza, &QToolButton::clicked, &f, [&q] {
        q.close();
        q.open();
    });
    q.open();
    f.resize(600, 400);
    f.exec();
}

void Galeria::listaComDetalhe()
{
    TF_EntryGrid5 lista(this);
    lista.setWindowTitle(tr("Câmaras"));
    // The WHERE and ORDER BY markers give the list's filter a place to put its criteria.
    lista.MainTable->sql() << QStringLiteral("select id_camara, codigo_camara, descricao, capacidade_carcacas from zanto_mat.camara")
                           << QStringLiteral("/* Clausula WHERE */") << QStringLiteral("/* Clausula ORDER BY */")
                           << QStringLiteral("order by codigo_camara");
    lista.UPD_MainTable.modifySQL << QStringLiteral("update zanto_mat.camara set codigo_camara = :CODIGO_CAMARA, descricao = :DESCRICAO,")
                                  << QStringLiteral(" capacidade_carcacas = :CAPACIDADE_CARCACAS where id_camara = :OLD_ID_CAMARA");
    // The new id is the table's largest id plus 1, with nvl giving 0 when the table is empty, so
    // the first row gets id 1.
    lista.UPD_MainTable.insertSQL << QStringLiteral("insert into zanto_mat.camara (id_camara, codigo_camara, descricao, capacidade_carcacas, ativa)")
                                  << QStringLiteral(" select nvl(max(id_camara), 0) + 1, :CODIGO_CAMARA, :DESCRICAO, :CAPACIDADE_CARCACAS, 1 from zanto_mat.camara");
    lista.UPD_MainTable.deleteSQL << QStringLiteral("delete zanto_mat.camara where id_camara = :OLD_ID_CAMARA");
    auto* grade = new TDBGrid(QStringLiteral("DBGrid1"), lista.clientArea());
    grade->setReadOnly(true);
    auto coluna = [](const QString& campo, const QString& titulo) {
        db::QueryModel::Column c;
        c.field = campo;
        c.title = titulo;
        return c;
    };
    grade->setDataSet(lista.MainTable, {coluna(QStringLiteral("CODIGO_CAMARA"), tr("Código")),
                                        coluna(QStringLiteral("DESCRICAO"), tr("Descrição")),
                                        coluna(QStringLiteral("CAPACIDADE_CARCACAS"), tr("Capacidade"))});
    lista.Grid = grade;
    (new QVBoxLayout(lista.clientArea()))->addWidget(grade);

    // operacao 0 inserts, 1 edits, and any other value deletes. Each call builds a fresh detail
    // form with three edits bound to MainTable's fields, the first one being FirstTabField.
    // Afterwards it refreshes the list's buttons to match the new state.
    auto detalhe = [&lista](int operacao) {
        TF_DetailGrid5 d(&lista);
        d.setWindowTitle(tr("Câmara"));
        auto* form = new QFormLayout(d.clientArea());
        const char* campos[] = {"CODIGO_CAMARA", "DESCRICAO", "CAPACIDADE_CARCACAS"};
        const QString titulos[] = {tr("Código"), tr("Descrição"), tr("Capacidade")};
        for (int i = 0; i < 3; ++i) {
            auto* e = new TDBEdit(QStringLiteral("DBEdit%1").arg(i + 1), d.clientArea());
            e->setDataField(lista.MainTable, QLatin1String(campos[i]));
            form->addRow(titulos[i], e);
            if (i == 0) d.FirstTabField = e;
        }
        db::Query* q = lista.MainTable;
        if (operacao == 0) d.NovoRegistro(q);
        else if (operacao == 1) d.AlteraRegistro(q);
        else {
            // Passed by reference to ExcluiRegistro; its value is not used afterwards.
            int r = 0;
            d.ExcluiRegistro(q, true, r);
        }
        lista.Ativa_Desativa_Botoes();
    };
    // Captures by reference are valid because lista stays alive until its exec returns.
    connect(lista.B_Novo, &QToolButton::clicked, &lista, [&] { TratadorErros::executar(&lista, [&] { detalhe(0); }); });
    connect(lista.B_Altera, &QToolButton::clicked, &lista, [&] { TratadorErros::executar(&lista, [&] { detalhe(1); }); });
    connect(lista.B_Exclui, &QToolButton::clicked, &lista, [&] { TratadorErros::executar(&lista, [&] { detalhe(2); }); });
    lista.resize(640, 420);
    lista.exec();
}

void Galeria::pesquisa()
{
    TF_PesquisaGlobal5 p(this);
    // A null result means nothing was chosen.
    const QVariant v = p.Open(QStringLiteral("select codigo_camara, descricao from zanto_mat.camara"), 1, 2, 3, pgWordSearch);
    mensagemPadrao(v.isNull() ? tr("Nada escolhido.") : tr("Câmara escolhida: %1").arg(v.toString()), 16, false);
}

void Galeria::pesquisaMultipla()
{
    TF_PesquisaMultiplaSelecao p(this);
    const auto v = p.Open(QStringLiteral("select sigla, descricao from zanto_pec.motivo_desclassificacao"), 1, 2, 3);
    // An empty result means nothing was chosen; otherwise the chosen values are joined with ", ".
    mensagemPadrao(v ? tr("Escolhidos: %1").arg(v->join(QStringLiteral(", "))) : tr("Nada escolhido."), 16, false);
}

void Galeria::verificaSenha()
{
    TF_VerificaSenha s(this);
    s.exec();
    mensagemPadrao(s.Conectou ? tr("Usuário confirmado: %1").arg(s.Usuario->text()) : tr("Usuário não confirmado."), 16, false);
}

void Galeria::mensagem()
{
    mensagemPadrao(tr("Etiqueta não encontrada!\nLeia novamente a etiqueta da carcaça."), 27, true);
}

void Galeria::mensagemEtiquetas()
{
    TF_ImpressaoEtiquetasMensagem m(this);
    m.Panel1->setText(tr("Número de Etiqueta inexistente!"));
    // Hides two of the three buttons.
    m.SpeedButton2->hide();
    m.SpeedButton3->hide();
    m.exec();
}

} // namespace zanto::framework
