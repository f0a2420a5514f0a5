#pragma once
// The report-image and handwriting uploads of both editions' consultation
// screens. They keep no state and work on the screen they are given, through
// what it offers as an UploadingScreen:
//
//   uploadMultipleImage: isFileUploading, saveMediaData, selectedIndex (the
//     list tab reloaded afterwards is selectedIndex - 1) and the
//     TabbedListController members;
//   uploadWriting: isSavingSignature, writingImageName (written) and
//     saveWritingData.
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

class TabbedListController;
struct PickedImage;

// What the uploads need of a consultation screen.
class UploadingScreen {
public:
    virtual ~UploadingScreen() = default;
    virtual int selectedIndex() const = 0;
    virtual void setIsFileUploading(bool value) = 0;
    // Stores an uploaded report image's name with the visit.
    virtual void saveMediaData(const QString& fileName) = 0;
    virtual void setIsSavingSignature(bool value) = 0;
    virtual void setWritingImageName(const QString& name) = 0;
    // Stores the handwritten page named by writingImageName with the visit.
    virtual void saveWritingData() = 0;
};

namespace consultUploads {

// The folder of report images and handwritten pages.
inline const QString documentsFolder = QStringLiteral("documents");

// Lets the user pick several images and uploads them (uploadImages).
// Nothing picked: the warning "No Media Selected", nothing changes.
QCoro::Task<> uploadMultipleImage(QPointer<TabbedListController> controller);
// Uploads the files one after another into "documents", handing each stored
// name to the screen's saveMediaData. A file over 3,000,000 bytes stops the
// run with "File Size Not Allowed" (files before it stay stored), a failed
// upload stops it after the upload's own toast; both lower isFileUploading
// and reload nothing. After the last file, one second later,
// isFileUploading is lowered and the tab selectedIndex - 1 is reloaded from
// page 1. True when every file was uploaded; false at once for a controller
// that is not an UploadingScreen.
QCoro::Task<bool> uploadImages(QPointer<TabbedListController> controller, QList<PickedImage> files);
// Uploads a handwritten page (PNG bytes) into "documents", stores the name
// in writingImageName and starts saveWritingData; lowering
// isSavingSignature after that is the screen's task. A failed upload lowers
// isSavingSignature. True when the page was uploaded.
QCoro::Task<bool> uploadWriting(QPointer<QObject> controller, QByteArray pngBytes);

} // namespace consultUploads
