/*
 * Builds the application's route table: a tree of Route values, each tying a path to a controller
 * type, a QML view named by module and type, and a binding that registers the controller. Small
 * functions make the branches, and buildRoutes joins them, with the sign-in chain below "/login"
 * and one subtree below each workspace frame. Screens needed below several lists stand in
 * patientActions and memberActions. The public functions keep their results in function-local
 * statics, so each list is built on its first call and handed out by reference afterwards.
 */
#include "routes/appPages.h"

#include "dynamicFiles/otherPrescription/OtherPrescriptionBinding.h"
#include "dynamicFiles/scheduleManager/ScheduleManagerBinding.h"
#include "dynamicFiles/share/ShareBinding.h"
#include "dynamicFiles/v2CommonArea/V2CommonAreaBinding.h"
#include "modules/v2Dashboard/V2DashboardBinding.h"
#include "modules/v2Home/V2HomeBinding.h"
#include "modules/allPatients/AllPatientsBinding.h"
#include "modules/allBookings/AllBookingsBinding.h"
#include "modules/allConfirmed/AllConfirmedBinding.h"
#include "modules/allTentative/AllTentativeBinding.h"
#include "modules/cabinWaiting/CabinWaitingBinding.h"
#include "modules/allPayments/AllPaymentsBinding.h"
#include "modules/bookingManager/BookingManagerBinding.h"
#include "modules/cabinPrescription/CabinPrescriptionBinding.h"
#include "modules/patientMedia/PatientMediaBinding.h"
#include "modules/patientPrescriptions/PatientPrescriptionsBinding.h"
#include "modules/patientAccounts/PatientAccountsBinding.h"
#include "modules/paymentDesk/PaymentDeskBinding.h"
#include "modules/pharmacyDesk/PharmacyDeskBinding.h"
#include "modules/allPrints/AllPrintsBinding.h"
#include "modules/allPendingPayment/AllPendingPaymentBinding.h"
#include "modules/clipboards/ClipboardsBinding.h"
#include "modules/quickNotes/QuickNotesBinding.h"
#include "modules/_master/appointmentPayment/AppointmentPaymentBinding.h"
#include "modules/_master/clinicSchedule/ClinicScheduleBinding.h"
#include "modules/_master/patientSeries/PatientSeriesBinding.h"
#include "modules/_master/medicineTags/MedicineTagsBinding.h"
#include "modules/_master/staffManager/StaffManagerBinding.h"
#include "modules/_auth/forgetForm/ForgetFormBinding.h"
#include "modules/_master/businessSetting/BusinessSettingBinding.h"
#include "modules/_auth/forgetInit/ForgetInitBinding.h"
#include "modules/_auth/forgetOtp/ForgetOtpBinding.h"
#include "modules/_auth/login/LoginBinding.h"
#include "modules/_auth/signUpForm/SignUpFormBinding.h"
#include "modules/_auth/signUpInit/SignUpInitBinding.h"
#include "modules/_auth/signUpOtp/SignUpOtpBinding.h"
#include "modules/networkIssue/NetworkIssueBinding.h"
#include "modules/notFound/NotFoundBinding.h"
#include "modules/splash/SplashBinding.h"
#include "modules/walkthrough/WalkthroughBinding.h"
#include "routes/routeGuards.h"
#include "v1/dynamicFiles/commonArea/CommonAreaBinding.h"
#include "v1/dynamicFiles/dashboard/DashboardBinding.h"
#include "v1/dynamicFiles/print/PrintBinding.h"
#include "v1/modules/homePage/HomePageBinding.h"
#include "v1/modules/patientEnquiry/PatientEnquiryBinding.h"
#include "v1/modules/registerEnquiry/RegisterEnquiryBinding.h"
#include "v1/modules/appUpdate/AppUpdateBinding.h"
#include "v1/modules/bizSettings/BizSettingsBinding.h"
#include "v1/modules/cabin/CabinBinding.h"
#include "v1/modules/prescription/PrescriptionBinding.h"
#include "v1/modules/editPrescription/EditPrescriptionBinding.h"
#include "v1/modules/calendarAppointment/CalendarAppointmentBinding.h"
#include "v1/modules/clinicOpd/ClinicOpdBinding.h"
#include "v1/modules/clinicPayment/ClinicPaymentBinding.h"
#include "v1/modules/clinicPharmacy/ClinicPharmacyBinding.h"
#include "v1/modules/clinicPrint/ClinicPrintBinding.h"
#include "v1/modules/opdRegister/OpdRegisterBinding.h"
#include "v1/modules/memberAccounts/MemberAccountsBinding.h"
#include "v1/modules/memberMedicalInfo/MemberMedicalInfoBinding.h"
#include "v1/modules/memberProfile/MemberProfileBinding.h"
#include "v1/modules/memberTimeline/MemberTimelineBinding.h"
#include "v1/modules/tentativeFollowUps/TentativeFollowUpsBinding.h"
#include "v1/modules/chronicSeries/ChronicSeriesBinding.h"
#include "v1/modules/clipboardManager/ClipboardManagerBinding.h"
#include "v1/modules/generalNotes/GeneralNotesBinding.h"
#include "v1/modules/loginControls/LoginControlsBinding.h"
#include "v1/modules/materiaMedica/MateriaMedicaBinding.h"
#include "v1/modules/medicinePatient/MedicinePatientBinding.h"
#include "v1/modules/packPayments/PackPaymentsBinding.h"

