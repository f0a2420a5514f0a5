/*
 * Keeps one form's fields as an ordered list and shows them to the views in two ways: as rows of a
 * list model, and through one handle per field name that re-reads just that field. A changed value
 * is stored and, where due, checked; then the row, the revision and the field's handle are
 * announced, and the field's own handler runs last. Changes of structure are announced at once, or
 * held back while a Rebuild lives and settled when the outermost one ends. Saving copies the
 * current values into a snapshot, and the saved reads answer from that snapshot alone, so a caller
 * validates, saves and then reads. Each live form is also registered under a random key.
 */
#include "lockedFiles/formModel.h"

#include <QHash>
#include <QJSValue>
#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Forms by key; all on the user-interface thread.
QHash<QString, FormModel*>& registry()
{
    static QHash<QString, FormModel*> forms;
    return forms;
}
} // namespace

FormModel::FormModel(QObject* parent)
    : QAbstractListModel(parent), m_key(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // The registry holds plain pointers and owns nothing, so the destructor has to take the entry
    // out again; after that the key finds null.
    registry().insert(m_key, this);
}

FormModel::~FormModel()
{
    registry().remove(m_key);
}

FormModel* FormModel::byKey(const QString& key)
{
    return key.isEmpty() ? nullptr : registry().value(key, nullptr);
}

FormModel::Rebuild::Rebuild(FormModel* form) : m_form(form)
{
    // The count is read before it is raised, so only the outermost guard copies the fields: a
    // second guard inside it finds 1 and keeps the first snapshot. The guard holds a plain
    // pointer, so the form must outlive it; a null form makes it do nothing.
    if (m_form && m_form->m_rebuilds++ == 0)
        m_form->m_shown = m_form->m_fields;
}

FormModel::Rebuild::~Rebuild()
{
    if (m_form)
        m_form->endRebuild();
}

void FormModel::endRebuild()
{
    // An inner guard ending only lowers the count; the outermost one brings it to 0 and goes on to
    // tell the views.
    if (--m_rebuilds > 0)
        return;
    // The same fields with the same ways of drawing them: the views keep
    // their inputs and read the new values.
    const auto sameCell = [](const Entry& a, const Entry& b) {
        // Labels, values, errors, options and the like are left out on purpose: the views can
        // re-read those in place. A difference in one of these four needs a new input.
        return a.field.name == b.field.name && a.field.kind == b.field.kind && a.field.component == b.field.component
               && a.field.context == b.field.context;
    };
    // The fields are compared pair by pair, so the same fields in another order count as a new
    // shape, and so do lists of different lengths.
    const bool sameShape = std::equal(m_shown.cbegin(), m_shown.cend(), m_fields.cbegin(), m_fields.cend(), sameCell);
    // Taken before the swap below, which moves m_shown away.
    const bool countChanges = m_shown.size() != m_fields.size();
    if (sameShape) {
        // Naming no roles means that all of them may have changed. An empty form has no row 0 to
        // announce.
        if (!m_fields.isEmpty())
            emit dataChanged(index(0), index(count() - 1));
    } else {
        // The old list goes back in place before the reset is announced, so whoever reacts to that
        // still sees the rows it knows. With 3 fields before and 5 now, count() is 3 at
        // beginResetModel() and 5 when endReset() runs.
        QList<Entry> built = std::move(m_fields);
        m_fields = std::move(m_shown);
        beginResetModel();
        m_fields = std::move(built);
        endReset();
    }
    m_shown.clear();
    if (countChanges)
        emit countChanged();
    ++m_revision;
    emit revisionChanged();
    // touch() stayed silent during the rebuild, so the handles learn of all its changes here.
    touchAllFields();
}

FormModel& FormModel::add(Field field)
{
    // Looked up first, because the next line moves the field and its name away.
    const int at = indexOf(field.name);
    Entry entry{std::move(field), {}, {}};
    if (entry.field.validateAlways)
        entry.error = check(entry);
    // The new entry takes the old one's place in the order but nothing of its state: the saved
    // value, the error and both edit marks start afresh, so fill() can set the field again.
    if (at >= 0) {
        m_fields[at] = std::move(entry);
        touch(at, {});
        return *this;
    }
    if (m_rebuilds > 0) {
        m_fields.append(std::move(entry));
        return *this;
    }
    // Copied because the entry is moved into the list before the name is needed for its handle.
    const QString name = entry.field.name;
    beginInsertRows({}, count(), count());
    m_fields.append(std::move(entry));
    endInsertRows();
    emit countChanged();
    ++m_revision;
    emit revisionChanged();
    touchField(name);
    return *this;
}

