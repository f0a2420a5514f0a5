// Picking and uploading one image of a form against the stand-in service:
// the file dialog, scaling by folder, the size limit, the extension sent for
// the picture's type, the image slot views and the media address.
#include "ListFixture.h"

#include "lockedFiles/commonUtils.h"
#include "lockedFiles/imageUploader.h"

#include <QBuffer>
#include <QStandardPaths>
#include <QImage>
#include <QImageReader>
#include <QQuickItem>
#include <QRandomGenerator>
#include <QtTest>

using Answer = StandInService::Answer;
using json::Json;
using namespace std::chrono_literals;

namespace {

// A picture file of the given size; `noise` makes it hard to compress.
QString writePicture(const QString& dir, const QString& name, int width, int height, bool noise = false)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor("#4a90d9"));
    if (noise) {
        QRandomGenerator gen(7);
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = gen.generate() | 0xff000000u;
        }
    }
    const QString path = dir + QLatin1Char('/') + name;
    image.save(path);
    return path;
}

QSize pictureSize(const QByteArray& bytes)
{
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    return QImageReader(&b).size();
}

// Notes whether the upload had begun once the uploader took the gallery's
// "Open": the uploader's wait posts its resumption as the answer comes, and
// the note is posted after it, so it runs once the uploader has done all it
// does at once on the answer.
class OpenedWatch : public QObject {
    Q_OBJECT
public:
    ImageUploadState* upload = nullptr;
    std::optional<bool> uploadingAtOpen;
public slots:
    void opened()
    {
        QMetaObject::invokeMethod(this, [this] { uploadingAtOpen = upload->isFileUploading(); }, Qt::QueuedConnection);
    }
};

} // namespace

class TstUpload : public QObject {
    Q_OBJECT
    ListFixture f;
    QTemporaryDir files;
    ImageUploadState* upload = nullptr;

    const QString mediaPath = ListFixture::apiPath(QStringLiteral("general/media/profilePicture"));

    // Opens the slot view for `folder` and presses its upload button.
    void startUpload(const QString& folder)
    {
        f.driver().go(QStringLiteral("/v2-dashboard/upload"));
        QQuickItem* view = f.driver().waitForItem(QStringLiteral("testUploadView"));
        QVERIFY(view);
        view->setProperty("folder", folder);
        view->setProperty("upload", QVariant::fromValue(upload));
        QVERIFY(f.driver().waitForItem(QStringLiteral("uploadImageButton")));
        QVERIFY(f.driver().click(QStringLiteral("uploadImageButton")));
    }

    // What reached the service, for a failure message.
    QString sentRequests()
    {
        QStringList sent;
        for (const auto& r : f.service().requests())
            sent << QString::fromLatin1(r.method) + u' ' + r.path;
        return sent.join(QStringLiteral(", "));
    }

    // The stand-in serves a stored picture under its media address.
    void serveStored(const QString& folder, const QString& name)
    {
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        QImage(8, 8, QImage::Format_RGB32).save(&b, "PNG");
        f.service().answer("GET", QStringLiteral("/zorvikHubPro/_media/clinic_db/%1/%2").arg(folder, name),
            Answer::text(png, 200, "image/png"));
    }

    // The file lists of the galleries still standing in the window, shown or not.
    int standingGalleries()
    {
        return int(f.driver().window()->findChildren<QObject*>(QStringLiteral("fileDialogListView")).size());
    }

