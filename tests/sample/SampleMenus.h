#pragma once
// Every screen of each edition's side menu, in the menu's order, and the
// new-record forms their buttons open ("route>button"), below the edition's
// frame: what a walk of every screen goes through.
#include <QString>
#include <QStringList>

namespace sampleMenus {

inline const QString standardFrame = QStringLiteral("/dashboard");
inline const QString professionalFrame = QStringLiteral("/v2-dashboard");

inline QStringList standardScreens()
{
    return {"/home-page", "/register-enquiry", "/clinic-opd", "/clinic-payment", "/clinic-pharmacy", "/cabin",
        "/clinic-print", "/opd-register", "/tentative-follow-ups", "/materia-medica", "/general-notes",
        "/clipboard-manager", "/calendar-appointment", "/patient-enquiry", "/chronic-series", "/medicine-patient",
        "/pack-payments", "/login-controls", "/biz-settings"};
}

inline QStringList standardForms()
{
    return {"/register-enquiry>addNewButton", "/materia-medica>addNewButton", "/chronic-series>addNewButton",
        "/login-controls>addNewButton"};
}

inline QStringList professionalScreens()
{
    return {"/v2-home", "/all-patients", "/all-bookings", "/payment-desk", "/pharmacy-desk", "/cabin-waiting",
        "/all-prints", "/all-payments", "/all-confirmed", "/all-pending-payment", "/all-tentative", "/clipboards",
        "/quick-notes", "/master-patient-series", "/master-medicine-tags", "/master-appointment-payment",
        "/master-clinic-schedule", "/master-staff-manager", "/master-business-setting"};
}

inline QStringList professionalForms()
{
    return {"/all-patients>addPatientButton", "/master-medicine-tags>addNewButton",
        "/master-patient-series>addNewButton", "/master-appointment-payment>addNewButton",
        "/master-staff-manager>addNewButton", "/clipboards>addNewButton"};
}

} // namespace sampleMenus