FormModel& FormModel::insertAfter(const QString& after, Field field)
{
    const int anchor = indexOf(after);
    // Without the anchor, or with the name already in use, add() decides: it appends or replaces
    // in place. Otherwise, with a, b, c and the anchor a, the new field gets row 1, giving a, new,
    // b, c.
    if (anchor < 0 || indexOf(field.name) >= 0)
        return add(std::move(field));
    const int at = anchor + 1;
    Entry entry{std::move(field), {}, {}};
    if (entry.field.validateAlways)
        entry.error = check(entry);
    if (m_rebuilds > 0) {
        m_fields.insert(at, std::move(entry));
        return *this;
    }
    const QString name = entry.field.name;
    beginInsertRows({}, at, at);
    m_fields.insert(at, std::move(entry));
    endInsertRows();
    emit countChanged();
    ++m_revision;
    emit revisionChanged();
    touchField(name);
    return *this;
}

bool FormModel::remove(const QString& name)
{
    const int at = indexOf(name);
    if (at < 0)
        return false;
    if (m_rebuilds > 0) {
        m_fields.removeAt(at);
        return true;
    }
    beginRemoveRows({}, at, at);
    m_fields.removeAt(at);
    endRemoveRows();
    emit countChanged();
    ++m_revision;
    emit revisionChanged();
    // The handle outlives the field, so its view is told and then reads the field as not present.
    // Adding the name again brings the same handle back to life.
    touchField(name);
    return true;
}

namespace {
// Becomes null by itself when the form is destroyed, so pageForm() does not return a dead form.
QPointer<FormModel> g_pageForm;
}

void FormModel::holdPage(bool shown)
{
    // A form lets go only of its own hold. If the next page takes hold before the previous one
    // reports that it is hidden, the later report changes nothing.
    if (shown)
        g_pageForm = this;
    else if (g_pageForm == this)
        g_pageForm = nullptr;
}

FormModel* FormModel::pageForm()
{
    return g_pageForm;
}

bool FormModel::edit(const QString& name, const QVariant& value)
{
    if (!setValue(name, value))
        return false;
    // Looked up again after setValue(), since listeners or the field's handler may have moved or
    // removed the field. The mark is set even when the value was the same as before, because
    // setValue() returns true for that too.
    if (const int i = indexOf(name); i >= 0)
        m_fields[i].editedByUser = true;
    if (!m_userEdited) {
        m_userEdited = true;
        emit userEditedChanged();
    }
    return true;
}

bool FormModel::fill(const QString& name, const QVariant& value)
{
    const int i = indexOf(name);
    if (i < 0 || m_fields[i].editedByUser)
        return false;
    return setValue(name, value);
}

void FormModel::clear()
{
    if (m_rebuilds == 0)
        beginResetModel();
    // The fields go together with their snapshot and edit marks, while the handles in m_handles
    // stay and follow fields added later under the same names. Inside a Rebuild the rows are
    // announced by endRebuild() instead.
    m_fields.clear();
    m_saved = false;
    if (m_userEdited) {
        m_userEdited = false;
        emit userEditedChanged();
    }
    if (m_rebuilds > 0)
        return;
    endReset();
    emit countChanged();
    ++m_revision;
    emit revisionChanged();
    touchAllFields();
}

int FormModel::rowCount(const QModelIndex& parent) const
{
    // A list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : count();
}

QVariant FormModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Entry& e = m_fields.at(index.row());
    switch (role) {
    case NameRole: return e.field.name;
    case KindRole: return e.field.kind;
    case LabelRole: return e.field.label;
    case HintRole: return e.field.hint;
    case ValueRole: return e.field.value;
    case ErrorRole: return e.error;
    case OptionsRole: return options(e.field.name);
    case CellRole: return e.field.cell;
    case EnabledRole: return e.field.enabled;
    case ComponentRole: return e.field.component;
    default: return {};
    }
}

