/*
 * Turns typed text into suggestions through an asynchronous search. Each ask or clear raises one
 * shared counter, and an answer is stored only if its number is still the latest, so answers may
 * arrive in any order.
 */
#include "modules/cabinPrescription/ConsultTypeAhead.h"

#include "lockedFiles/commonUtils.h"

#include <QPointer>

ConsultTypeAhead::ConsultTypeAhead(QObject* parent) : QObject(parent) {}

void ConsultTypeAhead::setKind(const QString& kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit kindChanged();
}

void ConsultTypeAhead::setSuggestions(const QStringList& list)
{
    if (list == m_suggestions)
        return;
    m_suggestions = list;
    emit suggestionsChanged();
}

void ConsultTypeAhead::clear()
{
    // Makes a search still under way outdated; otherwise its answer would refill the emptied list.
    ++m_asked;
    setSuggestions({});
}

void ConsultTypeAhead::ask(const QString& text)
{
    // Short texts count too: after "abc" asks as 1, deleting to "ab" makes it 2, and answer 1 is
    // dropped.
    const quint64 asked = ++m_asked;
    if (text.size() < minimumLength || m_kind.isEmpty()) {
        setSuggestions({});
        return;
    }
    QPointer<ConsultTypeAhead> self(this);
    // Values are passed as parameters, not captured, because the lambda object is gone before the
    // answer arrives.
    auto run = [](QPointer<ConsultTypeAhead> self, quint64 asked, json::Json filter) -> QCoro::Task<> {
        const QStringList found = co_await commonUtils::searchTypeaHead(std::move(filter));
        // Only the answer to the latest question counts.
        if (self && asked == self->m_asked)
            self->setSuggestions(found);
    };
    auto task = run(self, asked, commonUtils::typeAheadFilter(m_kind, text));
    (void)task;
}
