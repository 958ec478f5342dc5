/*
 * Routes every message box through show, which answers first for a requested end, then from a test
 * script, and only then by a real modal box. The script and the record of shown requests are
 * function-local statics shared by all calls. startScript resets both; stopScript drops the script
 * but keeps the record, so a test can read shown() afterwards.
 */
#include "dialogs/messagebox.h"

#include "base/ending.h"

#include <QAbstractButton>

#include <optional>

namespace stampel {

namespace {
struct Script {
    std::deque<QMessageBox::StandardButton> answers;
    std::vector<MessageBoxRequest> shown;
};
std::optional<Script>& script()
{
    static std::optional<Script> s;
    return s;
}
std::vector<MessageBoxRequest>& lastShown()
{
    static std::vector<MessageBoxRequest> v;
    return v;
}
// What a box answers when nobody is there to answer it.
QMessageBox::StandardButton unattendedAnswer(QMessageBox::StandardButtons buttons)
{
    // Yes|No|Cancel answers Cancel, Yes|No answers No; a box offering none of the three gets
    // NoButton.
    for (const auto b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok}) {
        if (buttons.testFlag(b))
            return b;
    }
    return QMessageBox::NoButton;
}
}  // namespace

QMessageBox::StandardButton MessageBoxes::show(QWidget* parent, const QString& text, QMessageBox::Icon icon,
                                               QMessageBox::StandardButtons buttons, const QString& title,
                                               const QMap<QMessageBox::StandardButton, QString>& buttonTexts)
{
    const QString caption = title.isEmpty() ? applicationTitle() : title;
    const QMessageBox::StandardButton unattended = unattendedAnswer(buttons);
    // Checked before the script, so a request made after the end is asked for is not recorded.
    if (endRequested())
        return unattended;
    if (auto& s = script()) {
        s->shown.push_back({text, caption, icon, buttons, buttonTexts});
        // Copied out so that shown() still has the requests once stopScript has reset the script.
        lastShown() = s->shown;
        if (!s->answers.empty()) {
            const auto a = s->answers.front();
            s->answers.pop_front();
            // ShowRealBox is NoButton, so a queued NoButton also falls through to the real box
            // after being recorded.
            if (a != ShowRealBox)
                return a;
        } else {
            // Ok is answered even when the box offers no Ok button.
            return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        }
    }
    QMessageBox box(icon, caption, text, buttons, parent, fixedDialogFlags());
    box.setObjectName(QStringLiteral("stampelMessageBox"));
    for (auto it = buttonTexts.cbegin(); it != buttonTexts.cend(); ++it) {
        // Texts for buttons the box does not have are ignored.
        if (QAbstractButton* b = box.button(it.key()))
            b->setText(it.value());
    }
    return static_cast<QMessageBox::StandardButton>(execModal(box, unattended));
}

void MessageBoxes::startScript(std::deque<QMessageBox::StandardButton> answers)
{
    // Requests recorded under an earlier script are dropped here.
    script() = Script{std::move(answers), {}};
    lastShown().clear();
}

void MessageBoxes::stopScript()
{
    script().reset();
}

const std::vector<MessageBoxRequest>& MessageBoxes::shown()
{
    return lastShown();
}

}  // namespace stampel
