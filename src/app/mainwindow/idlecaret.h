#pragma once
// The text caret blinks for a while after the last key press or click, then
// stays lit, as desktops have it (ten seconds): a blinking caret would wake
// the program twice a second for as long as it runs, also when nobody looks.

#include <QObject>
#include <QTimer>

namespace stampel {

class IdleCaret : public QObject {
    Q_OBJECT
public:
    static constexpr int kBlinkMs = 10000;

    // Watches the whole application's input; `parent` is usually the application.
    explicit IdleCaret(QObject* parent = nullptr);
    ~IdleCaret() override;

    // No input for kBlinkMs: the caret stops blinking (the timer calls it).
    void stopBlinking();
    bool isBlinking() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer idle_;
    int flashTime_;  // the desktop's; 0 when it wants no blinking
};

}  // namespace stampel
