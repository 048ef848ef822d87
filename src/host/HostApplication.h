#pragma once
#include <QApplication>

namespace zanto::host {

// The client's application object. Errors that escape event delivery end here and go to the
// handler the module installed (see host_api.h) instead of ending the process.
class HostApplication : public QApplication {
    Q_OBJECT
public:
    HostApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // Hands an error text to the installed handler, or shows it plainly when there is none.
    static void reportError(const QString& message);
};

} // namespace zanto::host
