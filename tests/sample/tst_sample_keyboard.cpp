// Each edition walked with the keyboard alone (Tab, Shift+Tab, arrows, Enter,
// Escape, Space) on the sample clinic: every stop of the focus must be shown
// (a focus ring, or a text field's caret) and every step taken by keys.
#include "ClinicSession.h"
#include "SampleMenus.h"

#include "framework/ToastCenter.h"
#include "modules/walkthrough/WalkthroughController.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

class TstSampleKeyboard : public QObject, public ClinicSession {
    Q_OBJECT
    QStringList trail;

    QQuickItem* focused() const { return d->window()->activeFocusItem(); }

    static QString describe(QQuickItem* item)
    {
        if (!item)
            return QStringLiteral("(none)");
        QString name;
        for (QQuickItem* i = item; i && name.isEmpty(); i = i->parentItem())
            name = i->objectName();
        const QString text = item->property("text").toString().left(30);
        return QStringLiteral("%1[%2 '%3']").arg(QString::fromLatin1(item->metaObject()->className()), name, text);
    }

    // Whether the item is in sight: inside the window and every scrolling
    // view around it, whole, or as much of it as the view has room for.
    bool inSight(QQuickItem* item) const
    {
        const QRectF whole(0, 0, item->width(), item->height());
        auto seenIn = [&](QQuickItem* view) {
            const QRectF box = view ? QRectF(0, 0, view->width(), view->height())
                                    : QRectF(QPointF(0, 0), QSizeF(d->window()->size()));
            const QRectF at = item->mapRectToItem(view, whole);
            const QRectF seen = at.intersected(box);
            return seen.width() >= std::min(at.width(), box.width()) - 1
                && seen.height() >= std::min(at.height(), box.height()) - 1;
        };
        for (QQuickItem* i = item->parentItem(); i; i = i->parentItem())
            if (i->inherits("QQuickFlickable") && !seenIn(i)) {
                qWarning("%s out of sight in %s", qPrintable(describe(item)), qPrintable(describe(i)));
                return false;
            }
        return seenIn(nullptr);
    }

    // Whether a person sees where the keyboard is: a text input shows its
    // caret; anything else has the focus ring around it; either is in sight.
    bool focusShown() const
    {
        QQuickItem* f = focused();
        if (!f || !f->isVisible() || !inSight(f))
            return false;
        if (f->property("cursorPosition").isValid() && !f->property("readOnly").toBool())
            return true;
        QQuickItem* ring = d->item(QStringLiteral("focusRing"));
        return ring && ring->isVisible();
    }

    // Whether a button that takes the keyboard does something when pressed:
    // a Tab stop that does nothing only costs a keyboard user a key. (A
    // list's row is the list's one stop, where Up and Down work.)
    static bool acts(QQuickItem* item)
    {
        if (!item || !item->inherits("QQuickAbstractButton") || item->property("checkable").toBool()
            || item->property("action").value<QObject*>())
            return true;
        if (QQuickItem* content = item->parentItem(); content && content->parentItem()
            && content->parentItem()->inherits("QQuickItemView"))
            return true;
        // (QObject's own check is protected; its address is not.)
        struct Probe : QObject {
            static auto connected() { return &Probe::isSignalConnected; }
        };
        const QMetaObject* meta = item->metaObject();
        for (const char* signal : {"clicked()", "pressed()", "released()", "toggled()", "pressAndHold()", "doubleClicked()"}) {
            const int at = meta->indexOfSignal(signal);
            if (at >= 0 && (item->*Probe::connected())(meta->method(at)))
                return true;
        }
        return false;
    }

    // Whether the item with this objectName (or one inside it) has the keyboard.
    bool holds(const QString& name) const { return d->focusIn(name); }

