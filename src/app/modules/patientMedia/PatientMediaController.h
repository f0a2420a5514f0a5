#pragma once
// One patient's pictures of one category ("Writing", "Before", "After"; the
// category is app-wide, so it outlives the screen and holds for every
// patient), grouped by calendar day, newest day first. Entries are added and
// corrected on the generic v2 form page: a date, remarks and one picture.
#include "dataModels/media.h"
#include "lockedFiles/patientChildController.h"

#include <QVariantList>

class ImageUploadState;
class FormAction;

class PatientMediaController : public PatientChildController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by PatientMediaBinding")
    // One entry per day: {"day": "dd-MMM-y", "items": [{"id", "profileImage",
    // "remarks", "address"}]}.
    Q_PROPERTY(QVariantList mediaDays READ mediaDaysVariant NOTIFY mediaDaysChanged)
    // The chips: [{"key", "label", "icon"}], "Writing" labelled "Writing Pad".
    Q_PROPERTY(QVariantList mediaCategories READ mediaCategories CONSTANT)
    Q_PROPERTY(QString selectedCategory READ selectedCategory NOTIFY selectedCategoryChanged)
    Q_PROPERTY(ImageUploadState* imageUpload READ imageUpload CONSTANT)
public:
    static inline const QString childRoute = QStringLiteral("/patient-media");
    static constexpr qint64 pageSize = 20;

    explicit PatientMediaController(QObject* parent = nullptr);

    const QList<MediaCombo>& mediaDays() const { return m_mediaDays; }
    QVariantList mediaCategories() const;
    QString selectedCategory() const;
    ImageUploadState* imageUpload() const { return m_image; }

    // A chip pressed: the category becomes the app-wide choice and the list
    // starts again from page 1.
    Q_INVOKABLE void selectMediaCategory(const QString& key);

    // The form's values as saved: {"profileImage", "patientId", "entryType",
    // "mediaDate" (yyyy-MM-dd; today when empty), "remarks"}.
    json::Json mediaData(const QVariant& mediaDate, const QVariant& remarks) const;

signals:
    void mediaDaysChanged();
    void selectedCategoryChanged();

protected:
    QString pageTitle() const override;
    json::Json pageTemplate() const override;
    json::Json tabFilter(int tab) const override;
    QCoro::Task<> fetchTabData(int tab) override;
    void openTabForm(int tab, const QString& formMode, const QString& editReference) override;
    QCoro::Task<> saveTabForm(int formNumber) override;

private:
    QVariantList mediaDaysVariant() const;
    void regroup();

    ImageUploadState* m_image;
    QList<MediaCombo> m_mediaDays;
    QPointer<FormAction> m_saveAction;
};
