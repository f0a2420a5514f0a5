#pragma once
// The "Before" or "After" pictures of one member (the route argument
// "selectedTitle"), grouped by the calendar day of the picture; pictures are
// added and corrected through the v1 form page.
#include "v1/dataModels/member_media.h"
#include "v1/modules/memberProfile/MemberPageController.h"

#include <QVariantList>

namespace v1 {

class MemberMedicalInfoController : public v1::MemberPageController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by MemberMedicalInfoBinding")
    Q_PROPERTY(QString selectedTitle READ selectedTitle NOTIFY memberChanged)
    // One entry per day, newest first: {"day": "dd-MMM-y", "items": [{"id",
    // "profileImage", "remarks"}]}.
    Q_PROPERTY(QVariantList mediaDays READ mediaDaysVariant NOTIFY mediaDaysChanged)
    Q_PROPERTY(ImageUploadState* imageUpload READ imageState CONSTANT)
public:
    explicit MemberMedicalInfoController(QObject* parent = nullptr);

    QString selectedTitle() const { return m_selectedTitle; }
    const QList<MediaCombo>& mediaDays() const { return m_mediaDays; }
    QVariantMap parentCallback() const override;

    // The pictures in their order, one group per calendar day of "mediaDate"
    // (the date as stored, whatever its time of day), groups in the order of
    // their first picture.
    static QList<MediaCombo> groupByDay(const QList<MemberMedia>& media);

signals:
    void mediaDaysChanged();

protected:
    QString pageTitle() const override;
    json::Json pageTemplate() const override;
    json::Json pageConditions() const override;
    void readPageArguments(const QVariantMap& args) override;
    QCoro::Task<> fetchTabData(int tab) override;
    void openTabForm(int tab, const QString& formMode, const QString& editReference) override;
    QCoro::Task<> saveTabForm(int formNumber) override;

private:
    QVariantList mediaDaysVariant() const;
    void regroup();

    QString m_selectedTitle;
    QList<MediaCombo> m_mediaDays;
};

} // namespace v1
