#pragma once
// The form container: the fields of one form, their values by field name,
// their validators and error texts. Controllers build it; the QML field
// controls (FormTextField, FormDropDown, FormCheckBox, FormSwitch,
// FormRadioGroup, or FormFieldView choosing by kind) bind to a field by name.
//
//   auto* form = new FormModel(this);
//   form->add({.name = "valueName", .label = "Tag Name", .value = record.valueName,
//              .validators = {FormModel::required()}});
//   form->add({.name = "isActive", .kind = "switch", .label = "Active", .value = true});
//   ...
//   if (form->validate()) { form->save(); json::Json data = form->jsonValues(); }
//
// Values: text fields hold text, check boxes and switches a flag, drop-downs
// and radio groups the value of the chosen option, dates a "yyyy-MM-dd" text.
// save() takes a snapshot of the values, which savedValue()/savedValues()/
// jsonValues() then read.
//
// Richer kinds take what they need beyond the value from `extra`:
//   "phone"      {"input": the PhoneInput the controller owns}
//   "image"      {"upload": an ImageUploadState, "folder": "profilePicture"}
//   "typeahead"  {"suggestions": [texts]}; typing asks for them through
//                suggestionsWanted, the controller answers with setExtra
//   "date"       {"lastDate": "yyyy-MM-dd"}: the latest day that can be picked
//   "heading"    a card's title over the fields after it (no value)
// and any field may carry a button beside its input ({"actionIcon", "actionTip",
// "actionColor"}: pressing it emits actionTriggered(name, "action")), a
// drop-down in front of its input ({"leadingOptions": [{value, label}],
// "leadingValue"}: a choice emits actionTriggered(name, "leading")) or, for a
// check box, a line under its label ({"subtitle"}).
#include "json/Json.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QList>
#include <QRegularExpression>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class FormModel;

// One field of a form as its view reads it: every property follows the field
// of this name, and `changed` fires only when that field changes (or is added,
// removed or rebuilt), so that an edit re-reads one field's view, not every
// view of the form. Made by FormModel::field() and owned by the form.
class FormField : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("fields are reached through FormModel.field()")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    // The form has a field of this name.
    Q_PROPERTY(bool present READ present NOTIFY changed)
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QVariant value READ value NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(bool editable READ editable NOTIFY changed)
    Q_PROPERTY(QVariantList options READ options NOTIFY changed)
    Q_PROPERTY(QString component READ component NOTIFY changed)
public:
    FormField(FormModel* form, QString name);

    QString name() const { return m_name; }
    int revision() const { return m_revision; }
    bool present() const;
    QString kind() const;
    QVariant value() const;
    QString error() const;
    QString label() const;
    QString hint() const;
    bool editable() const;
    QVariantList options() const;
    QString component() const;
    Q_INVOKABLE QVariant extra(const QString& key) const;
    Q_INVOKABLE QVariant context() const;

    void touch();

signals:
    void changed();

private:
    FormModel* m_form;
    QString m_name;
    int m_revision = 0;
};

class FormModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("forms are built by their controllers")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Grows with every change of a value or an error text: bindings that read
    // value() or error() depend on it.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // The key by which save operations find the form (formKey of the app-wide
    // state names the open form).
    Q_PROPERTY(QString formKey READ formKey CONSTANT)
    // The user has changed a value since the form was built (edits made
    // through the view; values the program sets do not count).
    Q_PROPERTY(bool userEdited READ userEdited NOTIFY userEditedChanged)