#include <memory>

namespace {

// The QML module of the screens outside v1. This constant and the next are set during static
// initialisation, and C++ does not order that between source files. AppPages must therefore not be
// called from the static initialiser of another file, where the table could be built with empty
// module names and would then keep them.
const QString app = QStringLiteral("Quelvo");
// The QML module of the v1 screens, whose controllers and bindings sit in namespace v1. A route
// with a v1 controller has to name this module wherever it stands in the tree, as "/app-update"
// does at the top level.
const QString appV1 = QStringLiteral("Quelvo.V1");

// Makes the guard of the two workspace frames. It is returned as its RouteGuard base, so the table
// does not depend on the concrete type beyond this function. Each call allocates a new guard, so
// "/dashboard" and "/v2-dashboard" hold separate objects and state kept in one would not show in
// the other.
std::shared_ptr<RouteGuard> ensureAuthorized()
{
    return std::make_shared<EnsureAuthorizedMiddleware>();
}

// Makes the guard of "/walkthrough", "/login" and the six routes of signInRoutes. It is called
// once for each of these, which gives eight separate guards.
std::shared_ptr<RouteGuard> notAuthorized()
{
    return std::make_shared<NotAuthorizedMiddleware>();
}

// The screens of the v1 workspace, in the order of the route table.
Route v1CommonArea()
{
    // A function makes this route because it is needed in three places: directly below the v1
    // frame and, through memberActions, below "/register-enquiry" and "/cabin". A change to its
    // view or binding here reaches all three.
    return Route(QStringLiteral("/common-area"))
        .view<v1::CommonAreaController>(appV1, QStringLiteral("CommonAreaView"))
        .binding(v1::CommonAreaBinding{});
}

// The print page is listed below "/clinic-print" and, through memberActions, below
// "/register-enquiry" and "/cabin". Unlike the common area it is not a direct child of the frame.
Route v1Print()
{
    return Route(QStringLiteral("/print"))
        .view<v1::PrintController>(appV1, QStringLiteral("PrintView"))
        .binding(v1::PrintBinding{});
}

// Makes the list that buildRoutes hangs below "/dashboard". None of these routes sets a guard of
// its own; the guard is set on the frame. "/home-page" has to stay in this list under the same
// path, because the frame names it as its outlet.
QList<Route> dashboardChildren()
{
    // In each entry the controller type given to view must be the one its binding registers. The
    // compiler checks that the C++ types exist, but module and view names are plain strings, so a
    // misspelt view name still compiles. "/register-enquiry" and "/cabin" take the shared member
    // screens as children, and "/clinic-print" takes the print page alone.
    return {
        v1CommonArea(),
        Route(QStringLiteral("/prescription"))
            .view<v1::PrescriptionController>(appV1, QStringLiteral("PrescriptionView"))
            .binding(v1::PrescriptionBinding{}),
        Route(QStringLiteral("/home-page"))
            .view<v1::HomePageController>(appV1, QStringLiteral("HomePageView"))
            .binding(v1::HomePageBinding{}),
        Route(QStringLiteral("/register-enquiry"))
            .view<v1::RegisterEnquiryController>(appV1, QStringLiteral("RegisterEnquiryView"))
            .binding(v1::RegisterEnquiryBinding{})
            .children(AppPages::memberActions()),
        Route(QStringLiteral("/clinic-opd"))
            .view<v1::ClinicOpdController>(appV1, QStringLiteral("ClinicOpdView"))
            .binding(v1::ClinicOpdBinding{}),
        Route(QStringLiteral("/clinic-payment"))
            .view<v1::ClinicPaymentController>(appV1, QStringLiteral("ClinicPaymentView"))
            .binding(v1::ClinicPaymentBinding{}),
        Route(QStringLiteral("/clinic-pharmacy"))
            .view<v1::ClinicPharmacyController>(appV1, QStringLiteral("ClinicPharmacyView"))
            .binding(v1::ClinicPharmacyBinding{}),
        Route(QStringLiteral("/cabin"))
            .view<v1::CabinController>(appV1, QStringLiteral("CabinView"))
            .binding(v1::CabinBinding{})
            .children(AppPages::memberActions()),
        Route(QStringLiteral("/clinic-print"))
            .view<v1::ClinicPrintController>(appV1, QStringLiteral("ClinicPrintView"))
            .binding(v1::ClinicPrintBinding{})
            .children({v1Print()}),
        Route(QStringLiteral("/opd-register"))
            .view<v1::OpdRegisterController>(appV1, QStringLiteral("OpdRegisterView"))
            .binding(v1::OpdRegisterBinding{}),
        Route(QStringLiteral("/tentative-follow-ups"))
            .view<v1::TentativeFollowUpsController>(appV1, QStringLiteral("TentativeFollowUpsView"))
            .binding(v1::TentativeFollowUpsBinding{}),
        Route(QStringLiteral("/materia-medica"))
            .view<v1::MateriaMedicaController>(appV1, QStringLiteral("MateriaMedicaView"))
            .binding(v1::MateriaMedicaBinding{}),
        Route(QStringLiteral("/general-notes"))
            .view<v1::GeneralNotesController>(appV1, QStringLiteral("GeneralNotesView"))
            .binding(v1::GeneralNotesBinding{}),
        Route(QStringLiteral("/clipboard-manager"))
            .view<v1::ClipboardManagerController>(appV1, QStringLiteral("ClipboardManagerView"))
            .binding(v1::ClipboardManagerBinding{}),
        Route(QStringLiteral("/calendar-appointment"))
            .view<v1::CalendarAppointmentController>(appV1, QStringLiteral("CalendarAppointmentView"))
            .binding(v1::CalendarAppointmentBinding{}),
        Route(QStringLiteral("/patient-enquiry"))
            .view<v1::PatientEnquiryController>(appV1, QStringLiteral("PatientEnquiryView"))
            .binding(v1::PatientEnquiryBinding{}),
        Route(QStringLiteral("/chronic-series"))
            .view<v1::ChronicSeriesController>(appV1, QStringLiteral("ChronicSeriesView"))
            .binding(v1::ChronicSeriesBinding{}),
        Route(QStringLiteral("/medicine-patient"))
            .view<v1::MedicinePatientController>(appV1, QStringLiteral("MedicinePatientView"))
            .binding(v1::MedicinePatientBinding{}),
        Route(QStringLiteral("/pack-payments"))
            .view<v1::PackPaymentsController>(appV1, QStringLiteral("PackPaymentsView"))
            .binding(v1::PackPaymentsBinding{}),
        Route(QStringLiteral("/login-controls"))
            .view<v1::LoginControlsController>(appV1, QStringLiteral("LoginControlsView"))
            .binding(v1::LoginControlsBinding{}),
        Route(QStringLiteral("/biz-settings"))
            .view<v1::BizSettingsController>(appV1, QStringLiteral("BizSettingsView"))
            .binding(v1::BizSettingsBinding{}),
    };
}

// The generic form page and the PDF share screen of the v2 workspace, each
// reachable below the frame and below the lists that open them.
Route v2CommonArea()
{
    // Used six times: once directly below the frame and once below each of the five lists that
    // take patientActions. Those are "/all-patients", "/all-bookings", "/payment-desk",
    // "/cabin-waiting" and "/all-pending-payment".
    return Route(QStringLiteral("/v2-common-area"))
        .view<V2CommonAreaController>(app, QStringLiteral("V2CommonAreaView"))
        .binding(V2CommonAreaBinding{});
}

// The share screen is also used six times, but not directly below the frame: five times through
// patientActions and once as the only child of "/all-prints".
Route v2Share()
{
    return Route(QStringLiteral("/share"))
        .view<ShareController>(app, QStringLiteral("ShareView"))
        .binding(ShareBinding{});
}

// The screens of the v2 workspace.
QList<Route> v2DashboardChildren()
{
    // The entries come in three shapes. Most are plain leaves, five carry the whole of
    // patientActions, and two have a single child of their own: "/all-prints" with the share
    // screen and "/master-clinic-schedule" with "/schedule-manager". As in the v1 list, no entry
    // sets a guard. "/v2-home" must keep its path, since the v2 frame names it as its outlet.
    return {
        v2CommonArea(),
        Route(QStringLiteral("/cabin-prescription"))
            .view<CabinPrescriptionController>(app, QStringLiteral("CabinPrescriptionView"))
            .binding(CabinPrescriptionBinding{}),
        Route(QStringLiteral("/v2-home"))
            .view<V2HomeController>(app, QStringLiteral("V2HomeView"))
            .binding(V2HomeBinding{}),
        Route(QStringLiteral("/all-patients"))
            .view<AllPatientsController>(app, QStringLiteral("AllPatientsView"))
            .binding(AllPatientsBinding{})
            .children(AppPages::patientActions()),
        Route(QStringLiteral("/all-bookings"))
            .view<AllBookingsController>(app, QStringLiteral("AllBookingsView"))
            .binding(AllBookingsBinding{})
            .children(AppPages::patientActions()),
        Route(QStringLiteral("/payment-desk"))
            .view<PaymentDeskController>(app, QStringLiteral("PaymentDeskView"))
            .binding(PaymentDeskBinding{})
            .children(AppPages::patientActions()),
        Route(QStringLiteral("/pharmacy-desk"))
            .view<PharmacyDeskController>(app, QStringLiteral("PharmacyDeskView"))
            .binding(PharmacyDeskBinding{}),
        Route(QStringLiteral("/cabin-waiting"))
            .view<CabinWaitingController>(app, QStringLiteral("CabinWaitingView"))
            .binding(CabinWaitingBinding{})
            .children(AppPages::patientActions()),
        Route(QStringLiteral("/all-prints"))
            .view<AllPrintsController>(app, QStringLiteral("AllPrintsView"))
            .binding(AllPrintsBinding{})
            .children({v2Share()}),
        Route(QStringLiteral("/all-payments"))
            .view<AllPaymentsController>(app, QStringLiteral("AllPaymentsView"))
            .binding(AllPaymentsBinding{}),
        Route(QStringLiteral("/all-confirmed"))
            .view<AllConfirmedController>(app, QStringLiteral("AllConfirmedView"))
            .binding(AllConfirmedBinding{}),
        Route(QStringLiteral("/all-pending-payment"))
            .view<AllPendingPaymentController>(app, QStringLiteral("AllPendingPaymentView"))
            .binding(AllPendingPaymentBinding{})
            .children(AppPages::patientActions()),
        Route(QStringLiteral("/all-tentative"))
            .view<AllTentativeController>(app, QStringLiteral("AllTentativeView"))
            .binding(AllTentativeBinding{}),
        Route(QStringLiteral("/clipboards"))
            .view<ClipboardsController>(app, QStringLiteral("ClipboardsView"))
            .binding(ClipboardsBinding{}),
        Route(QStringLiteral("/quick-notes"))
            .view<QuickNotesController>(app, QStringLiteral("QuickNotesView"))
            .binding(QuickNotesBinding{}),
        Route(QStringLiteral("/master-patient-series"))
            .view<PatientSeriesController>(app, QStringLiteral("PatientSeriesView"))
            .binding(PatientSeriesBinding{}),
        Route(QStringLiteral("/master-medicine-tags"))
            .view<MedicineTagsController>(app, QStringLiteral("MedicineTagsView"))
            .binding(MedicineTagsBinding{}),
        Route(QStringLiteral("/master-appointment-payment"))
            .view<AppointmentPaymentController>(app, QStringLiteral("AppointmentPaymentView"))
            .binding(AppointmentPaymentBinding{}),
        Route(QStringLiteral("/master-clinic-schedule"))
            .view<ClinicScheduleController>(app, QStringLiteral("ClinicScheduleView"))
            .binding(ClinicScheduleBinding{})
            .children({Route(QStringLiteral("/schedule-manager"))
                    .view<ScheduleManagerController>(app, QStringLiteral("ScheduleManagerView"))
                    .binding(ScheduleManagerBinding{})}),
        Route(QStringLiteral("/master-staff-manager"))
            .view<StaffManagerController>(app, QStringLiteral("StaffManagerView"))
            .binding(StaffManagerBinding{}),
        Route(QStringLiteral("/master-business-setting"))
            .view<BusinessSettingController>(app, QStringLiteral("BusinessSettingView"))
            .binding(BusinessSettingBinding{}),
    };
}

// Makes the two chains below "/login", one for signing up and one for a forgotten password. Each
// runs from init through otp to form, and each step is the child of the step before it. The form
// pages thus sit three levels below "/login", and moving a step takes everything nested in it
// along.
QList<Route> signInRoutes()
{
    // Every step sets the guard for itself, although "/login" above it has one too. A new step
    // added to a chain needs its own guard call to match the others.
    return {
        Route(QStringLiteral("/sign-up-init")).view<SignUpInitController>(app, QStringLiteral("SignUpInitView"))
            .binding(SignUpInitBinding{}).guard(notAuthorized()).children({
            Route(QStringLiteral("/sign-up-otp")).view<SignUpOtpController>(app, QStringLiteral("SignUpOtpView"))
                .binding(SignUpOtpBinding{}).guard(notAuthorized()).children({
                Route(QStringLiteral("/sign-up-form")).view<SignUpFormController>(app, QStringLiteral("SignUpFormView"))
                    .binding(SignUpFormBinding{}).guard(notAuthorized()),
            }),
        }),
        Route(QStringLiteral("/forget-init"))
            .view<ForgetInitController>(app, QStringLiteral("ForgetInitView"))
            .binding(ForgetInitBinding{})
            .guard(notAuthorized())
            .children({
                Route(QStringLiteral("/forget-otp"))
                    .view<ForgetOtpController>(app, QStringLiteral("ForgetOtpView"))
                    .binding(ForgetOtpBinding{})
                    .guard(notAuthorized())
                    .children({
                        Route(QStringLiteral("/forget-form"))
                            .view<ForgetFormController>(app, QStringLiteral("ForgetFormView"))
                            .binding(ForgetFormBinding{})
                            .guard(notAuthorized()),
                    }),
            }),
    };
}

// Joins the branches into the top level of the table. It calls memberActions and patientActions on
// the way, so neither of these may call AppPages::routes in turn: that would enter the
// initialisation of its static again while it is still running, which is undefined behaviour in
// C++.
QList<Route> buildRoutes()
{
    // The top level has three kinds of entry. "/not-found", "/network-issue", "/app-update" and
    // "/splash" have no guard; "/walkthrough" and "/login" take the one from notAuthorized; the
    // two frames take the one from ensureAuthorized. Each frame's outlet repeats the path of one
    // of its children as a string, so renaming "/home-page" or "/v2-home" in its list means
    // changing it here as well.
    return {
        Route(QStringLiteral("/not-found"))
            .view<NotFoundController>(app, QStringLiteral("NotFoundView"))
            .binding(NotFoundBinding{}),
        Route(QStringLiteral("/network-issue"))
            .view<NetworkIssueController>(app, QStringLiteral("NetworkIssueView"))
            .binding(NetworkIssueBinding{}),
        Route(QStringLiteral("/app-update"))
            .view<v1::AppUpdateController>(appV1, QStringLiteral("AppUpdateView"))
            .binding(v1::AppUpdateBinding{}),
        Route(QStringLiteral("/splash")).view<SplashController>(app, QStringLiteral("SplashView")).binding(SplashBinding{}),
        Route(QStringLiteral("/walkthrough"))
            .view<WalkthroughController>(app, QStringLiteral("WalkthroughView"))
            .binding(WalkthroughBinding{})
            .guard(notAuthorized()),
        Route(QStringLiteral("/login"))
            .view<LoginController>(app, QStringLiteral("LoginView"))
            .binding(LoginBinding{})
            .guard(notAuthorized())
            .children(signInRoutes()),
        Route(QStringLiteral("/dashboard"))
            .view<v1::DashboardController>(appV1, QStringLiteral("DashboardView"))
            .binding(v1::DashboardBinding{})
            .guard(ensureAuthorized())
            .outlet(QStringLiteral("/home-page"))
            .children(dashboardChildren()),
        Route(QStringLiteral("/v2-dashboard"))
            .view<V2DashboardController>(app, QStringLiteral("V2DashboardView"))
            .binding(V2DashboardBinding{})
            .guard(ensureAuthorized())
            .outlet(QStringLiteral("/v2-home"))
            .children(v2DashboardChildren()),
    };
}

} // namespace

