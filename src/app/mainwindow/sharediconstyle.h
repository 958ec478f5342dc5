#pragma once
// The application's style, with the pictures of a window's title bar buttons
// made once. Every session window's frame asks for four of them for its
// window menu, and each time the style draws them afresh: a third of the
// memory of a session window, and time at every window opened.

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

namespace stampel {

class SharedIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Wraps the style named `key` (as QStyleFactory knows them).
    explicit SharedIconStyle(const QString& key);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    mutable QHash<int, QIcon> icons_;
};

}  // namespace stampel
