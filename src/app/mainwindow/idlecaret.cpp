/*
 * Lets the caret blink only while input is recent. The constructor records the desktop's flash
 * time, filters all of the application's events and starts a single-shot timer of kBlinkMs, after
 * which stopBlinking sets the flash time to 0. Each key press, click or input-method event
 * restores the recorded time and restarts the timer.
 */
#include "app/mainwindow/idlecaret.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace stampel {

IdleCaret::IdleCaret(QObject* parent)
    : QObject(parent), flashTime_(QGuiApplication::styleHints()->cursorFlashTime())
{
    setObjectName(QStringLiteral("idleCaret"));
    idle_.setSingleShot(true);
    idle_.setInterval(kBlinkMs);
    connect(&idle_, &QTimer::timeout, this, &IdleCaret::stopBlinking);
    QCoreApplication::instance()->installEventFilter(this);
    idle_.start();
}

IdleCaret::~IdleCaret()
{
    // The desktop's blinking, as it was.
    if (flashTime_ > 0)
        QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
}

void IdleCaret::stopBlinking()
{
    // A caret that does not blink stays shown; text fields follow the change at once.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

bool IdleCaret::isBlinking() const
{
    return QGuiApplication::styleHints()->cursorFlashTime() > 0;
}

bool IdleCaret::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::InputMethod:
        // When the desktop wants no blinking, the timer is not restarted and the flash time is
        // left alone.
        if (flashTime_ > 0) {
            if (!isBlinking())
                QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
            idle_.start();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace stampel