    // Answers the file dialog with a file, or cancels it.
    bool answerDialog(const QString& file)
    {
        QObject* dialog = nullptr;
        if (!f.driver().waitFor([&] { return (dialog = f.driver().object(QStringLiteral("imagePickerDialog"))); }))
            return false;
        if (file.isEmpty())
            return QMetaObject::invokeMethod(dialog, "reject");
        // Browse to the file's folder and pick the file in the dialog's list.
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
        const QString name = QFileInfo(file).fileName();
        QQuickItem* entry = nullptr;
        f.driver().waitFor([&] {
            for (int i = 0; i < 50 && !entry; ++i) {
                QQuickItem* d = f.driver().item(QStringLiteral("fileDialogDelegate%1").arg(i));
                if (d && d->property("fileName").toString() == name)
                    entry = d;
            }
            return entry != nullptr;
        });
        if (!entry || !f.driver().click(entry))
            return false;
        // Chosen in the list, the file is opened with the dialog's "Open".
        QQuickItem* open = openButton();
        return open && f.driver().waitFor([&] { return open->isEnabled(); }) && f.driver().click(open);
    }

    // The gallery's "Open" button, or null.
    QQuickItem* openButton()
    {
        QQuickItem* list = f.driver().item(QStringLiteral("fileDialogListView"));
        while (list && !list->inherits("QQuickPopupItem"))
            list = list->parentItem();
        QObject* popup = list ? list->parent() : nullptr;
        if (!popup)
            return nullptr;
        for (QQuickItem* button : popup->findChildren<QQuickItem*>())
            if (button->inherits("QQuickAbstractButton")
                && button->property("text").toString().remove(u'&') == QStringLiteral("Open"))
                return button;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(f.start());
        QVERIFY(files.isValid());
    }
    void cleanupTestCase()
    {
        QUELVO_VERIFY_NO_WARNINGS(f.driver());
        f.stop();
    }
    void init()
    {
        f.reset();
        delete upload;
        upload = new ImageUploadState;
    }

    void sizeLimit()
    {
        QVERIFY(ImageUploader::isFileSizeAcceptable(0));
        QVERIFY(ImageUploader::isFileSizeAcceptable(3000000));
        QVERIFY(f.toastTexts().isEmpty());
        QVERIFY(!ImageUploader::isFileSizeAcceptable(3000001));
        QCOMPARE(f.toastTexts(), QStringList{QStringLiteral("File Size Not Allowed")});
    }

    void typesAndWidths()
    {
        QCOMPARE(ImageUploader::mimeTypeOf(QStringLiteral("a.JPG")), QStringLiteral("image/jpeg"));
        QCOMPARE(ImageUploader::mimeTypeOf(QStringLiteral("a.jpeg")), QStringLiteral("image/jpeg"));
        QCOMPARE(ImageUploader::mimeTypeOf(QStringLiteral("a.png")), QStringLiteral("image/png"));
        QCOMPARE(ImageUploader::mimeTypeOf(QStringLiteral("a.gif")), QStringLiteral("image/gif"));
        QVERIFY(!ImageUploader::mimeTypeOf(QStringLiteral("a.bmp")));
        QCOMPARE(ImageUploader::maxWidthFor(QStringLiteral("profilePicture")), 600);
        QCOMPARE(ImageUploader::maxWidthFor(QStringLiteral("documents")), 1200);
    }

