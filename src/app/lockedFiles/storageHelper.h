#pragma once
// The two local containers: the main one "zorvBaseStore05" (session token and
// data preferences) and the style one "zorvikStyleStore05" (theme, language,
// side bar). Every read and write acts on memory at once; the file follows in
// the background.
//
//   StorageHelper::write("token", token);                         // main
//   StorageHelper::read("selectedTheme", StorageHelper::styleStoreName);
//   StorageHelper::writeIfNull("isDarkMode", false);              // style only
#include "json/Json.h"

#include <QString>
#include <optional>

namespace storage {
class Container;
}

class StorageHelper {
public:
    StorageHelper() = delete;

    static inline const QString mainStoreName = QStringLiteral("zorvBaseStore05");
    static inline const QString styleStoreName = QStringLiteral("zorvikStyleStore05");

    // Opens both containers in `directory` (empty: the application's data
    // location). Start-up calls it once; without it the containers open in the
    // default place at first use. False, with the reason, when either cannot
    // be opened.
    static bool open(const QString& directory = {}, QString* error = nullptr);
    // Writes pending changes and forgets both containers (a later use opens
    // them again). For the end of the run and for tests.
    static void close();

    // The style container when `container` is "zorvikStyleStore05", the main
    // one for any other name.
    static std::optional<json::Json> read(const QString& key, const QString& container = {});
    static void write(const QString& key, json::Json value, const QString& container = {});
    // Style container only: writes when the key is absent there.
    static void writeIfNull(const QString& key, json::Json value);
    // Removes every key of the chosen container.
    static void eraseAll(const QString& container = {});

    // Typed reads: nothing when absent or of another kind.
    static std::optional<QString> readText(const QString& key, const QString& container = {});
    static std::optional<bool> readBool(const QString& key, const QString& container = {});
    static std::optional<qint64> readWhole(const QString& key, const QString& container = {});

    // The handles of the two containers, opened at first use. Throw
    // std::runtime_error when a container cannot be opened.
    static storage::Container& _localStore();
    static storage::Container& _styleStore();

private:
    static storage::Container& _choose(const QString& container);
};
