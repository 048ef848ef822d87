/*
 * Runs a loopback-style TCP server that treats each accepted connection as one print job. accept
 * numbers each socket and stamps its arrival time as dynamic properties on the socket itself.
 * readyRead then appends incoming bytes to another property. On disconnection, finish joins those
 * bytes with whatever is still unread, writes them to a new numbered .zpl file and, when a
 * resolution is set, draws PNG files. Results leave only through the jobSaved and jobFailed
 * signals, and port reports 0 until listen has succeeded.
 */
#include "LabelCapture.h"
#include "labels/ZplRenderer.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <chrono>

namespace zanto::tools {

namespace {
const char* const kNumber = "zanto_job_number";
const char* const kArrived = "zanto_job_arrived";
const char* const kData = "zanto_job_data";
} // namespace

LabelCapture::LabelCapture(const QString& folder, QObject* parent) : QObject(parent), m_folder(folder)
{
    // Makes Job known to the meta-type system so jobSaved can carry it across queued connections.
    qRegisterMetaType<Job>();
}

qint64 LabelCapture::nowMs()
{
    using namespace std::chrono;
    // The steady clock ignores wall-clock changes, and its epoch is arbitrary, so only differences
    // between two of these values mean anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool LabelCapture::listen(const QHostAddress& address, quint16 port, QString* error)
{
    if (!m_folder.mkpath(QStringLiteral("."))) {
        if (error) *error = QStringLiteral("cannot create the folder %1").arg(m_folder.path());
        return false;
    }
    m_server = new QTcpServer(this);
    if (!m_server->listen(address, port)) {
        if (error) *error = m_server->errorString();
        // The failed server is dropped and the pointer reset so port() keeps returning 0.
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QTcpServer::newConnection, this, &LabelCapture::accept);
    return true;
}

quint16 LabelCapture::port() const { return m_server ? m_server->serverPort() : 0; }

void LabelCapture::accept()
{
    while (QTcpSocket* s = m_server->nextPendingConnection()) {
        // Numbered in the order the printer took the jobs, whatever order they end in.
        s->setProperty(kNumber, ++m_next);
        s->setProperty(kArrived, nowMs());
        // The socket is the context object, so this connection disappears with the socket.
        connect(s, &QTcpSocket::readyRead, s, [s] { s->setProperty(kData, s->property(kData).toByteArray() + s->readAll()); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] { finish(s); });
        // Bytes buffered before the readyRead connection existed would otherwise wait for the next
        // signal; a socket already closed here will never emit disconnected, so it is finished at
        // once.
        if (s->bytesAvailable() > 0) s->setProperty(kData, s->readAll());
        if (s->state() != QAbstractSocket::ConnectedState) finish(s);
    }
}

void LabelCapture::finish(QTcpSocket* socket)
{
    // finish can be reached twice, from the loop in accept and from disconnected; the flag makes
    // the second call a no-op.
    if (socket->property("zanto_job_done").toBool()) return;
    socket->setProperty("zanto_job_done", true);
    Job job;
    job.number = socket->property(kNumber).toInt();
    job.arrivedMs = socket->property(kArrived).toLongLong();
    job.data = socket->property(kData).toByteArray() + socket->readAll();
    // Deferred deletion, because finish usually runs inside this socket's own disconnected signal.
    socket->deleteLater();
    // An earlier capture's file is never overwritten: the next free name is taken.
    for (int n = job.number;; ++n) {
        // Width 4 with zero fill: 7 becomes "0007", while 12345 stays "12345".
        const QString path = m_folder.filePath(QStringLiteral("job-%1.zpl").arg(n, 4, 10, QLatin1Char('0')));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const bool ok = f.write(job.data) == job.data.size() && f.flush();
            f.close();
            if (!ok) {
                emit jobFailed(job.number, f.errorString());
                return;
            }
            job.path = path;
            if (m_renderDpi > 0) {
                labels::ZplRenderer r(m_renderDpi);
                // Drawings go to a folder of their own: the job folder holds the jobs only.
                const QString png = m_folder.filePath(QStringLiteral("png/job-%1.png").arg(n, 4, 10, QLatin1Char('0')));
                // A drawing failure does not fail the job: the .zpl is kept, images is left empty
                // and renderError says why. The PNG name uses the file's number n, not job.number.
                if (!m_folder.mkpath(QStringLiteral("png")))
                    job.renderError = QStringLiteral("cannot create the folder for the drawings");
                else if (!r.renderToFiles(job.data, png, &job.images, &job.renderError))
                    job.images.clear();
            }
            emit jobSaved(job);
            return;
        }
        // The open failed for a reason other than an existing file, so trying further names would
        // loop forever.
        if (!QFile::exists(path)) {
            emit jobFailed(job.number, f.errorString());
            return;
        }
    }
}

} // namespace zanto::tools
