/*
 * Serves page images to QML from documents held in a process-wide registry. A request looks up its
 * key under the mutex, takes the bytes and returns a PageResponse, which starts a PageJob on the
 * global thread pool; the job renders and signals back, and the response then tells the engine
 * that it is finished. Requests share nothing but the registry, while each response shares a
 * cancel flag with its own job.
 */
#include "pdf/PdfPageImages.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPdfDocument>
#include <QQmlEngine>
#include <QQuickAsyncImageProvider>
#include <QRunnable>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>

namespace {

// The mutex guards both documents and serial, since QML may request images from another thread
// than the one that adds and removes documents.
struct Registry {
    QMutex mutex;
    QHash<QString, QByteArray> documents;
    quint64 serial = 0;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// Renders one page with a document of its own, made and dropped on the
// worker thread; reports through a queued signal to the response, which
// may be gone by then (the signal then goes nowhere).
class PageJob : public QObject, public QRunnable {
    Q_OBJECT
public:
    PageJob(QByteArray bytes, int page, QSize requested, std::shared_ptr<std::atomic_bool> cancelled)
        : m_bytes(std::move(bytes)), m_page(page), m_requested(requested), m_cancelled(std::move(cancelled))
    {
    }

    void run() override
    {
        QImage image;
        QString problem;
        // A cancelled job skips the rendering but still reports, because the engine waits for
        // finished even after a cancel.
        if (!m_cancelled->load())
            image = render(&problem);
        emit done(image, problem);
    }

signals:
    void done(const QImage& image, const QString& problem);

private:
    QImage render(QString* problem)
    {
        // The document reads m_bytes through this buffer while it renders, so the buffer must stay
        // open until then.
        QBuffer buffer(&m_bytes);
        if (!buffer.open(QIODevice::ReadOnly)) {
            *problem = QStringLiteral("the document cannot be read");
            return {};
        }
        QPdfDocument document;
        document.load(&buffer);
        if (document.status() != QPdfDocument::Status::Ready || m_page < 0 || m_page >= document.pageCount()) {
            *problem = QStringLiteral("no page %1 in the document").arg(m_page);
            return {};
        }
        const QSizeF points = document.pagePointSize(m_page);
        // Two pixels per point unless a width is asked for: a 600x800 page gives 1200x1600, or
        // 300x400 for a requested width of 300 alone, where the height of 1e6 is merely too large
        // to be the limit.
        QSize size = (points * 2).toSize();
        if (m_requested.width() > 0 && m_requested.height() > 0)
            size = points.scaled(m_requested, Qt::KeepAspectRatio).toSize();
        else if (m_requested.width() > 0)
            size = points.scaled(QSizeF(m_requested.width(), 1e6), Qt::KeepAspectRatio).toSize();
        if (size.isEmpty()) {
            *problem = QStringLiteral("page %1 has no size").arg(m_page);
            return {};
        }
        QImage image = document.render(m_page, size);
        document.close();
        return image;
    }

    QByteArray m_bytes;
    int m_page;
    QSize m_requested;
    std::shared_ptr<std::atomic_bool> m_cancelled;
};

class PageResponse : public QQuickImageResponse {
    Q_OBJECT
public:
    PageResponse(std::optional<QByteArray> bytes, int page, QSize requested)
    {
        if (!bytes) {
            m_problem = QStringLiteral("the document is closed");
            // Reported once the engine listens, never from inside the request.
            QMetaObject::invokeMethod(this, &QQuickImageResponse::finished, Qt::QueuedConnection);
            return;
        }
        auto* job = new PageJob(std::move(*bytes), page, requested, m_cancelled);
        // Connected before the start, since the pool may run and delete the job at once. With the
        // response as context, the lambda runs in the response's thread.
        connect(job, &PageJob::done, this, [this](const QImage& image, const QString& problem) {
            m_image = image;
            m_problem = problem;
            emit finished();
        });
        QThreadPool::globalInstance()->start(job);
    }

    QQuickTextureFactory* textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override { return m_problem; }
    void cancel() override { m_cancelled->store(true); }

private:
    // Shared, because the job can outlive the response or end before it.
    std::shared_ptr<std::atomic_bool> m_cancelled = std::make_shared<std::atomic_bool>(false);
    QImage m_image;
    QString m_problem;
};

// "<key>/<page>"
class PageProvider : public QQuickAsyncImageProvider {
public:
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override
    {
        const qsizetype slash = id.lastIndexOf(QLatin1Char('/'));
        bool ok = false;
        // "7/0" is page 0 of document 7. A missing slash or a page that is no number leaves ok
        // false and gets no bytes; a number out of range is refused by the job.
        const int page = slash < 0 ? -1 : id.mid(slash + 1).toInt(&ok);
        std::optional<QByteArray> bytes;
        {
            QMutexLocker lock(&registry().mutex);
            const auto it = registry().documents.constFind(id.left(slash));
            if (ok && it != registry().documents.cend())
                bytes = *it;
        }
        return new PageResponse(std::move(bytes), page, requestedSize);
    }
};

} // namespace

namespace pdfPageImages {

void install(QQmlEngine* engine)
{
    // The engine takes ownership of the provider, so one is made only when none is registered yet.
    if (engine && !engine->imageProvider(QLatin1String(providerId)))
        engine->addImageProvider(QLatin1String(providerId), new PageProvider);
}

QString add(const QByteArray& bytes)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // Keys are not reused: QML caches pictures by their source, and a repeated key could bring
    // back pages of an earlier document.
    const QString key = QString::number(++r.serial);
    r.documents.insert(key, bytes);
    return key;
}

void remove(const QString& key)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.documents.remove(key);
}

} // namespace pdfPageImages

#include "PdfPageImages.moc"
