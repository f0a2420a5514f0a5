// What both screenshot tools share: a program on fresh storage against the
// sample clinic, shots saved as <dir>/<name>-<width>x<height>.png, and
// opening a picker, drop-down, menu or dialog to shoot it and closing it again.
#pragma once

#include "AppFixture.h"
#include "SampleClinic.h"

#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <memory>

struct ScreenShooter {
    QString dir;
    std::unique_ptr<StandInService> service;
    std::unique_ptr<SampleClinic> clinic;
    std::unique_ptr<ScreenDriver> d;
    std::unique_ptr<QTemporaryDir> storage;
    QString lastCode;
    QSize size;
    int failures = 0;

    // The sample clinic served, the program pointed at it; false when it cannot serve.
    bool serve(const QString& shotsDir);
    bool reach(const QString& location);
    void typeFresh(const QString& name, const QString& text);
    // Saves the window as a PNG, and lists in <dir>/cut-off.txt every text
    // the shot shows cut off (elided), for the person who walks the shots.
    void shot(const QString& name);
    // A fresh program on fresh storage, its window at `windowSize`.
    bool start(QSize windowSize);
    // Signs in with `account` and waits for `home`.
    bool signIn(const SampleClinic::Account& account, const QString& home);
    // The program's warnings printed, the program and its storage closed.
    void finish();
    // Clicks an item and shoots what it opened, then closes it with Escape.
    void openAndShoot(const QString& item, const QString& name);
    // Shoots what is open now (opened by the caller), then closes it with Escape.
    void shootAndClose(const QString& name);
    // A scroller (the form's unless named) moved to `fraction` of its
    // length; false when there is none.
    bool scrollForm(double fraction, const QString& scroller = QStringLiteral("formScroller"));
    // When the list (or other scroller) is longer than its view: shoots it
    // scrolled to its end as "<name>-end", then scrolls it back to its top.
    void shootEnd(const QString& name, const QString& scroller = QStringLiteral("rowsTab0"));
    int report() const;
};
