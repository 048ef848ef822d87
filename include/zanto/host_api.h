/* The contract between the ERP desktop client (the host) and the pH entry module.
 *
 * Calling order kept by the host:
 *   1. load the library (QLibrary / dlopen / LoadLibrary), after its QApplication exists;
 *   2. write the connection parameters as rows of zanto.zanto_session: name "*BDE*" + parameter
 *      name, c_value the value, n_value the order;
 *   3. DBSync(nullptr, &handle, nullptr), with a ZantoHostHandle naming its open connection;
 *      again whenever it re-attaches (each call consumes the rows, so write them again first);
 *   4. Ex_F_DigitacaoPH(nullptr, modal) as often as the user opens the screen;
 *   5. LibExit() once, then unload. Nothing is called after LibExit.
 *
 * Everything runs on the host's GUI thread, in the host's process.
 *
 * Unhandled errors: the host's QApplication::notify catches exceptions that escape event
 * delivery and hands their text to the object stored in the application property
 * ZANTO_EXCEPTION_HANDLER_PROPERTY, by invoking its slot "handleException(QString)".
 * DBSync installs the module's handler there.
 *
 * Station messages: the host may store in the application property
 * ZANTO_STATION_MESSAGES_PROPERTY an object with a slot "stationMessage(QString)". The module
 * hands it, on the GUI thread, the messages that belong to no open screen (a label that failed
 * after the screen that asked for it was closed), to show them in the host's main window. The
 * module also writes them to the station's log ("estacao.log" beside the station settings file),
 * and shows them in a message box of its own when no host object takes them.
 *
 * Weighing status: the host may store in the application property
 * ZANTO_WEIGHING_STATUS_PROPERTY an object with a slot "weighingStatus(bool)". The module calls
 * it, on the GUI thread, each time the station's weighing opens (true) or closes (false; also
 * when the entry form closes with it open). The demo station holds its tags while it is closed.
 * When that object also has a slot "halfWeighed(QString)", the module calls it after a half's
 * weighing is stored, with the half's tag code without its origin digit ("R", the slaughter
 * record in 13 digits, the band): the demo station then takes that half off its scale.
 */
#ifndef ZANTO_HOST_API_H
#define ZANTO_HOST_API_H

#ifdef __cplusplus
extern "C" {
#endif

#define ZANTO_HOST_API_VERSION 1u
#define ZANTO_EXCEPTION_HANDLER_PROPERTY "zanto.exceptionHandler"
#define ZANTO_STATION_MESSAGES_PROPERTY "zanto.stationMessages"
#define ZANTO_WEIGHING_STATUS_PROPERTY "zanto.weighingStatus"

/* The host's database handle: a Qt SQL connection the host opened (QSqlDatabase connection
 * name). The module uses it and never closes it. */
typedef struct ZantoHostHandle {
    unsigned int version;            /* ZANTO_HOST_API_VERSION */
    const char* qtConnectionName;    /* UTF-8 */
} ZantoHostHandle;

#if defined(_WIN32)
#define ZANTO_EXPORT __declspec(dllexport)
#else
#define ZANTO_EXPORT __attribute__((visibility("default")))
#endif

typedef void (*ZantoDBSyncFn)(void* reserved1, void* handle, void* reserved2);
typedef void (*ZantoExFn)(void* reserved, unsigned char modal);
typedef void (*ZantoLibExitFn)(void);

ZANTO_EXPORT void DBSync(void* reserved1, void* handle, void* reserved2);
ZANTO_EXPORT void Ex_F_DigitacaoPH(void* reserved, unsigned char modal);
ZANTO_EXPORT void LibExit(void);

#ifdef __cplusplus
}
#endif

#endif
