#pragma once
#include <QMap>
#include <QString>

namespace zanto::devices {

// Port names as the station parameters write them, turned into device names.
// An absolute path is used as it is; COMn and LPTn go through the [ports]
// section of the station settings file and fall back to the system's default
// device for that number; anything else is passed on unchanged.
class NomePorta
{
public:
    static QString resolver(const QString& nome);

    // Station settings file read for the [ports] section.
    static QString arquivoEstacao();
    // Overrides the file (tools take it from the command line, tests from a temp folder);
    // an empty name restores the default.
    static void definirArquivoEstacao(const QString& caminho);

    // Ports this process points elsewhere for now, before the station file: the variable
    // ZANTO_PORTS, "NAME=TARGET" pairs separated by ";" (a demo's capture printer as PRN).
    // Read from the environment, so that every thread and the module see the same.
    static QMap<QString, QString> substituicoes();
    static constexpr const char* kVariavelPortas = "ZANTO_PORTS";
};

} // namespace zanto::devices