    void aProfilePictureIsScaledUploadedAndShown()
    {
        const QString file = writePicture(files.path(), QStringLiteral("face.png"), 900, 450);
        f.service().answer("POST", mediaPath, Answer::json(Json{{"message", "Uploaded"}, {"data", "1712.png"}}));
        serveStored(QStringLiteral("profilePicture"), QStringLiteral("1712.png"));
        startUpload(QStringLiteral("profilePicture"));
        QVERIFY(answerDialog(file));
        QVERIFY(f.driver().waitFor([&] { return upload->isFileSelected(); }));
        QVERIFY(f.driver().waitFor([&] { return standingGalleries() == 0; }));

        const auto req = f.service().lastRequest(mediaPath);
        QVERIFY(req);
        QCOMPARE(req->method, QByteArray("POST"));
        const Json body = req->json();
        // The extension follows the picture's type.
        QVERIFY(QString::fromStdString(body["fileName"].get<std::string>()).endsWith(QStringLiteral(".png")));
        const QByteArray sent = QByteArray::fromBase64(QByteArray::fromStdString(body["fileData"].get<std::string>()));
        QCOMPARE(pictureSize(sent), QSize(600, 300));

        QCOMPARE(upload->firstImageName(), QStringLiteral("1712.png"));
        QVERIFY(!upload->isFileUploading());
        QCOMPARE(f.state().uploadProgress(), 0.0);
        QQuickItem* shown = f.driver().waitForItem(QStringLiteral("uploadedImage"));
        QVERIFY(shown);
        QCOMPARE(shown->property("source").toUrl().toString(),
            f.state().mediaBaseUrl() + QStringLiteral("clinic_db/profilePicture/1712.png"));
        QCOMPARE(shown->property("cache").toBool(), false);

        // Removing shows the add-photo button again; nothing is sent.
        QVERIFY(f.driver().waitFor([&] { return shown->property("status").toInt() == 1; })); // Image.Ready
        const int requests = f.service().requests().size();
        QVERIFY(f.driver().click(QStringLiteral("removeImageButton")));
        QVERIFY(f.driver().waitForItem(QStringLiteral("uploadImageButton")));
        QCOMPARE(upload->firstImageName(), QString());
        QVERIFY(!upload->isFileSelected());
        QCOMPARE(f.service().requests().size(), requests);
    }

    // A photo as large as a camera takes is read and scaled away from the
    // window's thread: "Open" hands the window back before the photo is
    // read (read at once, the upload would have begun), and the photo is
    // sent, scaled, once it is.
    void aLargePhotoIsReadWhileTheWindowGoesOn()
    {
        const QString file = writePicture(files.path(), QStringLiteral("camera.jpg"), 6000, 4000);
        f.service().answer("POST", mediaPath, Answer::json(Json{{"message", "Uploaded"}, {"data", "1713.jpg"}}));
        serveStored(QStringLiteral("profilePicture"), QStringLiteral("1713.jpg"));
        startUpload(QStringLiteral("profilePicture"));
        QObject* dialog = nullptr;
        QVERIFY(f.driver().waitFor([&] { return (dialog = f.driver().object(QStringLiteral("imagePickerDialog"))); }));
        OpenedWatch watch;
        watch.upload = upload;
        QVERIFY(QObject::connect(dialog, SIGNAL(accepted()), &watch, SLOT(opened())));
        QVERIFY(answerDialog(file));
        QCOMPARE(watch.uploadingAtOpen, std::optional<bool>(false));
        QVERIFY(f.driver().waitFor([&] { return upload->isFileSelected(); }));
        const auto req = f.service().lastRequest(mediaPath);
        QVERIFY(req);
        const QByteArray sent = QByteArray::fromBase64(QByteArray::fromStdString(req->json()["fileData"].get<std::string>()));
        QCOMPARE(pictureSize(sent), QSize(600, 400));
    }

    void aNarrowReportPhotoKeepsItsBytesAndAJpegNameGetsJpg()
    {
        const QString file = writePicture(files.path(), QStringLiteral("report.jpeg"), 1000, 500);
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray original = in.readAll();
        const QString path = ListFixture::apiPath(QStringLiteral("general/media/documents"));
        f.service().answer("POST", path, Answer::json(Json{{"message", "Uploaded"}, {"data", "r.jpg"}}));
        serveStored(QStringLiteral("documents"), QStringLiteral("r.jpg"));
        startUpload(QStringLiteral("documents"));
        QVERIFY(answerDialog(file));
        QVERIFY(f.driver().waitFor([&] { return upload->isFileSelected(); }));
        const Json body = f.service().lastRequest(path)->json();
        QVERIFY(QString::fromStdString(body["fileName"].get<std::string>()).endsWith(QStringLiteral(".jpg")));
        QCOMPARE(QByteArray::fromBase64(QByteArray::fromStdString(body["fileData"].get<std::string>())), original);
    }

