/*
 * Keeps two storage containers in one process-wide holder and forwards reads and writes by key to
 * one of them. A container that is not open yet opens at first access in the default place, so
 * open must run earlier if another directory is wanted. After close the holder is empty and the
 * next access opens the containers again.
 */
#include "lockedFiles/storageHelper.h"

#include "storage/Container.h"

#include <memory>
#include <stdexcept>

namespace {

struct Stores {
    std::unique_ptr<storage::Container> main;
    std::unique_ptr<storage::Container> style;
};

// Built on the first call, so the holder does not depend on the order in which other files'
// statics are set up.
Stores& stores()
{
    static Stores s;
    return s;
}

std::unique_ptr<storage::Container> openOne(const QString& name, const QString& directory, QString* error)
{
    storage::OpenResult r = storage::Container::open(name, directory);
    if (!r) {
        if (error)
            *error = r.error;
        return nullptr;
    }
    // A member of a local is not moved implicitly on return, and a unique_ptr cannot be copied.
    return std::move(r.container);
}

// Fills an empty slot on demand. A failed opening leaves the slot null, so the next access tries
// again. The returned reference ends with the container, so do not keep it across close or open.
storage::Container& opened(std::unique_ptr<storage::Container>& slot, const QString& name)
{
    if (!slot) {
        QString error;
        slot = openOne(name, {}, &error);
        if (!slot)
            throw std::runtime_error(("Cannot open the container " + name + ": " + error).toStdString());
    }
    return *slot;
}

} // namespace

bool StorageHelper::open(const QString& directory, QString* error)
{
    Stores& s = stores();
    // Both openings are tried even if the first fails, and a container that did open stays usable
    // in its slot.
    s.main = openOne(mainStoreName, directory, error);
    s.style = openOne(styleStoreName, directory, error);
    return s.main && s.style;
}

void StorageHelper::close()
{
    Stores& s = stores();
    s.main.reset(); // each writes what is pending as it goes
    s.style.reset();
}

storage::Container& StorageHelper::_localStore()
{
    return opened(stores().main, mainStoreName);
}

storage::Container& StorageHelper::_styleStore()
{
    return opened(stores().style, styleStoreName);
}

storage::Container& StorageHelper::_choose(const QString& container)
{
    return container == styleStoreName ? _styleStore() : _localStore();
}

std::optional<json::Json> StorageHelper::read(const QString& key, const QString& container)
{
    return _choose(container).read(key);
}

void StorageHelper::write(const QString& key, json::Json value, const QString& container)
{
    _choose(container).write(key, std::move(value));
}

void StorageHelper::writeIfNull(const QString& key, json::Json value)
{
    _styleStore().writeIfAbsent(key, std::move(value));
}

void StorageHelper::eraseAll(const QString& container)
{
    _choose(container).eraseAll();
}

std::optional<QString> StorageHelper::readText(const QString& key, const QString& container)
{
    return _choose(container).readText(key);
}

std::optional<bool> StorageHelper::readBool(const QString& key, const QString& container)
{
    return _choose(container).readBool(key);
}

std::optional<qint64> StorageHelper::readWhole(const QString& key, const QString& container)
{
    return _choose(container).readWhole(key);
}
