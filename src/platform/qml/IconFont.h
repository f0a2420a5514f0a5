#pragma once
// The Material icon font behind the Icon component: its family, loaded from the
// program's resources on first use, and the glyph of an icon by its Material
// name ("search", "arrow_back", "whatsapp", ...). QML uses it through Icon.qml:
//
//   Icon { name: "search"; size: 24; color: Material.foreground }
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class IconFont : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)
public:
    explicit IconFont(QObject* parent = nullptr) : QObject(parent) {}

    // The font's family name; loads the font the first time.
    static QString family();
    // The glyph of a named icon; empty (with a warning) for an unknown name.
    Q_INVOKABLE static QString glyph(const QString& name);
    // Whether the font knows the name (no warning).
    Q_INVOKABLE static bool has(const QString& name);
};