    void showsTheGaugeWhileUploading()
    {
        const QString file = writePicture(files.path(), QStringLiteral("slow.png"), 100, 100);
        f.state().setUploadProgress(37);
        f.service().answer("POST", mediaPath, Answer::json(Json{{"message", "Uploaded"}, {"data", "s.png"}}).after(400ms));
        serveStored(QStringLiteral("profilePicture"), QStringLiteral("s.png"));
        startUpload(QStringLiteral("profilePicture"));
        QVERIFY(answerDialog(file));
        QVERIFY(f.driver().waitForItem(QStringLiteral("uploadingImageArea")));
        QVERIFY(upload->isFileUploading());
        QCOMPARE(f.driver().item(QStringLiteral("uploadProgressText"))->property("text").toString(), QStringLiteral("0.0%"));
        QVERIFY(f.driver().waitForItem(QStringLiteral("uploadedImageArea")));
    }

    void nothingPickedLeavesTheFormAsItWas()
    {
        startUpload(QStringLiteral("profilePicture"));
        // The gallery opens in the pictures (else home) folder, sized for the
        // window, with a line to type or paste a path into.
        QObject* dialog = nullptr;
        QVERIFY(f.driver().waitFor([&] { return (dialog = f.driver().object(QStringLiteral("imagePickerDialog"))); }));
        QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (pictures.isEmpty() || !QFileInfo(pictures).isDir())
            pictures = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
        QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(pictures));
        QQuickItem* list = f.driver().waitForItem(QStringLiteral("fileDialogListView"));
        QVERIFY(list);
        QVERIFY2(list->height() > 300, qPrintable(QString::number(list->height())));
        // The path line opens in place of the folder buttons, holding the
        // keyboard (choosing a file puts the buttons back and enables "Open").
        QQuickItem* path = f.driver().waitForItem(QStringLiteral("fileDialogPathField"));
        QVERIFY(path && path->isVisible());
        QVERIFY(path->hasActiveFocus());
        QQuickItem* crumbs = path->parentItem() ? path->parentItem()->property("contentItem").value<QQuickItem*>() : nullptr;
        QVERIFY(crumbs && !crumbs->isVisible());
        QVERIFY(openButton());
        QVERIFY(answerDialog(QString()));
        QVERIFY(f.driver().waitFor([&] { return f.toastTexts().contains(QStringLiteral("No Image Selected")); }));
        // A gallery answered is gone, not left hidden behind the next one.
        QVERIFY2(f.driver().waitFor([&] { return standingGalleries() == 0; }), qPrintable(QString::number(standingGalleries())));
        QVERIFY(!upload->isFileUploading());
        QVERIFY(!upload->isFileSelected());
        QVERIFY2(f.service().requests().isEmpty(), qPrintable(sentRequests()));
    }

    void aFileTooLargeAfterScalingIsRefused()
    {
        // 1200 wide (no scaling for documents) and noisy: well over 3,000,000 bytes.
        const QString file = writePicture(files.path(), QStringLiteral("big.png"), 1200, 1000, true);
        QVERIFY(QFileInfo(file).size() > 3000000);
        startUpload(QStringLiteral("documents"));
        QVERIFY(answerDialog(file));
        QVERIFY(f.driver().waitFor([&] { return f.toastTexts().contains(QStringLiteral("File Size Not Allowed")); }));
        QVERIFY(!upload->isFileUploading());
        QVERIFY(!upload->isFileSelected());
        QVERIFY2(f.service().requests().isEmpty(), qPrintable(sentRequests()));
        QVERIFY(f.driver().waitForItem(QStringLiteral("uploadImageButton")));
    }

    void aFailedUploadIsShownAndLeavesNothingSelected()
    {
        const QString file = writePicture(files.path(), QStringLiteral("fail.png"), 100, 100);
        f.service().answer("POST", mediaPath, Answer::json(Json{{"message", "NotAcceptableError: Too many files"}}, 406));
        startUpload(QStringLiteral("profilePicture"));
        QVERIFY(answerDialog(file));
        QVERIFY(f.driver().waitFor([&] { return f.toastTexts().contains(QStringLiteral("Failed to upload image")); }));
        QVERIFY(f.toastTexts().contains(QStringLiteral("Too many files")));
        QVERIFY(f.driver().waitFor([&] { return !upload->isFileUploading(); }));
        QVERIFY(!upload->isFileSelected());
        QCOMPARE(upload->firstImageName(), QString());
        QVERIFY(f.driver().waitForItem(QStringLiteral("uploadImageButton")));
    }

    void theProfilePictureOpensLargeAndZooms_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("boxWidth");
        QTest::newRow("wide") << 1400 << 700;
        QTest::newRow("1000") << 1000 << 1000;
    }
    void theProfilePictureOpensLargeAndZooms()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, boxWidth);
        serveStored(QStringLiteral("profilePicture"), QStringLiteral("p.png"));
        f.driver().window()->resize(windowWidth, 800);
        f.driver().go(QStringLiteral("/v2-dashboard/zoom"));
        QVERIFY(f.driver().waitForItem(QStringLiteral("profileThumb")));
        QVERIFY(f.driver().click(QStringLiteral("profileThumb")));
        QQuickItem* large = f.driver().waitForItem(QStringLiteral("zoomDoubleTapImage"));
        QVERIFY(large);
        QCOMPARE(int(large->width()), boxWidth);
        QObject* dialog = f.driver().object(QStringLiteral("zoomImageDialog"));
        QVERIFY(dialog);
        QCOMPARE(dialog->property("width").toInt(), boxWidth);

        // A double tap at scale 1 zooms to 2 about the point; at 1.5 back to 1.
        QQuickItem* picture = f.driver().item(QStringLiteral("zoomPicture"));
        QVERIFY(picture);
        const QPointF at(boxWidth / 4.0, 100);
        QTest::mouseDClick(f.driver().window(), Qt::LeftButton, Qt::NoModifier, large->mapToScene(at).toPoint());
        QVERIFY(f.driver().waitFor([&] { return qFuzzyCompare(picture->scale(), 2.0); }));
        QVERIFY(qAbs(picture->x() - (at.x() - 2 * at.x())) < 1.0); // the tapped point stays put
        picture->setScale(1.5);
        QMetaObject::invokeMethod(large, "toggleZoom", Q_ARG(QVariant, QVariant(QPointF(10, 10))));
        QVERIFY(f.driver().waitFor([&] { return qFuzzyCompare(picture->scale(), 1.0); }));
        QVERIFY(f.driver().waitFor([&] { return qFuzzyIsNull(picture->x()) && qFuzzyIsNull(picture->y()); }));
        f.driver().key(Qt::Key_Escape);
        QVERIFY(f.driver().waitFor([&] { return !dialog->property("visible").toBool(); }));

        // By keys: Tab reaches the thumbnail, Enter opens it large, Escape
        // closes it and gives the keyboard back.
        QQuickItem* thumb = f.driver().item(QStringLiteral("profileThumb"));
        for (int i = 0; i < 10 && !f.driver().focusIn(QStringLiteral("profileThumb")); ++i)
            f.driver().key(Qt::Key_Tab);
        QVERIFY(f.driver().focusIn(QStringLiteral("profileThumb")));
        f.driver().key(Qt::Key_Return);
        QVERIFY(f.driver().waitFor([&] { return dialog->property("opened").toBool(); }));
        f.driver().key(Qt::Key_Escape);
        QVERIFY(f.driver().waitFor([&] { return !dialog->property("visible").toBool() && thumb->hasActiveFocus(); }));
        f.driver().window()->resize(1280, 800);
    }

    void mediaAddressJoinsBaseDatabaseFolderAndName()
    {
        QCOMPARE(commonUtils::prepareMediaPath(QStringLiteral("documents"), QStringLiteral("a b.jpg")),
            f.state().mediaBaseUrl() + QStringLiteral("clinic_db/documents/a%20b.jpg"));
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstUpload)
#include "tst_upload.moc"
