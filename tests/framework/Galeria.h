#pragma once
#include <QDialog>

namespace zanto::framework {

// A window that opens each base form and dialog of the framework on the demo data of the
// "Data_Base" connection, so a newcomer can see and try them.
class Galeria : public QDialog {
    Q_OBJECT
public:
    explicit Galeria(QWidget* parent = nullptr);

private:
    void adicionar(const QString& nome, const QString& titulo, std::function<void()> acao);
    void formSimples();
    void filtro();
    void consulta();
    void listaComDetalhe();
    void pesquisa();
    void pesquisaMultipla();
    void verificaSenha();
    void mensagem();
    void mensagemEtiquetas();
};

// Shows the gallery modally. A developer's tool kept beside the framework's tests, out of the product.
void showFrameworkGallery(QWidget* parent);

} // namespace zanto::framework
