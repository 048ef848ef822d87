#pragma once
#include <QByteArray>
#include <QDir>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

namespace zanto::tools {

// A raw label printer that keeps what it gets: every connection is one job, stored as a
// numbered .zpl file in a folder, byte for byte.
class LabelCapture : public QObject {
    Q_OBJECT
public:
    struct Job {
        int number = 0;
        QString path;
        QByteArray data;
        qint64 arrivedMs = 0; // steady clock, when the connection was taken
        QStringList images;   // the labels drawn from it, when drawing is on
        QString renderError;  // why it was not drawn
    };

    explicit LabelCapture(const QString& folder, QObject* parent = nullptr);

    // False with the reason when the folder cannot be made or the address not bound.
    bool listen(const QHostAddress& address, quint16 port, QString* error);
    quint16 port() const;
    // Draws every job as PNG images (png/job-NNNN.png in the folder) at that resolution (0: off,
    // the default).
    void setRenderDpi(int dpi) { m_renderDpi = dpi; }
    // The steady clock the arrival times are read from, in milliseconds.
    static qint64 nowMs();

signals:
    void jobSaved(const zanto::tools::LabelCapture::Job& job);
    void jobFailed(int number, const QString& reason);

private:
    void accept();
    void finish(QTcpSocket* socket);

    QDir m_folder;
    QTcpServer* m_server = nullptr;
    int m_next = 0;
    int m_renderDpi = 0;
};

} // namespace zanto::tools

Q_DECLARE_METATYPE(zanto::tools::LabelCapture::Job)
