#include "base/accesskeys.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>

// Exported by Qt on every platform; its header declares it for macOS alone,
// where access keys are off. While it is off, a label with a buddy underlines
// its letter as always but takes no key.
QT_BEGIN_NAMESPACE
void qt_set_sequence_auto_mnemonic(bool b);
QT_END_NAMESPACE

namespace stampel {
namespace {

bool ownWidget(const QWidget* w, const QWidget* window)
{
    return w->window() == window->window();
}

class AccessKeysOff {
public:
    AccessKeysOff() { qt_set_sequence_auto_mnemonic(false); }
    ~AccessKeysOff() { qt_set_sequence_auto_mnemonic(true); }
    AccessKeysOff(const AccessKeysOff&) = delete;
    AccessKeysOff& operator=(const AccessKeysOff&) = delete;
};

void regrabLabels(QWidget* window)
{
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // Setting the same buddy again lets go of the label's key and takes
        // the one its text names now.
        if (ownWidget(label, window) && label->buddy() && label->text().contains(QLatin1Char('&')))
            label->setBuddy(label->buddy());
    }
}

}  // namespace

void setAccessKeysLive(QWidget* window, bool live)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (ownWidget(button, window))
            button->setShortcut(live ? QKeySequence::mnemonic(button->text()) : QKeySequence());
    }
    if (live) {
        regrabLabels(window);
    } else {
        AccessKeysOff off;
        regrabLabels(window);
    }
}

void keepAccessKeyOff(QAbstractButton* button)
{
    button->setShortcut(QKeySequence());
}

}  // namespace stampel
