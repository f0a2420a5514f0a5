#pragma once
// Picking, checking and uploading one image of a form, and remembering the
// name under which the service stored it.
//
// A form controller fulfils ImageUploadController: either it implements the
// interface itself, or it holds an ImageUploadState (which does) and shows it
// to its view:
//
//   Q_PROPERTY(ImageUploadState* imageUpload READ imageUpload CONSTANT)
//   ...  ImageUploadSlot { state: controller.imageUpload; folder: "profilePicture" }
//
// The view shows UploadingImageArea while isFileUploading, UploadedImageArea
// while isFileSelected, UploadImageArea otherwise.
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ImageUploadController {
public:
    virtual ~ImageUploadController() = default;
    // An image of this form is being uploaded.
    virtual bool isFileUploading() const = 0;
    virtual void setIsFileUploading(bool uploading) = 0;
    // The form holds an uploaded image.
    virtual bool isFileSelected() const = 0;
    virtual void setIsFileSelected(bool selected) = 0;
    // The stored file name of the uploaded image ("" when none).
    virtual QString firstImageName() const = 0;
    virtual void setFirstImageName(const QString& name) = 0;
};

// The three members as observable properties, for a controller to hold.
class ImageUploadState : public QObject, public ImageUploadController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by form controllers")
    Q_PROPERTY(bool isFileUploading READ isFileUploading WRITE setIsFileUploading NOTIFY changed)
    Q_PROPERTY(bool isFileSelected READ isFileSelected WRITE setIsFileSelected NOTIFY changed)
    Q_PROPERTY(QString firstImageName READ firstImageName WRITE setFirstImageName NOTIFY changed)
public:
    explicit ImageUploadState(QObject* parent = nullptr) : QObject(parent) {}

    bool isFileUploading() const override { return m_uploading; }
    void setIsFileUploading(bool uploading) override;
    bool isFileSelected() const override { return m_selected; }
    void setIsFileSelected(bool selected) override;
    QString firstImageName() const override { return m_name; }
    void setFirstImageName(const QString& name) override;

    // The form's upload action (commonUtils::prepareUploader) and remove action.
    Q_INVOKABLE void upload(const QString& folder);
    Q_INVOKABLE void removeImage();

signals:
    void changed();

private:
    bool m_uploading = false;
    bool m_selected = false;
    QString m_name;
};

// One picked image: its file name and its bytes (after scaling).
struct PickedImage {
    QString fileName;
    QByteArray bytes;
};

class ImageUploader {
public:
    ImageUploader() = delete;

    enum class Source { Gallery };

    // The largest file accepted, in bytes, after scaling.
    static constexpr qint64 maxFileBytes = 3000000;

    // Picks an image from the source (scaled to the folder's width), checks
    // its size, uploads it into `folder` and records its stored name. Nothing
    // picked: the warning "No Image Selected", the form unchanged. Too large:
    // "File Size Not Allowed". A failed upload is passed on to the caller after
    // the upload's own toast; the uploading flag is cleared on every path.
    static QCoro::Task<> upload(ImageUploadController* controller, Source source, QString folder);

    // True below 3,000,001 bytes; otherwise shows the warning "File Size Not
    // Allowed" and returns false.
    static bool isFileSizeAcceptable(qint64 size);
    // Forgets the uploaded image (nothing is sent; the next save stores "").
    static void removeImage(ImageUploadController* controller);
    static void _updateControllerImage(ImageUploadController* controller, const QString& fileName);

    // The widest picture kept: 600 for "profilePicture", 1200 for any other folder.
    static int maxWidthFor(const QString& folder);
    // The MIME type of an image by its file name's extension ("image/jpeg" for
    // .jpg and .jpeg, "image/png", "image/gif"); nothing for other names.
    static std::optional<QString> mimeTypeOf(const QString& fileName);
    // The image scaled down to `maxWidth` (keeping its proportions and its
    // format); the bytes as they are when it is not wider, or not a picture
    // that can be read.
    static QByteArray scaledToWidth(const QByteArray& bytes, const QString& fileName, int maxWidth);

    // Lets the user pick one image file with the file dialog; its name and
    // scaled bytes, or nothing when the dialog was cancelled or the file
    // could not be read.
    static QCoro::Task<std::optional<PickedImage>> pickImage(Source source, int maxWidth);
    // Lets the user pick several image files; their names and bytes as they
    // are, in the dialog's order. Empty when cancelled.
    static QCoro::Task<QList<PickedImage>> pickImages(Source source);
};
