#include "lockedFiles/imageUploader.h"

#include "crash/CrashReporter.h"
#include "framework/AppHost.h"
#include "framework/OffThread.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"

#include <QBuffer>
#include <algorithm>
#include <QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QUrl>

void ImageUploadState::setIsFileUploading(bool uploading)
{
    if (m_uploading == uploading)
        return;
    m_uploading = uploading;
    emit changed();
}

void ImageUploadState::setIsFileSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    emit changed();
}

void ImageUploadState::setFirstImageName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit changed();
}

void ImageUploadState::upload(const QString& folder)
{
    // The upload's failures have been shown by then; only report what escapes.
    auto task = crash::reportFailures(commonUtils::prepareUploader(this, folder),
        json::Json{{"message", "Error uploading image"}});
    (void)task;
}

void ImageUploadState::removeImage()
{
    ImageUploader::removeImage(this);
}

namespace {

// A guard for a controller that may be deleted while an upload is awaited:
// controllers that are QObjects are watched; others are trusted to outlive it.
class ControllerGuard {
public:
    explicit ControllerGuard(ImageUploadController* c) : m_controller(c), m_object(dynamic_cast<QObject*>(c)), m_watched(m_object != nullptr) {}
    ImageUploadController* get() const { return !m_watched || m_object ? m_controller : nullptr; }

private:
    ImageUploadController* m_controller;
    QPointer<QObject> m_object;
    bool m_watched;
};

} // namespace

QCoro::Task<> ImageUploader::upload(ImageUploadController* controller, Source source, QString folder)
{
    if (!controller)
        co_return;
    ControllerGuard guard(controller);
    std::optional<PickedImage> picked = co_await pickImage(source, maxWidthFor(folder));
    if (!picked) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "No Image Selected"}}, QStringLiteral("warning"));
        co_return;
    }
    if (!guard.get())
        co_return;
    guard.get()->setIsFileUploading(true);
    if (!isFileSizeAcceptable(picked->bytes.size())) {
        guard.get()->setIsFileUploading(false);
        co_return;
    }
    const std::optional<QString> mime = mimeTypeOf(picked->fileName);
    try {
        QString stored = co_await commonUtils::serverImageUpload(folder, picked->bytes, mime);
        if (ImageUploadController* c = guard.get()) {
            _updateControllerImage(c, stored);
            c->setIsFileSelected(true);
            c->setIsFileUploading(false);
        }
    } catch (...) {
        if (ImageUploadController* c = guard.get())
            c->setIsFileUploading(false);
        throw;
    }
}

bool ImageUploader::isFileSizeAcceptable(qint64 size)
{
    if (size < maxFileBytes + 1)
        return true;
    commonWidgets::myMaterialBanner(json::Json{{"message", "File Size Not Allowed"}}, QStringLiteral("warning"));
    return false;
}

void ImageUploader::removeImage(ImageUploadController* controller)
{
    if (!controller)
        return;
    _updateControllerImage(controller, QString());
    controller->setIsFileSelected(false);
    controller->setIsFileUploading(false);
}

void ImageUploader::_updateControllerImage(ImageUploadController* controller, const QString& fileName)
{
    if (controller)
        controller->setFirstImageName(fileName);
}

int ImageUploader::maxWidthFor(const QString& folder)
{
    return folder == QLatin1String("profilePicture") ? 600 : 1200;
}

std::optional<QString> ImageUploader::mimeTypeOf(const QString& fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (ext == QLatin1String("png"))
        return QStringLiteral("image/png");
    if (ext == QLatin1String("gif"))
        return QStringLiteral("image/gif");
    return std::nullopt;
}

