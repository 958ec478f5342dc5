/*
 * Turns messages into window text: the lambda passed to filled looks each Message up with
 * QCoreApplication::translate under its context, and the result becomes a QString.
 */
#include "base/translated.h"

#include <QCoreApplication>

#include "base/qtstrings.h"

namespace stampel {

QString translated(const Message& message)
{
    return toQ(message.filled(
        [](const Message& m) { return fromQ(QCoreApplication::translate(m.context(), m.text().c_str())); }));
}

QStringList translated(const std::vector<Message>& messages)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(messages.size()));
    for (const Message& m : messages)
        out << translated(m);
    return out;
}

}  // namespace stampel
