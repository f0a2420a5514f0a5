#pragma once
// The keyboard in a list of rows: the list is one stop of the Tab chain.
// - Tab (or Shift+Tab) from outside enters the list at its current row (the
//   first row on screen when none is current yet) and the row's controls are
//   walked in order; Tab past the row's last control leaves the list, never
//   stopping on its other rows;
// - Up/Down (Left/Right in a horizontal list), PageUp/PageDown, Home/End that
//   the focused control leaves unhandled move the current row and give the
//   keyboard to it, keeping it on screen;
// - a row that gets the keyboard (by Tab, by the mouse) becomes the current
//   row and is scrolled into view;
// - when the list reloads under the keyboard (the focused row is made again),
//   the current row, clamped to the new rows, takes the keyboard back.
// Enter and Space stay with the row's own controls.
// Use inside a ListView:  ListKeys { view: list }
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QQuickWindow;
Q_MOC_INCLUDE(<QQuickItem>)

class ListKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
public:
    explicit ListKeys(QObject* parent = nullptr);
    ~ListKeys() override;

    QQuickItem* view() const;
    void setView(QQuickItem* view);

    // Gives the keyboard to row `index` (clamped) and keeps it on screen.
    Q_INVOKABLE bool focusRow(int index, bool forward = true);

signals:
    void viewChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void windowChanged();
    void focusMoved();
    void rowsChanged();

private:
    bool tab(bool forward);
    bool step(int key);

    static ListKeys* listOf(QQuickItem* item);
    QQuickItem* rowOf(QQuickItem* item) const;
    int indexOf(QQuickItem* row) const;
    int entryIndex() const;
    bool holdsKeyboardLoose() const;
    void refocusLater();
    void makeCurrent(int index);

    QPointer<QQuickItem> m_view;
    QPointer<QQuickWindow> m_window;
    // The row the keyboard was last in, kept across a reload.
    int m_lastIndex = -1;
    // While this moves the focus itself.
    bool m_moving = false;
};
