#pragma once
// Text crosses between the plain rules (UTF-8 std::string) and the windows
// (QString) through these two.

#include <QString>

#include <string>

namespace stampel {

inline QString toQ(const std::string& s)
{
    return QString::fromStdString(s);
}
inline std::string fromQ(const QString& s)
{
    return s.toStdString();
}

}  // namespace stampel
