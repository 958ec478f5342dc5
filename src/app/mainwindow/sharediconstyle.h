#pragma once
// The application's style, with the pictures of a window's title bar buttons
// made once. Every session window's frame asks for four of them for its
// window menu, and each time the style draws them afresh: a third of the
// memory of a session window, and time at every window opened.
//
// It also lets another thread read the icon theme while the program starts
// (StartupWarmUp). Qt's icon theme look-ups are not safe from two threads at
// once; Qt's own styles look pictures up there only for their standard
// pictures, and those come through here, where the first of them can wait
// for the other thread to be done.

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

#include <functional>

namespace stampel {

class SharedIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Wraps the style named `key` (as QStyleFactory knows them).
    explicit SharedIconStyle(const QString& key);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap icon, const QStyleOption* option = nullptr,
                           const QWidget* widget = nullptr) const override;

    // Whether the wrapped style would look its standard pictures up in an
    // icon theme, and only those: one of Qt's own styles, a theme named, and
    // desktop settings heeded.
    bool looksUpThemeForStandardPicturesOnly() const;
    // `wait` runs once, before the first standard picture is made.
    void waitBeforeFirstPicture(std::function<void()> wait);
    // Looks up in the icon theme what the folder picture of Qt's styles asks
    // for. The first look-up in a theme reads the theme's index, by far the
    // most of the work; Qt keeps what it read for every later look-up.
    static void readIconThemeAhead();

private:
    void openGate() const;

    mutable QHash<int, QIcon> icons_;
    mutable std::function<void()> beforeFirst_;
};

}  // namespace stampel
