// The business settings on the real program: the four cards, the bodies that
// each business form saves (keys in order, disabled switches included), the
// clinic contact that stops a save, the charges per patient type, and the
// reload that a save starts.
#include "V2Screens.h"

#include "AppFixture.h"
#include "dataModels/pre_clinic_charges.h"
#include "lockedFiles/formModel.h"

using namespace v2screens;

namespace {

// Three stops of one trip: a card on settingsRoute is pressed, the app passes homeRoute, and the
// form opens on formRoute, the page shared by the forms of the four cards.
const QString settingsRoute = QStringLiteral("/v2-dashboard/master-business-setting");
const QString formRoute = QStringLiteral("/v2-dashboard/v2-common-area");
const QString homeRoute = QStringLiteral("/v2-dashboard/v2-home");

// Returns the top-level keys in iteration order. The expected lists below are not alphabetical, so
// these comparisons depend on Json keeping the order in which keys were inserted.
QStringList keysOf(const Json& object)
{
    QStringList out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out << QString::fromStdString(it.key());
    return out;
}

// Parses the fixture anew at each call. openCard takes the charges from it under data,
// preClinicCharges.
Json initialRecords()
{
    return testsupport::readFixture(QStringLiteral("standin/v2/customize_initialRecords.json"));
}

} // namespace

// Each slot calls openCard first, which starts the shared session, then edits the form, saves and
// inspects the recorded request bodies. cleanup stops the session again, so no slot relies on what
// another one left behind.
class TstV2Settings : public QObject {
    Q_OBJECT
    Session s;

    // Looked up at each call and not kept in a member, because every test runs in a session of its
    // own.
    V2DashboardController* frame() { return V2DashboardController::to(); }
    // Null while there is no dashboard frame. openCard ends by checking it, and the tests use the
    // form without a check after that.
    FormModel* form() { return frame() ? frame()->businessForm() : nullptr; }

    // The settings screen, then the card's form on the form page.
    void openCard(const QString& card)
    {
        QVERIFY(s.start());
        // The business, the charges and both dropdown lists are put in place before the dashboard
        // opens, so the forms find their data when a card is pressed.
        gs().setBizInfo(bizInfoFromMap(json::write(businessAnswer().at("data"))));
        gs().setPreClinicChargesList(preClinicChargesFromMap(json::write(initialRecords().at("data").at("preClinicCharges"))));
        // The patient types as the initial load lists them.
        const QHash<QString, QString> series{{"NUMERIC_CONTINUOUS", "Numeric Continuous"},
            {"NUMERIC_RESET", "Numeric Daily Reset"}, {"ALPHANUMERIC_CONTINUOUS", "Alpha Continuous"},
            {"TEMPORARY", "Temporary"}};
        // Builds the labels that the presets form shows. A type named BASIC-CHRONIC with the
        // series NUMERIC_CONTINUOUS becomes "BASIC-CHRONIC - [Numeric Continuous Series]", which
        // presetsSendAllEighteenKeys compares word for word. A series that is not in the table
        // gives an empty name between the brackets.
        QList<DropdownItem> types;
        for (const PreClinicCharges& c : gs().preClinicChargesList())
            types.append(DropdownItem{c.id, c.name + " - [" + series.value(c.series) + " Series]"});
        gs().setPatientTypeDropdown(types);
        gs().setPaymentMethodDropdown({DropdownItem{QStringLiteral("65e0aa11bb22cc33dd44ee80"), QStringLiteral("Cash")},
            DropdownItem{QStringLiteral("65e0aa11bb22cc33dd44ee81"), QStringLiteral("UPI")}});
        s.d->open(QStringLiteral("/v2-dashboard"));
        QVERIFY(s.d->waitForItem(QStringLiteral("customAppBar")));
        s.d->go(settingsRoute);
        QVERIFY(s.reach(settingsRoute));
        QVERIFY(s.d->waitForItem(QStringLiteral("settingCard_") + card));
        // The home first, the form 600 ms later.
        const RouteTrail trail(s.d->router());
        // The trail has to exist before this click. Checking the final route alone would not show
        // that the home was passed on the way.
        QVERIFY(s.d->click(QStringLiteral("settingCard_") + card));
        QVERIFY(s.reach(formRoute));
        QVERIFY2(trail.passed(homeRoute, formRoute), qPrintable(trail.text()));
        // Reaching the route does not yet mean that the form is drawn, so the tests get control
        // only once its save button exists.
        QVERIFY(s.d->waitForItem(QStringLiteral("formSaveButton")));
        QVERIFY(form());
    }