public:
    struct Option {
        QVariant value;
        QString label;
    };
    // An error text for a value, or "" when the value is fine.
    using Validator = std::function<QString(const QVariant& value)>;

    struct Field {
        QString name{};
        // "text", "digits", "email", "password", "multiline", "dropdown", "checkbox", "switch" or "radio"
        QString kind = QStringLiteral("text");
        QString label{};
        QString hint{};
        QVariant value{};
        QList<Option> options{}; // drop-downs and radio groups
        QList<Validator> validators{};
        // The form cell that holds the field: "OnePart" ... "SixPart".
        QString cell = QStringLiteral("TwoPart");
        bool enabled = true;
        bool validateOnChange = false; // checked as the user types
        // Checked from its first display on, whoever set the value.
        bool validateAlways = false;
        // A cell drawn by a QML item of its own (a photo area, a rich-text
        // editor, a list of hints): the file's address. The item gets the
        // properties `form`, `name` and `context` (the value below).
        QString component{};
        QVariant context{};
        // Runs after every change of the value (by the user or by setValue).
        std::function<void(const QVariant& value)> onChanged{};
        // What the kind needs beyond the value (see above).
        QVariantMap extra{};
        // False: shown and checked, but not among the form's values (cells
        // that only show something, or whose value the save reads its own way).
        bool inValues = true;
    };

    enum Role {
        NameRole = Qt::UserRole + 1,
        KindRole,
        LabelRole,
        HintRole,
        ValueRole,
        ErrorRole,
        OptionsRole,
        CellRole,
        EnabledRole,
        ComponentRole,
    };

    explicit FormModel(QObject* parent = nullptr);
    ~FormModel() override;

    // Holds back from the views the changes made while it lives and shows
    // them all at once when it ends. A form built anew (clear() and add())
    // inside one keeps its views' inputs when it has the same fields as
    // before, and its views update once instead of after every field.
    //
    //   FormModel::Rebuild rebuild(m_form);
    //   m_form->clear();
    //   m_form->add(...);
    class Rebuild {
    public:
        explicit Rebuild(FormModel* form);
        ~Rebuild();
        Rebuild(const Rebuild&) = delete;
        Rebuild& operator=(const Rebuild&) = delete;

    private:
        FormModel* m_form;
    };

    QString formKey() const { return m_key; }
    // The live form with this key, or null.
    static FormModel* byKey(const QString& key);

    // Adds a field (a field of the same name is replaced).
    FormModel& add(Field field);
    // Adds a field right after the field `after` (at the end when there is
    // none); a field of the same name is replaced where it stands.
    FormModel& insertAfter(const QString& after, Field field);
    // Removes a field; false for an unknown name.
    bool remove(const QString& name);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_fields.size()); }
    int revision() const { return m_revision; }
    Q_INVOKABLE int indexOf(const QString& name) const;
    // The field of this name as one view reads it (also before it is added:
    // it follows the field once there is one). Owned by the form.
    Q_INVOKABLE FormField* field(const QString& name);
    Q_INVOKABLE bool has(const QString& name) const { return indexOf(name) >= 0; }
    QStringList names() const;

    // The current value of a field (invalid for an unknown name).
    Q_INVOKABLE QVariant value(const QString& name) const;
    // Sets a value as a control does; false for an unknown name.
    Q_INVOKABLE bool setValue(const QString& name, const QVariant& value);
    // The same, for a change the user made in the view.
    Q_INVOKABLE bool edit(const QString& name, const QVariant& value);
    // A value that comes after the form is shown (read from an answer):
    // set like setValue, unless the user has already changed the field, whose
    // typing stays. False when the field keeps its value or is unknown.
    bool fill(const QString& name, const QVariant& value);
    bool userEdited() const { return m_userEdited; }
    // The form shown by the open generic form page, if any: the view holds
    // it while it shows it. Leaving such a form with edits asks first
    // (commonWidgets::leaveFormThen).
    Q_INVOKABLE void holdPage(bool shown);
    static FormModel* pageForm();
    Q_INVOKABLE QString error(const QString& name) const;
    Q_INVOKABLE QString label(const QString& name) const;
    Q_INVOKABLE QString hint(const QString& name) const;
    Q_INVOKABLE QString kind(const QString& name) const;
    Q_INVOKABLE bool isEnabled(const QString& name) const;
    // The QML item of a cell drawn its own way ("" for the standard kinds),
    // and the value handed to it.
    Q_INVOKABLE QString component(const QString& name) const;
    Q_INVOKABLE QVariant context(const QString& name) const;
    // [{value, label}] of a drop-down or radio group.
    Q_INVOKABLE QVariantList options(const QString& name) const;
    void setOptions(const QString& name, QList<Option> options);
    // One entry of a field's extra (invalid when absent).
    Q_INVOKABLE QVariant extra(const QString& name, const QString& key) const;
    Q_INVOKABLE void setExtra(const QString& name, const QString& key, const QVariant& value);
    void setEnabled(const QString& name, bool enabled);
    void setLabel(const QString& name, const QString& label);
    // What the view reports of the richer kinds.
    Q_INVOKABLE void trigger(const QString& name, const QString& action) { emit actionTriggered(name, action); }
    Q_INVOKABLE void askSuggestions(const QString& name, const QString& text) { emit suggestionsWanted(name, text); }

    // Checks every field; shows the errors. When a field fails, emits
    // invalidField with the first one (so its view can scroll to it, and
    // take the focus when `moveFocus`). True when all pass.
    Q_INVOKABLE bool validate(bool moveFocus = false);
    // Checks one field again when its message shows or it checks as the user
    // types and has been edited (a rule that reads another field's value).
    Q_INVOKABLE void recheck(const QString& name);
    // Snapshot of the current values, for the reads below.
    Q_INVOKABLE void save();
    bool isSaved() const { return m_saved; }
    QVariant savedValue(const QString& name) const;
    QVariantMap savedValues() const;
    // The saved values in field order, as JSON (for "useData").
    json::Json jsonValues() const;

    // Validators.
    static Validator required(const QString& message = QStringLiteral("This field cannot be empty."));
    static Validator minLength(int length, const QString& message);
    static Validator maxLength(int length, const QString& message);
    static Validator pattern(const QRegularExpression& expression, const QString& message);
    // An e-mail address (name@domain.tld); an empty value fails too.
    static Validator email(const QString& message = QStringLiteral("This field requires a valid email address."));
    // Whether a check lets an empty or blank value pass (required() then
    // speaks for it) or fails it.
    enum EmptyText { EmptyPasses, EmptyFails };
    // A text that reads as a finite number ("12", "-3.5", "1e3"). "inf" and
    // "nan" fail: they would be sent as numbers.
    static Validator numeric(EmptyText empty, const QString& message = QStringLiteral("Value must be numeric."));

