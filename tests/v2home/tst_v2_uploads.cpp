// The consultation uploads against the stand-in service, on a controller
// that is an uploading screen as the consultation screens are: several
// report images (a file over the limit stops the run, a failed upload too,
// the tab is reloaded one second after a full run) and a handwritten page.
#include "V2Screens.h"

#include "dataModels/single_value.h"
#include "lockedFiles/consultUploads.h"
#include "lockedFiles/imageUploader.h"
#include "lockedFiles/tabbedListController.h"

#include "TaskRunner.h"

using namespace v2screens;

namespace {

// A screen with two tabs of records and the upload members of the
// consultation screens.
class ReportsController : public TabbedListController, public UploadingScreen {
    Q_OBJECT
public:
    ReportsController()
    {
        for (const char* title : {"Writing", "Reports"})
            addTab({.title = QString::fromLatin1(title),
                .query = listQuery::listTemplate(QStringLiteral("Media"), "createdAt", 30, QStringLiteral("Media")),
                .parser = listParserOf<SingleValue>(&singleValueFromMap)});
    }
    bool isFileUploading = false;
    int selected = 2; // the reports tab, index 1
    bool isSavingSignature = false;
    QString writingImageName;
    QStringList saved;
    int writings = 0;
    int selectedIndex() const override { return selected; }
    void setIsFileUploading(bool value) override { isFileUploading = value; }
    void saveMediaData(const QString& name) override { saved << name; }
    void setIsSavingSignature(bool value) override { isSavingSignature = value; }
    void setWritingImageName(const QString& name) override { writingImageName = name; }
    void saveWritingData() override { ++writings; }
};

PickedImage picture(const QString& name, qsizetype size)
{
    return {name, QByteArray(size, 'x')};
}

Answer stored(const char* name)
{
    return Answer::json(Json{{"message", "Media uploaded"}, {"data", name}});
}

} // namespace

class TstV2Uploads : public QObject {
    Q_OBJECT
    Session s;
    const QString media = QStringLiteral("general/media/documents");

    qsizetype listRequests() { return s.bodies(QStringLiteral("general/getAll")).size(); }

private slots:
    void init()
    {
        QVERIFY(s.start());
        s.script(QStringLiteral("general/getAll"),
            Answer::json(Json{{"message", "Media"}, {"data", {{"docs", Json::array()}, {"hasNextPage", false}}}}));
    }

    void cleanup()
    {
        const QStringList warnings = s.stop();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    void allFilesUploadedThenTheTabReloads()
    {
        ReportsController c;
        s.script(media, stored("1718000000001.jpg"));
        s.script(media, stored("1718000000002.png"));
        const auto run = testsupport::runTask(consultUploads::uploadImages(&c,
            {picture(QStringLiteral("knee.jpg"), 1200), picture(QStringLiteral("scan.PNG"), 3000000)}));
        QVERIFY(run.value && *run.value);
        QCOMPARE(c.saved, QStringList({"1718000000001.jpg", "1718000000002.png"}));
        // Each with the picture's type, by its name.
        const QList<Json> uploads = s.bodies(media);
        QCOMPARE(uploads.size(), 2);
        QVERIFY(json::toQString(uploads[0].at("fileName").get<std::string>()).endsWith(QLatin1String(".jpg")));
        QVERIFY(json::toQString(uploads[1].at("fileName").get<std::string>()).endsWith(QLatin1String(".png")));
        QVERIFY(!c.isFileUploading);
        // Tab selectedIndex - 1 from page 1.
        QVERIFY(s.d->waitFor([&] { return listRequests() == 1; }));
        QCOMPARE(s.bodies(QStringLiteral("general/getAll")).first().at("usePage"), Json(1));
    }

    // The second of three files is too large: the first stays stored, the
    // warning shows, the flag is lowered and nothing is reloaded.
    void aFileOverTheLimitStopsTheRun()
    {
        ReportsController c;
        s.script(media, stored("1718000000001.jpg"));
        const auto run = testsupport::runTask(consultUploads::uploadImages(&c,
            {picture(QStringLiteral("a.jpg"), 10), picture(QStringLiteral("b.jpg"), 3000001),
                picture(QStringLiteral("c.jpg"), 10)}));
        QVERIFY(run.value && !*run.value);
        QCOMPARE(c.saved, QStringList({"1718000000001.jpg"}));
        QCOMPARE(s.service->requests(api + media).size(), 1);
        QVERIFY(s.toasts.contains(QStringLiteral("File Size Not Allowed")));
        QVERIFY(!c.isFileUploading);
        QTest::qWait(1300);
        QCOMPARE(listRequests(), 0);
    }

    void aFailedUploadStopsTheRun()
    {
        ReportsController c;
        s.script(media, refused());
        const auto run = testsupport::runTask(consultUploads::uploadImages(&c, {picture(QStringLiteral("a.jpg"), 10)}));
        QVERIFY(run.value && !*run.value);
        QVERIFY(c.saved.isEmpty());
        QVERIFY(s.toasts.contains(QStringLiteral("Failed to upload image")));
        QVERIFY(!c.isFileUploading);
        QTest::qWait(1300);
        QCOMPARE(listRequests(), 0);
    }

    void handwrittenPage()
    {
        ReportsController c;
        s.script(media, stored("1718000000009.png"));
        s.script(media, refused());
        const auto run = testsupport::runTask(consultUploads::uploadWriting(&c, QByteArray("png bytes")));
        QVERIFY(run.value && *run.value);
        QCOMPARE(c.writingImageName, QStringLiteral("1718000000009.png"));
        QCOMPARE(c.writings, 1);
        QVERIFY(c.isSavingSignature); // lowered by the controller's own save
        QVERIFY(json::toQString(s.bodies(media).last().at("fileName").get<std::string>()).endsWith(QLatin1String(".png")));

        c.isSavingSignature = false;
        const auto failed = testsupport::runTask(consultUploads::uploadWriting(&c, QByteArray("png bytes")));
        QVERIFY(failed.value && !*failed.value);
        QVERIFY(!c.isSavingSignature);
        QCOMPARE(c.writings, 1);
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstV2Uploads)
#include "tst_v2_uploads.moc"
