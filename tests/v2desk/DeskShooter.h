#pragma once
// What both desk screenshot tools share: shots of a professional session's
// window saved as <dir>/<name>-<width>x<height>.png, the warnings printed at
// the end, and a run at a desktop and a small window size.
#include "V2Screens.h"

#include <QSize>
#include <QString>

#include <functional>

namespace deskShooter {

// Waits for the window to settle, then saves it; a file that cannot be
// written is counted as a failure.
void shot(v2screens::Session& s, const QString& dir, const QString& name);
// Ends the session, printing the warnings it saw.
void finish(v2screens::Session& s);
// A session that could not start counts as a failure.
void failed();
// The tool's main: the folder from the first argument (or `defaultDir`),
// `run` at 1600x1000 and 1024x700; 0 when every shot was saved.
int main(int argc, char** argv, const QString& defaultDir, const std::function<void(const QString&, QSize)>& run);

} // namespace deskShooter
