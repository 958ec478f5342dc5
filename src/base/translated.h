#pragma once
// A message of the plain rules (core/message.h) in the language of the
// windows: its template translated in its context, each argument in turn.
// Without a translation, the English.

#include <QString>
#include <QStringList>

#include <vector>

#include "core/message.h"

namespace stampel {

QString translated(const Message& message);
QStringList translated(const std::vector<Message>& messages);

}  // namespace stampel
