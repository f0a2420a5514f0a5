// Form cells, the titled card, the width classes and the small shared views,
// loaded offscreen from their real QML. Any QML warning fails the test.
#include "lockedFiles/AppResponsiveWidget.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/searchableDropDown.h"
#include "qml/ShownText.h"

#include <QDate>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QQuickItem>
#include <QQuickView>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {

// Each case writes a small QML text to a file, loads it in a window of its own, finds items by
// objectName, sends mouse and key events and reads properties back. Loading a new text replaces
// the window, so item pointers taken from the one before are dead. Messages of the warning kind
// and above gather in this list from init() to cleanup(), which destroys the window before it
// looks, so warnings from the teardown count too. Where the result comes after a layout, an
// animation or a deferred creation, the cases wait with the QTRY macros.
QStringList g_warnings;
// The handler in place before ours. Messages are passed on to it, so they still appear in the
// test's output.
QtMessageHandler g_previousHandler = nullptr;

// Qt takes a plain function as message handler, with no object to carry state, which is why the
// list and the previous handler are globals.
void recordWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Searches depth first along the visual children, not the QObject children, and returns the first
// match or null. An item that is not in the scene is not found. An empty name matches the first
// item that has no objectName, which one of the cases uses to reach an unnamed label.
QQuickItem* findItem(QQuickItem* under, const QString& name)
{
    for (QQuickItem* child : under->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Every item under `under` (popups included: the overlay is a child of the
// window's content item) that lays out text, with that text.
void textItems(QQuickItem* under, QList<QQuickItem*>& found)
{
    for (QQuickItem* child : under->childItems()) {
        // Having both properties is the mark of an item that lays out text, whatever its class. A
        // parent is listed before its children and siblings keep their order, which lets callers
        // use first() and last().
        if (child->property("textFormat").isValid() && child->property("text").isValid())
            found << child;
        textItems(child, found);
    }
}

// The class is private to Qt, so it is recognised by name through inherits(). That covers the
// types derived from it as well, such as tool buttons and the buttons a dialog makes for itself.
void buttonsUnder(QQuickItem* under, QList<QQuickItem*>& found)
{
    for (QQuickItem* child : under->childItems()) {
        if (child->inherits("QQuickAbstractButton"))
            found << child;
        buttonsUnder(child, found);
    }
}

// How many of the wrap's visible children share the first row.
int cellsInFirstRow(QQuickItem* wrap)
{
    int count = 0;
    // qFuzzyCompare compares relative to the size of the numbers and is of no use against 0, so
    // both sides are moved up by 1. Invisible children are left out because they take no place in
    // the flow.
    for (QQuickItem* child : wrap->childItems())
        if (child->isVisible() && qFuzzyCompare(child->y() + 1, 1.0))
            ++count;
    return count;
}

} // namespace

// QtTest runs the private slots as tests; a slot ending in _data fills the rows for the test of
// the same name, which then runs once per row with init() and cleanup() around it. The helpers
// above and between the tests work on the window that show() made last, so show() must come before
// item() or clickAt().
class WidgetsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Owns the window, its QML engine and all the items in it. Replacing or resetting it destroys
    // them together.
    std::unique_ptr<QQuickView> m_view;
    // Numbers the files, so that no two texts loaded in a run share a path.
    int m_file = 0;

    // Shows the QML text (which imports Quelvo) in a window of the given size.
    QQuickItem* show(const QString& qml, int width, int height = 600)
    {
        const QString path = m_dir.filePath(QStringLiteral("Case%1.qml").arg(++m_file));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        // The common imports come first, and the caller's text may open with further imports, as
        // QML allows them one after another. Line numbers in a QML error are therefore four higher
        // than in the text passed in.
        file.write(("import QtQuick\nimport QtQuick.Controls\nimport Quelvo\nimport Quelvo.Platform\n" + qml).toUtf8());
        file.close();
        m_view = std::make_unique<QQuickView>();
        m_view->engine()->addImportPath(QStringLiteral("qrc:/"));
        // The root item takes the window's size, so resizing the window resizes the root, which
        // the width tests rely on.
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        m_view->resize(width, height);
        m_view->setSource(QUrl::fromLocalFile(path));
        // A text with an error leaves the view in another state. The caller gets null and its
        // QVERIFY fails, next to the QML errors in the output.
        if (m_view->status() != QQuickView::Ready)
            return nullptr;
        m_view->show();
        // Layout and input need a window that is really on screen, so the root is handed out only
        // after the window is exposed.
        if (!QTest::qWaitForWindowExposed(m_view.get()))
            return nullptr;
        return m_view->rootObject();
    }

    // Shows one FormFieldView per name, of `form`, in a column.
    QQuickItem* showFields(FormModel& form, const QStringList& names)
    {
        QString views;
        for (const QString& name : names)
            views += QStringLiteral("    FormFieldView { Layout.fillWidth: true; form: root.form; name: \"%1\" }\n").arg(name);
        // The form property is declared empty and filled after loading, since a C++ object cannot
        // be written into the QML text. The views bind to root.form and pick it up when it is set.
        QQuickItem* root = show(QStringLiteral("import QtQuick.Layouts\nColumnLayout {\n    id: root\n    property FormModel form\n"
                                               "    width: 300\n") + views + QStringLiteral("}\n"),
            400);
        if (root)
            root->setProperty("form", QVariant::fromValue(&form));
        return root;
    }

    // A window system may take its time over a resize, so the helper waits until the window
    // reports the new width before the caller looks at the layout.
    void resizeWindow(int width)
    {
        m_view->resize(width, m_view->height());
        QTRY_COMPARE(m_view->width(), width);
    }

    // Starts at the window's content item and not at the root, because open pop-ups live in an
    // overlay beside the root. The result is null when no such item is in the scene.
    QQuickItem* item(const QString& name) { return findItem(m_view->contentItem(), name); }

    // The point is in the target's own coordinates and is mapped to the window's, where mouse
    // events are sent. The default, with a negative x, stands for the middle of the target.
    void clickAt(QQuickItem* target, QPointF local = QPointF(-1, -1))
    {
        if (local.x() < 0)
            local = QPointF(target->width() / 2, target->height() / 2);
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, target->mapToScene(local).toPoint());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Installed once for the run; init() empties the list before each test or row, so that a
        // warning is charged to the case that caused it.
        g_previousHandler = qInstallMessageHandler(recordWarnings);
    }

    void init() { g_warnings.clear(); }

    void cleanup()
    {
        // The window goes first, so that a binding that breaks while the items are being destroyed
        // is still recorded before the list is checked.
        m_view.reset();
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join('\n')));
    }

    void formCellsShareRowsByWindowWidth_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("perRow");
        const struct {
            const char* cell;
            int below596, from596, from897;
        } table[] = {{"OnePart", 1, 1, 1},
                     {"TwoPart", 1, 2, 2},
                     {"ThreePart", 1, 2, 3},
                     {"FourPart", 1, 2, 4},
                     {"SixPart", 1, 3, 6}};
        // Each kind of cell is tried on both sides of the two edges, 595 and 596, then 896 and
        // 897, and once well inside the outer bands. A comparison that is off by one therefore
        // fails exactly one pair of rows.
        for (const auto& row : table) {
            QTest::addRow("%s at 374", row.cell) << row.cell << 374 << row.below596;
            QTest::addRow("%s at 595", row.cell) << row.cell << 595 << row.below596;
            QTest::addRow("%s at 596", row.cell) << row.cell << 596 << row.from596;
            QTest::addRow("%s at 896", row.cell) << row.cell << 896 << row.from596;
            QTest::addRow("%s at 897", row.cell) << row.cell << 897 << row.from897;
            QTest::addRow("%s at 1366", row.cell) << row.cell << 1366 << row.from897;
        }
    }

    void formCellsShareRowsByWindowWidth()
    {
        QFETCH(QString, cell);
        QFETCH(int, windowWidth);
        QFETCH(int, perRow);
        QString cells;
        // Twelve cells divide evenly by 1, 2, 3, 4 and 6, so the first row can be filled for each
        // count in the table and there are more cells than fit in it.
        for (int i = 0; i < 12; ++i)
            cells += QStringLiteral("%1 { TextField { objectName: \"field%2\" } }\n").arg(cell).arg(i);
        // The Flow is the root item, so it has the window's width and its children are the cells
        // themselves.
        QQuickItem* root = show("Flow { objectName: \"wrap\"\n" + cells + "}", windowWidth);
        QVERIFY(root);
        QCOMPARE(m_view->width(), windowWidth);
        QCOMPARE(cellsInFirstRow(root), perRow);

        // The child sits inside a padding of 5 on every side.
        QQuickItem* first = root->childItems().first();
        QQuickItem* field = item("field0");
        QCOMPARE(field->x(), 5.0);
        QCOMPARE(field->y(), 5.0);
        QCOMPARE(field->width(), first->width() - 10);
        QCOMPARE(first->height(), field->height() + 10);
        // A cell may not be wider than its share of twelve columns. With three in a row at 897, 12
        // / 3 gives 4 columns and 897 * 4 / 12 gives 299. A wider cell would push the last one of
        // the row to the next line.
        QVERIFY(first->width() <= windowWidth * (12 / perRow) / 12.0);
    }

    void formCellsFollowWindowResizes()
    {
        // Starts one pixel under the edge, crosses it and goes back, so the cells must react to
        // the resize in both directions and not just read the width when made.
        QQuickItem* root = show("Flow { TwoPart { Label { text: \"a\" } } TwoPart { Label { text: \"b\" } } }", 595);
        QVERIFY(root);
        QCOMPARE(cellsInFirstRow(root), 1);
        resizeWindow(596);
        QTRY_COMPARE(cellsInFirstRow(root), 2);
        resizeWindow(595);
        QTRY_COMPARE(cellsInFirstRow(root), 1);
    }

    // A side set on its own wins over `padding`, and the cell follows its
    // child's height as the child grows after the cell is made.
    void formCellsTakeSidePaddingsAndFollowTheirChild()
    {
        QQuickItem* root = show(R"(
Flow {
    TwoPart { objectName: "sided"; padding: 0; rightPadding: 8; TextField { objectName: "sidedField" } }
    TwoPart { objectName: "growing"; Rectangle { objectName: "block"; implicitHeight: 20 } }
})", 1000);
        QVERIFY(root);
        QQuickItem* sided = item("sided");
        QQuickItem* field = item("sidedField");
        QCOMPARE(field->x(), 0.0);
        QCOMPARE(field->y(), 0.0);
        // The left side keeps the general padding of 0 and the right side takes its own 8, so the
        // field loses 8 in all.
        QCOMPARE(field->width(), sided->width() - 8);
        QCOMPARE(sided->height(), field->height());

        QQuickItem* growing = item("growing");
        QQuickItem* block = item("block");
        // The block's 20 plus the default padding of 5 above and below gives 30; after it grows to
        // 70 the cell must be 80 with no wait in between.
        QCOMPARE(growing->height(), 30.0);
        block->setImplicitHeight(70);
        QCOMPARE(growing->height(), 80.0);
        QCOMPARE(block->height(), 70.0);
        QCOMPARE(block->width(), growing->width() - 10);
    }

    // A chip is the light stand-in for a flat button of a list row: the same
    // size and type as the button it replaces, its icon on the asked side,
    // markup shown as written, and Enter presses it.
    void chipButtonsMatchTheFlatButtonTheyReplace()
    {
        // The flat button is put together from a label and an icon to serve as the measure for the
        // chip beside it. Both have the same words, icon and spacing to show, so their sizes can
        // be compared directly.
        QQuickItem* root = show(R"(
import QtQuick.Layouts
Column {
    property int presses: 0
    Button { objectName: "flat"; flat: true; font.capitalization: Font.MixedCase
        contentItem: RowLayout { spacing: 6
            Label { objectName: "flatText"; text: "Welcome <b>Message</b>" }
            Icon { name: "content_copy"; size: 16 } } }
    ChipButton { objectName: "after"; text: "Welcome <b>Message</b>"; iconName: "content_copy"; iconAfterText: true
        onClicked: parent.presses++ }
    ChipButton { objectName: "before"; text: "Hi"; iconName: "chat"; iconSize: 18 }
    ChipButton { objectName: "bare"; text: "Hi" }
})", 600);
        QVERIFY(root);
        QQuickItem* flat = item("flat");
        QQuickItem* after = item("after");
        // The implicit sizes are compared because they are what each asks for by its content,
        // whatever the column then gives it.
        QCOMPARE(after->implicitWidth(), flat->implicitWidth());
        QCOMPARE(after->implicitHeight(), flat->implicitHeight());
        QList<QQuickItem*> texts;
        textItems(after, texts);
        QCOMPARE(texts.size(), 2); // the icon's glyph and the words
        // The glyph comes before the words in the tree even when it is drawn after them, so the
        // side it is on has to be told by mapped positions, not by order.
        QQuickItem* words = texts.last();
        QCOMPARE(words->property("text").toString(), QStringLiteral("Welcome <b>Message</b>"));
        QCOMPARE(words->property("font").value<QFont>(), item("flatText")->property("font").value<QFont>());
        // The icon after the words, and before them when not asked otherwise.
        QVERIFY(texts.first()->mapToItem(after, QPointF(0, 0)).x() > words->mapToItem(after, QPointF(0, 0)).x());
        // The second chip does not ask for the icon's side, so it shows the default: the glyph
        // lies left of the words.
        QList<QQuickItem*> short_;
        textItems(item("before"), short_);
        QVERIFY(short_.first()->mapToItem(item("before"), QPointF(0, 0)).x()
            < short_.last()->mapToItem(item("before"), QPointF(0, 0)).x());
        // A short text keeps a button's least width and height.
        QCOMPARE(item("bare")->implicitWidth(), 64.0);
        QCOMPARE(item("bare")->implicitHeight(), flat->implicitHeight());

        // The chip is not clicked here: a press of Return on the focused chip must raise the same
        // clicked signal, and exactly once.
        after->forceActiveFocus();
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        QCOMPARE(root->property("presses").toInt(), 1);
    }

    void myCardShowsTitleAndWrapsItsCells()
    {
        QQuickItem* root = show(R"(
Column {
    MyCard { objectName: "titled"; width: parent.width; title: "Personal Info"; icon: "\u263A"
        ThreePart { Label { text: "1" } } ThreePart { Label { text: "2" } } ThreePart { Label { text: "3" } } }
    MyCard { objectName: "plain"; width: parent.width; showTitle: false
        OnePart { Label { objectName: "plainChild"; text: "only" } } }
})",
                                1000);
        QVERIFY(root);
        QQuickItem* titled = item("titled");
        QCOMPARE(findItem(titled, "myCardTitle")->property("text").toString(), "Personal Info");
        QVERIFY(findItem(titled, "myCardTitle")->property("font").value<QFont>().bold());
        QVERIFY(findItem(titled, "myCardIcon")->isVisible());
        // At a window width of 1000, above the 897 edge, three ThreePart cells fit one row, which
        // shows that the card lays its children out in a wrap with the usual cell rules.
        QCOMPARE(cellsInFirstRow(findItem(titled, "myCardWrap")), 3);

        QQuickItem* plain = item("plain");
        QVERIFY(!findItem(plain, "myCardTitle")->isVisible());
        // Without the header the first cell starts at the top of the card.
        QQuickItem* child = item("plainChild");
        // The 5 is the cell's own padding. Any more would mean that the hidden header still took
        // room.
        QCOMPARE(child->mapToItem(plain, QPointF(0, 0)).y(), 5.0);
    }

    void widthClassesAtTheirEdges_data()
    {
        QTest::addColumn<int>("width");
        // One character per class, by position: 0 mini, 1 small, 2 not used and kept as a dot, 3
        // mobile, 4 tablet, 5 desktop. The classes overlap, so "M..m.." at 339 says both mini and
        // mobile, while 576 is mobile but neither mini nor small.
        QTest::addColumn<QString>("classes"); // mini small mobile tablet desktop
        QTest::newRow("339") << 339 << "M..m..";
        QTest::newRow("340") << 340 << ".S.m..";
        QTest::newRow("575") << 575 << ".S.m..";
        QTest::newRow("576") << 576 << "...m..";
        QTest::newRow("767") << 767 << "...m..";
        QTest::newRow("768") << 768 << "....T.";
        QTest::newRow("959") << 959 << "....T.";
        QTest::newRow("960") << 960 << ".....D";
        QTest::newRow("1920") << 1920 << ".....D";
    }

    void widthClassesAtTheirEdges()
    {
        QFETCH(int, width);
        QFETCH(QString, classes);
        // The window opens at 200 and is resized afterwards, so the string changes only if the QML
        // properties notify their bindings when the width changes.
        QQuickItem* root = show(R"(
Item {
    readonly property string classes: (AppResponsiveWidget.isMiniScreen ? "M" : ".")
        + (AppResponsiveWidget.isSmallScreen ? "S" : ".") + "."
        + (AppResponsiveWidget.isMobile ? "m" : ".") + (AppResponsiveWidget.isTablet ? "T" : ".")
        + (AppResponsiveWidget.isDesktop ? "D" : ".")
})",
                                200);
        QVERIFY(root);
        resizeWindow(width);
        QTRY_COMPARE(root->property("classes").toString(), classes);
        // C++ asks the application window at the moment of the call.
        QCOMPARE(AppResponsiveWidget::applicationWindowWidth(), qreal(width));
        // The C++ functions must give the same answers as the QML properties at the same width, so
        // both are held against the one string.
        QCOMPARE(AppResponsiveWidget::isMiniScreen(), classes.at(0) == u'M');
        QCOMPARE(AppResponsiveWidget::isSmallScreen(), classes.at(1) == u'S');
        QCOMPARE(AppResponsiveWidget::isMobile(), classes.at(3) == u'm');
        QCOMPARE(AppResponsiveWidget::isTablet(), classes.at(4) == u'T');
        QCOMPARE(AppResponsiveWidget::isDesktop(), classes.at(5) == u'D');
    }

    // The switch looks at its own width, not the window's.
    void twoChildSwitchByItsOwnWidth()
    {
        QQuickItem* root = show(R"(
Item {
    property alias switchWidth: sw.width
    AppResponsiveWidget {
        id: sw
        objectName: "switch"
        width: 959; height: 100
        narrow: Rectangle { objectName: "narrowChild"; color: "red" }
        wide: Rectangle { objectName: "wideChild"; color: "blue" }
    }
})",
                                500);
        QVERIFY(root);
        // The shown child is a C++ accessor, so the item has to be cast to its real type; a failed
        // cast would give null.
        auto* sw = qobject_cast<AppResponsiveWidget*>(item("switch"));
        QVERIFY(sw);
        QCOMPARE(sw->shownItem()->objectName(), "narrowChild");
        QCOMPARE(sw->shownItem()->width(), 959.0);
        // The child for the other width is not in the scene while it is not needed.
        QVERIFY(!item("wideChild"));

        // 959 is still narrow and 960 is wide, although the window stays 500 wide throughout.
        root->setProperty("switchWidth", 960);
        QCOMPARE(sw->shownItem()->objectName(), "wideChild");
        QCOMPARE(sw->shownItem()->width(), 960.0);
        // The new child is there at once, but the old one may leave the scene later, hence the
        // wait.
        QTRY_VERIFY(!item("narrowChild"));

        root->setProperty("switchWidth", 1200);
        QCOMPARE(sw->shownItem()->width(), 1200.0);
        root->setProperty("switchWidth", 100);
        QCOMPARE(sw->shownItem()->objectName(), "narrowChild");
    }

    void letterAvatar_data()
    {
        QTest::addColumn<QString>("text");
        // Two words give the first letter of each, one word its first two characters, all in
        // capitals. A first character that is not a letter is replaced by X: "9 lives" gives XL,
        // while a single word such as "#tag" gives X followed by that character, X#. Empty text
        // gives a lone X.
        QTest::addColumn<QString>("letters");
        QTest::newRow("two words") << "asha verma" << "AV";
        QTest::newRow("one word") << "asha" << "AS";
        QTest::newRow("digits") << "9876543210" << "X9";
        QTest::newRow("digit first, two words") << "9 lives" << "XL";
        QTest::newRow("empty") << "" << "X";
        QTest::newRow("symbol") << "#tag" << "X#";
    }

    void letterAvatar()
    {
        QFETCH(QString, text);
        QFETCH(QString, letters);
        QQuickItem* root = show("Item { MyTextAvatar { objectName: \"avatar\"; circle: true; size: 80 } }", 300);
        QVERIFY(root);
        QQuickItem* avatar = item("avatar");
        // The text is set after the avatar exists, so the letters must follow a change. The radius
        // of 40 is half the size, which makes the square a circle.
        avatar->setProperty("text", text);
        QCOMPARE(item("myTextAvatarLetters")->property("text").toString(), letters);
        QCOMPARE(avatar->width(), 80.0);
        QCOMPARE(avatar->property("radius").toReal(), 40.0);
    }

    // Letters of other scripts count as letters (read without drawing them:
    // the test machine's Material font has no Devanagari).
    void letterAvatarOtherScripts()
    {
        QQuickItem* root = show(QString::fromUtf8(
            "Item { readonly property string letters: CommonUtils.avatarInitials(\"\u0906\u0936\u093E \u0935\u0930\u094D\u092E\u093E\") }"), 100);
        QVERIFY(root);
        // The initials are the first characters of the two words; the vowel signs and the joined
        // consonants after them are left off.
        QCOMPARE(root->property("letters").toString(), QString::fromUtf8("\u0906\u0935"));
    }

    // The views reach the same helpers by the same names.
    void helpersForViews()
    {
        // The bindings call the helpers when the root is made and the results are read as
        // properties afterwards. The option is declared below its first use, which QML allows
        // because bindings do not depend on the order in which they are written.
        QQuickItem* root = show(R"(
Item {
    readonly property string fromNumber: CommonUtils.indianPriceFormat(1234567)
    readonly property string fromText: CommonUtils.indianPriceFormat("1234.5")
    readonly property string fromJunk: CommonUtils.indianPriceFormat("abc")
    readonly property bool matchesAll: CommonUtils.searchFilter(option, undefined)
    readonly property bool matchesArs: CommonUtils.searchFilter(option, "ARS")
    readonly property bool matchesBell: CommonUtils.searchFilter(option, "bell")
    readonly property bool sameId: CommonUtils.searchCompare(option, { id: "m1" })
    readonly property bool junkIsHarmless: CommonUtils.searchCompare(undefined, 42)
    readonly property var option: ({ id: "m1", searchKey: "arsenicum albumars", label: "Arsenicum Album", extraText: "ARS" })
    readonly property string firstPlaceholder: CommonConstants.clipboardBase[0].placeholder
    readonly property color blue: CommonConstants.strokeColors[1]
})",
                                100);
        QVERIFY(root);
        const QString rupee = QString::fromUtf8("\u20B9");
        QCOMPARE(root->property("fromNumber").toString(), rupee + "12,34,567");
        QCOMPARE(root->property("fromText").toString(), rupee + "1,234.50");
        // Text that is no number becomes 0 with the currency sign and raises no error, so a view
        // can pass whatever it has.
        QCOMPARE(root->property("fromJunk").toString(), rupee + "0");
        // An undefined filter, as when nothing has been typed, lets every option through. The
        // match with "ARS" holds in capitals, while "bell" occurs in none of the option's texts.
        QVERIFY(root->property("matchesAll").toBool());
        QVERIFY(root->property("matchesArs").toBool());
        QVERIFY(!root->property("matchesBell").toBool());
        // The second object has nothing but an id, so sameness is decided by the id. The call with
        // undefined and a number returns true and must not warn, since a warning would fail the
        // test in cleanup().
        QVERIFY(root->property("sameId").toBool());
        QVERIFY(root->property("junkIsHarmless").toBool());
        QCOMPARE(root->property("firstPlaceholder").toString(), "[REGISTRATION_NUMBER]");
        QCOMPARE(root->property("blue").value<QColor>(), QColor("#235DD9"));
    }

    void relationAvatar()
    {
        QVERIFY(show("Item { MyGenderAvatar { objectName: \"avatar\"; relation: \"S/O\" } }", 300));
        // The avatar sits inside a plain Item, so that it keeps its own size of 32; as the root it
        // would be stretched to the window.
        QQuickItem* root = item("avatar");
        QCOMPARE(root->width(), 32.0);
        QCOMPARE(item("myGenderAvatarIcon")->property("text").toString(), QString(QChar(0x2642)));
        // The first sign is shown for exactly "S/O". Another case, another relation and an empty
        // text all give the second sign, so the comparison is case-sensitive and there is no third
        // picture.
        for (const char* other : {"s/o", "D/O", "W/O", ""}) {
            root->setProperty("relation", QString::fromLatin1(other));
            QCOMPARE(item("myGenderAvatarIcon")->property("text").toString(), QString(QChar(0x2640)));
        }
    }

    void rowEditButtonRunsItsAction()
    {
        QQuickItem* root = show(R"(
Row {
    property int edits: 0
    height: 48
    ListTrailingIcon { objectName: "edit"; editAction: () => parent.edits++ }
})",
                                300);
        QVERIFY(root);
        QQuickItem* button = item("edit");
        // The row is 48 high, and the button must still keep its own 32 by 32.
        QCOMPARE(button->width(), 32.0);
        QCOMPARE(button->height(), 32.0);
        clickAt(button);
        QCOMPARE(root->property("edits").toInt(), 1);
            // This second call destroys the first window, so root and button must not be used
            // after it.
            QQuickItem* bare = show("Item { ListTrailingIcon { objectName: \"bare\" } }", 100);
        QVERIFY(bare);
        clickAt(item("bare")); // no action: nothing happens
    }

    void pageWrapperClearsFocusOnAnEmptyTap()
    {
        QQuickItem* root = show(R"(
WrapPageWithUnfocusSafeArea {
    TextField { objectName: "field"; width: 200; focus: true }
    Label { objectName: "label"; y: 200; text: "Just text" }
})",
                                400);
        QVERIFY(root);
        QQuickItem* field = item("field");
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());
        // A label does not handle clicks, so the tap goes on to the page, which takes the focus
        // away. The text field keeps its own tap and gains the focus.
        clickAt(item("label"));
        QVERIFY(!field->hasActiveFocus());
        clickAt(field);
        QVERIFY(field->hasActiveFocus());
        // A point inside the 400 by 600 window but clear of both children, for a tap on the bare
        // page.
        clickAt(root, QPointF(300, 300));
        QVERIFY(!field->hasActiveFocus());
    }

    void doubleBackWarnsFirst()
    {
        QQuickItem* root = show(R"(
Item {
    property int backs: 0
    property alias doubleBack: page.doubleBack
    Keys.onBackPressed: backs++
    WrapPageWithUnfocusSafeArea { id: page; objectName: "page"; anchors.fill: parent; doubleBack: true
        TextField { objectName: "field"; width: 200 } }
})",
                                400);
        QVERIFY(root);
        QQuickItem* page = item("page");
        // Key events climb from the focused item to its parents, so the root's counter sees "back"
        // only if the page lets it pass.
        page->forceActiveFocus();
        QTest::keyClick(m_view.get(), Qt::Key_Back);
        // The first press is held by the page, which shows its message instead; the second press,
        // made while the page still remembers the first, goes on to the root.
        QCOMPARE(root->property("backs").toInt(), 0);
        QVERIFY(page->property("snackBarShown").toBool());
        // The empty name finds the first item without an objectName under the snack bar, which is
        // the one that carries the words.
        QCOMPARE(findItem(item("pressBackAgainSnackBar"), QString())->property("text").toString(),
                 "Press back again to exit");
        QTest::keyClick(m_view.get(), Qt::Key_Back);
        QCOMPARE(root->property("backs").toInt(), 1);

        // Without the flag "back" goes on at once, also from a focused field.
        root->setProperty("doubleBack", false);
        // The focus moves to the field to show that neither the field nor the page swallows the
        // key on its way up.
        item("field")->forceActiveFocus();
        QTest::keyClick(m_view.get(), Qt::Key_Back);
        QCOMPARE(root->property("backs").toInt(), 2);
    }

    void searchableDropDownViews()
    {
        QQuickItem* root = show(R"(
Column {
    width: 300
    property alias selection: drop.selected
    property alias rowOption: pop.option
    property alias rowSelected: pop.isSelected
    property alias rowDisabled: pop.isDisabled
    SearchDropBuilder { id: drop; objectName: "drop"; width: 300 }
    SearchPopBuilder { id: pop; objectName: "pop"; width: 300 }
})",
                                400);
        QVERIFY(root);
        QCOMPARE(item("drop")->property("text").toString(), "");
        const SearchableDropDown ars{"m1", "arsenicum albumars", "Arsenicum Album", "ARS"};
        // The C++ value is wrapped in a QVariant and set through an alias on the root, the way a
        // bound selection would reach the control.
        root->setProperty("selection", QVariant::fromValue(ars));
        QCOMPARE(item("drop")->property("text").toString(), "Arsenicum Album");

        root->setProperty("rowOption", QVariant::fromValue(ars));
        QCOMPARE(item("searchPopLabel")->property("text").toString(), "Arsenicum Album");
        QVERIFY(item("searchPopExtraText")->isVisible());
        QCOMPARE(item("searchPopExtraText")->property("text").toString(), "ARS");
        // Selected and disabled are set from outside the row, and both must show in properties of
        // the control itself: highlighted and enabled.
        QVERIFY(!item("pop")->property("highlighted").toBool());
        root->setProperty("rowSelected", true);
        QVERIFY(item("pop")->property("highlighted").toBool());
        root->setProperty("rowDisabled", true);
        QVERIFY(!item("pop")->isEnabled());

        // An option with empty extra text must hide the second label, even though the previous
        // option had shown it in the same row.
        root->setProperty("rowOption", QVariant::fromValue(SearchableDropDown{"p1", "30c", "30C", ""}));
        QVERIFY(!item("searchPopExtraText")->isVisible());
    }

    // Both pickers lay out a month as seven weekday columns (December 2026
    // starts on a Tuesday) and a tap on a day's cell picks that day.
    void datePickersLayOutTheMonthAndPickTheTappedDay_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("shown");
        // Each row gives the QML of the picker, the start of its day cells' objectNames and the
        // objectName of the text that shows the choice. JavaScript months count from 0, so 11 is
        // December.
        QTest::newRow("single day") << "DatePicker { selectedDate: new Date(2026, 11, 15) }" << "datePickerDay_"
                                    << "datePickerDay";
        QTest::newRow("range") << "DateRangePicker { startDate: new Date(2026, 11, 15); endDate: new Date(2026, 11, 15) }"
                               << "dateRangePickerDay_" << "dateRangePickerRange";
    }

    void datePickersLayOutTheMonthAndPickTheTappedDay()
    {
        QFETCH(QString, picker);
        QFETCH(QString, prefix);
        QFETCH(QString, shown);
        // The id is put in after the opening brace, so that the alias can reach the picker.
        // replace() acts on every match, so the picker's text must have just one "{ ", as both
        // rows do.
        QQuickItem* root = show("import Quelvo.Platform\nItem { property alias picker: p\n" + picker.replace("{ ", "{ id: p; ")
                + " }", 900, 700);
        QVERIFY(root);
        auto* dialog = root->property("picker").value<QObject*>();
        QVERIFY(dialog);
        // The picker is reached as a plain QObject, so its open() is called by name.
        QMetaObject::invokeMethod(dialog, "open");
        // opened turns true only after the entry animation; positions taken earlier could still be
        // moving.
        QTRY_VERIFY(dialog->property("opened").toBool());
        QVector<QQuickItem*> days;
        for (int day = 1; day <= 31; ++day) {
            // A day's cell is named by the prefix and its ISO date, for example
            // datePickerDay_2026-12-06.
            QQuickItem* cell = item(prefix + QDate(2026, 12, day).toString(Qt::ISODate));
            QVERIFY2(cell, qPrintable(QString::number(day)));
            days << cell;
        }
        // The days of the neighbouring months must have no cells of their own here.
        QVERIFY(!item(prefix + "2026-11-30") && !item(prefix + "2027-01-01"));
        auto at = [](QQuickItem* cell) { return cell->mapToScene(QPointF(0, 0)); };
        // Sets drop repeated positions, so their sizes are the numbers of distinct columns and
        // rows.
        QSet<qreal> columns, rows;
        for (int i = 0; i < days.size(); ++i) {
            QVERIFY(days[i]->width() > 20 && days[i]->height() > 20);
            columns.insert(at(days[i]).x());
            rows.insert(at(days[i]).y());
            // The first seven days have no day a week before them in the list, so the comparison
            // starts at index 7.
            if (i >= 7) { // a week later: the same column, one row down
                QCOMPARE(at(days[i]).x(), at(days[i - 7]).x());
                QVERIFY(at(days[i]).y() >= at(days[i - 7]).y() + days[i]->height());
            }
        }
        // With Sunday first, Tuesday the 1st leaves two places empty. 2 + 31 = 33 places need five
        // rows of seven.
        QCOMPARE(columns.size(), 7);
        QCOMPARE(rows.size(), 5);
        // 6 December is a Sunday, in the first column under "Sun".
        QQuickItem* sunday = item(prefix + "weekday_0");
        QVERIFY(sunday);
        QCOMPARE(sunday->property("text").toString(), QStringLiteral("Sun"));
        // The list starts with the 1st at index 0, so index 5 is 6 December.
        QCOMPARE(at(days[5]).x(), *std::min_element(columns.begin(), columns.end()));
        QCOMPARE(at(days[5]).x(), at(sunday).x());
        clickAt(days[5]);
        // The two pickers write the day differently, one with the weekday in front and one
        // without, so either start is accepted.
        QTRY_VERIFY2(item(shown)->property("text").toString().startsWith("Sun, 06 Dec 2026")
                || item(shown)->property("text").toString().startsWith("06 Dec 2026"),
            qPrintable(item(shown)->property("text").toString()));
    }

    // The date picker by keyboard: the arrows move the day by a day or a
    // week (into the next or last month too), Enter takes it, Escape leaves.
    void datePickerKeys_data()
    {
        using K = QList<int>;
        QTest::addColumn<K>("keys");
        QTest::addColumn<QString>("chosen");
        // The picker starts on 15 December 2026. Up twice goes back 14 days to the 1st; down twice
        // and right is 15 + 14 + 1 = 30; down three times is 15 + 21 = 36, which is 5 January.
        QTest::newRow("left enter") << K{Qt::Key_Left, Qt::Key_Return} << "2026-12-14";
        QTest::newRow("up up enter") << K{Qt::Key_Up, Qt::Key_Up, Qt::Key_Enter} << "2026-12-01";
        QTest::newRow("into next month") << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return} << "2026-12-30";
        QTest::newRow("past the month's end") << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << "2027-01-05";
        // Space marks the day without closing the picker, so the following Enter is what ends it.
        QTest::newRow("space picks, enter takes") << K{Qt::Key_Right, Qt::Key_Space, Qt::Key_Return} << "2026-12-16";
        // After Escape the expected text is empty, so a signal sent on leaving would be noticed.
        QTest::newRow("escape") << K{Qt::Key_Left, Qt::Key_Escape} << "";
        // With no day chosen yet the keyboard starts on today, not the 1st.
        QTest::newRow("nothing chosen: today") << K{Qt::Key_Space, Qt::Key_Return} << "today";
    }
    void datePickerKeys()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, chosen);
        // "today" in the table stands for a date not known when the rows are written. It is worked
        // out here, and in that case the picker is also made without a selected date.
        const bool fromToday = chosen == QLatin1String("today");
        if (fromToday)
            chosen = QDate::currentDate().toString(Qt::ISODate);
        // The word SELECTED in the text is replaced by the starting date or by nothing. PopupKeys
        // is bound to this window, as it is the part that brings key presses to an open dialog.
        QQuickItem* root = show(QStringLiteral(R"(
import Quelvo.Platform
Item {
    id: root
    property string chosen
    property alias picker: p
    width: 700
    height: 700
    PopupKeys { targetWindow: root.Window.window }
    DatePicker { id: p; SELECTED onDateChosen: day => root.chosen = Qt.formatDate(day, "yyyy-MM-dd") }
})").replace(QStringLiteral("SELECTED"), fromToday ? QString() : QStringLiteral("selectedDate: new Date(2026, 11, 15);")), 700, 700);
        QVERIFY(root);
        auto* dialog = root->property("picker").value<QObject*>();
        QMetaObject::invokeMethod(dialog, "open");
        QTRY_VERIFY(dialog->property("opened").toBool());
        for (int key : keys)
            QTest::keyClick(m_view.get(), Qt::Key(key));
        // Both taking and leaving end with the picker closed. Waiting for visible to turn false
        // lets the closing animation finish before the result is read.
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(root->property("chosen").toString(), chosen);
    }

    // Markup in data is shown as written by every kind of control, and never
    // laid out as rich text (which crashes buttons, delegates and menu items
    // and fetches images from anywhere).
    void serviceTextShowsAsWritten_data()
    {
        QTest::addColumn<QString>("qml");
        QTest::addColumn<int>("shown"); // text items that must show it
        // TEXT marks where the data goes and is later replaced by a binding, so each control gets
        // its text as it would from a record. The number is the least count of text items that
        // must show it: a dialog with the text in its title and on a button needs 2. Menus and
        // lists are opened through Qt.callLater, after the loading has finished.
        const struct {
            const char* kind;
            const char* qml;
            int shown;
        } table[] = {
            {"Button", "Button { text: TEXT }", 1},
            {"RoundButton", "RoundButton { text: TEXT }", 1},
            {"ToolButton", "ToolButton { text: TEXT }", 1},
            {"ItemDelegate", "ItemDelegate { text: TEXT }", 1},
            {"CheckDelegate", "CheckDelegate { text: TEXT }", 1},
            {"TabButton", "TabBar { TabButton { text: TEXT } }", 1},
            {"CheckBox", "CheckBox { text: TEXT }", 1},
            {"RadioButton", "RadioButton { text: TEXT }", 1},
            {"Switch", "Switch { text: TEXT }", 1},
            {"Label", "Label { text: TEXT }", 1},
            {"ToolTip", "Button { ToolTip { visible: true; text: TEXT } }", 1},
            {"MenuItem", "Menu { id: m; MenuItem { text: TEXT } Component.onCompleted: Qt.callLater(m.open) }", 1},
            {"Menu action", "Menu { id: m; Action { text: TEXT } Component.onCompleted: Qt.callLater(m.open) }", 1},
            {"Dialog title and button box", "Dialog { visible: true; title: TEXT; footer: DialogButtonBox { Button { text: TEXT } } }", 2},
            {"ComboBox rows", "ComboBox { id: c; model: [TEXT, TEXT]; Component.onCompleted: Qt.callLater(() => c.makePopup().open()) }", 2},
            {"ComboBox rows by role", "ComboBox { id: c; textRole: \"name\"; model: [{name: TEXT}]; Component.onCompleted: Qt.callLater(() => c.makePopup().open()) }", 1},
            {"type-ahead tile", "TypeAheadSuggestionTile { suggestion: TEXT }", 1},
        };
        for (const auto& row : table)
            QTest::newRow(row.kind) << QString::fromUtf8(row.qml) << row.shown;
    }

    void serviceTextShowsAsWritten()
    {
        QFETCH(QString, qml);
        QFETCH(int, shown);
        // The string has an image tag, a bare ampersand and a bold tag, so a control that reads
        // markup would change it visibly or try to fetch the image. It has no double quotes,
        // because it is pasted into a quoted QML string.
        const QString hostile = QStringLiteral("Patient <img src=http://127.0.0.2:9/x.png> & <b>bold</b>");
        // arg() with two strings fills both places in one go, so a percent sign in the first could
        // not be taken for a place marker.
        QQuickItem* root = show(QStringLiteral("Item { id: root; readonly property string t: \"%1\"\n%2 }")
                                    .arg(hostile, QString(qml).replace(QStringLiteral("TEXT"), QStringLiteral("root.t"))),
            600);
        QVERIFY(root);
        QList<QQuickItem*> texts;
        // The comma expression clears and gathers the list again on each attempt, because pop-ups
        // add their items some time after loading.
        QTRY_VERIFY((texts.clear(), textItems(m_view->contentItem(), texts),
            std::count_if(texts.cbegin(), texts.cend(), [&](QQuickItem* t) { return t->property("text").toString() == hostile; }) >= shown));
        // The count above says that enough items show the text; this loop looks at every item with
        // the tag in it. None may have altered the string, and none may have a format other than
        // plain, not even one that looks right at the moment.
        for (QQuickItem* t : std::as_const(texts)) {
            if (!t->property("text").toString().contains(QStringLiteral("<img")))
                continue;
            QCOMPARE(t->property("text").toString(), hostile);
            QCOMPARE(t->property("textFormat").toInt(), int(Qt::PlainText));
        }
    }

    // Buttons show their text as written, dialog buttons included.
    void buttonsKeepTheirCase()
    {
        QQuickItem* root = show(R"(
Column {
    Button { text: "Check-In" }
    ToolButton { text: "Clear" }
    Dialog { visible: true; standardButtons: Dialog.Ok | Dialog.Cancel }
    Dialog { visible: true; footer: DialogButtonBox { Button { text: "Send Email" } } }
})", 600);
        QVERIFY(root);
        QList<QQuickItem*> buttons;
        // Five buttons: the two in the column, OK and Cancel made by the first dialog, and the one
        // in the second dialog's footer.
        QTRY_VERIFY((buttons.clear(), buttonsUnder(m_view->contentItem(), buttons), buttons.size() == 5));
        for (QQuickItem* b : std::as_const(buttons)) {
            // A style can draw capitals through the font while the text property stays as written,
            // so the font is checked as well as the text of the item that draws it.
            QCOMPARE(b->property("font").value<QFont>().capitalization(), QFont::MixedCase);
            QCOMPARE(b->property("contentItem").value<QQuickItem*>()->property("text"), b->property("text"));
        }
    }

    // Tab reaches every control and shows where the keyboard is: the ring
    // goes round every control it reaches, read-only fields that open
    // pickers, list rows and tappable cards included; a text field shows its
    // caret instead. Enter acts on what acts on a click.
    // An icon button's tooltip shows on hover and on keyboard focus, after
    // its delay; none is made for a button nobody points at.
    void iconButtonTipShowsWhenWanted()
    {
        QQuickItem* root = show(R"(
Row {
    // Away from where the pointer starts.
    x: 100
    y: 100
    IconButton { objectName: "first"; iconName: "close"; toolTip: "Remove"; hoverEnabled: true }
    IconButton { objectName: "second"; iconName: "replay"; toolTip: "Repeat Prescription" }
})",
            300);
        QVERIFY(root);
        // Counts the tooltip helper objects attached to the two buttons. Such an object is a child
        // of its button and comes into being on first use, so a count of 0 means that no tooltip
        // work was done.
        const auto tipsMade = [&] {
            int n = 0;
            for (QQuickItem* b : {item("first"), item("second")})
                for (QObject* o : b->children())
                    n += o->inherits("QQuickToolTipAttached");
            return n;
        };
        // A tooltip is not an item of the scene, and one that buttons share may belong to the
        // engine and not to the window. Both object trees are therefore searched for a visible
        // one; an empty string means that none shows.
        const auto shownTip = [&]() -> QString {
            QList<QObject*> all = m_view->findChildren<QObject*>();
            all += m_view->engine()->findChildren<QObject*>();
            for (QObject* o : all)
                if (o->inherits("QQuickToolTip") && o->property("visible").toBool())
                    return o->property("text").toString();
            return {};
        };
        QCOMPARE(tipsMade(), 0);
        QQuickItem* first = item("first");
        QTest::mouseMove(m_view.get(), first->mapToScene(QPointF(first->width() / 2, first->height() / 2)).toPoint());
        QTRY_COMPARE(shownTip(), QStringLiteral("Remove"));
        // The pointer touched the first button alone, so one helper exists and the second button
        // still has none.
        QCOMPARE(tipsMade(), 1);
        // A corner of the window far from both buttons, so that the hover ends.
        QTest::mouseMove(m_view.get(), QPoint(290, 590));
        QTRY_COMPARE(shownTip(), QString());
        // By keyboard: Tab to the second shows its own text.
        item("second")->forceActiveFocus(Qt::TabFocusReason);
        QTRY_COMPARE(shownTip(), QStringLiteral("Repeat Prescription"));
        // A tooltip text that changes while bound follows.
        item("second")->setProperty("toolTip", QStringLiteral("Repeat"));
        // The tip is still on screen when the property changes, so the new words must appear
        // without another hover or focus change.
        QTRY_COMPARE(shownTip(), QStringLiteral("Repeat"));
    }

    void focusRingShowsTheKeyboard_data()
    {
        // Each control is named by its objectName in the text below, with whether the ring goes
        // round it and whether Enter raises the counter. The check box, the drop-down, the picker
        // field and the check row have no handler that counts, so for them the row says that
        // nothing else was triggered.
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("ring");
        QTest::addColumn<bool>("enterActs");
        QTest::newRow("button") << QStringLiteral("button") << true << true;
        QTest::newRow("picker's read-only field") << QStringLiteral("picker") << true << false;
        QTest::newRow("text field") << QStringLiteral("text") << false << false;
        QTest::newRow("check box") << QStringLiteral("check") << true << false;
        QTest::newRow("drop-down") << QStringLiteral("combo") << true << false;
        QTest::newRow("list row") << QStringLiteral("row") << true << true;
        QTest::newRow("check row") << QStringLiteral("checkRow") << true << false;
        QTest::newRow("tappable card") << QStringLiteral("card") << true << true;
    }
    void focusRingShowsTheKeyboard()
    {
        QFETCH(QString, control);
        QFETCH(bool, ring);
        QFETCH(bool, enterActs);
        // The controls stand in a second, real application window, because the ring is tied to a
        // window by targetWindow. The view's own window only holds the root.
        QQuickItem* root = show(R"(
import QtQuick.Controls.Material
import Quelvo.Platform
Item {
    property alias win: win
    ApplicationWindow {
        id: win
        property int acted: 0
        width: 400
        height: 400
        visible: true
        FocusRing { targetWindow: win }
        Column {
            Button { objectName: "button"; text: "Okay"; onClicked: win.acted++ }
            TextField { objectName: "picker"; readOnly: true; text: "15-Dec-2026" }
            TextField { objectName: "text" }
            CheckBox { objectName: "check"; text: "Chronic" }
            ComboBox { objectName: "combo"; model: ["A+", "B+"] }
            ItemDelegate { objectName: "row"; text: "A-1231 Asha Rani"; onClicked: win.acted++ }
            CheckDelegate { objectName: "checkRow"; text: "Diabetic" }
            Rectangle {
                width: 200
                height: 40
                TapArea { objectName: "card"; anchors.fill: parent; onTapped: win.acted++ }
            }
        }
    }
})", 200, 200);
        QVERIFY(root);
        auto* win = root->property("win").value<QQuickWindow*>();
        QVERIFY(win && QTest::qWaitForWindowExposed(win));
        // Keyboard focus belongs to the active window, so this one must become active before Tab
        // can move anything.
        win->requestActivate();
        QQuickItem* target = findItem(win->contentItem(), control);
        QVERIFY(target);
        // Focus is moved with real Tab presses, since the ring depends on how the focus came.
        // There are eight controls, so ten presses are enough to reach any of them.
        for (int i = 0; i < 10 && !target->hasActiveFocus(); ++i)
            QTest::keyClick(win, Qt::Key_Tab);
        QVERIFY(target->hasActiveFocus());
        QQuickItem* shown = findItem(win->contentItem(), QStringLiteral("focusRing"));
        QVERIFY(shown);
        // For the text field the ring item exists but must stay hidden.
        QTRY_COMPARE(shown->isVisible(), ring);
        QTest::keyClick(win, Qt::Key_Return);
        QCOMPARE(win->property("acted").toInt(), enterActs ? 1 : 0);
    }

    // A long list of rows, each a tappable card with a button (or a row
    // that is a control itself, holding a button), between two buttons;
    // `reload(n)` makes its rows again, as a list reloading does.
    QQuickItem* showRowList(bool delegates = false)
    {
        // The row is a plain rectangle with a tap area named "tap" and its number, and a button
        // named "more" and its number. The other form below gives the control itself the "tap"
        // name, so the tests find both kinds the same way.
        const QString card = QStringLiteral(R"(Rectangle {
            id: row
            required property int index
            width: 300
            height: 40
            TapArea { objectName: "tap" + row.index; anchors.fill: parent; onTapped: root.acted = row.index }
            Button { objectName: "more" + row.index; anchors.right: parent.right; text: "More" }
        })");
        const QString delegate = QStringLiteral(R"(ItemDelegate {
            id: row
            required property int index
            objectName: "tap" + row.index
            width: 300
            height: 40
            text: "Visit " + row.index
            onClicked: root.acted = row.index
            Button { objectName: "more" + row.index; anchors.right: parent.right; text: "More" }
        })");
        // The list is 200 high and the rows 40, so five rows fit; the page key tests rest on that.
        // The rows are added once the root is complete, through the same reload() that the tests
        // call later. currentIndex starts at -1, so no row is current before the keyboard arrives.
        return show(QString::fromLatin1(R"(
Column {
    id: root
    property int acted: -1
    function reload(n) {
        rows.clear()
        for (let i = 0; i < n; ++i)
            rows.append({ n: i })
    }
    width: 300
    Button { objectName: "before"; text: "Before" }
    LoadMoreListView {
        objectName: "list"
        width: 300
        height: 200
        currentIndex: -1
        // Rows made at once: Qt 6.4 warns when a reload cancels a row it was
        // still making ahead in the background.
        cacheBuffer: 0
        model: ListModel { id: rows }
        delegate: ROW
    }
    Button { objectName: "after"; text: "After" }
    Component.onCompleted: root.reload(50)
})").replace(QStringLiteral("ROW"), delegates ? delegate : card), 300, 400);
    }

    // The nearest objectName of what holds the keyboard.
    QString keyboardAt() const
    {
        // The item with the focus may be an unnamed inner part of a control, so the walk goes up
        // to the first parent that has a name. The result is empty when nothing has the focus.
        for (QQuickItem* i = m_view->activeFocusItem(); i; i = i->parentItem())
            if (!i->objectName().isEmpty())
                return i->objectName();
        return {};
    }

    // Row `index` holds the keyboard, shows it and is wholly on screen.
    bool rowHoldsKeyboard(int index)
    {
        // A list makes items just for the rows in or near its view, so a row far away is simply
        // not found, which counts as not holding the keyboard.
        QQuickItem* tap = item(QStringLiteral("tap%1").arg(index));
        QQuickItem* list = item(QStringLiteral("list"));
        if (!tap || !tap->hasActiveFocus())
            return false;
        // The row's rectangle is mapped into the list, and half a pixel is allowed at both ends
        // for fractional scroll positions.
        const QRectF onList = tap->mapRectToItem(list, QRectF(0, 0, tap->width(), tap->height()));
        // A tap area tells its ring by showsFocusRing and a control by visualFocus. A property the
        // item does not have reads as false, so one line serves both kinds of row.
        const bool ring = tap->property("showsFocusRing").toBool() || tap->property("visualFocus").toBool();
        return ring && onList.top() >= -0.5 && onList.bottom() <= list->height() + 0.5;
    }

    // Tab stops once in a list, at its current row: the row's controls, then
    // on past the list; Shift+Tab the same way back.
    void listIsOneTabStop()
    {
        QVERIFY(showRowList());
        item(QStringLiteral("before"))->forceActiveFocus(Qt::TabFocusReason);
        QStringList stops;
        // Three steps forward and three back. The first row's two controls come in turn, the next
        // stop is already past the list, and none of the other 49 rows is visited.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(m_view.get(), Qt::Key_Tab);
            stops << keyboardAt();
        }
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(m_view.get(), Qt::Key_Tab, Qt::ShiftModifier);
            stops << keyboardAt();
        }
        QCOMPARE(stops.join(u' '), QStringLiteral("tap0 more0 after more0 tap0 before"));
    }

    // Arrows, PageUp/PageDown, Home and End move the current row and keep it
    // on screen; Enter acts on it; Tab comes back to it.
    void arrowsMoveBetweenRows_data()
    {
        // Keys are pressed after Tab has brought the keyboard to row 0. With five rows in view,
        // PageDown goes from 0 to 4, and PageUp from the last row goes from 49 to 45. Up at the
        // top stays at 0.
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("delegates");
        QTest::newRow("down") << QList<int>{Qt::Key_Down} << 1 << false;
        QTest::newRow("down, down, up") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 1 << false;
        QTest::newRow("up at the top") << QList<int>{Qt::Key_Up} << 0 << false;
        QTest::newRow("page down") << QList<int>{Qt::Key_PageDown} << 4 << false;
        QTest::newRow("end, below the fold") << QList<int>{Qt::Key_End} << 49 << false;
        QTest::newRow("end, page up") << QList<int>{Qt::Key_End, Qt::Key_PageUp} << 45 << false;
        QTest::newRow("end, home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0 << false;
        // The extra Tab moves to the row's button first; the arrow must still move by rows from
        // there.
        QTest::newRow("from a row's button") << QList<int>{Qt::Key_Tab, Qt::Key_Down} << 1 << false;
        QTest::newRow("rows that are controls") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 2 << true;
    }
    void arrowsMoveBetweenRows()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, row);
        QFETCH(bool, delegates);
        QQuickItem* root = showRowList(delegates);
        QVERIFY(root);
        item(QStringLiteral("before"))->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_view.get(), Qt::Key_Tab);
        for (int key : keys)
            QTest::keyClick(m_view.get(), Qt::Key(key));
        // The wait allows for scrolling and for making the row; on failure the message names what
        // holds the keyboard instead.
        QTRY_VERIFY2(rowHoldsKeyboard(row), qPrintable(keyboardAt()));
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        // acted starts at -1, so it equals the row number only if Enter reached the right row.
        QCOMPARE(root->property("acted").toInt(), row);
        // The first Tab goes to the row's own button and the second leaves the list. Coming back
        // with Shift+Tab lands on the button of the same row, so the list has remembered its
        // current row.
        QTest::keyClick(m_view.get(), Qt::Key_Tab);
        QTest::keyClick(m_view.get(), Qt::Key_Tab);
        QCOMPARE(keyboardAt(), QStringLiteral("after"));
        QTest::keyClick(m_view.get(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(keyboardAt(), QStringLiteral("more%1").arg(row));
    }

    // A reload under the keyboard: the current row, clamped to the new rows,
    // takes the keyboard back and shows it.
    void reloadKeepsTheKeyboardOnARow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("row");
        // The keyboard is on row 5 when the reload comes. With 50 new rows it stays at 5; with 3
        // rows the last index is 2, so it is clamped to 2.
        QTest::newRow("as many rows") << 50 << 5;
        QTest::newRow("fewer rows") << 3 << 2;
    }
    void reloadKeepsTheKeyboardOnARow()
    {
        QFETCH(int, rows);
        QFETCH(int, row);
        QQuickItem* root = showRowList();
        QVERIFY(root);
        item(QStringLiteral("before"))->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_view.get(), Qt::Key_Tab);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(m_view.get(), Qt::Key_Down);
        QTRY_VERIFY2(rowHoldsKeyboard(5), qPrintable(keyboardAt()));
        // A QML function without typed parameters takes its arguments as QVariant, hence the
        // wrapping. The function clears the model first, so the row with the focus is destroyed
        // for a moment.
        QMetaObject::invokeMethod(root, "reload", Q_ARG(QVariant, rows));
        QTRY_VERIFY2(rowHoldsKeyboard(row), qPrintable(keyboardAt()));
    }

    // A picker's field opens its picker from the keyboard as from the mouse.
    void pickerFieldOpensByKeys_data()
    {
        QTest::addColumn<int>("key");
        // How many times the picker was asked to open: a letter must not do it, the other keys do
        // it once.
        QTest::addColumn<int>("opened");
        QTest::newRow("return") << int(Qt::Key_Return) << 1;
        QTest::newRow("enter") << int(Qt::Key_Enter) << 1;
        QTest::newRow("space") << int(Qt::Key_Space) << 1;
        QTest::newRow("down") << int(Qt::Key_Down) << 1;
        QTest::newRow("a letter") << int(Qt::Key_A) << 0;
    }
    void pickerFieldOpensByKeys()
    {
        QFETCH(int, key);
        QFETCH(int, opened);
        QQuickItem* root = show(R"(
PickerField {
    property int opened: 0
    focus: true
    text: "Tue, 15-12-2026"
    onActivated: opened++
})", 300);
        QVERIFY(root);
        QTRY_VERIFY(root->hasActiveFocus());
        QTest::keyClick(m_view.get(), Qt::Key(key));
        QCOMPARE(root->property("opened").toInt(), opened);
        // The text must stay the same for the letter and for Space, as the field is not for
        // typing.
        QCOMPARE(root->property("text").toString(), QStringLiteral("Tue, 15-12-2026"));
        clickAt(root);
        // One more click adds exactly one, whatever the key did before.
        QCOMPARE(root->property("opened").toInt(), opened + 1);
    }

    // A megabyte of text is cut before layout wherever a control shows it.
    void longTextIsCut()
    {
        QQuickItem* root = show(R"(
Column {
    property string big
    Button { text: parent.big }
    ItemDelegate { text: parent.big }
    ComboBox { objectName: "combo"; model: [parent.big] }
    Label { text: ShownText.cut(parent.big) }
    Dialog { visible: true; title: parent.big }
})", 600);
        QVERIFY(root);
        // 1 << 20 is 1,048,576 characters. They are set after loading, so the cut has to work on a
        // changed value and not just on the first one.
        root->setProperty("big", QString(1 << 20, QLatin1Char('x')));
        QList<QQuickItem*> texts;
        // At least four text items must show the long string before the lengths are checked;
        // otherwise the loop could pass simply because nothing had been laid out yet.
        QTRY_VERIFY((texts.clear(), textItems(m_view->contentItem(), texts),
            std::count_if(texts.cbegin(), texts.cend(), [](QQuickItem* t) { return t->property("text").toString().startsWith(QStringLiteral("xxx")); }) >= 4));
        for (QQuickItem* t : std::as_const(texts))
            QVERIFY2(t->property("text").toString().size() <= ShownText::line, t->metaObject()->className());
        // The drop-down is checked through displayText, because its shown text need not be among
        // the items gathered above. It must be exactly as long as the limit allows.
        QCOMPARE(item("combo")->property("displayText").toString().size(), ShownText::line);

    }

    // A message under a checked field keeps the fields below where they are
    // (a click aimed at the next field lands there); a field without checks
    // takes no room for one.
    void errorLineDoesNotMoveTheFieldsBelow()
    {
        FormModel form;
        // The first field has a check and starts empty, so validate() fails on it and brings up
        // its message. The other two have no checks.
        form.add({.name = "days", .label = "Vial Days", .validators = {FormModel::required("Needed")}});
        form.add({.name = "note", .label = "Note"});
        form.add({.name = "last", .label = "Last"});
        QQuickItem* root = show(R"(
import QtQuick.Layouts
ColumnLayout {
    id: root
    property FormModel form
    width: 300
    spacing: 15
    FormFieldView { Layout.fillWidth: true; form: root.form; name: "days" }
    FormFieldView { Layout.fillWidth: true; form: root.form; name: "note" }
    FormFieldView { Layout.fillWidth: true; form: root.form; name: "last" }
})",
                                400);
        QVERIFY(root);
        root->setProperty("form", QVariant::fromValue(&form));
        // Waits for the layout to give the field a height; tops read before that could all be 0
        // and prove nothing.
        QTRY_VERIFY(item("noteField") && item("noteField")->height() > 0);
        const qreal noteTop = item("noteField")->y();
        const qreal lastTop = item("lastField")->y();
        // The message's label is made with the message.
        QVERIFY(!item("daysError"));
        // The message now appears in room that was kept for it. If that room were made only now,
        // both tops below would move down.
        QVERIFY(!form.validate());
        QTRY_VERIFY(item("daysError") && item("daysError")->isVisible());
        QCOMPARE(item("daysError")->property("text").toString(), QStringLiteral("Needed"));
        QCOMPARE(item("noteField")->y(), noteTop);
        QCOMPARE(item("lastField")->y(), lastTop);
    }

    // A form built anew with the same fields keeps the inputs on screen and
    // shows the new values after one update; a field drawn another way gets
    // its new input.
    void rebuiltFormKeepsItsInputs()
    {
        FormModel form;
        // The Rebuild object must live until the function ends: the clearing and the adding inside
        // its lifetime reach the views as one update. Without it the views would see an empty form
        // in between and drop their inputs.
        const auto build = [&form](const QString& days, const QString& noteKind) {
            FormModel::Rebuild rebuild(&form);
            form.clear();
            form.add({.name = "days", .label = "Vial Days", .value = days});
            form.add({.name = "note", .kind = noteKind, .label = "Note",
                .options = {{QStringLiteral("a"), QStringLiteral("Alpha")}}});
        };
        build("3", "text");
        QVERIFY(showFields(form, {QStringLiteral("days"), QStringLiteral("note")}));
        QTRY_VERIFY(item("days") && item("note"));
        // A QPointer turns null when its item is destroyed, so it can show later that the input on
        // screen is still the very same object.
        QPointer<QQuickItem> days = item("days");
        QPointer<QQuickItem> note = item("note");
        // The spies are made after the first build, so they count just what the rebuilds below
        // send.
        QSignalSpy revisions(&form, &FormModel::revisionChanged);
        QSignalSpy resets(&form, &FormModel::modelReset);

        build("5", "text");
        // One clear and two adds give a single revision, and since names and kinds are the same
        // the list is not reset.
        QCOMPARE(revisions.count(), 1);
        QCOMPARE(resets.count(), 0);
        QVERIFY(days && note);
        QCOMPARE(item("days"), days.data());
        QCOMPARE(days->property("text").toString(), QStringLiteral("5"));

        build("7", "dropdown");
        QCOMPARE(revisions.count(), 2);
        // The second field is now drawn as a drop-down, so the list resets. Even so, the input of
        // the first field must be the same object as before and show the new value.
        QCOMPARE(resets.count(), 1);
        QTRY_VERIFY(item("note") && item("note")->inherits("QQuickComboBox"));
        QCOMPARE(item("days"), days.data());
        QCOMPARE(days->property("text").toString(), QStringLiteral("7"));
    }

    // A rebuild that resets the list tells the views made before it that
    // their fields changed, not the views it makes itself (they read the new
    // fields as they are made); a later rebuild tells those too.
    void aResetTellsOnlyTheViewsMadeBeforeIt()
    {
        FormModel form;
        form.add({.name = "days", .label = "Days", .value = "3"});
        // This is the object that a view follows. It outlives the clearing of the form, and after
        // the rebuild it shows the values of the new field of that name.
        FormField* before = form.field(QStringLiteral("days"));
        QSignalSpy beforeChanged(before, &FormField::changed);
        FormField* made = nullptr;
        std::unique_ptr<QSignalSpy> madeChanged;
        // A row's view asks for its field while the reset makes it.
        const auto once = connect(&form, &QAbstractItemModel::modelReset, this, [&] {
            made = form.field(QStringLiteral("note"));
            madeChanged = std::make_unique<QSignalSpy>(made, &FormField::changed);
        });
        const auto build = [&form](const QString& days, const QString& note) {
            FormModel::Rebuild rebuild(&form);
            form.clear();
            form.add({.name = "days", .label = "Days", .value = days});
            form.add({.name = "note", .label = "Note", .value = note});
        };
        build("5", "first");
        // Without this a later reset would replace the spy and lose its count.
        disconnect(once);
        QVERIFY(made && madeChanged);
        // The old view must hear of the change once. The one made during the reset has read the
        // new values already, so a signal to it would only make it do its work twice.
        QCOMPARE(beforeChanged.count(), 1);
        QCOMPARE(before->value().toString(), QStringLiteral("5"));
        QCOMPARE(madeChanged->count(), 0);
        QCOMPARE(made->value().toString(), QStringLiteral("first"));

        build("6", "second");
        // Nothing is added this time, just values change, and both objects now count as made
        // before, so each hears of it once more.
        QCOMPARE(beforeChanged.count(), 2);
        QCOMPARE(madeChanged->count(), 1);
        QCOMPARE(made->value().toString(), QStringLiteral("second"));
    }

    // A field's view hears of its own field only: an edit of one field does
    // not re-read the others, and a view waiting for a field the form gets
    // later makes its input once, of that field's kind.
    void fieldViewsFollowOnlyTheirField()
    {
        FormModel form;
        form.add({.name = "days", .label = "Vial Days", .value = "3"});
        form.add({.name = "note", .label = "Note"});
        FormField* days = form.field(QStringLiteral("days"));
        FormField* note = form.field(QStringLiteral("note"));
        // Asking for a name the form does not have yet still gives an object, with present()
        // false, so a view can wait on it.
        FormField* late = form.field(QStringLiteral("late"));
        // Asking twice gives the same object, so all views of one field share it.
        QCOMPARE(form.field(QStringLiteral("days")), days);
        QSignalSpy daysChanged(days, &FormField::changed);
        QSignalSpy noteChanged(note, &FormField::changed);
        QSignalSpy lateChanged(late, &FormField::changed);

        QVERIFY(form.edit(QStringLiteral("days"), QStringLiteral("5")));
        form.setLabel(QStringLiteral("days"), QStringLiteral("Days"));
        // One signal for the edit and one for the label; the neighbour gets none.
        QCOMPARE(daysChanged.count(), 2);
        QCOMPARE(noteChanged.count(), 0);
        QCOMPARE(days->value().toString(), QStringLiteral("5"));
        QCOMPARE(days->label(), QStringLiteral("Days"));

        QVERIFY(showFields(form, {QStringLiteral("days"), QStringLiteral("late")}));
        QTRY_VERIFY(item("days"));
        QCOMPARE(item("days")->property("text").toString(), QStringLiteral("5"));
        QVERIFY(!late->present());
        // The view exists for the missing field but has made no input for it.
        QVERIFY(!item("late"));

        form.add({.name = "late", .kind = "dropdown", .label = "Late",
            .value = "b", .options = {{QStringLiteral("a"), QStringLiteral("Alpha")}, {QStringLiteral("b"), QStringLiteral("Beta")}}});
        // Adding the field sends a single signal to the waiting object. The kind is known by then,
        // so the view makes a drop-down directly, and the stored value "b" selects the label Beta.
        QCOMPARE(lateChanged.count(), 1);
        QVERIFY(late->present());
        QTRY_VERIFY(item("late") && item("late")->inherits("QQuickComboBox"));
        QTRY_COMPARE(item("late")->property("currentText").toString(), QStringLiteral("Beta"));
        QCOMPARE(noteChanged.count(), 0);

        QVERIFY(form.remove(QStringLiteral("late")));
        // Removal is a change as well: the object stays valid, reports that the field is gone, and
        // the view takes its input away.
        QCOMPARE(lateChanged.count(), 2);
        QVERIFY(!late->present());
        QTRY_VERIFY(!item("late"));
    }

    // The keyboard of a type-ahead list (the focus stays in the line): Up and
    // Down move the highlight, Enter picks the highlighted suggestion or the
    // only one, and keeps the typed text among several; Escape closes.
    void suggestionListKeys_data()
    {
        QTest::addColumn<QStringList>("suggestions");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<bool>("openAfter");
        // Enters that reach the line's own handler (the list took none of them).
        QTest::addColumn<int>("entered");
        const QStringList two{"Arsenicum Album 30", "Arnica Montana 200"};
        using K = QList<int>;
        // Nothing is highlighted at first, so the first Down goes to the first suggestion and the
        // second Down to the second.
        QTest::newRow("down enter") << two << K{Qt::Key_Down, Qt::Key_Return} << "Arsenicum Album 30" << false << 0;
        QTest::newRow("down down enter") << two << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter} << "Arnica Montana 200" << false
                                         << 0;
        // With two suggestions the third Down stays on the second, as the highlight does not wrap
        // round; Up then gives the first.
        QTest::newRow("past the end") << two << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}
                                      << "Arsenicum Album 30" << false << 0;
        // Enter with several suggestions and no highlight is not taken by the list: it stays open
        // and the line gets its own Enter.
        QTest::newRow("enter among several") << two << K{Qt::Key_Return} << "" << true << 1;
        QTest::newRow("enter the only one") << QStringList{"Arsenicum Album 30"} << K{Qt::Key_Return} << "Arsenicum Album 30"
                                            << false << 0;
        QTest::newRow("escape") << two << K{Qt::Key_Down, Qt::Key_Escape} << "" << false << 0;
        // The second Enter comes while the list still fades out: the line's.
        QTest::newRow("enter again at once") << two << K{Qt::Key_Down, Qt::Key_Return, Qt::Key_Return}
                                             << "Arsenicum Album 30" << false << 1;
    }
    void suggestionListKeys()
    {
        QFETCH(QStringList, suggestions);
        QFETCH(QList<int>, keys);
        QFETCH(QString, picked);
        QFETCH(bool, openAfter);
        // The line offers each key to the pop-up before handling it. A key the pop-up takes does
        // not reach the line, which is how the count of accepted Enters tells who handled it.
        QQuickItem* root = show(R"(
import Quelvo.Platform
Item {
    id: root
    property alias hints: hints.suggestions
    property string picked
    property int entered: 0
    width: 400
    height: 400
    TextField {
        id: line
        objectName: "line"
        width: 300
        text: "ar"
        onAccepted: root.entered++
        Keys.onPressed: event => hints.keyPressed(event)
        SuggestionPopup { id: hints; objectName: "hints"; textLine: line; onPicked: text => root.picked = text }
    }
})",
                                400);
        QVERIFY(root);
        // The line gets the focus before the suggestions arrive, because the pop-up is not made
        // for a line without it.
        item("line")->forceActiveFocus();
        root->setProperty("hints", suggestions);
        // The pop-up is made with the first suggestions.
        QObject* hints = root->findChild<QObject*>("hints");
        QTRY_VERIFY(hints->property("popup").value<QObject*>());
        QObject* popup = hints->property("popup").value<QObject*>();
        QTRY_VERIFY(popup->property("opened").toBool());
        for (int key : keys)
            QTest::keyClick(m_view.get(), Qt::Key(key));
        // Closing is animated, so visible may turn false a little later than the key.
        QTRY_COMPARE(popup->property("visible").toBool(), openAfter);
        QCOMPARE(root->property("picked").toString(), picked);
        QFETCH(int, entered);
        QCOMPARE(root->property("entered").toInt(), entered);
        // Picking sends a signal and leaves the line's text to the receiver, so here the typed
        // text must remain.
        QCOMPARE(item("line")->property("text").toString(), QStringLiteral("ar"));
        QVERIFY(item("line")->hasActiveFocus());
    }

    // A held pop-up is made only when first wanted (opened, or its flag set),
    // once, with the ids of the file it is declared in; a type-ahead makes its
    // suggestion pop-up with the first suggestions.
    void lazyPopups()
    {
        // The first dialog adds 1 to the counter when it is made and the second adds 10, so a
        // single number tells which were made and how often. Bound component behaviour lets the
        // dialogs use the ids of the file around them.
        QQuickItem* root = show(R"(
pragma ComponentBehavior: Bound
Item {
    id: root
    property bool flag: false
    property int made: 0
    property var hints: []
    width: 400
    height: 400
    LazyPopup {
        id: byOpen
        objectName: "byOpen"
        Dialog { objectName: "opened"; width: 100; Component.onCompleted: root.made++ }
    }
    LazyPopup {
        objectName: "byFlag"
        wanted: root.flag
        Dialog { objectName: "flagged"; visible: root.flag; width: 100; Component.onCompleted: root.made += 10 }
    }
    TextField {
        id: line
        objectName: "line"
        Keys.onPressed: event => list.keyPressed(event)
        SuggestionPopup { id: list; objectName: "list"; textLine: line; suggestions: root.hints }
    }
})",
                                400);
        QVERIFY(root);
        // The holder is there from the start; its popup property is null until the pop-up has been
        // made.
        const auto popupOf = [&](const char* holder) {
            return root->findChild<QObject*>(QLatin1String(holder))->property("popup").value<QObject*>();
        };
        QCOMPARE(root->property("made").toInt(), 0);
        QVERIFY(!popupOf("byOpen") && !popupOf("byFlag") && !popupOf("list"));

        QMetaObject::invokeMethod(root->findChild<QObject*>("byOpen"), "open");
        // The dialog exists as soon as open() returns; only its entry animation needs waiting for.
        QVERIFY(popupOf("byOpen"));
        QTRY_VERIFY(popupOf("byOpen")->property("opened").toBool());
        QMetaObject::invokeMethod(root->findChild<QObject*>("byOpen"), "close");
        QTRY_VERIFY(!popupOf("byOpen")->property("visible").toBool());
        QMetaObject::invokeMethod(root->findChild<QObject*>("byOpen"), "open");
        // Opened a second time, the same dialog is shown again and the counter stays at 1.
        QCOMPARE(root->property("made").toInt(), 1);

        root->setProperty("flag", true);
        QTRY_VERIFY(popupOf("byFlag") && popupOf("byFlag")->property("opened").toBool());
        root->setProperty("flag", false);
        QTRY_VERIFY(!popupOf("byFlag")->property("visible").toBool());
        root->setProperty("flag", true);
        QTRY_VERIFY(popupOf("byFlag")->property("opened").toBool());
        // 1 from the first dialog and 10 from the second: switching the flag off and on again made
        // nothing new.
        QCOMPARE(root->property("made").toInt(), 11);

        // No suggestions (or no focus): still nothing made.
        root->setProperty("hints", QStringList{QStringLiteral("Arnica")});
        QVERIFY(!popupOf("list"));
        item("line")->forceActiveFocus();
        // The line has the focus now, so these suggestions make the pop-up. The same step without
        // focus, just above, did not.
        root->setProperty("hints", QStringList{QStringLiteral("Arnica"), QStringLiteral("Aconite")});
        QTRY_VERIFY(popupOf("list") && popupOf("list")->property("opened").toBool());
        // The pop-up hangs on the text line, so its position is counted from there.
        QCOMPARE(popupOf("list")->property("parent").value<QQuickItem*>(), item("line"));
    }

    // A drop-down has no list until it is first pressed or focused; then the
    // mouse and the keys work it as before, and an arrow without the list
    // still changes the choice.
    void dropDownListsAreMadeWhenFirstUsed()
    {
        QQuickItem* root = show(R"(
Column {
    width: 300
    spacing: 10
    ComboBox { objectName: "byMouse"; width: 200; model: ["One", "Two", "Three"] }
    ComboBox { objectName: "byKeys"; width: 200; model: ["One", "Two", "Three"] }
    ComboBox { objectName: "untouched"; width: 200; model: ["One", "Two", "Three"] }
})",
            400);
        QVERIFY(root);
        // Null until the drop-down has made its list.
        const auto listOf = [&](const char* name) { return item(QLatin1String(name))->property("popup").value<QObject*>(); };
        QVERIFY(!listOf("byMouse") && !listOf("byKeys") && !listOf("untouched"));

        clickAt(item("byMouse"));
        QTRY_VERIFY(listOf("byMouse") && listOf("byMouse")->property("opened").toBool());
        // The choice starts at index 0, so one Down and Return choose index 1.
        QTest::keyClick(m_view.get(), Qt::Key_Down);
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        QTRY_VERIFY(!listOf("byMouse")->property("visible").toBool());
        QCOMPARE(item("byMouse")->property("currentIndex").toInt(), 1);

        QTest::keyClick(m_view.get(), Qt::Key_Tab);
        QTRY_VERIFY(item("byKeys")->hasActiveFocus());
        // Focus alone makes the list, ready for the keys, but does not open it; Space does.
        QVERIFY(listOf("byKeys"));
        QTest::keyClick(m_view.get(), Qt::Key_Space);
        QTRY_VERIFY(listOf("byKeys")->property("opened").toBool());
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!listOf("byKeys")->property("visible").toBool());
        // The list is closed here, so the arrow changes the choice directly, from 0 to 1.
        QTest::keyClick(m_view.get(), Qt::Key_Down);
        QCOMPARE(item("byKeys")->property("currentIndex").toInt(), 1);

        QVERIFY(!listOf("untouched"));
        // makePopup() gives code a way to have the list without a press or focus. Once opened it
        // must show all three rows of the model.
        QMetaObject::invokeMethod(item("untouched"), "makePopup");
        QObject* list = listOf("untouched");
        QVERIFY(list);
        QMetaObject::invokeMethod(list, "open");
        QTRY_VERIFY(list->property("opened").toBool());
        QTRY_COMPARE(list->property("contentItem").value<QQuickItem*>()->property("count").toInt(), 3);
    }

    // Dialogs and modal pop-ups take the keyboard when they open, even while a
    // field behind them had it: Escape closes them (or presses the button they
    // name for it), Enter presses their default button, or the focused one;
    // once closed, the keyboard goes back.
    void popupKeys()
    {
        // Three dialogs for three rules: one names a default button and closes on Escape, one does
        // not close itself and names a cancel button, and one has a single button and names
        // nothing. The buttons just write down that they were pressed, so a dialog stays open
        // after Enter.
        QQuickItem* root = show(R"(
import Quelvo.Platform
Item {
    id: root
    property string pressed
    width: 500
    height: 400
    PopupKeys { targetWindow: root.Window.window }
    TextField { id: behind; objectName: "behind"; focus: true }
    Dialog {
        id: plain
        objectName: "plain"
        readonly property Item defaultButton: send
        modal: true
        width: 300
        footer: Row {
            Button { id: cancel; objectName: "cancel"; text: "Cancel"; onClicked: root.pressed = "cancel" }
            Button { id: send; objectName: "send"; text: "Send"; onClicked: root.pressed = "send" }
        }
    }
    Dialog {
        objectName: "bound"
        readonly property Item cancelButton: no
        modal: true
        closePolicy: Popup.NoAutoClose
        width: 300
        Button { id: no; text: "Cancel"; onClicked: root.pressed = "no" }
    }
    Dialog {
        objectName: "notice"
        modal: true
        closePolicy: Popup.NoAutoClose
        width: 300
        Label { text: "Release Note" }
        footer: DialogButtonBox { Button { text: "Okay"; onClicked: root.pressed = "okay" } }
    }
    Button { objectName: "plainButton"; y: 100; text: "Check-In"; onClicked: root.pressed = "check-in" }
})",
                                500);
        QVERIFY(root);
        auto* plain = root->findChild<QObject*>("plain");
        auto* bound = root->findChild<QObject*>("bound");
        QVERIFY(plain && bound);
        QTRY_VERIFY(item("behind")->hasActiveFocus());

        // Keys go out only after the dialog is fully open, so a test does not depend on the length
        // of the animation.
        const auto openAndWait = [&](QObject* dialog) {
            QMetaObject::invokeMethod(dialog, "open");
            QTRY_VERIFY(dialog->property("opened").toBool());
        };
        openAndWait(plain);
        // The letter must not land in the field behind, which had the focus a moment ago.
        QTest::keyClick(m_view.get(), 'x');
        QCOMPARE(item("behind")->property("text").toString(), QString());
        // No button has been focused by hand, so Enter goes to the one named as defaultButton.
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        QCOMPARE(root->property("pressed").toString(), QStringLiteral("send"));
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!plain->property("visible").toBool());
        // The keyboard goes back to the field.
        QTRY_VERIFY(item("behind")->hasActiveFocus());

        // A focused button is the one Enter presses.
        openAndWait(plain);
        // The focused button wins over the default one. The Tab reason makes it look to the dialog
        // like focus from the keyboard.
        root->findChild<QQuickItem*>("cancel")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        QCOMPARE(root->property("pressed").toString(), QStringLiteral("cancel"));
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!plain->property("visible").toBool());

        // A dialog that does not close itself on Escape has it press its "Cancel".
        openAndWait(bound);
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QCOMPARE(root->property("pressed").toString(), QStringLiteral("no"));
        // Escape has pressed the button, and closing is left to what the button does. This one
        // just records, so the dialog is still there and is closed by hand before the next step.
        QVERIFY(bound->property("visible").toBool());
        QMetaObject::invokeMethod(bound, "close");
        QTRY_VERIFY(!bound->property("visible").toBool());

        // A notice with one button and no default: Enter presses that button.
        auto* notice = root->findChild<QObject*>("notice");
        openAndWait(notice);
        // With one button in the footer and no default named, Enter has a single possible meaning.
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        QCOMPARE(root->property("pressed").toString(), QStringLiteral("okay"));
        QMetaObject::invokeMethod(notice, "close");
        QTRY_VERIFY(!notice->property("visible").toBool());

        // Outside pop-ups too, Enter presses the focused button as Space does.
        item("plainButton")->forceActiveFocus(Qt::TabFocusReason);
        // No pop-up is open now, so this checks the keys of the window itself. Key_Enter is the
        // keypad's key, so both Enter keys are covered across the test.
        QTest::keyClick(m_view.get(), Qt::Key_Enter);
        QCOMPARE(root->property("pressed").toString(), QStringLiteral("check-in"));
    }

    // Every kind of pop-up the screens open from the platform's controls takes
    // the keyboard when it opens (typing no longer reaches the field behind,
    // Escape closes it) and gives it back to that field once it has closed.
    void popupsTakeAndGiveBackTheKeyboard_data()
    {
        QTest::addColumn<QString>("popup");
        QTest::newRow("plain pop-up") << QStringLiteral("plain");
        QTest::newRow("modal pop-up") << QStringLiteral("modal");
        QTest::newRow("menu") << QStringLiteral("menu");
    }
    void popupsTakeAndGiveBackTheKeyboard()
    {
        QFETCH(QString, popup);
        QQuickItem* root = show(R"(
import Quelvo.Platform
Item {
    id: root
    width: 500
    height: 400
    PopupKeys { targetWindow: root.Window.window }
    TextField { objectName: "behind"; focus: true }
    Popup { objectName: "plain"; width: 200; height: 100; Button { text: "Okay" } }
    Popup { objectName: "modal"; modal: true; width: 200; height: 100; Button { text: "Okay" } }
    Menu { objectName: "menu"; MenuItem { text: "First" } MenuItem { text: "Second" } }
})",
                                500);
        QVERIFY(root);
        // The pop-ups are objects and not items of the scene while closed, so they are found among
        // the QObject children.
        QObject* shown = root->findChild<QObject*>(popup);
        QVERIFY(shown);
        QTRY_VERIFY(item("behind")->hasActiveFocus());
        QMetaObject::invokeMethod(shown, "open");
        QTRY_VERIFY(shown->property("opened").toBool());
        // The letter goes out while the pop-up is open; the field behind must stay empty, even
        // behind one that is not modal.
        QTest::keyClick(m_view.get(), 'x');
        QCOMPARE(item("behind")->property("text").toString(), QString());
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!shown->property("visible").toBool());
        // The focus returns without a click or a Tab, so the user can go on typing where they
        // were.
        QTRY_VERIFY(item("behind")->hasActiveFocus());
    }

    void thumbnailIsARoundCrop()
    {
        // Twice as wide as high, so that fitting the picture in and cropping it give different
        // results.
        QImage picture(120, 60, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = m_dir.filePath("picture.png");
        QVERIFY(picture.save(path));
        QQuickItem* root = show(
            QStringLiteral("Rectangle { color: \"white\"; MyThumbnail { source: \"%1\" } }")
                .arg(QUrl::fromLocalFile(path).toString()),
            100, 100);
        QVERIFY(root);
        // The image may load after the window is shown, so the test looks at the middle of the
        // thumbnail until it turns red, for up to five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(m_view->grabWindow().pixelColor(20, 20) == QColor(Qt::red), 5000);
        const QImage shot = m_view->grabWindow();
        // The corners of the square lie outside the circle.
        QCOMPARE(shot.pixelColor(1, 1), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(38, 38), QColor(Qt::white));
        // Near the top of the circle. A 120 by 60 picture fitted whole into a 40 wide square would
        // be 20 high, from 10 to 30, and leave this point white; red shows that it was cropped to
        // fill.
        QCOMPARE(shot.pixelColor(20, 2), QColor(Qt::red));
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(WidgetsTest)
#include "test_widgets.moc"
