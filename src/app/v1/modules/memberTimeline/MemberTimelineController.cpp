/*
 * Gives the member page base what it needs to list one member's "Writing" media, and runs the
 * delete of a single page. A delete goes from the confirmation to a PUT that sets status 0, then
 * to a fresh load of tab 0. The list asks for status 1, so a page deleted this way no longer
 * matches it.
 */
#include "v1/modules/memberTimeline/MemberTimelineController.h"

#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/listQuery.h"
#include "v1/dataModels/member_media.h"

namespace v1 {

MemberTimelineController::MemberTimelineController(QObject* parent)
    : MemberPageController(QStringLiteral("/member-timeline"), 20, parent)
{
    addTab({.title = QString(), .query = json::Json::object(), .parser = listParserOf<MemberMedia>(memberMediaFromJson)});
}

QString MemberTimelineController::pageTitle() const
{
    return memberName() + QStringLiteral("'s Writing Pad");
}

json::Json MemberTimelineController::pageTemplate() const
{
    return listQuery::listTemplate(QStringLiteral("MemberMedia"), json::Json{{"mediaDate", -1}}, 20, pageTitle());
}

json::Json MemberTimelineController::pageConditions() const
{
    // The three conditions belong together: the member, the kind of entry, and status 1, the
    // counterpart of the 0 that deleteBody writes.
    return json::Json::array({json::Json{{"memberId", memberId().toStdString()}},
        json::Json{{"entryType", "Writing"}}, json::Json{{"status", 1}}});
}

json::Json MemberTimelineController::deleteBody(const QString& mediaId)
{
    json::Json body = json::Json::object();
    body["useModel"] = "MemberMedia";
    body["useWhere"] = json::Json::object();
    body["useMessage"] = "Media Entry";
    body["useData"] = json::Json{{"status", 0}};
    body["useUpdateWhere"] = mediaId.toStdString();
    body["skipMiddleWare"] = true;
    body["isDelete"] = true;
    return body;
}

QString MemberTimelineController::mediaDay(int row) const
{
    const RecordListModel* model = tabData(0);
    if (!model || row < 0 || row >= model->count())
        return {};
    const auto& media = model->records<MemberMedia>();
    // A row outside the list or a page without a date gives an empty text, so callers need no
    // check of their own.
    return row < media.size() && !media[row].mediaDate.isNull() ? DateTimeHandler::formatDateForDisplay(media[row].mediaDate)
                                                                : QString();
}

void MemberTimelineController::deleteMedia(const QString& mediaId)
{
    // The dropped task does not stop the coroutine; deletePage runs on by itself and takes its id
    // by value because the caller's string may be gone by then.
    auto task = deletePage(mediaId);
    (void)task;
}

QCoro::Task<> MemberTimelineController::deletePage(QString mediaId)
{
    // An empty id sends nothing, and neither does a call made while an earlier delete waits for
    // its answer.
    if (m_deleting || mediaId.isEmpty())
        co_return;
    // The controller can be destroyed while the dialog or the request is open, so the guarded
    // pointer is tested after each wait before members are touched.
    QPointer<MemberTimelineController> self(this);
    const QString message = QStringLiteral("You won't be able to revert this!");
    const QString okText = QStringLiteral("Delete");
    const bool confirmed = co_await commonWidgets::confirmDialog(message, okText, true);
    if (!self || !confirmed)
        co_return;
    self->m_deleting = true;
    try {
        json::Json body = deleteBody(mediaId);
        const json::Json answer = co_await BasicApiProvider::jsonApi(
            QStringLiteral("common/updateOne"), QStringLiteral("PUT"), std::move(body), true);
        commonWidgets::myMaterialBanner(answer);
    } catch (...) {
        // Shown by the REST client; the list is loaded again all the same.
    }
    if (!self)
        co_return;
    // Reached after success and failure alike; left set, the flag would block every later delete.
    self->m_deleting = false;
    commonUtils::resetThenFetchNewData(self, 0);
}

} // namespace v1
