/*
 * Runs the uploads as coroutines that send each file, then hand the stored name to the screen for
 * saving. The controller can be destroyed during any wait, so it is held by a QPointer and looked
 * at again after each one. The busy flags are raised before the first upload and lowered on
 * failure while the screen still exists.
 */
#include "lockedFiles/consultUploads.h"

#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/imageUploader.h"
#include "lockedFiles/tabbedListController.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

namespace {

// The screen behind a guarded controller; null once it is gone.
UploadingScreen* screenOf(QObject* controller)
{
    // Casts across from the QObject side to the UploadingScreen side, so the result is also null
    // for a living controller that does not implement UploadingScreen.
    return dynamic_cast<UploadingScreen*>(controller);
}

} // namespace

QCoro::Task<> consultUploads::uploadMultipleImage(QPointer<TabbedListController> controller)
{
    QList<PickedImage> files = co_await ImageUploader::pickImages(ImageUploader::Source::Gallery);
    if (files.isEmpty()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "No Media Selected"}}, QStringLiteral("warning"));
        co_return;
    }
    co_await uploadImages(controller, std::move(files));
}

QCoro::Task<bool> consultUploads::uploadImages(QPointer<TabbedListController> controller, QList<PickedImage> files)
{
    if (!screenOf(controller))
        co_return false;
    screenOf(controller)->setIsFileUploading(true);
    for (const PickedImage& file : files) {
        // The size is checked just before each file's own upload, so an oversized third file is
        // found only after the first two are stored.
        if (!ImageUploader::isFileSizeAcceptable(file.bytes.size())) {
            screenOf(controller)->setIsFileUploading(false);
            co_return false;
        }
        QString stored;
        try {
            stored = co_await commonUtils::serverImageUpload(documentsFolder, file.bytes,
                ImageUploader::mimeTypeOf(file.fileName));
        } catch (...) {
            // "Failed to upload image" has been shown by the upload.
            if (UploadingScreen* screen = screenOf(controller))
                screen->setIsFileUploading(false);
            co_return false;
        }
        // Without this check a screen closed during the upload would be dereferenced as null
        // below.
        if (!controller)
            co_return false;
        screenOf(controller)->saveMediaData(stored);
    }
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(1000);
    co_await timer;
    // The files are stored by now, so a screen closed during the pause still counts as success.
    if (!controller)
        co_return true;
    UploadingScreen* screen = screenOf(controller);
    screen->setIsFileUploading(false);
    // The index is read after the pause, so the reload follows the tab selected now: index 3
    // reloads tab 2.
    commonUtils::resetThenFetchNewData(controller, screen->selectedIndex() - 1);
    co_return true;
}

QCoro::Task<bool> consultUploads::uploadWriting(QPointer<QObject> controller, QByteArray pngBytes)
{
    if (!screenOf(controller))
        co_return false;
    screenOf(controller)->setIsSavingSignature(true);
    QString stored;
    try {
        stored = co_await commonUtils::serverImageUpload(documentsFolder, pngBytes, QStringLiteral("image/png"));
    } catch (...) {
        if (UploadingScreen* screen = screenOf(controller))
            screen->setIsSavingSignature(false);
        co_return false;
    }
    if (!controller)
        co_return false;
    // The name must be set first, because saveWritingData takes no argument and stores the page
    // that writingImageName names.
    screenOf(controller)->setWritingImageName(stored);
    screenOf(controller)->saveWritingData();
    co_return true;
}
