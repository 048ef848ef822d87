/*
 * Keeps the sound folder, the test observer and one shared player as file-level state, and sends
 * each request either to that player or to the system beep. tocar first checks that the file is
 * present, is a regular file and has a RIFF/WAVE header. It then tells the observer and reuses or
 * creates the player. liberar deletes the player; the QPointer then reads null, so the next tocar
 * builds a new one.
 */
#include "framework/SomErro.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QUrl>

namespace zanto::framework {

namespace {
QPointer<QSoundEffect> g_player;
QString& pastaSons()
{
#ifdef Q_OS_WIN
    static QString p = QStringLiteral("C:/Work");
#else
    // Computed once, on first use; setPasta overwrites this same string.
    static QString p = SomErro::pastaPadrao(QCoreApplication::applicationDirPath(),
                                            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/sons"));
#endif
    return p;
}
SomErro::Observador& observador()
{
    static SomErro::Observador o;
    return o;
}
void bipeSistema()
{
    if (observador()) observador()(SomErro::Tipo::Bipe, {});
    QApplication::beep();
}
} // namespace

void SomErro::liberar()
{
    delete g_player.data();
}

QString SomErro::pastaPadrao(const QString& pastaPrograma, const QString& pastaUsuario)
{
    // The user's own sounds win; without them, those installed with the client.
    const QString instalada = QDir::cleanPath(pastaPrograma + QStringLiteral("/../share/zanto/sons"));
    // Example: a missing user folder and an existing installed one give the installed one; if both
    // or neither exist, the user's path is returned.
    return !QFileInfo(pastaUsuario).isDir() && QFileInfo(instalada).isDir() ? instalada : pastaUsuario;
}

void SomErro::setPasta(const QString& pasta) { pastaSons() = pasta; }
QString SomErro::pasta() { return pastaSons(); }
QString SomErro::arquivoErro() { return pastaSons() + QStringLiteral("/Erro.wav"); }
QString SomErro::arquivoOk() { return pastaSons() + QStringLiteral("/Ok.wav"); }
void SomErro::setObservador(Observador o) { observador() = std::move(o); }
void SomErro::bipe() { bipeSistema(); }

bool SomErro::pareceWave(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // A file shorter than 12 bytes fails the size test before the tags are compared.
    const QByteArray h = f.read(12);
    return h.size() == 12 && h.startsWith("RIFF") && h.mid(8, 4) == "WAVE";
}

void SomErro::tocar(const QString& arquivo)
{
    try {
        if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile() || !pareceWave(arquivo)) {
            bipeSistema();
            return;
        }
        if (observador()) observador()(Tipo::Arquivo, arquivo);
        // One player, kept past the asynchronous playback and freed by liberar().
        if (!g_player) {
            auto* player = new QSoundEffect;
            // A load error reported after play() has returned still ends in the beep; the
            // connection goes away with the player it lives on.
            QObject::connect(player, &QSoundEffect::statusChanged, player, [player] {
                if (player->status() == QSoundEffect::Error) QApplication::beep();
            });
            g_player = player;
        }
        QSoundEffect* player = g_player;
        // Stopping first lets a new sound cut off one still playing.
        player->stop();
        player->setSource(QUrl::fromLocalFile(QFileInfo(arquivo).absoluteFilePath()));
        player->play();
    } catch (...) {
        // A sound never fails a message.
    }
}

} // namespace zanto::framework