QHash<int, QByteArray> FormModel::roleNames() const
{
    return {
        {NameRole, "name"},
        {KindRole, "kind"},
        {LabelRole, "label"},
        {HintRole, "hint"},
        {ValueRole, "value"},
        {ErrorRole, "error"},
        {OptionsRole, "options"},
        {CellRole, "cell"},
        {EnabledRole, "enabled"},
        {ComponentRole, "component"},
    };
}

int FormModel::indexOf(const QString& name) const
{
    // Names match exactly, case included. They stay unique because add() and insertAfter() replace
    // a field whose name is taken.
    for (int i = 0; i < count(); ++i) {
        if (m_fields.at(i).field.name == name)
            return i;
    }
    return -1;
}

QStringList FormModel::names() const
{
    QStringList out;
    for (const Entry& e : m_fields)
        out.append(e.field.name);
    return out;
}

QVariant FormModel::value(const QString& name) const
{
    const int i = indexOf(name);
    return i < 0 ? QVariant() : m_fields.at(i).field.value;
}

bool FormModel::setValue(const QString& name, const QVariant& value)
{
    const int i = indexOf(name);
    if (i < 0)
        return false;
    Entry& e = m_fields[i];
    // Values from QML arrive as JS values; keep them as plain variants.
    const QVariant v = value.userType() == qMetaTypeId<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
    // The type is compared as well, since variants of different number types can be equal: 1 and
    // 1.0 are, yet the new type must be stored. A value that is really the same ends here without
    // signals or handler, which also stops two fields that set each other from going round
    // forever.
    if (e.field.value == v && e.field.value.userType() == v.userType())
        return true;
    e.field.value = v;
    // Set for changes by the program too; editedByUser is the mark that edit() alone sets.
    e.edited = true;
    QList<int> roles{ValueRole};
    // A shown error is checked again as the user corrects it.
    if (e.field.validateOnChange || e.field.validateAlways || !e.error.isEmpty()) {
        e.error = check(e);
        roles.append(ErrorRole);
    }
    // Listeners and the handler may change the form (even this field): run
    // the handler from a copy.
    const auto handler = e.field.onChanged;
    // From here on `e` must not be used: a listener may add or remove fields and so move the
    // entries. The handler comes last and gets the local copy of the value.
    touch(i, roles);
    emit valueChanged(name);
    if (handler)
        handler(v);
    return true;
}

QString FormModel::error(const QString& name) const
{
    const int i = indexOf(name);
    return i < 0 ? QString() : m_fields.at(i).error;
}

QString FormModel::label(const QString& name) const
{
    const int i = indexOf(name);
    return i < 0 ? QString() : m_fields.at(i).field.label;
}

QString FormModel::hint(const QString& name) const
{
    const int i = indexOf(name);
    return i < 0 ? QString() : m_fields.at(i).field.hint;
}

QString FormModel::kind(const QString& name) const
{
    const int i = indexOf(name);
    return i < 0 ? QString() : m_fields.at(i).field.kind;
}

bool FormModel::isEnabled(const QString& name) const
{
    const int i = indexOf(name);
    return i >= 0 && m_fields.at(i).field.enabled;
}

QString FormModel::component(const QString& name) const
{
    const int i = indexOf(name);
    return i < 0 ? QString() : m_fields.at(i).field.component;
}

QVariant FormModel::context(const QString& name) const
{
    const int i = indexOf(name);
    return i < 0 ? QVariant() : m_fields.at(i).field.context;
}

QVariantList FormModel::options(const QString& name) const
{
    const int i = indexOf(name);
    QVariantList out;
    if (i < 0)
        return out;
    for (const Option& o : m_fields.at(i).field.options)
        out.append(QVariantMap{{QStringLiteral("value"), o.value}, {QStringLiteral("label"), o.label}});
    return out;
}

QVariant FormModel::extra(const QString& name, const QString& key) const
{
    const int i = indexOf(name);
    if (i < 0)
        return {};
    // "hasChecks", asked by the field's view: whether the field has checks,
    // so that it keeps a line for their message.
    if (key == QLatin1String("hasChecks"))
        return !m_fields.at(i).field.validators.isEmpty();
    return m_fields.at(i).field.extra.value(key);
}

void FormModel::setExtra(const QString& name, const QString& key, const QVariant& value)
{
    const int i = indexOf(name);
    if (i < 0)
        return;
    const QVariant v = value.userType() == qMetaTypeId<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
    // Stores and announces without comparing with the old entry, and neither valueChanged nor the
    // field's handler runs.
    m_fields[i].field.extra.insert(key, v);
    touch(i, {});
}