QByteArray ImageUploader::scaledToWidth(const QByteArray& bytes, const QString& fileName, int maxWidth)
{
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    QImageReader reader(&in);
    const QByteArray format = reader.format();
    const QSize size = reader.size();
    if (format.isEmpty() || !size.isValid() || size.width() <= maxWidth)
        return bytes;
    // A camera's photo is decoded straight at about the width wanted (a
    // JPEG decoder skips most of the work): several times faster than
    // decoding it whole and scaling it down.
    if (reader.supportsOption(QImageIOHandler::ScaledSize))
        reader.setScaledSize(QSize(maxWidth, std::max(1, int(qint64(size.height()) * maxWidth / size.width()))));
    QImage image = reader.read();
    if (image.isNull())
        return bytes;
    // An animated picture would lose its frames: keep it as it is.
    if (format == "gif" && reader.imageCount() > 1)
        return bytes;
    if (image.width() != maxWidth)
        image = image.scaledToWidth(maxWidth, Qt::SmoothTransformation);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // The picture keeps the format its name announces.
    QByteArray writeFormat = format;
    if (const auto mime = mimeTypeOf(fileName); mime && *mime == QLatin1String("image/png"))
        writeFormat = "png";
    else if (mime && *mime == QLatin1String("image/jpeg"))
        writeFormat = "jpeg";
    QImageWriter writer(&buffer, writeFormat);
    if (writeFormat == "jpeg")
        writer.setQuality(90);
    if (!writer.write(image))
        return bytes;
    return out;
}

namespace {

// Turns the dialog's accepted and rejected signals into one C++ signal that a
// coroutine can await.
class DialogWaiter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void finished(bool accepted);
public slots:
    void onAccepted() { emit finished(true); }
    void onRejected() { emit finished(false); }
};

} // namespace

