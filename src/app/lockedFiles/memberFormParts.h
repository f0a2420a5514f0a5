#pragma once
// The parts that the member registration forms share (the register's and the
// enquiry-to-registration form of v1, the patient registration of v2): the
// picture cell, the birth date with its age label and manual-age sheet, and
// the type-ahead cells (each edition feeds their suggestions).
#include "json/Json.h"
#include "lockedFiles/formModel.h"

#include <QDate>
#include <QPointer>
#include <QString>

class ImageUploadState;
class PhoneInput;

namespace memberForm {

// Field names of the shared cells.
inline const QString pictureField = QStringLiteral("profilePicture");
inline const QString dobField = QStringLiteral("memberDob");
inline const QString tehsilField = QStringLiteral("memberTehsilHelp");
inline const QString districtField = QStringLiteral("memberDistrictHelp");
inline const QString occupationField = QStringLiteral("memberOccupationHelp");

// A text counts as empty when it is absent, empty or the text "null".
bool isBlank(const QVariant& value);

// "Date Of Birth", or with a chosen day "Date Of Birth [Age : Years: y,
// Months: m, Days: d]" (the age from that day to `today`).
QString birthDateLabel(const QString& day, const QDate& today = QDate::currentDate());
// The birth day a manual age gives: 1 January of (this year - age), "yyyy-MM-dd".
QString manualAgeBirthDay(int age, const QDate& today = QDate::currentDate());

// The cells (not among the form's values where they carry none).
FormModel::Field pictureCell(ImageUploadState* upload);
FormModel::Field dobCell(const QString& day);
FormModel::Field typeAheadCell(const QString& name, const QString& label, const QString& text);
FormModel::Field headingCell(const QString& name, const QString& title);

// The member field a type-ahead cell suggests from ("memberTehsilHelp" ->
// "memberTehsil"); empty for other names.
QString suggestionSource(const QString& cellName);

// Follows a change of the birth-date cell: its label shows the age.
void onBirthDateChanged(FormModel& form);

// Opens the sheet "Manual Age For Date of Birth"; "Update" with an age sets the
// birth-date cell `field` (and so its label).
void openManualAgeSheet(QPointer<FormModel> form, const QString& field = dobField);

// The keys every registration save sets over the form's values: the three
// type-ahead texts as "memberTehsil", "memberDistrict", "memberOccupation",
// "appointDate" today, "appointTime" and "checkIn" now ("HH:mm"), "memberDob"
// as "yyyy-MM-dd" (today when not chosen).
void setVisitKeys(json::Json& values, const FormModel& form);

// The clinic's phone region from its calling code and number ("IN" when
// they do not read).
QString clinicRegion(const QString& callingCode, const QString& number);
// Puts a stored phone number (calling code and number) into `input`, in
// `region` when it does not read as an international number.
void loadPhone(PhoneInput& input, const QString& callingCode, const QString& number, const QString& region);
// The WhatsApp cell `field`'s mark of the number's status: "UNVERIFIED",
// "VERIFIED", or a failure for anything else.
void setWhatsAppStatusMark(FormModel& form, const QString& field, const QString& status);

// The value of a text cell as text.
QString textOf(const FormModel& form, const QString& name);

} // namespace memberForm
