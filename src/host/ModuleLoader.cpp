/*
 * Finds the pH entry library and drives it. load() must succeed before dbSync and open, since they
 * call the pointers load() resolved. unload() calls LibExit and then unloads, at most once per
 * load. The printing exports are optional and are looked up on each call.
 */
#include "host/ModuleLoader.h"
#include "db/Database.h"
#include "db/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#ifndef ZANTO_MODULE_DIR
// Used when the build defines no module folder of its own.
#define ZANTO_MODULE_DIR "lib/zanto"
#endif

namespace zanto::host {

QString ModuleLoader::defaultPath()
{
    // Candidates are relative to the executable's folder, and the first existing file wins. For
    // example, with the executable in /opt/z/bin and /opt/z/lib/libdigitacaoph.so present,
    // cleanPath returns that path.
    const QDir bin(QCoreApplication::applicationDirPath());
    // The build's tree, then an installed tree (the package's library folder beside <prefix>/bin).
    for (const QString& rel : {QStringLiteral("../lib/libdigitacaoph.so"), QStringLiteral("../" ZANTO_MODULE_DIR "/libdigitacaoph.so"),
                               QStringLiteral("libdigitacaoph.so"),
                               QStringLiteral("digitacaoph.dll"), QStringLiteral("../lib/digitacaoph.dll")}) {
        const QString p = bin.filePath(rel);
        if (QFile::exists(p)) return QDir::cleanPath(p);
    }
    // With a bare name, QLibrary tries the platform's prefixes and suffixes on the system's
    // library path.
    return QStringLiteral("digitacaoph");
}

// An empty path falls back to defaultPath().
ModuleLoader::ModuleLoader(const QString& path) : m_lib(path.isEmpty() ? defaultPath() : path) {}

ModuleLoader::~ModuleLoader()
{
    unload();
}

void ModuleLoader::load()
{
    if (!m_lib.load())
        throw db::DbError(QStringLiteral("Não foi possível carregar o módulo %1: %2").arg(m_lib.fileName(), m_lib.errorString()));
    m_dbSync = reinterpret_cast<ZantoDBSyncFn>(m_lib.resolve("DBSync"));
    m_ex = reinterpret_cast<ZantoExFn>(m_lib.resolve("Ex_F_DigitacaoPH"));
    m_exit = reinterpret_cast<ZantoLibExitFn>(m_lib.resolve("LibExit"));
    if (!m_dbSync || !m_ex || !m_exit) throw db::DbError(QStringLiteral("O módulo %1 não exporta DBSync, Ex_F_DigitacaoPH e LibExit.").arg(m_lib.fileName()));
    // Cleared so that a later unload() calls LibExit again after a reload.
    m_exited = false;
}

void ModuleLoader::dbSync(const QString& qtConnectionName)
{
    // The bytes are kept in a member, so the pointer stored in the handle stays valid after dbSync
    // returns, until the next dbSync replaces them.
    m_connection = qtConnectionName.toUtf8();
    m_handle.version = ZANTO_HOST_API_VERSION;
    m_handle.qtConnectionName = m_connection.constData();
    m_dbSync(nullptr, &m_handle, nullptr);
}

void ModuleLoader::open(bool modal)
{
    m_ex(nullptr, modal ? 1 : 0);
}

void ModuleLoader::unload()
{
    // Does nothing when the library was never loaded or LibExit already ran.
    if (!m_lib.isLoaded() || m_exited) return;
    m_exited = true;
    m_exit();
    m_lib.unload();
}

QString ModuleLoader::printSheet(const QString& tipo, double idLinha, const QDate& dia, const QString& caminho)
{
    using PrintFn = int (*)(const char*, double, const char*, const char*, char*, int);
    auto f = reinterpret_cast<PrintFn>(m_lib.resolve("ZantoPrintSheet"));
    // A missing export is reported through the returned text, not thrown.
    if (!f) return QStringLiteral("the module cannot print sheets");
    // The zeroed buffer reads as an empty string if the module writes nothing; its size is passed
    // alongside.
    char erro[512] = {};
    // The toUtf8 temporaries live until the end of the full expression, so their pointers stay
    // valid for the whole call.
    const int rc = f(tipo.toUtf8().constData(), idLinha, dia.toString(Qt::ISODate).toUtf8().constData(), caminho.toUtf8().constData(), erro,
                     int(sizeof erro));
    return rc == 0 ? QString() : QString::fromUtf8(erro);
}

QString ModuleLoader::printDay(const QDate& dia, const QString& pasta, const std::function<void(const QString&)>& informar)
{
    using LineFn = void (*)(const char*, void*);
    using PrintFn = int (*)(const char*, const char*, LineFn, void*, char*, int);
    auto f = reinterpret_cast<PrintFn>(m_lib.resolve("ZantoPrintDay"));
    if (!f) return QStringLiteral("the module cannot print a day's archive");
    char erro[512] = {};
    // A lambda without captures converts to a plain function pointer. The std::function travels as
    // the void* context and is called back for each line.
    const LineFn linha = [](const char* texto, void* contexto) {
        (*static_cast<const std::function<void(const QString&)>*>(contexto))(QString::fromUtf8(texto));
    };
    const int rc = f(dia.toString(Qt::ISODate).toUtf8().constData(), pasta.toUtf8().constData(), linha,
                     const_cast<std::function<void(const QString&)>*>(&informar), erro, int(sizeof erro));
    return rc == 0 ? QString() : QString::fromUtf8(erro);
}

void ModuleLoader::writeSessionParameters(db::Database& db, const QVector<QPair<QString, QString>>& params)
{
    int n = 0;
    // n counts only the rows written, so a skipped password leaves no gap. Three names give order
    // values 1, 2, 3, stored as "*BDE*LANGUAGE" and so on.
    for (const auto& [name, value] : params) {
        if (name.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0) continue;
        db.exec(QStringLiteral("insert into zanto.zanto_session (name, c_value, n_value) values (:n, :v, :o)"),
                {db::Param(QStringLiteral("n"), db::FieldType::String, QStringLiteral("*BDE*") + name),
                 db::Param(QStringLiteral("v"), db::FieldType::String, value), db::Param(QStringLiteral("o"), db::FieldType::Float, ++n)});
    }
}

} // namespace zanto::host
