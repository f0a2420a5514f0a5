// The date-range field of the filter panels, loaded offscreen from its real
// QML and driven by mouse: tap, page through months, pick, confirm or cancel.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Shared by the whole run: recordWarnings fills it, init empties it and cleanup fails the test if
// anything is left in it. A QML warning is therefore a test failure, not just noise in the log.
QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

// Debug and info messages are passed on but not collected; warnings and anything graver are both
// collected and passed on. It has to be a plain function for qInstallMessageHandler, which is why
// its state is global.
void recordWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Depth-first search of the visual tree, returning the first visible match or null. It takes
// visibility into account because an item that exists but is hidden, such as one in a closed
// picker, must not count as found.
QQuickItem* findItem(QQuickItem* under, const QString& name)
{
    for (QQuickItem* child : under->childItems()) {
        if (child->objectName() == name && child->isVisible())
            return child;
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Tells whether UTC midnight of the day still falls on that same day in local time. At +05:30 it
// is 05:30 of the same day, so true; at -05:00 it is 19:00 of the day before, so false. UTC itself
// counts as true.
bool eastOfUtc(QDate day)
{
    return QDateTime(day, QTime(0, 0), Qt::UTC).toLocalTime().offsetFromUtc() >= 0;
}

} // namespace

// Each test slot runs against a fresh view: init builds and shows it, cleanup destroys it. The
// helpers find parts of the field and picker by object name and drive them with real mouse clicks.
class DateRangeFieldTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QQuickView> m_view;
    // Not owned: this is the view's root object and m_picker is found beneath it, so both pointers
    // are valid only until cleanup resets m_view.
    QQuickItem* m_field = nullptr;
    QObject* m_picker = nullptr;

    QQuickItem* item(const QString& name)
    {
        QQuickItem* found = findItem(m_view->contentItem(), name);
        // The warning reaches recordWarnings, so a missing item fails the test in cleanup even if
        // the caller ignores the null.
        if (!found)
            qWarning("no visible item named %s", qPrintable(name));
        return found;
    }

    // True means the click was sent, not that the target reacted: a click on a day outside the
    // limits also returns true. Tests must check the effect separately.
    bool click(const QString& name)
    {
        QQuickItem* target = item(name);
        if (!target)
            return false;
        // The mouse event is given in window coordinates, so the item's own centre has to be
        // mapped to the scene first.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centre.toPoint());
        return true;
    }

    // An empty result can mean an empty text or a missing item; the missing item also leaves a
    // warning.
    QString text(const QString& name)
    {
        QQuickItem* target = item(name);
        return target ? target->property("text").toString() : QString();
    }

    // These two read different properties, so one is not simply the negation of the other. Tests
    // poll them with QTRY_VERIFY rather than expecting the change right after a click.
    bool pickerOpen() { return m_picker->property("opened").toBool(); }
    bool pickerClosed() { return !m_picker->property("visible").toBool(); }

    void setRange(const char* from, const char* to)
    {
        m_field->setProperty("fromDay", QString::fromLatin1(from));
        m_field->setProperty("toDay", QString::fromLatin1(to));
    }

    // Pages the picker to the month whose title is given.
    bool showMonth(QDate month)
    {
        // The locale is named explicitly because initTestCase makes Hindi the default, while the
        // picker's title is expected in English.
        const QString title = QLocale(QLocale::English).standaloneMonthName(month.month()) + " "
            + QString::number(month.year());
        // At most 60 clicks, five years of months, so a button that does nothing ends in false
        // instead of an endless loop.
        for (int i = 0; i < 60 && text("dateRangePickerMonth") != title; ++i) {
            // The title has no day, so "1 " is put before it to make a date: "January 2024"
            // becomes 2024-01-01. For March 2024 that is earlier, so Next is clicked, twice in
            // all.
            const QDate shown = QDate::fromString("1 " + text("dateRangePickerMonth"), "d MMMM yyyy");
            if (!shown.isValid() || !click(shown < month ? "dateRangePickerNext" : "dateRangePickerPrevious"))
                return false;
        }
        return text("dateRangePickerMonth") == title;
    }

    // The day's item must be visible, so showMonth has to come first unless the picker is already
    // on that month.
    bool pick(QDate day) { return click("dateRangePickerDay_" + day.toString("yyyy-MM-dd")); }

private slots:
    void initTestCase()
    {
        g_previousHandler = qInstallMessageHandler(recordWarnings);
        // A desk in the Hindi locale: every name must stay English.
        QLocale::setDefault(QLocale(QLocale::Hindi, QLocale::India));
    }

    void init()
    {
        g_warnings.clear();
        m_view = std::make_unique<QQuickView>();
        // Must precede setSource, which loads the QML and resolves its imports.
        m_view->engine()->addImportPath("qrc:/");
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        m_view->resize(480, 720);
        m_view->setSource(QUrl("qrc:/Quelvo/DateRangeFilterField.qml"));
        QCOMPARE(m_view->status(), QQuickView::Ready);
        m_field = m_view->rootObject();
        QVERIFY(m_field);
        // Limits wide enough for the dates used by the tests; the test of the limits narrows them
        // itself.
        m_field->setProperty("firstDate", QDateTime(QDate(1970, 1, 1), QTime(0, 0)));
        m_field->setProperty("lastDate", QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
        setRange("2024-01-01", "2024-01-31");
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        // Searched in the object tree, not with item(), because the picker is still closed and has
        // nothing visible to find.
        m_picker = m_field->findChild<QObject*>("dateRangePicker");
        QVERIFY(m_picker);
    }

    void cleanup()
    {
        // The view goes first so that warnings raised while it is torn down are still counted.
        m_view.reset();
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join('\n')));
    }

    void showsTheHeldRangeAsTheServiceDays()
    {
        QCOMPARE(m_field->objectName(), "date_range_1");
        QCOMPARE(m_field->property("name").toString(), "date_range_1");
        QCOMPARE(text("date_range_1Label"), "Date Range");
        QVERIFY(item("date_range_1Text")->property("readOnly").toBool());

        // The day texts are read as UTC midnight: west of UTC they show the day before.
        const bool east = eastOfUtc(QDate(2024, 1, 1));
        QCOMPARE(text("date_range_1Text"), east ? "01-Jan-2024 - 31-Jan-2024" : "31-Dec-2023 - 30-Jan-2024");

        // A new range held by the caller shows at once.
        setRange("2024-06-10", "2024-06-20");
        QCOMPARE(text("date_range_1Text"), east ? "10-Jun-2024 - 20-Jun-2024" : "09-Jun-2024 - 19-Jun-2024");

        // The picker opens on the month of the range's start, with the range picked.
        QVERIFY(click("date_range_1Text"));
        QTRY_VERIFY(pickerOpen());
        QCOMPARE(text("dateRangePickerMonth"), "June 2024");
        QCOMPARE(text("dateRangePickerRange"), east ? "10 Jun 2024 – 20 Jun 2024" : "09 Jun 2024 – 19 Jun 2024");
        QVERIFY(item("dateRangePickerOk")->isEnabled());
        // The weekday names over the days stay English too, Sunday first.
        const QStringList weekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(text("dateRangePickerDay_weekday_" + QString::number(i)), weekdays.at(i));
    }

    void choosingARangeGivesItsDayTexts()
    {
        // The signal is declared in QML and has no C++ member to point to, hence the string form.
        QSignalSpy chosen(m_field, SIGNAL(rangeChosen(QString, QString)));
        QVERIFY(click("date_range_1Text"));
        QTRY_VERIFY(pickerOpen());
        QVERIFY(showMonth(QDate(2024, 2, 1)));
        // The held January range is already complete, so this tap starts a new range instead of
        // moving the old end.
        QVERIFY(pick(QDate(2024, 2, 5)));
        QVERIFY(!item("dateRangePickerOk")->isEnabled()); // only the start so far
        QCOMPARE(text("dateRangePickerRange"), "05 Feb 2024 – End date");
        QVERIFY(showMonth(QDate(2024, 3, 1))); // a range may span months
        QVERIFY(pick(QDate(2024, 3, 12)));
        QVERIFY(item("dateRangePickerOk")->isEnabled());
        QVERIFY(click("dateRangePickerOk"));
        QTRY_VERIFY(pickerClosed());

        // Only OK emits the signal, once with both days; the two picks emit nothing.
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), "2024-02-05");
        QCOMPARE(chosen.at(0).at(1).toString(), "2024-03-12");
        // Nothing here writes fromDay or toDay back, so the field itself shows the chosen range.
        QCOMPARE(text("date_range_1Text"), "05-Feb-2024 - 12-Mar-2024");

        // Opened again, it shows the range just chosen.
        QVERIFY(click("date_range_1Text"));
        QTRY_VERIFY(pickerOpen());
        QCOMPARE(text("dateRangePickerMonth"), "February 2024");
        QCOMPARE(text("dateRangePickerRange"), "05 Feb 2024 – 12 Mar 2024");
    }

    void aTapBeforeTheStartBeginsAgain()
    {
        QSignalSpy chosen(m_field, SIGNAL(rangeChosen(QString, QString)));
        QVERIFY(click("date_range_1Text"));
        QTRY_VERIFY(pickerOpen());
        QVERIFY(showMonth(QDate(2024, 4, 1)));
        QVERIFY(pick(QDate(2024, 4, 20)));
        // The 10th lies before the picked start, the 20th, so it becomes the new start and the end
        // stays open; the 15th then completes the range.
        QVERIFY(pick(QDate(2024, 4, 10)));
        QCOMPARE(text("dateRangePickerRange"), "10 Apr 2024 – End date");
        QVERIFY(pick(QDate(2024, 4, 15)));
        QVERIFY(click("dateRangePickerOk"));
        QTRY_VERIFY(pickerClosed());
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0), QVariantList({"2024-04-10", "2024-04-15"}));

        // One day is a range too: the same day tapped twice.
        QVERIFY(click("date_range_1Text"));
        QTRY_VERIFY(pickerOpen());
        QVERIFY(pick(QDate(2024, 4, 7)));
        QVERIFY(pick(QDate(2024, 4, 7)));
        QVERIFY(click("dateRangePickerOk"));
        QTRY_VERIFY(pickerClosed());
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(chosen.at(1), QVariantList({"2024-04-07", "2024-04-07"}));
    }

    void cancelKeepsTheRange()
    {
        QSignalSpy chosen(m_field, SIGNAL(rangeChosen(QString, QString)));
        // Read from the field rather than written out, since the text depends on the time zone.
        const QString before = text("date_range_1Text");
        QVERIFY(click("date_range_1Text"));
        QTRY_VERIFY(pickerOpen());
        QVERIFY(showMonth(QDate(2024, 5, 1)));
        QVERIFY(pick(QDate(2024, 5, 1)));
        QVERIFY(pick(QDate(2024, 5, 3)));
        QVERIFY(click("dateRangePickerCancel"));
        QTRY_VERIFY(pickerClosed());
        QCOMPARE(chosen.count(), 0);
        QCOMPARE(text("date_range_1Text"), before);

        QVERIFY(click("date_range_1Text"));
        QTRY_VERIFY(pickerOpen());
        // The cancelled picks must not survive into the next opening.
        QVERIFY(text("dateRangePickerRange") != "01 May 2024 – 03 May 2024");
    }

    void daysOutsideTheLimitsCannotBePicked()
    {
        QSignalSpy chosen(m_field, SIGNAL(rangeChosen(QString, QString)));
        m_field->setProperty("firstDate", QDateTime(QDate(2024, 1, 10), QTime(0, 0)));
        m_field->setProperty("lastDate", QDateTime(QDate(2024, 2, 15), QTime(0, 0)));
        setRange("", ""); // nothing held: the field is empty and the picker opens within the limits
        QCOMPARE(text("date_range_1Text"), "");

        QVERIFY(click("date_range_1Text"));
        QTRY_VERIFY(pickerOpen());
        // Either month within the limits is accepted as the opening month.
        const QString month = text("dateRangePickerMonth");
        QVERIFY2(month == "January 2024" || month == "February 2024", qPrintable(month));
        QVERIFY(showMonth(QDate(2024, 2, 1)));
        QVERIFY(!item("dateRangePickerNext")->isEnabled());
        // The click itself succeeds; the unchanged range text below shows that the day was not
        // taken.
        QVERIFY(pick(QDate(2024, 2, 20)));
        QCOMPARE(text("dateRangePickerRange"), "Start date – End date");

        QVERIFY(showMonth(QDate(2024, 1, 1)));
        QVERIFY(!item("dateRangePickerPrevious")->isEnabled());
        QVERIFY(pick(QDate(2024, 1, 9)));
        QCOMPARE(text("dateRangePickerRange"), "Start date – End date");
        // Both limits are inclusive: 10 January and 15 February can be picked, 9 January cannot.
        QVERIFY(pick(QDate(2024, 1, 10)));
        QVERIFY(showMonth(QDate(2024, 2, 1)));
        QVERIFY(pick(QDate(2024, 2, 15)));
        QVERIFY(click("dateRangePickerOk"));
        QTRY_VERIFY(pickerClosed());
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0), QVariantList({"2024-01-10", "2024-02-15"}));
    }

    // The views call the same operations; a text that cannot be read is a
    // script error with the reader's message, never a crash.
    void viewsReachTheHandlerByName()
    {
        // Uses the view's engine so that the import path set in init also serves this component.
        // JavaScript months count from 0, so new Date(2024, 0, 5) is 5 January.
        QQmlComponent component(m_view->engine());
        component.setData(R"(
            import QtQml
            import Quelvo
            QtObject {
                property string shown: DateTimeHandler.formatDateForDisplay(new Date(2024, 0, 5, 23, 59))
                property var days: DateTimeHandler.extractDatesFromRange(new Date(2024, 0, 1), new Date(2024, 0, 31))
                property int count: DateTimeHandler.calculateDaysBetween(new Date(2024, 0, 5, 23, 59), new Date(2024, 0, 6, 0, 1))
                function failure(read) { try { read(); return "" } catch (e) { return e.message } }
                property string badMoment: failure(() => DateTimeHandler.parseDateTime("2024-01-05"))
                property string badId: failure(() => DateTimeHandler.getMongoTime("1234"))
            })",
                          QUrl("qrc:/test/Calls.qml"));
        std::unique_ptr<QObject> calls(component.create());
        QVERIFY2(calls, qPrintable(component.errorString()));
        QCOMPARE(calls->property("shown").toString(), "05-Jan-2024");
        // The result holds just the two ends of the range, not the days between.
        QCOMPARE(calls->property("days").toStringList(), QStringList({"2024-01-01", "2024-01-31"}));
        // Calendar days are counted, not elapsed time: 23:59 to 00:01 is two minutes but crosses
        // one midnight.
        QCOMPARE(calls->property("count").toInt(), 1);
        // failure() returns an empty string if nothing is thrown, so a call that wrongly succeeds
        // fails this comparison.
        QCOMPARE(calls->property("badMoment").toString(), "Invalid date format. Expected yyyy-MM-dd HH:mm:ss");
        QCOMPARE(calls->property("badId").toString(), "Invalid MongoDB ObjectId");
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(DateRangeFieldTest)
#include "test_date_range_field.moc"
