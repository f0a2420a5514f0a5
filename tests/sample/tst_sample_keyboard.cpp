// Each edition walked with the keyboard alone (Tab, Shift+Tab, arrows, Enter,
// Escape, Space) on the sample clinic: every stop of the focus must be shown
// (a focus ring, or a text field's caret) and every step taken by keys.
#include "ClinicSession.h"

#include "framework/ToastCenter.h"
#include "modules/walkthrough/WalkthroughController.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <functional>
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

    // Whether a person sees where the keyboard is: a text input shows its
    // caret; anything else has the focus ring around it.
    bool focusShown() const
    {
        QQuickItem* f = focused();
        if (!f || !f->isVisible())
            return false;
        if (f->property("cursorPosition").isValid() && !f->property("readOnly").toBool())
            return true;
        QQuickItem* ring = d->item(QStringLiteral("focusRing"));
        return ring && ring->isVisible();
    }

    // Whether the item with this objectName (or one inside it) has the keyboard.
    bool holds(const QString& name) const
    {
        for (QQuickItem* i = focused(); i; i = i->parentItem())
            if (i->objectName() == name)
                return true;
        return false;
    }

    // Presses Tab (or Shift+Tab) until `name` has the keyboard; each stop on
    // the way must show the focus.
    bool tabTo(const QString& name, int most = 40, bool back = false)
    {
        trail.clear();
        for (int i = 0; i < most; ++i) {
            d->key(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            trail << describe(focused());
            if (!focusShown()) {
                qWarning("focus not shown at %s", qPrintable(describe(focused())));
                return false;
            }
            if (holds(name))
                return true;
        }
        qWarning("%s not reached by Tab: %s", qPrintable(name), qPrintable(trail.join(QStringLiteral(" > "))));
        return false;
    }

    void typeKeys(const QString& text) { d->typeText(text); }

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