// Hands out the whole table. The reference stays valid until the statics are destroyed at program
// end, so callers can keep it without copying the list.
const QList<Route>& AppPages::routes()
{
    // The first call builds the table and later calls skip buildRoutes. C++ lets one thread run
    // this initialiser while others wait. The table is const, so a route cannot be added through
    // it later; new screens belong in the functions above.
    static const QList<Route> table = buildRoutes();
    return table;
}

// The screens that can be opened for a patient from the v2 lists. Being one shared list, it gives
// the same children to each of its five parents, and an entry added here appears below all five.
const QList<Route>& AppPages::patientActions()
{
    // This list has its own static, separate from the table's. When routes is the first call,
    // building "/all-patients" fills it, and the four later parents get the finished list.
    static const QList<Route> list{
        v2CommonArea(),
        v2Share(),
        Route(QStringLiteral("/booking-manager"))
            .view<BookingManagerController>(app, QStringLiteral("BookingManagerView"))
            .binding(BookingManagerBinding{}),
        Route(QStringLiteral("/patient-prescriptions"))
            .view<PatientPrescriptionsController>(app, QStringLiteral("PatientPrescriptionsView"))
            .binding(PatientPrescriptionsBinding{}),
        Route(QStringLiteral("/patient-media"))
            .view<PatientMediaController>(app, QStringLiteral("PatientMediaView"))
            .binding(PatientMediaBinding{}),
        Route(QStringLiteral("/patient-accounts"))
            .view<PatientAccountsController>(app, QStringLiteral("PatientAccountsView"))
            .binding(PatientAccountsBinding{}),
        Route(QStringLiteral("/other-prescription"))
            .view<OtherPrescriptionController>(app, QStringLiteral("OtherPrescriptionView"))
            .binding(OtherPrescriptionBinding{}),
    };
    return list;
}