void FormModel::setEnabled(const QString& name, bool enabled)
{
    const int i = indexOf(name);
    if (i < 0 || m_fields.at(i).field.enabled == enabled)
        return;
    m_fields[i].field.enabled = enabled;
    touch(i, {EnabledRole});
}

void FormModel::setLabel(const QString& name, const QString& label)
{
    const int i = indexOf(name);
    if (i < 0 || m_fields.at(i).field.label == label)
        return;
    m_fields[i].field.label = label;
    touch(i, {LabelRole});
}

void FormModel::setOptions(const QString& name, QList<Option> options)
{
    const int i = indexOf(name);
    if (i < 0)
        return;
    // The field's value is left alone, even when the new options do not contain it.
    m_fields[i].field.options = std::move(options);
    touch(i, {OptionsRole});
}

QString FormModel::check(const Entry& e) const
{
    // The validators run in their given order and the first message wins, so a required() placed
    // first speaks before a format check does.
    for (const Validator& v : e.field.validators) {
        QString message = v(e.field.value);
        if (!message.isEmpty())
            return message;
    }
    return {};
}

void FormModel::recheck(const QString& name)
{
    const int i = indexOf(name);
    if (i < 0)
        return;
    Entry& e = m_fields[i];
    // Leaves a field alone that shows no error and has not been touched, so that editing one field
    // does not make another complain before the user gets to it.
    if (!(e.field.validateOnChange && e.edited) && !e.field.validateAlways && e.error.isEmpty())
        return;
    const QString message = check(e);
    if (message != e.error) {
        e.error = message;
        touch(i, {ErrorRole});
    }
}

bool FormModel::validate(bool moveFocus)
{
    QString first;
    // The loop does not stop at the first failure, so every field's message is brought up to date.
    // Disabled fields and those outside the form's values are checked as well.
    for (int i = 0; i < count(); ++i) {
        Entry& e = m_fields[i];
        const QString message = check(e);
        if (message != e.error) {
            e.error = message;
            touch(i, {ErrorRole});
        }
        if (!message.isEmpty() && first.isEmpty())
            first = e.field.name;
    }
    if (!first.isEmpty()) {
        emit invalidField(first, moveFocus);
        return false;
    }
    return true;
}

void FormModel::save()
{
    // Nothing is validated here, and later edits do not reach the snapshot until the next save().
    for (Entry& e : m_fields)
        e.saved = e.field.value;
    m_saved = true;
    emit saved();
}

QVariant FormModel::savedValue(const QString& name) const
{
    const int i = indexOf(name);
    // Unlike savedValues() and jsonValues(), this also answers for fields kept out of the form's
    // values.
    return i < 0 || !m_saved ? QVariant() : m_fields.at(i).saved;
}

QVariantMap FormModel::savedValues() const
{
    QVariantMap out;
    if (!m_saved)
        return out;
    for (const Entry& e : m_fields)
        if (e.field.inValues)
            out.insert(e.field.name, e.saved);
    return out;
}

json::Json FormModel::jsonValues() const
{
    // Starts as an object, so a form not yet saved gives an empty object rather than null.
    json::Json out = json::Json::object();
    if (!m_saved)
        return out;
    for (const Entry& e : m_fields)
        if (e.field.inValues)
            out[e.field.name.toStdString()] = json::fromVariant(e.saved);
    return out;
}

void FormModel::touch(int row, const QList<int>& roles)
{
    // During a rebuild the row numbers are those of the new list, which the views do not know yet;
    // endRebuild() announces everything together.
    if (m_rebuilds > 0)
        return;
    const QModelIndex i = index(row);
    emit dataChanged(i, i, roles);
    ++m_revision;
    emit revisionChanged();
    touchField(m_fields.at(row).field.name);
}

FormField* FormModel::field(const QString& name)
{
    // A name asked for the first time gets a null slot here, filled just below. The handle is then
    // kept as long as the form, so views can hold on to it through removals and rebuilds.
    FormField*& handle = m_handles[name];
    if (!handle) {
        handle = new FormField(this, name);
        if (m_resetting)
            m_madeInReset.insert(handle);
    }
    return handle;
}