    // Presses save and returns the one body sent to `path` with PUT.
    Json saved(const QString& path)
    {
        // Requests recorded while the screens were opening are dropped, so that the count of one
        // below refers to this save. The answer is scripted before the click for the same reason
        // of order: the request must find it ready.
        s.service->clearRequests();
        s.script(path, Answer::json(Json{{"message", "Updated"}}), "PUT");
        // QVERIFY returns without a value when it fails, which does not compile in a function that
        // returns Json. The lambda gives it a void function to return from.
        [&] { QVERIFY(s.d->click(QStringLiteral("formSaveButton"))); }();
        [&] { QVERIFY(s.d->waitFor([&] { return s.bodies(path).size() == 1; })); }();
        const QList<Json> bodies = s.bodies(path);
        // A save that sent nothing yields a null Json here, since calling first() on an empty list
        // is not allowed.
        return bodies.isEmpty() ? Json() : bodies.first();
    }

private slots:
    // Qt Test runs this after every test function and every data row. A test whose own checks all
    // passed still fails here if the session collected a warning.
    void cleanup()
    {
        const QStringList warnings = s.stop();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    void cardLeavesForHomeThenOpensItsFormWithTheWayBack()
    {
        openCard(QStringLiteral("Presets"));
        QCOMPARE(gs().selectedSideKey(), QString());
        QCOMPARE(s.d->item(QStringLiteral("formPageTitle"))->property("text").toString(), QStringLiteral("Edit Presets"));
        // The way back leads to the settings cards, although the home was the last route before
        // the form.
        QVERIFY(s.d->click(QStringLiteral("formBackButton")));
        QVERIFY(s.reach(settingsRoute));
    }

    void clinicInformationBody()
    {
        openCard(QStringLiteral("Information"));
        // The form opens filled from the stored business. The contact is held without its country
        // code, which the body carries under a key of its own as 91.
        QCOMPARE(frame()->firstImageName(), QStringLiteral("1709000000000.png"));
        QVERIFY(frame()->isFileSelected());
        QCOMPARE(frame()->clinicPhone()->number(), QStringLiteral("9876501234"));
        form()->setValue(QStringLiteral("city"), QStringLiteral("Zirakpur"));
        form()->setValue(QStringLiteral("businessWebsite"), QStringLiteral("https://sanjeevani.example.in/home"));
        // A removed logo is saved as "".
        frame()->setIsFileSelected(false);
        frame()->setFirstImageName(QString());
        const Json body = saved(QStringLiteral("general/updateOne"));
        // The envelope around the changes: useWhere is an object with a condition, while
        // useUpdateWhere is the plain id of the business record.
        QCOMPARE(keysOf(body), (QStringList{"useModel", "useWhere", "useMessage", "useData", "useUpdateWhere"}));
        QCOMPARE(body.at("useMessage"), Json("Clinic Info"));
        QCOMPARE(body.at("useModel"), Json("BizInfo"));
        QCOMPARE(body.at("useWhere"), (Json{{"status", 1}}));
        QCOMPARE(body.at("useUpdateWhere"), Json("65e0aa11bb22cc33dd44ed00"));
        const Json& data = body.at("useData");
        // The dotted names are flat keys, not nested objects, so at("address.city") looks up that
        // literal key. The form's own names differ: city is sent as address.city and
        // businessWebsite as socialMedia.website.
        QCOMPARE(keysOf(data),
            (QStringList{"profileImage", "businessName", "countryCode", "businessContact", "businessAdditionalContact",
                "socialMedia.website", "businessEmail", "ownerName", "address.street", "address.pinCode",
                "address.city", "address.state", "address.country", "address.mapLocation", "socialMedia.twitter",
                "socialMedia.facebook", "socialMedia.instagram", "socialMedia.whatsapp", "bankDetails.name",
                "bankDetails.branchName", "bankDetails.accountType", "bankDetails.holderName",
                "bankDetails.accountNumber", "bankDetails.ifscCode", "bankDetails.upiId"}));
        QCOMPARE(data.at("profileImage"), Json(""));
        QCOMPARE(data.at("countryCode"), Json("91"));
        QCOMPARE(data.at("businessContact"), Json("9876501234"));
        QCOMPARE(data.at("address.city"), Json("Zirakpur"));
        QCOMPARE(data.at("socialMedia.website"), Json("https://sanjeevani.example.in/home"));
        QCOMPARE(data.at("bankDetails.accountType"), Json("Current"));
        // Empty fields go as null.
        QVERIFY(data.at("socialMedia.twitter").is_null());
        // Saved: the home, then the day marker cleared for the reload.
        QVERIFY(s.reach(homeRoute));
        // An empty day marker is the sign that a reload was asked for. The tests in which nothing
        // gets saved check the opposite, that it still holds today's date.
        QVERIFY(s.d->waitFor([] { return gs().syncDate().isEmpty(); }));
        QVERIFY(!gs().isSaving());
    }

    // A value longer than its field shows its start, as a person reads it,
    // at any window size; a keyboard user who tabs into it types at its end.
    void longValueShowsItsStart()
    {
        openCard(QStringLiteral("Information"));
        const QString website = QStringLiteral("https://sanjeevani-homoeo-clinic.example.in/branches/mohali/phase-7/timings");
        form()->setValue(QStringLiteral("businessWebsite"), website);
        QQuickItem* line = s.d->item(QStringLiteral("businessWebsite"));
        QVERIFY(line);
        QTRY_COMPARE(line->property("text").toString(), website);
        // Asks the field where its first character is drawn. With a left padding of 10, an x of 10
        // means that the start is in view, while an x of -200 means that the text has scrolled
        // towards its end. The call goes by name because the text field's C++ class is not part of
        // Qt's public API.
        const auto startShown = [&] {
            QRectF first;
            QMetaObject::invokeMethod(line, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, 0));
            return first.x() >= line->property("leftPadding").toReal();
        };
        // The widths shrink and then grow again, so the start must stay in view in both
        // directions.
        for (const int width : {1600, 1024, 1300}) {
            s.resize(width, 700);
            // Guards the check that follows: a value that fits its field would show its start
            // without any effort.
            QVERIFY(line->property("contentWidth").toReal() > line->width());
            QVERIFY2(startShown(), qPrintable(QString::number(width)));
        }
        // Tab from the field before it, then type.
        QQuickItem* before = line->nextItemInFocusChain(false);
        QVERIFY(before);
        before->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(s.d->window(), Qt::Key_Tab);
        QTRY_VERIFY(line->hasActiveFocus());
        s.d->typeText(QStringLiteral("/x"));
        // The position of /x shows where the cursor stood: at the start of the field it would have
        // ended up in front of https.
        QCOMPARE(form()->value(QStringLiteral("businessWebsite")).toString(), website + QStringLiteral("/x"));
        // Leaving it keeps what was typed; a new value from outside shows its start again.
        QTest::keyClick(s.d->window(), Qt::Key_Tab);
        QTRY_VERIFY(!line->hasActiveFocus());
        form()->setValue(QStringLiteral("businessWebsite"), website + QStringLiteral("/again"));
        QTRY_VERIFY(startShown());
    }

