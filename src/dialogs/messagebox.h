#pragma once
// Every message box of the program goes through here, so that tests can answer
// them from a script instead of waiting for a person.

#include <QMap>
#include <QMessageBox>
#include <QString>

#include <deque>
#include <functional>

namespace stampel {

struct MessageBoxRequest {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // Buttons shown with a text of their own ("Show in folder").
    QMap<QMessageBox::StandardButton, QString> buttonTexts;
};

class MessageBoxes {
public:
    // Shows a modal message box (title "Stampel" when none is given) and returns
    // the button pressed. When the program is told to end while the box is
    // open, or was told before, the answer is Cancel, or No, or Ok, the first
    // of them that the box offers. `buttonTexts` gives buttons a text of their own.
    static QMessageBox::StandardButton show(
        QWidget* parent, const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok, const QString& title = QString(),
        const QMap<QMessageBox::StandardButton, QString>& buttonTexts = {});

    // Test hooks. While a script is set, no real box is shown: each request is
    // recorded and answered with the next queued answer (Ok/Yes when none is left).
    // The queued answer ShowRealBox shows the real box instead, for tests of what
    // happens while one is open.
    static constexpr QMessageBox::StandardButton ShowRealBox = QMessageBox::NoButton;
    static void startScript(std::deque<QMessageBox::StandardButton> answers = {});
    static void stopScript();
    static const std::vector<MessageBoxRequest>& shown();

    static QString applicationTitle() { return QStringLiteral("Stampel"); }
};

// The frame of the program's fixed dialogs (the About box, the message
// boxes): a title and a close button only, no minimise or maximise button.
inline Qt::WindowFlags fixedDialogFlags()
{
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
        Qt::WindowCloseButtonHint;
}

}  // namespace stampel
