#pragma once
// The writing-pad pages of one member, newest first; a page is shown large on
// a tap and can be deleted (soft delete) after a confirmation.
#include "v1/modules/memberProfile/MemberPageController.h"

namespace v1 {

class MemberTimelineController : public v1::MemberPageController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by MemberTimelineBinding")
public:
    explicit MemberTimelineController(QObject* parent = nullptr);

    // The delete of a page: "Are you sure?" / "You won't be able to revert
    // this!" with "Delete"; then the soft delete, its message, and the list
    // again from page 1 (also after a failed request).
    Q_INVOKABLE void deleteMedia(const QString& mediaId);
    QCoro::Task<> deletePage(QString mediaId);
    static json::Json deleteBody(const QString& mediaId);
    // The page's date as stored, "dd-MMM-y".
    Q_INVOKABLE QString mediaDay(int row) const;

protected:
    QString pageTitle() const override;
    json::Json pageTemplate() const override;
    json::Json pageConditions() const override;

private:
    bool m_deleting = false;
};

} // namespace v1