    // At 1024x700 three switches share a row: a long label takes a second
    // line rather than being cut off.
    void switchLabelsShowWhole_data()
    {
        QTest::addColumn<QString>("card");
        QTest::newRow("presets") << QStringLiteral("Presets");
        QTest::newRow("whatsapp") << QStringLiteral("WhatsApp");
    }
    void switchLabelsShowWhole()
    {
        QFETCH(QString, card);
        openCard(card);
        s.resize(1024, 700);
        QList<QQuickItem*> switches;
        // A std::function, because a lambda held in auto cannot call itself by name. Switches are
        // recognised by class name, as their C++ type is private to Qt. Children of hidden items
        // are still visited, but isVisible keeps hidden switches out of the list.
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            if (item->inherits("QQuickSwitch") && item->isVisible())
                switches << item;
            for (QQuickItem* child : item->childItems())
                collect(child);
        };
        collect(s.d->item(QStringLiteral("formScroller")));
        // Without this floor an empty list would pass the loop below unchecked. The WhatsApp form
        // alone sends seven switches.
        QVERIFY(switches.size() >= 7);
        for (QQuickItem* control : switches) {
            const auto* text = control->property("contentItem").value<QQuickItem*>();
            QVERIFY(text);
            // truncated reports text that was cut or elided. The height check covers the other
            // case, a second line that is laid out but reaches below the label's own box.
            QVERIFY2(!text->property("truncated").toBool(), qPrintable(control->property("text").toString()));
            QVERIFY(text->height() >= text->property("contentHeight").toReal());
        }
    }

    void invalidContactSendsNothing()
    {
        openCard(QStringLiteral("Information"));
        s.service->clearRequests();
        // Five digits in place of the stored ten.
        frame()->clinicPhone()->setNumber(QStringLiteral("12345"));
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        // A request that must not happen cannot be waited for, so the test allows a fixed time for
        // one to appear before it looks.
        s.d->settle();
        QTest::qWait(300);
        QVERIFY(s.bodies(QStringLiteral("general/updateOne")).isEmpty());
        QCOMPARE(s.route(), formRoute);
        QVERIFY(!gs().isSaving());
        QCOMPARE(gs().syncDate(), DateTimeHandler::todayDate());
    }

    void presetsSendAllEighteenKeys()
    {
        openCard(QStringLiteral("Presets"));
        // The temporary type is no choice for the check-in default.
        const QVariantList ifTemporary = form()->options(QStringLiteral("patientTypeIfTemporary"));
        // Four types are loaded and one of them has the TEMPORARY series, which leaves three here.
        // The registration type below still offers all four.
        QCOMPARE(ifTemporary.size(), 3);
        QCOMPARE(form()->options(QStringLiteral("patientRegistrationType")).size(), 4);
        QCOMPARE(ifTemporary.first().toMap().value("label").toString(),
            QStringLiteral("BASIC-CHRONIC - [Numeric Continuous Series]"));
        // Stored defaults that are no choice must be chosen first.
        form()->setValue(QStringLiteral("patientRegistrationType"), QStringLiteral("65e0aa11bb22cc33dd44ee02"));
        form()->setValue(QStringLiteral("patientTypeIfTemporary"), QStringLiteral("65e0aa11bb22cc33dd44ee01"));
        form()->setValue(QStringLiteral("preferredLanguage"), QStringLiteral("PUNJABI"));
        // A stored payment method that is among the choices is kept. Otherwise the first option is
        // taken, by its value and not its label.
        if (form()->value(QStringLiteral("paymentMethod")).toString().isEmpty()) {
            const QVariantList methods = form()->options(QStringLiteral("paymentMethod"));
            QVERIFY(!methods.isEmpty());
            form()->setValue(QStringLiteral("paymentMethod"), methods.first().toMap().value("value"));
        }
        form()->setValue(QStringLiteral("openWhatsApp"), true);
        const Json body = saved(QStringLiteral("general/updateOne"));
        QCOMPARE(body.at("useMessage"), Json("Presets Info"));
        const Json& data = body.at("useData");
        QCOMPARE(keysOf(data),
            (QStringList{"businessSettings.allowOldReg", "businessSettings.openWhatsApp",
                "businessSettings.mutePharmacyNotify", "businessSettings.profileLink",
                "businessSettings.isPopIfWhatsAppNumberMissing", "businessSettings.isEnabledSharedBoard",
                "businessSettings.gotoBookAppointment", "businessSettings.editCostPerDay",
                "businessSettings.editMedicineDays", "businessSettings.pharmacyAfterPayment",
                "businessSettings.medicineBeforePaymentOnRepeat", "defaultSettings.patientRegistrationType",
                "defaultSettings.patientTypeIfTemporary", "defaultSettings.preferredLanguage",
                "defaultSettings.paymentMethod", "notificationSettings.email.onLogin", "printSettings.printLogo",
                "printSettings.printBankDetails"}));
        // Only openWhatsApp and the language were set by this test; the other values checked here
        // are the loaded ones. A switch that is off is sent as false, not left out.
        QCOMPARE(data.at("businessSettings.allowOldReg"), Json(true));
        QCOMPARE(data.at("businessSettings.openWhatsApp"), Json(true));
        QCOMPARE(data.at("businessSettings.gotoBookAppointment"), Json(false));
        QCOMPARE(data.at("defaultSettings.preferredLanguage"), Json("PUNJABI"));
        QCOMPARE(data.at("printSettings.printLogo"), Json(true));
    }

    void whatsAppSendsDisabledSwitchesAsOpened()
    {
        openCard(QStringLiteral("WhatsApp"));
        QVERIFY(!form()->isEnabled(QStringLiteral("waOnCalendarModify")));
        QVERIFY(form()->isEnabled(QStringLiteral("waOnBalanceUpdate")));
        // A disabled switch still previews.
        QVERIFY(s.d->click(QStringLiteral("waOnBirthdayPreview")));
        QQuickItem* text = s.d->waitForItem(QStringLiteral("presetPreviewText"));
        QVERIFY(text);
        QCOMPARE(text->property("text").toString(), QStringLiteral("Coming soon..."));
        QVERIFY(s.d->click(QStringLiteral("presetPreviewOk")));
        // The preview has to be gone before the form below it is used again.
        QVERIFY(s.d->waitFor([&] { return !s.visible(QStringLiteral("presetPreviewText")); }));
        form()->setValue(QStringLiteral("waOnBalanceUpdate"), true);
        const Json body = saved(QStringLiteral("general/updateOne"));
        QCOMPARE(body.at("useMessage"), Json("WhatsApp Info"));
        // Only onBalanceUpdate was changed by the test. onCalendarModify goes out as true although
        // its switch is disabled, so disabling a switch neither drops its key nor resets its
        // value.
        QCOMPARE(body.at("useData"),
            (Json{{"notificationSettings.whatsapp.onRegister", true}, {"notificationSettings.whatsapp.onAppointment", true},
                {"notificationSettings.whatsapp.onBalanceUpdate", true},
                {"notificationSettings.whatsapp.onCalendarModify", true},
                {"notificationSettings.whatsapp.onAppointmentReminder", true},
                {"notificationSettings.whatsapp.onBirthday", false},
                {"notificationSettings.whatsapp.onAnniversary", false}}));
    }

    void chargesCardsAndBody()
    {
        openCard(QStringLiteral("Charges"));
        // Field names on this form are the patient type's id plus a suffix, such as
        // 65e0aa11bb22cc33dd44ee01_consultation, so each type has its own set of fields.
        const QString basic = QStringLiteral("65e0aa11bb22cc33dd44ee01");
        const QString nri = QStringLiteral("65e0aa11bb22cc33dd44ee03");
        // Three cards: the temporary type is left out.
        QVERIFY(form()->has(basic + "_card"));
        QVERIFY(!form()->has(QStringLiteral("65e0aa11bb22cc33dd44ee05_card")));
        // Amounts are shown with a decimal, 500.0, and the validity as a whole number, 30. The
        // same texts come back unchanged in the saved body.
        QCOMPARE(form()->value(basic + "_consultation").toString(), QStringLiteral("500.0"));
        QCOMPARE(form()->value(basic + "_medicineCharges").toString(), QStringLiteral("300.5"));
        QCOMPARE(form()->value(basic + "_validity").toString(), QStringLiteral("30"));
        // The alphanumeric continuous series shows its alphabet, right after the series.
        QVERIFY(frame()->isNriCharges());
        QCOMPARE(form()->indexOf(nri + "_useForAlphaContinuous"), form()->indexOf(nri + "_series") + 1);
        // An empty charge stops the save.
        s.service->clearRequests();
        // A lone space counts as empty and gets the same message as text that is not a number.
        form()->setValue(basic + "_visitCharges", QStringLiteral(" "));
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QTest::qWait(200);
        QVERIFY(s.bodies(QStringLiteral("customize/updatePreClinicCharges")).isEmpty());
        QCOMPARE(form()->error(basic + "_visitCharges"), QStringLiteral("Value must be numeric."));
        form()->setValue(basic + "_visitCharges", QStringLiteral("120"));
        // Another series hides the alphabet; it is sent as "".
        form()->setValue(nri + "_series", QStringLiteral("NUMERIC_CONTINUOUS"));
        QVERIFY(!form()->has(nri + "_useForAlphaContinuous"));
        QVERIFY(!frame()->isNriCharges());
        // The opposite change on another card: taking the alphanumeric series adds the alphabet
        // field, which must exist before a value can be set in it.
        form()->setValue(basic + "_series", QStringLiteral("ALPHANUMERIC_CONTINUOUS"));
        QVERIFY(form()->has(basic + "_useForAlphaContinuous"));
        form()->setValue(basic + "_useForAlphaContinuous", QStringLiteral("BC"));
        const Json body = saved(QStringLiteral("customize/updatePreClinicCharges"));
        // This request goes to its own path and carries no model, condition or message around the
        // data.
        QCOMPARE(keysOf(body), QStringList{"useData"});
        const Json& list = body.at("useData");
        QCOMPARE(list.size(), size_t(3));
        QCOMPARE(keysOf(list.at(0)),
            (QStringList{"id", "consultation", "validity", "reConsultation", "medicineDays", "medicineCharges",
                "visitCharges", "series", "useForAlphaContinuous"}));
        // Every value travels as a string, numbers included. Visit charges, series and alphabet
        // come from the edits above, the rest from the loaded record.
        QCOMPARE(list.at(0),
            (Json{{"id", basic.toStdString()}, {"consultation", "500.0"}, {"validity", "30"}, {"reConsultation", "250.0"},
                {"medicineDays", "15"}, {"medicineCharges", "300.5"}, {"visitCharges", "120"},
                {"series", "ALPHANUMERIC_CONTINUOUS"}, {"useForAlphaContinuous", "BC"}}));
        // The entries are in card order, with the basic type at index 0 and this one at index 2.
        QCOMPARE(list.at(2).at("id"), Json(nri.toStdString()));
        QCOMPARE(list.at(2).at("series"), Json("NUMERIC_CONTINUOUS"));
        QCOMPARE(list.at(2).at("useForAlphaContinuous"), Json(""));
    }

    void failedSaveKeepsTheFormAndTheDay()
    {
        openCard(QStringLiteral("WhatsApp"));
        // The saved helper scripts a success, so this test scripts the refusal and presses save
        // itself.
        s.script(QStringLiteral("general/updateOne"), refused(), "PUT");
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        // Waiting for the request comes first. The saving flag is also down before a save begins,
        // so the next wait could otherwise end too early.
        QVERIFY(s.d->waitFor([&] { return s.bodies(QStringLiteral("general/updateOne")).size() == 1; }));
        QVERIFY(s.d->waitFor([] { return !gs().isSaving(); }));
        // Leaves time for a late move to the home to show itself before the route is checked.
        QTest::qWait(800);
        QCOMPARE(s.route(), formRoute);
        QCOMPARE(gs().syncDate(), DateTimeHandler::todayDate());
    }
};

#include "TestMain.h"
// The class is declared in this source file, so its moc code is included right below, after the
// full declaration.
QUELVO_TEST_MAIN(TstV2Settings)
#include "tst_v2_settings.moc"
