/*
 * Gives the lists of booked visits their shared row texts and row actions. A row is addressed by
 * tab and row index and looked up through visitAt; when that yields null, the texts come back
 * empty and the actions stop without effect. The visit record carries its patient in patientId,
 * which supplies the names, numbers and patient type. The template copy also needs the app-wide
 * state and reports back through a delayed signal.
 */
#include "modules/allBookings/VisitListController.h"

#include "dataModels/prescription_patient.h"
#include "datetime/Age.h"
#include "dynamicFiles/dynamicUtils.h"
#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

VisitListController::VisitListController(QObject* parent) : TabbedListController(listQuery::Edition::V2, parent) {}

VisitListController::~VisitListController() = default;

const PrescriptionAndPatient* VisitListController::visitAt(int tab, int row) const
{
    return recordAt<PrescriptionAndPatient>(row, tab);
}

json::Json VisitListController::patientSearch(const QString& text)
{
    // The nullptr becomes a JSON null, so a body built with this result still has its key, with
    // null as the value.
    if (text.isEmpty())
        return nullptr;
    return json::Json{{"searchText", commonUtils::escapeRegex(text).toStdString()}};
}

QString VisitListController::whatsAppNumber(int tab, int row) const
{
    const PrescriptionAndPatient* v = visitAt(tab, row);
    return v ? commonUtils::getWhatsAppNumber(v->patientId.whatsapp) : QString();
}

void VisitListController::openWhatsAppChat(int tab, int row)
{
    const QString number = whatsAppNumber(tab, row);
    // Empty stands for a missing row as well as for a patient without a number.
    if (number.isEmpty())
        return;
    try {
        UrlHelper::launchInBrowser(UrlHelper::whatsAppChatUrl(number, AppSettings::current().whatsAppHost));
    } catch (const UrlLaunchError&) {
        // The desktop refused the chat; nothing else to do.
    }
}

QString VisitListController::todayDatePlaceholder()
{
    return DateTimeHandler::formatDateForDisplay(QDate::currentDate());
}

void VisitListController::copyClipboardTemplate(int tab, int row, int templateIndex)
{
    const PrescriptionAndPatient* v = visitAt(tab, row);
    auto* state = GlobalStateController::find();
    // The index comes from the screen and may not fit the current list: with 3 templates, 0 to 2
    // pass and 3 or -1 copies nothing.
    if (!v || !state || templateIndex < 0 || templateIndex >= state->clipboardList().size())
        return;
    const Patient& p = v->patientId;
    const Clipboard clip = state->clipboardList().at(templateIndex);
    TextTemplateValues values;
    values.regNo = p.regNo;
    values.name = p.name;
    values.favourOf = p.favourOf;
    values.favourName = p.favourName;
    values.contact = p.contact.countryCode + p.contact.number;
    values.age = age::text(age::between(p.dob.date(), QDate::currentDate()));
    values.address = p.address;
    values.tehsil = p.personalInfo.tehsil;
    values.district = p.personalInfo.district;
    values.todayDate = todayDatePlaceholder();
    if (QClipboard* board = QGuiApplication::clipboard())
        board->setText(commonUtils::fillTextTemplate(clip.clipBody, values));
    // The message text is built now, so the delayed signal does not depend on the row still being
    // loaded.
    QPointer<VisitListController> self(this);
    const QString text = QStringLiteral("Copied: ") + clip.clipTitle;
    QTimer::singleShot(100, this, [self, text] {
        if (self)
            emit self->copiedSnack(text);
    });
}

QString VisitListController::typeLabel(int tab, int row) const
{
    const PrescriptionAndPatient* v = visitAt(tab, row);
    if (!v)
        return QString();
    // Without the app-wide state, without a type on the visit, or with an id that the list lacks,
    // control falls through to the "B: " text.
    if (auto* state = GlobalStateController::find(); state && v->appType && !v->appType->isEmpty())
        for (const AppointmentType& t : state->appointmentTypeList())
            if (t.id == *v->appType)
                return t.name;
    return QStringLiteral("B: ") + v->bookedVia;
}

QString VisitListController::typeAndStaff(int tab, int row) const
{
    const PrescriptionAndPatient* v = visitAt(tab, row);
    if (!v)
        return QString();
    const QString staff = AppState::staffName(listQuery::Edition::V2, v->bookedFor);
    // A patient type "New" with no staff name found gives " New | -".
    return QStringLiteral(" ") + v->patientId.patientType.name + QStringLiteral(" | ") + (staff.isEmpty() ? QStringLiteral("-") : staff);
}

QString VisitListController::dateAndSlot(int tab, int row) const
{
    const PrescriptionAndPatient* v = visitAt(tab, row);
    if (!v)
        return QString();
    return DateTimeHandler::formatDateForUser(DateTimeHandler::formatDate(v->appDate)) + dynamicUtils::formatSlotRange(v->slotId);
}