signals:
    void countChanged();
    void revisionChanged();
    void userEditedChanged();
    void invalidField(const QString& name, bool moveFocus);
    void saved();
    // A field's value changed (by the user or by setValue).
    void valueChanged(const QString& name);
    void actionTriggered(const QString& name, const QString& action);
    void suggestionsWanted(const QString& name, const QString& text);

private:
    struct Entry {
        Field field;
        QVariant saved;
        QString error;
        bool edited = false;
        bool editedByUser = false;
    };
    QString check(const Entry& e) const;
    void touch(int row, const QList<int>& roles);
    // Tells the view of the field `name` (if any) that it changed.
    void touchField(const QString& name);
    // Tells every view of a field that it changed, but for the views made
    // by the reset that just ended: they read the fields as they are now.
    void touchAllFields();
    // Ends a reset of the list: the views of its rows are made again here.
    void endReset();
    void endRebuild();

    QString m_key;
    QList<Entry> m_fields;
    int m_revision = 0;
    bool m_saved = false;
    bool m_userEdited = false;
    // While a Rebuild lives: how many, and the fields the views still show.
    int m_rebuilds = 0;
    QList<Entry> m_shown;
    QHash<QString, FormField*> m_handles;
    // Handles first asked for while the list was being reset.
    bool m_resetting = false;
    QSet<FormField*> m_madeInReset;
};
