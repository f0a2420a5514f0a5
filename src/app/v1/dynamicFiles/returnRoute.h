#pragma once
// Where a v1 page opened from a list returns: "parentCallback" unchanged (to
// "callBack" as given), or else {"tab": the text after the last "=" of
// "callBack" (the whole text when it holds none)} to the part of "callBack"
// before the first "?".
#include <QString>
#include <QVariantMap>

#include <optional>

namespace v1 {

struct ReturnRoute {
    QString route;
    QVariantMap arguments;
};

ReturnRoute returnRouteOf(const QString& callBack, const std::optional<QVariantMap>& parentCallback);

// The home page of the workspace, every page above the frame closed (a page
// opened without arguments goes there).
void leaveForHome();

} // namespace v1
