#pragma once
// The selection of a row of tabs, kept by a controller so that several tab
// bars (and code that is no view) share it:
//
//   auto* tabs = new TabController(5, this);
//   tabs->animateTo(0);          // every bar bound to it shows the first tab
//
// In QML: TabBar { currentIndex: tabs.index; onCurrentIndexChanged: tabs.animateTo(currentIndex) }
#include <QObject>
#include <QtQml/qqmlregistration.h>

class TabController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the controller of its screen")
    Q_PROPERTY(int length READ length CONSTANT)
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
public:
    explicit TabController(int length, QObject* parent = nullptr);

    int length() const { return m_length; }
    int index() const { return m_index; }

    // Selects tab `index`; an index outside 0..length-1 changes nothing.
    Q_INVOKABLE void animateTo(int index);

signals:
    void indexChanged();

private:
    int m_length;
    int m_index = 0;
};
