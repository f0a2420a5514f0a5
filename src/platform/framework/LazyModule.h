#pragma once
// Parts of the program kept in libraries of their own and loaded the first
// time they are used: start-up then loads none of what they bring with them
// (the phone-number rules, the sound system).
#include <QString>

namespace lazyModule {

// The entry `symbol` of the module `name` (a file "<name>.so"), looked for
// beside the program, then in the folder the build puts modules in. Null
// when the module cannot be loaded; the reason is logged once per module.
void* entry(const QString& name, const char* symbol);

// The table of functions a module's entry returns (each module's entry takes
// no argument and returns the same table on every call); null without it.
template <class Table>
const Table* table(const char* name, const char* symbol)
{
    using Entry = const Table* (*)();
    const auto fn = reinterpret_cast<Entry>(entry(QString::fromLatin1(name), symbol));
    return fn ? fn() : nullptr;
}

} // namespace lazyModule