namespace {

// Where the gallery opens: the user's pictures, else the home folder (never
// the program's working folder).
QUrl startFolder()
{
    for (const auto location : {QStandardPaths::PicturesLocation, QStandardPaths::HomeLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        if (!path.isEmpty() && QFileInfo(path).isDir())
            return QUrl::fromLocalFile(path);
    }
    return {};
}

// Without a platform file dialog the window shows Qt's own, a small popup:
// it is made as large as the window allows, and it opens with its path line
// in place of the folder buttons, holding the keyboard, so that a path can be
// typed or pasted at once (Enter opens a folder or picks a file). The line is
// switched in as the dialog's own Ctrl+L does: with the folder buttons hidden
// (shown together they overlap), and taking the keyboard, so that choosing a
// file in the list puts the buttons back and enables "Open" (the dialog keeps
// "Open" off while its path line shows; a line shown without the keyboard
// never went away, and no file could be opened).
// Returns that popup (none with a platform dialog).
QObject* fitOwnFileDialog(QQuickWindow* window)
{
    // The list of the dialog just opened: the only one shown.
    QQuickItem* list = nullptr;
    QList<QQuickItem*> lists = window->contentItem()->findChildren<QQuickItem*>(QStringLiteral("fileDialogListView"));
    for (QObject* o : window->findChildren<QObject*>(QStringLiteral("fileDialogListView")))
        if (auto* item = qobject_cast<QQuickItem*>(o))
            lists << item;
    for (QQuickItem* candidate : std::as_const(lists))
        if (candidate->isVisible()) {
            list = candidate;
            break;
        }
    QQuickItem* item = list;
    while (item && !item->inherits("QQuickPopupItem"))
        item = item->parentItem();
    QObject* popup = item ? item->parent() : nullptr;
    if (!popup)
        return nullptr;
    const QSizeF room = window->size();
    popup->setProperty("width", std::max(360.0, std::min(room.width() - 80, 1000.0)));
    popup->setProperty("height", std::max(300.0, std::min(room.height() - 80, 760.0)));
    // The path line sits in the dialog's header, outside its content item.
    for (QQuickItem* child : popup->findChildren<QQuickItem*>())
        if (child->inherits("QQuickFolderBreadcrumbBar")) {
            auto* field = child->property("textField").value<QQuickItem*>();
            auto* buttons = child->property("contentItem").value<QQuickItem*>();
            if (!field || !buttons)
                continue;
            field->setObjectName(QStringLiteral("fileDialogPathField"));
            buttons->setVisible(false);
            field->setVisible(true);
            field->forceActiveFocus(Qt::ShortcutFocusReason);
            QMetaObject::invokeMethod(field, "selectAll");
        }
    return popup;
}

// Opens the gallery (one file, or several) and waits for the answer; the
// chosen local files, none when cancelled.
QCoro::Task<QList<QUrl>> pickFiles(bool several)
{
    AppHost* host = AppHost::current();
    if (!host || !host->window())
        co_return {};
    QQmlComponent component(&host->engine(), QUrl(QStringLiteral("qrc:/Quelvo/ImagePickerDialog.qml")));
    QObject* dialog = component.create();
    if (!dialog) {
        crash::reporter().captureException(QStringLiteral("ImagePickerDialog"), component.errorString(),
            crash::currentStackTrace());
        co_return {};
    }
    QPointer<QObject> guard(dialog);
    dialog->setParent(host->window()->contentItem());
    dialog->setProperty("parentWindow", QVariant::fromValue<QWindow*>(host->window()));
    dialog->setProperty("several", several);
    if (const QUrl folder = startFolder(); folder.isValid())
        dialog->setProperty("currentFolder", folder);
    auto* waiter = new DialogWaiter;
    QObject::connect(dialog, SIGNAL(accepted()), waiter, SLOT(onAccepted()));
    QObject::connect(dialog, SIGNAL(rejected()), waiter, SLOT(onRejected()));
    // A dialog that goes away unanswered (the window closing) counts as cancelled.
    QObject::connect(dialog, &QObject::destroyed, waiter, &DialogWaiter::onRejected);
    QMetaObject::invokeMethod(dialog, "open");
    // Qt's own popup belongs to the window, not to the dialog that made it:
    // without this every answered gallery would stay alive, hidden.
    if (QObject* own = fitOwnFileDialog(host->window()))
        QObject::connect(dialog, &QObject::destroyed, own, &QObject::deleteLater);

    const bool accepted = co_await qCoro(waiter, &DialogWaiter::finished);
    waiter->deleteLater();
    if (!guard)
        co_return {};
    const QList<QUrl> files = dialog->property("selectedFiles").value<QList<QUrl>>();
    dialog->deleteLater();
    if (!accepted)
        co_return {};
    QList<QUrl> local;
    for (const QUrl& file : files)
        if (file.isLocalFile())
            local.append(file);
    co_return local;
}

std::optional<PickedImage> readPicked(const QUrl& file, int maxWidth)
{
    QFile f(file.toLocalFile());
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    PickedImage picked;
    picked.fileName = QFileInfo(f.fileName()).fileName();
    picked.bytes = f.readAll();
    if (maxWidth > 0)
        picked.bytes = ImageUploader::scaledToWidth(picked.bytes, picked.fileName, maxWidth);
    return picked;
}

} // namespace

QCoro::Task<std::optional<PickedImage>> ImageUploader::pickImage(Source, int maxWidth)
{
    const QList<QUrl> files = co_await pickFiles(false);
    if (files.isEmpty())
        co_return std::nullopt;
    // Reading and scaling a large photo takes longer than many frames: done
    // on a worker, so the window goes on meanwhile.
    auto reading = offThread([file = files.first(), maxWidth] { return readPicked(file, maxWidth); });
    std::optional<PickedImage> picked = co_await reading;
    co_return picked;
}

QCoro::Task<QList<PickedImage>> ImageUploader::pickImages(Source)
{
    const QList<QUrl> files = co_await pickFiles(true);
    auto reading = offThread([files] {
        QList<PickedImage> picked;
        for (const QUrl& file : files)
            if (std::optional<PickedImage> one = readPicked(file, 0))
                picked.append(std::move(*one));
        return picked;
    });
    QList<PickedImage> picked = co_await reading;
    co_return picked;
}

#include "imageUploader.moc"