    // Presses Tab (or Shift+Tab) until `reached` holds; each stop on the way
    // must show the focus.
    bool tabUntil(const std::function<bool()>& reached, const QString& what, int most = 40, bool back = false)
    {
        trail.clear();
        for (int i = 0; i < most; ++i) {
            d->key(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            trail << describe(focused());
            // (A list reloading under the keyboard hands it to a row as soon
            // as its rows are back.)
            if (!d->waitFor([&] { return focusShown(); })) {
                qWarning("focus not shown at %s", qPrintable(describe(focused())));
                return false;
            }
            if (!acts(focused())) {
                qWarning("Tab stops at %s, which does nothing", qPrintable(describe(focused())));
                return false;
            }
            if (reached())
                return true;
        }
        qWarning("%s not reached by Tab: %s", qPrintable(what), qPrintable(trail.join(QStringLiteral(" > "))));
        return false;
    }
    bool tabTo(const QString& name, int most = 40, bool back = false)
    {
        return tabUntil([&] { return holds(name); }, name, most, back);
    }

    // The objectName of the nearest named item holding the keyboard.
    QString focusName() const
    {
        for (QQuickItem* i = focused(); i; i = i->parentItem())
            if (!i->objectName().isEmpty())
                return i->objectName();
        return {};
    }
    // The row data (`info`) of the list row holding the keyboard.
    QVariantMap focusedRow() const
    {
        for (QQuickItem* i = focused(); i; i = i->parentItem())
            if (const QVariant info = i->property("info"); info.isValid())
                return info.toMap();
        return {};
    }
    QString textOf(const QString& name) const
    {
        QQuickItem* item = d->item(name);
        return item ? item->property("text").toString() : QString();
    }
    // Requests sent to a path ending in `tail` (the editions' prefixes differ).
    qsizetype sent(const QString& tail) const
    {
        qsizetype n = 0;
        for (const StandInService::Request& r : service->requests())
            n += r.path.endsWith(tail) ? 1 : 0;
        return n;
    }
    // Down moves through a list's rows until `reached` holds; each row on
    // the way shows the focus.
    bool downUntil(const std::function<bool()>& reached, int most = 60)
    {
        for (int i = 0; i < most && !reached(); ++i) {
            d->key(Qt::Key_Down);
            if (!focusShown()) {
                qWarning("focus not shown at %s", qPrintable(describe(focused())));
                return false;
            }
        }
        return reached();
    }
    // Tab to a workspace tab or menu entry, Space opens its screen.
    void openByTab(const QString& name, const QString& location)
    {
        QVERIFY(tabTo(name, 80));
        QVERIFY(enter([&] { return route() == location; }, Qt::Key_Space));
    }
    // The confirmation takes the keyboard (its pop-up, or a button in it):
    // Enter confirms it.
    void confirmByEnter()
    {
        QQuickItem* ok = d->waitForItem(QStringLiteral("confirmOkButton"));
        QVERIFY(ok);
        QVERIFY(d->waitFor([&] {
            for (QQuickItem* i = ok; i; i = i->parentItem())
                if (i == focused())
                    return true;
            return holds(QStringLiteral("confirmOkButton")) || holds(QStringLiteral("confirmCancelButton"));
        }));
        QVERIFY(enter([&] { return !d->item(QStringLiteral("confirmOkButton")); }));
    }
    // A drop-down reached by Tab: Space opens its list, an arrow and Enter
    // choose another entry.
    void chooseByKeys(const QString& name)
    {
        QVERIFY(tabTo(name, 40));
        QQuickItem* combo = focused();
        const int before = combo->property("currentIndex").toInt();
        d->key(Qt::Key_Space);
        QVERIFY(d->waitFor([&] { return combo->property("popup").value<QObject*>()->property("opened").toBool(); }));
        const bool atEnd = before >= 0 && before == combo->property("count").toInt() - 1;
        d->key(atEnd ? Qt::Key_Up : Qt::Key_Down);
        QVERIFY(enter([&] { return !combo->property("popup").value<QObject*>()->property("visible").toBool(); }));
        QVERIFY(combo->property("currentIndex").toInt() != before);
        QVERIFY(holds(name));
    }

    void typeKeys(const QString& text) { d->typeText(text); }

    // The text of the item named `name` inside `under`, or empty.
    static QString textUnder(QQuickItem* under, const QString& name)
    {
        if (!under)
            return {};
        const auto children = under->childItems();
        for (QQuickItem* child : children) {
            if (child->objectName() == name)
                return child->property("text").toString();
            if (const QString found = textUnder(child, name); !found.isEmpty())
                return found;
        }
        return {};
    }
    // The list row holding the keyboard (the item named `prefix` + its index).
    QQuickItem* focusedRowItem(const QString& prefix) const
    {
        for (QQuickItem* i = focused(); i; i = i->parentItem())
            if (i->objectName().startsWith(prefix))
                return i;
        return nullptr;
    }

    // From the splash through the walkthrough to a signed-in workspace.
    void signIn(const SampleClinic::Account& account, const QString& home)
    {
        startProgram();
        QVERIFY(d->isRunning());
        QVERIFY(reach(QStringLiteral("/walkthrough")));
        QVERIFY(d->waitForItem(QStringLiteral("walkthroughNextButton")));
        // Enter turns the pages, and on the last one goes on to signing in.
        auto* walkthrough = d->host().locator().find<WalkthroughController>();
        QVERIFY(walkthrough);
        for (int page = 1; page <= 2; ++page) {
            d->key(Qt::Key_Return);
            QVERIFY(d->waitFor([&] { return walkthrough->currentPage() == page; }));
        }
        d->key(Qt::Key_Return);
        QVERIFY(reach(QStringLiteral("/login")));
        QVERIFY(d->waitForItem(QStringLiteral("loginView")));
        QVERIFY(tabTo(QStringLiteral("login-phone-field")));
        typeKeys(account.regContact);
        QVERIFY(tabTo(QStringLiteral("loginUserName")));
        typeKeys(account.userContact);
        QVERIFY(tabTo(QStringLiteral("loginPassword")));
        typeKeys(account.password);
        d->key(Qt::Key_Return);
        QVERIFY(reach(home));
    }

    // The standard clinic signed in on a 1024x700 window, its notice confirmed.
    void standardOnALowWindow()
    {
        signIn(clinic->sampleAccounts().value(1), QStringLiteral("/dashboard/home-page"));
        QVERIFY(d->waitForItem(QStringLiteral("v1NoticeOkay")));
        QVERIFY(enter([&] { return !d->item(QStringLiteral("v1NoticeOkay")); }));
        d->window()->resize(1024, 700);
        QVERIFY(d->waitFor([&] { return d->window()->height() == 700; }));
    }

    // Enter on whatever holds the keyboard, then waits for `done`.
    bool enter(const std::function<bool()>& done, Qt::Key key = Qt::Key_Return)
    {
        d->key(key);
        return d->waitFor(done);
    }

    // The date field of a form: Enter opens its picker, Left moves a day,
    // Enter takes it and gives the keyboard back to the field.
    void pickDayBefore(const QString& field)
    {
        QVERIFY(tabTo(field, 80));
        const QString before = focused()->property("text").toString();
        d->key(Qt::Key_Return);
        QVERIFY(d->waitFor([&] { return !holds(field); }));
        d->key(Qt::Key_Left);
        QVERIFY(enter([&] { return holds(field); }));
        QVERIFY(focused()->property("text").toString() != before);
    }

private slots:
    void init()
    {
        trail.clear();
        QVERIFY(openClinic());
    }

    void cleanup()
    {
        const QStringList warnings = closeClinic();
        QVERIFY2(warnings.isEmpty(), qPrintable(QStringLiteral("warnings:\n") + warnings.join(u'\n')));
    }

    void standardEdition()
    {
        signIn(clinic->sampleAccounts().value(1), QStringLiteral("/dashboard/home-page"));
        // The release note takes the keyboard; Enter confirms it.
        QVERIFY(d->waitForItem(QStringLiteral("v1NoticeOkay")));
        QVERIFY(enter([&] { return !d->item(QStringLiteral("v1NoticeOkay")); }));

        // The frame's tabs and menus are reached by Tab; Space opens a tab.
        QVERIFY(tabTo(QStringLiteral("topTab_registerEnquiry"), 80));
        QVERIFY(enter([&] { return route() == QStringLiteral("/dashboard/register-enquiry"); }, Qt::Key_Space));
        QVERIFY(d->waitForItem(QStringLiteral("addNewButton")));
        QVERIFY(tabTo(QStringLiteral("addNewButton"), 80));
        QVERIFY(enter([&] { return d->item(QStringLiteral("memberName")) != nullptr; }));
        QVERIFY(tabTo(QStringLiteral("memberName"), 80));
        typeKeys(QStringLiteral("Asha Rani"));
        pickDayBefore(QStringLiteral("memberDob"));
        // On to the save button, past the form's drop-downs and address boxes
        // (Tab leaves a multi-line box, typing no tab into it); Enter saves.
        QVERIFY(tabTo(QStringLiteral("formSaveButton"), 80));
        QVERIFY(!d->item(QStringLiteral("memberAddress"))->property("text").toString().contains(u'\t'));
        QSignalSpy saved(focused(), SIGNAL(clicked()));
        d->key(Qt::Key_Return);
        QCOMPARE(saved.count(), 1);
    }

    // A day at the standard clinic's desks: check a waiting patient in,
    // write a prescription in the cabin, clear it at the pharmacy, bill it.
    void standardClinicDay()
    {
        signIn(clinic->sampleAccounts().value(1), QStringLiteral("/dashboard/home-page"));
        QVERIFY(d->waitForItem(QStringLiteral("v1NoticeOkay")));
        QVERIFY(enter([&] { return !d->item(QStringLiteral("v1NoticeOkay")); }));

        // Check-in: a waiting visit's card is reached by Tab; Enter asks, Enter confirms.
        openByTab(QStringLiteral("topTab_clinicOpd"), QStringLiteral("/dashboard/clinic-opd"));
        QVERIFY(d->waitForItem(QStringLiteral("visitTap0")));
        // The day strip is one stop, at the chosen day; Right moves the day.
        QVERIFY(tabUntil([&] { return focusName().startsWith(QStringLiteral("opdDay_")); }, QStringLiteral("the days"), 40));
        const QString day = focusName();
        d->key(Qt::Key_Right);
        QVERIFY(focusShown());
        QVERIFY(focusName().startsWith(QStringLiteral("opdDay_")) && focusName() != day);
        // The list is one stop: Tab enters it, Down walks its rows.
        QVERIFY(tabUntil([&] { return focusName().startsWith(QStringLiteral("visitTap")); }, QStringLiteral("the visits"), 80));
        QVERIFY(downUntil([&] {
            return focusedRow().value(QStringLiteral("line2")).toString().endsWith(QStringLiteral("/NA"));
        }));
        const qsizetype updates = sent(QStringLiteral("common/updateOne"));
        d->key(Qt::Key_Return);
        confirmByEnter();
        QVERIFY(d->waitFor([&] { return sent(QStringLiteral("common/updateOne")) > updates; }));

        // The cabin's first visit opens its prescription.
        openByTab(QStringLiteral("leftMenu_cabin"), QStringLiteral("/dashboard/cabin"));
        QVERIFY(d->waitForItem(QStringLiteral("cabinRow0_0")));
        QVERIFY(tabTo(QStringLiteral("cabinRow0_0"), 80));
        // The card's next stop is its first template (or chat) button: the
        // file number and the token only show.
        QVERIFY(tabUntil([&] {
            return focusName() == QStringLiteral("openWhatsApp0_0") || focusName().startsWith(QStringLiteral("templateButton0_0_"));
        }, QStringLiteral("a template"), 1));
        QVERIFY(tabTo(QStringLiteral("cabinRow0_0"), 40, true));
        QVERIFY(enter([&] { return d->item(QStringLiteral("rubricsHelp")) != nullptr; }));

        // Rubrics: Down then Enter takes the highlighted suggestion, Enter adds it.
        QVERIFY(tabTo(QStringLiteral("rubricsHelp"), 80));
        typeKeys(QStringLiteral("head"));
        QVERIFY(d->waitFor([&] { return d->item(QStringLiteral("rubricSuggestion1")) != nullptr; }));
        d->key(Qt::Key_Down);
        d->key(Qt::Key_Down);
        const QString suggestion = textOf(QStringLiteral("rubricSuggestion1"));
        QVERIFY(suggestion.startsWith(QStringLiteral("Head,")));
        QVERIFY(enter([&] { return textOf(QStringLiteral("rubricsHelp")) == suggestion; }));
        QVERIFY(enter([&] { return textOf(QStringLiteral("rubricChipText0")) == suggestion; }));

        // The cabin medicine: Enter opens its search, Enter takes the only
        // match and hands the keyboard on to the potency.
        QVERIFY(tabTo(QStringLiteral("cabinMedicine"), 40));
        QVERIFY(enter([&] { return holds(QStringLiteral("cabinMedicineSearch")); }));
        typeKeys(QStringLiteral("nux"));
        QVERIFY(enter([&] { return holds(QStringLiteral("cabinPotency")); }));
        QVERIFY(d->item(QStringLiteral("cabinMedicineField"))->property("chosenLabel").toString().contains(QStringLiteral("Nux")));
        typeKeys(QStringLiteral("200"));
        chooseByKeys(QStringLiteral("cabinPosology"));
        QVERIFY(tabTo(QStringLiteral("vialMedicine"), 20));
        typeKeys(QStringLiteral("SL"));
        chooseByKeys(QStringLiteral("vialRepeat"));
        QVERIFY(tabTo(QStringLiteral("vialDays"), 20));
        typeKeys(QStringLiteral("15"));
        QVERIFY(tabTo(QStringLiteral("saveButton"), 80));
        const qsizetype saves = sent(QStringLiteral("custom/savePrescription"));
        d->key(Qt::Key_Return);
        QVERIFY(d->waitFor([&] { return sent(QStringLiteral("custom/savePrescription")) > saves; }));
        QVERIFY(reach(QStringLiteral("/dashboard/cabin")));

        // The pharmacy clears a visit after asking.
        openByTab(QStringLiteral("topTab_clinicPharmacy"), QStringLiteral("/dashboard/clinic-pharmacy"));
        QVERIFY(d->waitForItem(QStringLiteral("pharmacyClear0")));
        QVERIFY(tabTo(QStringLiteral("pharmacyClear0"), 80));
        // Escape closes the question and gives the keyboard back to the
        // button, which shows it again.
        QVERIFY(enter([&] { return d->item(QStringLiteral("confirmOkButton")) != nullptr; }));
        QVERIFY(enter([&] { return !d->item(QStringLiteral("confirmOkButton")); }, Qt::Key_Escape));
        QVERIFY(d->waitFor([&] { return holds(QStringLiteral("pharmacyClear0")) && focusShown(); }));
        const qsizetype clears = sent(QStringLiteral("common/updateOne"));
        d->key(Qt::Key_Return);
        confirmByEnter();
        QVERIFY(d->waitFor([&] { return sent(QStringLiteral("common/updateOne")) > clears; }));

        // The payment desk: a visit's card opens its bill; Enter on Save takes the payment.
        openByTab(QStringLiteral("topTab_clinicPayment"), QStringLiteral("/dashboard/clinic-payment"));
        QVERIFY(d->waitForItem(QStringLiteral("paymentVisitTap0")));
        QVERIFY(tabTo(QStringLiteral("paymentVisitTap0"), 80));
        QVERIFY(enter([&] { return d->item(QStringLiteral("formSaveButton")) != nullptr; }));
        QVERIFY(tabTo(QStringLiteral("paidAmount"), 40));
        typeKeys(QStringLiteral("100"));
        chooseByKeys(QStringLiteral("paymentMethod"));
        QVERIFY(tabTo(QStringLiteral("formSaveButton"), 40));
        const qsizetype payments = sent(QStringLiteral("custom/prescriptionPayment"));
        d->key(Qt::Key_Return);
        QVERIFY(d->waitFor([&] { return sent(QStringLiteral("custom/prescriptionPayment")) > payments; }));
    }

    // On a low window the side menu's last entry is reached by Tab: the menu
    // scrolls to the entry that has the keyboard.
    void standardMenuOnALowWindow()
    {
        standardOnALowWindow();
        if (QTest::currentTestFailed())
            return;
        QQuickItem* menu = d->item(QStringLiteral("sideMenuList"));
        QVERIFY(menu);
        QVERIFY(d->waitFor([&] { return menu->property("contentHeight").toReal() > menu->height(); }));
        QVERIFY(tabTo(QStringLiteral("leftMenu_bizSettings"), 120));
        QQuickItem* entry = d->item(QStringLiteral("leftMenu_bizSettings"));
        QVERIFY(d->waitFor([&] {
            const QRectF shown = entry->mapRectToItem(menu, QRectF(0, 0, entry->width(), entry->height()));
            return shown.top() >= 0 && shown.bottom() <= menu->height();
        }));
        // The entries end where the scroll bar begins: it covers none of them.
        const QQuickItem* bar = d->item(QStringLiteral("sideMenuScrollBar"));
        QVERIFY(bar);
        QVERIFY2(entry->mapToItem(menu, QPointF(entry->width(), 0)).x() <= bar->x(),
            qPrintable(QStringLiteral("entry ends at %1, bar at %2").arg(entry->mapToItem(menu, QPointF(entry->width(), 0)).x()).arg(bar->x())));
        QVERIFY(enter([&] { return route() == QStringLiteral("/dashboard/biz-settings"); }, Qt::Key_Space));
    }

    // A long form on a low window by keys: the form opened by Enter holds the
    // keyboard, each field reached by Tab scrolls into sight, and Shift+Tab
    // walks back out of the multi-line address.
    void standardFormOnALowWindow()
    {
        standardOnALowWindow();
        if (QTest::currentTestFailed())
            return;
        openByTab(QStringLiteral("topTab_registerEnquiry"), QStringLiteral("/dashboard/register-enquiry"));
        QVERIFY(d->waitForItem(QStringLiteral("addNewButton")));
        QVERIFY(tabTo(QStringLiteral("addNewButton"), 80));
        QVERIFY(enter([&] { return d->item(QStringLiteral("memberName")) != nullptr; }));
        QVERIFY(tabTo(QStringLiteral("memberName"), 3));
        QVERIFY(tabTo(QStringLiteral("formSaveButton"), 80));
        QVERIFY(tabTo(QStringLiteral("memberAddress"), 80, true));
        d->key(Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(focusShown());
        QVERIFY2(!holds(QStringLiteral("memberAddress")), qPrintable(describe(focused())));
        QVERIFY(!d->item(QStringLiteral("memberAddress"))->property("text").toString().contains(u'\t'));
    }

    // The professional cabin: a waiting visit opens its consultation; a
    // medicine is picked from its suggestions by keys, and Tab goes on to
    // its dosage, then its posology.
    void professionalConsultation()
    {
        signIn(clinic->sampleAccounts().value(0), QStringLiteral("/v2-dashboard/v2-home"));
        openByTab(QStringLiteral("inlineMenu_cabinWaiting"), QStringLiteral("/v2-dashboard/cabin-waiting"));
        QVERIFY(d->waitForItem(QStringLiteral("waitingRow_0")));
        QVERIFY(tabTo(QStringLiteral("waitingRow_0"), 80));
        QVERIFY(enter([&] { return d->item(QStringLiteral("medicineLines")) != nullptr; }));
        // The patient-type label copies the patient's line, by Enter as by a click.
        QGuiApplication::clipboard()->clear();
        QVERIFY(tabTo(QStringLiteral("patientTypeLabel"), 80));
        QVERIFY(enter([&] { return !QGuiApplication::clipboard()->text().isEmpty(); }));
        // The complaints note is written in and left by Tab either way.
        QVERIFY(tabTo(QStringLiteral("complaintsEditor"), 80));
        typeKeys(QStringLiteral("fever"));
        d->key(Qt::Key_Tab);
        QVERIFY2(!holds(QStringLiteral("complaintsEditor")), qPrintable(describe(focused())));
        QVERIFY(focusShown());
        d->key(Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(holds(QStringLiteral("complaintsEditor")));
        d->key(Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY2(!holds(QStringLiteral("complaintsEditor")), qPrintable(describe(focused())));
        auto* note = d->item(QStringLiteral("complaintsEditor"))->property("area").value<QQuickItem*>();
        QVERIFY(note && !note->property("text").toString().contains(u'\t'));
        QVERIFY(tabUntil([&] { return focusName().startsWith(QStringLiteral("Medicine_")); }, QStringLiteral("a medicine"), 80));
        typeKeys(QStringLiteral("ars"));
        QVERIFY(d->waitFor([&] { return d->item(QStringLiteral("suggestion1")) != nullptr; }));
        d->key(Qt::Key_Down);
        QVERIFY(enter([&] { return focused()->property("text").toString() == QStringLiteral("Arsenicum Album 30"); }));
        QVERIFY(tabUntil([&] { return focusName().startsWith(QStringLiteral("Dosage_")); }, QStringLiteral("its dosage"), 1));
        typeKeys(QStringLiteral("4"));
        QVERIFY(tabUntil([&] { return focusName().startsWith(QStringLiteral("Posology_")); }, QStringLiteral("its posology"), 1));
    }

    // The professional desks by keys: a visit booked for a patient of the
    // register, checked in from the bookings, cleared at the pharmacy and
    // paid at the payment desk.
    void professionalDesks()
    {
        // Before the day's first slot, so that today has free ones at any hour.
        clinic->setNow(QDateTime(QDate::currentDate(), QTime(9, 0)));
        clinic->openToday();
        signIn(clinic->sampleAccounts().value(0), QStringLiteral("/v2-dashboard/v2-home"));
        openByTab(QStringLiteral("topTab1"), QStringLiteral("/v2-dashboard/all-patients"));
        QVERIFY(d->waitForItem(QStringLiteral("patientCard_0")));
        // The register is one stop: Tab enters its first card; the card's
        // actions open by Space, "Appointment" books.
        QVERIFY(tabTo(QStringLiteral("expandButton"), 80));
        QQuickItem* card = focusedRowItem(QStringLiteral("patientCard_"));
        QVERIFY(card);
        const QString patient = card->property("name").toString();
        QVERIFY(enter([&] { return d->item(QStringLiteral("actionAppointment")) != nullptr; }, Qt::Key_Space));
        QVERIFY(tabTo(QStringLiteral("actionAppointment"), 20));
        QVERIFY(enter([&] { return route().endsWith(QStringLiteral("/booking-manager")); }, Qt::Key_Space));

        // The date's picker opens by Enter and closes by Escape; today's
        // first free slot, then Save.
        QVERIFY(d->waitForItem(QStringLiteral("bookingSaveButton")));
        QVERIFY(tabTo(QStringLiteral("appointDate"), 40));
        QVERIFY(enter([&] { return !holds(QStringLiteral("appointDate")); }));
        QVERIFY(enter([&] { return holds(QStringLiteral("appointDate")); }, Qt::Key_Escape));
        QVERIFY(tabUntil([&] { return focusName().startsWith(QStringLiteral("slot_")); }, QStringLiteral("a slot"), 80));
        d->key(Qt::Key_Space);
        chooseByKeys(QStringLiteral("paymentMethod"));
        QVERIFY(tabTo(QStringLiteral("bookingSaveButton"), 80));
        const qsizetype bookings = sent(QStringLiteral("customize/appointment"));
        d->key(Qt::Key_Return);
        QVERIFY(d->waitFor([&] { return sent(QStringLiteral("customize/appointment")) > bookings; }));
        QVERIFY(d->waitFor([&] { return !route().endsWith(QStringLiteral("/booking-manager")); }));

        // The bookings: Tab enters the list, Down finds the visit, Enter opens
        // its check-in, Enter on Save checks it in.
        openByTab(QStringLiteral("topTab2"), QStringLiteral("/v2-dashboard/all-bookings"));
        QVERIFY(d->waitForItem(QStringLiteral("opdRow_0")));
        QVERIFY(tabUntil([&] { return focusedRowItem(QStringLiteral("opdRow_")) != nullptr; }, QStringLiteral("a booked visit"), 80));
        QVERIFY(downUntil([&] {
            return textUnder(focusedRowItem(QStringLiteral("opdRow_")), QStringLiteral("rowName")) == patient;
        }));
        // The row's options menu opens by Space and gives the keyboard back on Escape.
        QVERIFY(tabTo(QStringLiteral("rowOptions"), 6));
        // The menu is made when it first opens.
        QObject* optionsButton = focused();
        QObject* options = nullptr;
        QVERIFY(enter([&] {
            options = optionsButton->findChild<QObject*>(QStringLiteral("rowOptionsMenu"));
            return options && options->property("opened").toBool();
        }, Qt::Key_Space));
        QVERIFY(enter([&] { return !options->property("visible").toBool() && holds(QStringLiteral("rowOptions")); }, Qt::Key_Escape));
        QVERIFY(tabUntil([&] { return focused() == focusedRowItem(QStringLiteral("opdRow_")); }, QStringLiteral("the row"), 6, true));
        QVERIFY(enter([&] { return route().endsWith(QStringLiteral("/booking-manager")); }));
        QVERIFY(d->waitForItem(QStringLiteral("bookingSaveButton")));
        QVERIFY(tabTo(QStringLiteral("bookingSaveButton"), 80));
        const qsizetype checkIns = sent(QStringLiteral("customize/appointment"));
        d->key(Qt::Key_Return);
        QVERIFY(d->waitFor([&] { return sent(QStringLiteral("customize/appointment")) > checkIns; }));

        // The pharmacy clears a visit after asking; Enter confirms.
        openByTab(QStringLiteral("topTab4"), QStringLiteral("/v2-dashboard/pharmacy-desk"));
        QVERIFY(d->waitForItem(QStringLiteral("pharmacyClear_0")));
        QVERIFY(tabTo(QStringLiteral("pharmacyClear_0"), 80));
        const qsizetype clears = sent(QStringLiteral("general/updateOne"));
        d->key(Qt::Key_Return);
        confirmByEnter();
        QVERIFY(d->waitFor([&] { return sent(QStringLiteral("general/updateOne")) > clears; }));

        // The payment desk: a visit opens its bill. Save without a paid
        // amount says why and sends nothing; with one it takes the payment.
        openByTab(QStringLiteral("topTab3"), QStringLiteral("/v2-dashboard/payment-desk"));
        QVERIFY(d->waitForItem(QStringLiteral("paymentVisit_0")));
        QVERIFY(tabTo(QStringLiteral("paymentVisit_0"), 80));
        QVERIFY(enter([&] { return d->item(QStringLiteral("formSaveButton")) != nullptr; }));
        QVERIFY(d->waitForItem(QStringLiteral("paidAmount")));
        QVERIFY(tabTo(QStringLiteral("formSaveButton"), 80));
        const qsizetype payments = sent(QStringLiteral("customize/prescriptionPayment"));
        d->key(Qt::Key_Return);
        QVERIFY(d->waitFor([&] {
            QQuickItem* error = d->item(QStringLiteral("paidAmountError"));
            QQuickItem* scroller = d->item(QStringLiteral("formScroller"));
            if (!error || !error->isVisible() || error->property("text").toString().isEmpty() || !scroller)
                return false;
            const QRectF shown = error->mapRectToItem(scroller, QRectF(0, 0, error->width(), error->height()));
            return shown.top() >= 0 && shown.bottom() <= scroller->height();
        }));
        QCOMPARE(sent(QStringLiteral("customize/prescriptionPayment")), payments);
        // The keyboard waits in the field to fill.
        QVERIFY(d->waitFor([&] { return holds(QStringLiteral("paidAmount")) && focusShown(); }));
        typeKeys(QStringLiteral("100"));
        chooseByKeys(QStringLiteral("paymentMethod"));
        QVERIFY(tabTo(QStringLiteral("formSaveButton"), 80));
        d->key(Qt::Key_Return);
        QVERIFY(d->waitFor([&] { return sent(QStringLiteral("customize/prescriptionPayment")) > payments; }));
    }

    // Every screen, Tab all the way round on a low window (where most has
    // to scroll): each stop shows where the keyboard is, is in sight, and
    // does something.
    void tabRound(const QStringList& routes)
    {
        d->window()->resize(1024, 700);
        QVERIFY(d->waitFor([&] { return d->window()->height() == 700; }));
        QStringList faults;
        // "route>button": the page that button of the screen opens (a form).
        for (const QString& entry : routes) {
            const QString r = entry.section(u'>', 0, 0);
            const QString button = entry.section(u'>', 1);
            d->go(r);
            if (!reach(r)) {
                faults << r + QStringLiteral(": not reached");
                continue;
            }
            d->waitForAnswers();
            if (!button.isEmpty()) {
                if (!d->waitForItem(button) || !d->click(button) || !d->waitFor([&] { return route() != r; })) {
                    faults << entry + QStringLiteral(": not opened");
                    continue;
                }
                d->waitForAnswers();
            }
            d->settle();
            QSet<QQuickItem*> seen;
            for (int i = 0; i < 160; ++i) {
                d->key(Qt::Key_Tab);
                QQuickItem* f = focused();
                if (!f || seen.contains(f))
                    break;
                seen.insert(f);
                if (!d->waitFor([&] { return focusShown(); }))
                    faults << entry + QStringLiteral(": focus not shown at ") + describe(f);
                else if (!acts(f))
                    faults << entry + QStringLiteral(": does nothing ") + describe(f);
            }
            qInfo("%s: %lld stops", qPrintable(entry), qlonglong(seen.size()));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
    void standardRound()
    {
        signIn(clinic->sampleAccounts().value(1), QStringLiteral("/dashboard/home-page"));
        QVERIFY(d->waitForItem(QStringLiteral("v1NoticeOkay")));
        QVERIFY(enter([&] { return !d->item(QStringLiteral("v1NoticeOkay")); }));
        QStringList routes;
        for (const QString& entry : sampleMenus::standardScreens() + sampleMenus::standardForms())
            routes << sampleMenus::standardFrame + entry;
        tabRound(routes);
    }
    void professionalRound()
    {
        signIn(clinic->sampleAccounts().value(0), QStringLiteral("/v2-dashboard/v2-home"));
        QStringList routes;
        for (const QString& entry : sampleMenus::professionalScreens() + sampleMenus::professionalForms())
            routes << sampleMenus::professionalFrame + entry;
        tabRound(routes);
    }

    void professionalEdition()
    {
        signIn(clinic->sampleAccounts().value(0), QStringLiteral("/v2-dashboard/v2-home"));
        QVERIFY(tabTo(QStringLiteral("topTab1"), 80));
        QVERIFY(enter([&] { return route() == QStringLiteral("/v2-dashboard/all-patients"); }, Qt::Key_Space));
        QVERIFY(d->waitForItem(QStringLiteral("addPatientButton")));
        QVERIFY(tabTo(QStringLiteral("addPatientButton"), 80));
        QVERIFY(enter([&] { return route() == QStringLiteral("/v2-dashboard/v2-common-area"); }));
        QVERIFY(d->waitForItem(QStringLiteral("name")));
        QVERIFY(tabTo(QStringLiteral("name"), 80));
        typeKeys(QStringLiteral("Asha Rani"));
        pickDayBefore(QStringLiteral("dob"));
        QVERIFY(tabTo(QStringLiteral("formSaveButton"), 80));
        QSignalSpy saved(focused(), SIGNAL(clicked()));
        d->key(Qt::Key_Return);
        QCOMPARE(saved.count(), 1);
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstSampleKeyboard)
#include "tst_sample_keyboard.moc"
