// The shared actions with rules of their own: the temporary patient-type
// test, bill lines, the birth-date label, the staff password field, the
// WhatsApp links (percent-encoded), and the frame's booking text and date box.
#include "dataModels/appointment_type.h"
#include "dataModels/prescription_patient.h"
#include "dataModels/transactions.h"
#include "datetime/Age.h"
#include "lockedFiles/sharedActions.h"
#include "lockedFiles/paymentDeskTypes.h"
#include "modules/v2Dashboard/V2DashboardController.h"

#include <gtest/gtest.h>

namespace {

// Each test feeds shared helpers with fixed inputs, often as a table of cases, and compares the
// exact text or flag that comes back. The checks in the loops are EXPECT ones, so one wrong row
// does not hide the rows after it, and most print the row's own text to tell which failed. The
// tests share no state, and dates are passed in as arguments, so results do not hang on the day of
// the run.
TEST(SharedActions, temporaryPatientTypesAreToldByTheirLabelCaseSensitively)
{
    struct Case {
        QString label;
        bool notTemporary;
    };
    const Case cases[] = {
        {"ACUTE - [Numeric Continuous Series]", true},
        {"TEMPORARY - [Temporary Series]", false},
        {"WALK-IN TEMPORARY", false},
        {"Temporary - [Temporary Series]", true}, // another case is not the mark
        {"temporary", true},
        {"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sharedActions::isNotTemporaryPatientType(DropdownItem{"id", c.label}), c.notTemporary)
            << c.label.toStdString();
}

TEST(SharedActions, itemIdAndEditedRow)
{
    EXPECT_TRUE(sharedActions::hasItemId(SearchableDropDown{"t1", "diabetic", "Diabetic", ""}, "t1"));
    EXPECT_FALSE(sharedActions::hasItemId(SearchableDropDown{"t1", "diabetic", "Diabetic", ""}, "T1"));
    // A null row is a valid question with the answer no, so callers need not test for null first.
    EXPECT_FALSE(sharedActions::matchesEditedRow("x", nullptr));
    // The record's id becomes the value and its name the shown text; swapping the two would store
    // the name as the choice.
    const DropdownItem item = sharedActions::dropDownItemFromRecord(QStringLiteral("65e0"), QStringLiteral("UPI"));
    EXPECT_EQ(item.value.toString(), "65e0");
    EXPECT_EQ(item.text, "UPI");
}

TEST(SharedActions, billLines)
{
    struct Case {
        QString symbol;
        double amount;
        QString text;
        bool counts;
    };
    // PLUS and MINUS put their sign before the amount, while another or an empty symbol leaves
    // just the leading space. Whole amounts show no decimals and others show two, so 52.5 becomes
    // 52.50. Digits are grouped the Indian way, the last three and then pairs: 123456.75 gives
    // 1,23,456.75. An amount of 0 still has a text but does not count.
    const Case cases[] = {
        {"PLUS", 350, "+ ₹350", true},
        {"MINUS", 52.5, "- ₹52.50", true},
        {"MINUS", 0, "- ₹0", false},
        {"OTHER", 1250, " ₹1,250", true},
        {"", 123456.75, " ₹1,23,456.75", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sharedActions::calculationFactorAmount(c.symbol, c.amount), c.text) << c.text.toStdString();
        // The payment desk's own type and the stored record have separate overloads, which must
        // agree for the same amount.
        EXPECT_EQ(sharedActions::isNonZeroFactor(paymentDesk::CalculationFactors("Consultation", c.amount, c.symbol, {})),
            c.counts);
        // The symbol is left unset here, so the answer has to come from the amount.
        CalculationFactors stored;
        stored.amount = c.amount;
        EXPECT_EQ(sharedActions::isNonZeroFactor(stored), c.counts);
    }
}

TEST(SharedActions, birthDateLabelCountsYearsMonthsDays)
{
    struct Case {
        QDate birth, today;
        QString label;
    };
    // Whole years are counted first, then whole months, then the days left. From 14 May 1990 to 6
    // June 2024 it is 34 years to 14 May 2024, no full month, then 23 days. From 31 January 2024
    // one month ends on 29 February, as February has no 31st, and 1 March is one day later. A
    // birth date in the future counts as zero instead of going negative.
    const Case cases[] = {
        {{1990, 5, 14}, {2024, 6, 6}, "Date Of Birth [Age : Years: 34, Months: 0, Days: 23]"},
        {{2024, 6, 6}, {2024, 6, 6}, "Date Of Birth [Age : Years: 0, Months: 0, Days: 0]"},
        {{2024, 1, 31}, {2024, 3, 1}, "Date Of Birth [Age : Years: 0, Months: 1, Days: 1]"},
        {{2000, 12, 25}, {2024, 1, 5}, "Date Of Birth [Age : Years: 23, Months: 0, Days: 11]"},
        {{2030, 1, 1}, {2024, 1, 1}, "Date Of Birth [Age : Years: 0, Months: 0, Days: 0]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sharedActions::birthDateLabel(c.birth, c.today).value_or("none"), c.label) << c.label.toStdString();
    // An empty date leaves the label as it is.
    EXPECT_FALSE(sharedActions::birthDateLabel(QDate(), QDate(2024, 1, 1)).has_value());
}

TEST(SharedActions, staffPasswordFieldOnlyWhileChanging)
{
    EXPECT_FALSE(sharedActions::staffPasswordField(false).has_value());
    const auto field = sharedActions::staffPasswordField(true);
    ASSERT_TRUE(field.has_value());
    EXPECT_EQ(field->name, "staffPassword");
    EXPECT_EQ(field->kind, "password");
    EXPECT_EQ(field->label, "Password");
    EXPECT_EQ(field->hint, "******");
    EXPECT_TRUE(field->validateOnChange);
    // Runs the validators in their order and returns the first message; an empty string from a
    // validator means it passed, and an empty result means they all did.
    const auto firstError = [&](const QString& value) {
        for (const auto& check : field->validators) {
            const QString error = check(value);
            if (!error.isEmpty())
                return error;
        }
        return QString();
    };
    // The order of the validators matters: an empty value would also be too short, yet the message
    // about emptiness must be the one shown. Five characters are refused and six accepted, which
    // fixes the least length at six.
    EXPECT_EQ(firstError(""), "This field cannot be empty.");
    EXPECT_FALSE(firstError("12345").isEmpty());
    EXPECT_TRUE(firstError("123456").isEmpty());
}

TEST(SharedActions, whatsAppLinksKeepTheNumberInThePath)
{
    struct Case {
        QString text;
        QString url;
    };
    // A slash, a question mark or a hash typed into the number is percent-encoded, so it stays
    // part of the single path segment and cannot start another segment, a query or a fragment. The
    // "=" needs no encoding inside a path and stays.
    const Case cases[] = {
        {"919876501234", "https://wa.me/919876501234"},
        {"91/98765", "https://wa.me/91%2F98765"},
        {"91987?text=hi", "https://wa.me/91987%3Ftext=hi"},
        {"91987#frag", "https://wa.me/91987%23frag"},
        {"91 98765 01234", "https://wa.me/91%2098765%2001234"},
        {"../evil.example/x", "https://wa.me/..%2Fevil.example%2Fx"},
    };
    for (const Case& c : cases) {
        const QUrl url = sharedActions::followUpChatUrl(c.text);
        // FullyEncoded is needed for the comparison, because the default form decodes some
        // escapes, such as %20 to a space, and would hide what is really sent.
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), c.url) << c.text.toStdString();
        EXPECT_EQ(url.host(), "wa.me");
        EXPECT_EQ(url.query(), "");
        EXPECT_EQ(url.fragment(), "");
        EXPECT_EQ(sharedActions::supportChatUrl(c.text), url);
    }
}

TEST(V2Frame, bookingTextNamesTheTypeElseTheBookingChannel)
{
    AppointmentType consultation;
    consultation.id = "t1";
    consultation.name = "Consultation";
    const QList<AppointmentType> types{consultation};
    PrescriptionAndPatient visit;
    visit.bookedVia = "APP";
    visit.appType = "t1";
    EXPECT_EQ(V2DashboardController::bookingText(visit, types), "Consultation");
    // An id with no match in the list, as after a type was deleted, falls back to the booking
    // channel, and so does a visit with no type at all.
    visit.appType = "deleted";
    EXPECT_EQ(V2DashboardController::bookingText(visit, types), "B: APP");
    visit.appType.reset();
    EXPECT_EQ(V2DashboardController::bookingText(visit, types), "B: APP");
}

TEST(V2Frame, dateBoxShowsTheLocalDate)
{
    // Half a minute before midnight and five seconds after it, a conversion to UTC would show the
    // neighbouring day in many time zones, so these two moments catch it.
    const QDateTime late(QDate(2026, 12, 31), QTime(23, 59, 30), Qt::LocalTime);
    const QVariantMap box = V2DashboardController::dateBoxTexts(late);
    EXPECT_EQ(box.value("day").toString(), "31");
    EXPECT_EQ(box.value("monthYear").toString(), "Dec - 2026");
    const QDateTime early(QDate(2027, 1, 1), QTime(0, 0, 5), Qt::LocalTime);
    // The day is padded to two digits.
    EXPECT_EQ(V2DashboardController::dateBoxTexts(early).value("day").toString(), "01");
}

} // namespace
