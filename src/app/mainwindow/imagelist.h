#pragma once
// imlToolbarIcons: the nine 16 by 16 pictures shared by the toolbar (1 to 5)
// and the history pane (6 error, 7 information, 8 question, 9 warning), clear
// around their drawing and drawn for the screen's scale factor.

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <array>

namespace stampel {

class ImageList : public QObject {
    Q_OBJECT
public:
    // The pictures are drawn for `scale` (0: the highest of the screens'
    // scale factors), at 16 by 16 logical pixels each.
    explicit ImageList(QObject* parent = nullptr, qreal scale = 0);

    static constexpr int Count = 9;
    // 1-based, as the program numbers them; throws Failure outside 1..9.
    const QPixmap& picture(int index) const;
    // "New", "Open", "Save", "Map Network Drive", "Help" for 1..5; empty otherwise.
    QString key(int index) const;

private:
    std::array<QPixmap, Count> pictures_;
};

// The program's own icon: a sheet of paper with a date stamp. One icon for
// the whole run: each of its pictures is read the first time it is asked for.
QIcon applicationIcon();
// A new icon of the same pictures, none of them read yet.
QIcon newApplicationIcon();
// Reads the program icon's pictures ahead, in any thread once the application
// object is there: an icon that asks for one of them then finds it read. Under
// X11 the main window's first show hands all of them to the window manager.
void readApplicationIconAhead();

}  // namespace stampel