// The v1 counterpart of patientActions, with two parents: "/register-enquiry" and "/cabin". Its
// entries use the v1 module and v1 types throughout, so a v2 screen does not fit here without
// changing both.
const QList<Route>& AppPages::memberActions()
{
    // The common area and print routes come from their functions because they are also used
    // outside this list. The other entries are written out here, as this is the only place that
    // lists them.
    static const QList<Route> list{
        v1CommonArea(),
        v1Print(),
        Route(QStringLiteral("/member-profile"))
            .view<v1::MemberProfileController>(appV1, QStringLiteral("MemberProfileView"))
            .binding(v1::MemberProfileBinding{}),
        Route(QStringLiteral("/edit-prescription"))
            .view<v1::EditPrescriptionController>(appV1, QStringLiteral("EditPrescriptionView"))
            .binding(v1::EditPrescriptionBinding{}),
        Route(QStringLiteral("/member-timeline"))
            .view<v1::MemberTimelineController>(appV1, QStringLiteral("MemberTimelineView"))
            .binding(v1::MemberTimelineBinding{}),
        Route(QStringLiteral("/member-medical-info"))
            .view<v1::MemberMedicalInfoController>(appV1, QStringLiteral("MemberMedicalInfoView"))
            .binding(v1::MemberMedicalInfoBinding{}),
        Route(QStringLiteral("/member-accounts"))
            .view<v1::MemberAccountsController>(appV1, QStringLiteral("MemberAccountsView"))
            .binding(v1::MemberAccountsBinding{}),
    };
    return list;
}
