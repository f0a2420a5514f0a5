// Passwords and one-time codes held by records never reach debug or log text.
#include "RecordChecks.h"

#include "v1/dataModels/appointment.h"
#include "v1/dataModels/member_info.h"
#include "v1/dataModels/payment_transaction.h"
#include "v1/dataModels/single_staff_info.h"
#include "v1/dataModels/staff_info.h"

#include <QDebug>

using namespace recordtest;

namespace {

// The temporary QDebug is gone at the end of its statement, so the text is complete before it is
// returned.
template <class T>
QString debugText(const T& record)
{
    QString out;
    QDebug(&out) << record;
    return out;
}

// Qt takes a plain function as message handler, so the messages have to be collected outside the
// test body.
QStringList captured;
void capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    captured.append(message);
}

// The marker must be present as well, otherwise text that left the field out altogether would
// pass. The failure message does not show the secret.
void expectHidden(const QString& text, const QStringList& secrets)
{
    EXPECT_FALSE(text.isEmpty());
    for (const QString& secret : secrets)
        EXPECT_FALSE(text.contains(secret)) << "a secret value reached the text";
    EXPECT_TRUE(text.contains(QLatin1String(json::kRedacted)));
}

} // namespace

TEST(RecordLogForm, StaffPasswordAndCodeAreFiltered)
{
    const QList<v1::StaffInfo> staff = v1::staffInfoFromJson(fixtureText("staff_info.json"));
    const v1::SingleStaffInfo me = v1::singleStaffInfoFromJson(fixtureText("single_staff_info.json"));
    // Shows that the record really holds the value; were it dropped on reading, the checks below
    // would prove nothing.
    ASSERT_EQ(staff.at(0).staffPassword, "Kx9#trellis-owl"); // held as received
    const QStringList secrets{"Kx9#trellis-owl", "482913", "amber-Lantern-77", "771204"};
    for (const v1::StaffInfo& s : staff) {
        expectHidden(debugText(s), secrets);
        expectHidden(rec::toLogString(s), secrets);
        EXPECT_TRUE(debugText(s).contains(s.staffName)); // the rest stays readable
    }
    expectHidden(debugText(me), secrets);
}

// Visits and payments carry a member inside, so the text of the outer record must filter the inner
// one too.
TEST(RecordLogForm, MemberPasswordIsFilteredAlsoWhenEmbedded)
{
    const QStringList secrets{"memb-Secret-4411", "nk!Pass-2024"};
    for (const v1::MemberInfo& m : v1::memberInfoFromJson(fixtureText("member_info.json")))
        expectHidden(debugText(m), secrets);
    for (const v1::Appointment& a : v1::appointmentFromJson(fixtureText("appointment.json"))) {
        expectHidden(debugText(a), secrets);
        expectHidden(debugText(a.patient), secrets);
        EXPECT_TRUE(debugText(a).contains(a.patient.memberName));
    }
    for (const v1::PaymentTransaction& p : v1::paymentTransactionFromJson(fixtureText("payment_transaction.json"))) {
        expectHidden(debugText(p), secrets);
        // Needs a member in each sample payment.
        expectHidden(debugText(*p.memberId), secrets);
    }
}

TEST(RecordLogForm, MessageHandlerSeesNoPassword)
{
    // A repeated run in the same process would otherwise add to the old messages.
    captured.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    qDebug() << v1::staffInfoFromJson(fixtureText("staff_info.json")).at(0);
    qWarning() << v1::appointmentFromJson(fixtureText("appointment.json")).at(0);
    // Restored before the assertions: a failed ASSERT leaves the test at once and would keep
    // capture installed for later tests.
    qInstallMessageHandler(previous);
    ASSERT_EQ(captured.size(), 2);
    expectHidden(captured.join('\n'), {"Kx9#trellis-owl", "482913", "memb-Secret-4411"});
}
