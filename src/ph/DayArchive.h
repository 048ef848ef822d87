#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace zanto::ph {

// A slaughter day's sheets as PDF files for the plant's archive: for every production line the
// session may see that has chamber openings that day, the filled pH map, the collection sheet
// and the checking report, each file named by line, date and report. Needs no window. It only
// reads: the openings that exist are printed, none is created, and no row is written.
class DayArchive {
public:
    // One line of what was done, for whoever reads the run (a person, a timer's log).
    using Report = std::function<void(const QString&)>;

    DayArchive(const QDate& dia, const QString& pasta);
    ~DayArchive();

    // Writes the files; returns their paths. A file is replaced whole or not at all. Throws
    // std::runtime_error with a one-line message (an invalid date, a folder that cannot be
    // written); what was written before stays and has been reported. cancelar() from
    // `informar` stops it before the next file.
    QStringList gravar(const Report& informar);

    // The same a file at a time, for a caller that shows progress: iniciar() checks the date
    // and the folder and reads the lines (throws as gravar does), then each passo() writes one
    // file or says that a line has no openings; false once there is nothing left to do.
    void iniciar(const Report& informar);
    bool passo();
    // Stops before the next file: those written stay, each whole; no other is touched.
    void cancelar();
    bool cancelado() const;
    // Sheets dealt with and in all (three a line; a line without openings counts its three).
    int feitos() const;
    int total() const;
    QStringList escritos() const;

    // "line-1-abate-bovinos_2026-12-14_filled.pdf": only letters, digits, '-' and '_'.
    static QString nomeArquivo(double idLinha, const QString& descricaoLinha, const QDate& dia, const QString& relatorio);

private:
    void encerrar();

    QDate m_dia;
    QString m_pasta;
    struct Estado;
    std::unique_ptr<Estado> d;
};

} // namespace zanto::ph
