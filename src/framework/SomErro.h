#pragma once
#include <QString>
#include <functional>

namespace zanto::framework {

// The operator's error sound: a wave file through Qt Multimedia when the file exists and looks
// playable, the system beep otherwise. Never fails: a broken sound falls back to the beep.
class SomErro {
public:
    enum class Tipo { Arquivo, Bipe };
    using Observador = std::function<void(Tipo, const QString& arquivo)>;

    // Folder of the sound files (station setting; "C:\Work" on Windows by default).
    static void setPasta(const QString& pasta);
    static QString pasta();
    // The folder used when none was set: the user's (pastaUsuario) when it exists, else the one
    // installed with the program, <prefix>/share/zanto/sons beside its <prefix>/bin, when that
    // exists, else the user's.
    static QString pastaPadrao(const QString& pastaPrograma, const QString& pastaUsuario);
    // "Erro.wav" in the sound folder.
    static QString arquivoErro();
    // "Ok.wav" in the sound folder: the station's confirmation sound.
    static QString arquivoOk();

    // Plays the file, or beeps when it is missing or not a wave file.
    static void tocar(const QString& arquivo);
    static void tocarErro() { tocar(arquivoErro()); }
    static void tocarOk() { tocar(arquivoOk()); }
    // The system beep (key filters, bounds checks).
    static void bipe();

    // Frees the player, so that nothing of the module outlives its unloading.
    static void liberar();

    // Lets tests see which sound was made.
    static void setObservador(Observador o);

    // True when the file starts like a RIFF/WAVE file.
    static bool pareceWave(const QString& arquivo);
};

} // namespace zanto::framework