void FormModel::endReset()
{
    // Views make their rows again while endResetModel() runs and ask field() for handles. The flag
    // lets field() note which of those are new.
    m_resetting = true;
    endResetModel();
    m_resetting = false;
}

void FormModel::touchField(const QString& name)
{
    // Read with value() so that a name no view has asked for does not get an empty slot.
    if (FormField* handle = m_handles.value(name))
        handle->touch();
}

void FormModel::touchAllFields()
{
    // A copy: a view that reacts may ask for a field not seen before.
    const QList<FormField*> handles = m_handles.values();
    // The set is emptied as it is taken, so a new handle is passed over once and hears of every
    // later change.
    const QSet<FormField*> fresh = std::exchange(m_madeInReset, {});
    for (FormField* handle : handles)
        if (!fresh.contains(handle))
            handle->touch();
}

// The form is the handle's parent and deletes it, so the plain pointer back to the form lasts as
// long as the handle needs it.
FormField::FormField(FormModel* form, QString name) : QObject(form), m_form(form), m_name(std::move(name)) {}

void FormField::touch()
{
    ++m_revision;
    emit changed();
}

// These reads keep no copy: each asks the form by name. While the form lacks the field they give
// the form's answers for an unknown name: false, an empty text or list, or an invalid variant.
bool FormField::present() const { return m_form->has(m_name); }
QString FormField::kind() const { return m_form->kind(m_name); }

QVariant FormField::value() const { return m_form->value(m_name); }
QString FormField::error() const { return m_form->error(m_name); }
QString FormField::label() const { return m_form->label(m_name); }
QString FormField::hint() const { return m_form->hint(m_name); }
bool FormField::editable() const { return m_form->isEnabled(m_name); }
QVariantList FormField::options() const { return m_form->options(m_name); }
QString FormField::component() const { return m_form->component(m_name); }
QVariant FormField::extra(const QString& key) const { return m_form->extra(m_name, key); }
QVariant FormField::context() const { return m_form->context(m_name); }

namespace {
// Text of spaces alone and an empty list count as blank, but false and 0 do not, so an unticked
// check box passes required().
bool isBlank(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().isEmpty();
    if (v.typeId() == QMetaType::QVariantList)
        return v.toList().isEmpty();
    return false;
}
} // namespace

FormModel::Validator FormModel::required(const QString& message)
{
    return [message](const QVariant& v) { return isBlank(v) ? message : QString(); };
}

FormModel::Validator FormModel::minLength(int length, const QString& message)
{
    return [length, message](const QVariant& v) {
        // An empty text has length 0 and fails any minimum of 1 or more, unlike in pattern(). With
        // a minimum of 3, "ab" fails and "abc" passes.
        return v.toString().size() < length ? message : QString();
    };
}

FormModel::Validator FormModel::maxLength(int length, const QString& message)
{
    return [length, message](const QVariant& v) {
        return v.toString().size() > length ? message : QString();
    };
}

FormModel::Validator FormModel::pattern(const QRegularExpression& expression, const QString& message)
{
    return [expression, message](const QVariant& v) {
        const QString text = v.toString();
        // An empty value is the business of required().
        if (text.isEmpty())
            return QString();
        // A match anywhere in the text is enough: an expression for one digit accepts "a1b". To
        // cover the whole value the expression needs its own anchors.
        return expression.match(text).hasMatch() ? QString() : message;
    };
}

FormModel::Validator FormModel::email(const QString& message)
{
    // A local part of the characters mail addresses allow, "@", then domain
    // labels (letters, digits, inner hyphens) with at least one dot.
    static const QRegularExpression address(QStringLiteral(
        R"(^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)"
        R"((?:\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)+$)"));
    return [message](const QVariant& v) {
        return address.match(v.toString()).hasMatch() ? QString() : message;
    };
}

FormModel::Validator FormModel::numeric(EmptyText empty, const QString& message)
{
    return [empty, message](const QVariant& v) {
        // Trimmed for the check only: " 12 " passes, but the field keeps its spaces.
        const QString text = v.toString().trimmed();
        if (text.isEmpty())
            return empty == EmptyPasses ? QString() : message;
        bool ok = false;
        // The conversion does not follow the user's locale, so "1.5" is read and "1,5" fails.
        const double n = text.toDouble(&ok);
        return ok && std::isfinite(n) ? QString() : message;
    };
}
