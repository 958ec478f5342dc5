#include "base/translated.h"

#include <QCoreApplication>

#include "base/qtstrings.h"

namespace stampel {

QString translated(const Message& message)
{
    if (message.isPlain())
        return toQ(message.text());
    std::vector<std::string> args;
    args.reserve(message.args().size());
    for (const Message& a : message.args())
        args.push_back(fromQ(translated(a)));
    const QString text = QCoreApplication::translate(message.context(), message.text().c_str());
    return toQ(fillPlaceholders(fromQ(text), args));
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
