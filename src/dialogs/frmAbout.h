#pragma once
// The About box: the program's icon, name, version and description, the
// copyright notice and a legal warning, the maker's web address as a link, and
// the System Info button.

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QPushButton;

namespace stampel {

class frmAbout : public QDialog {
    Q_OBJECT

public:
    // A new About box, filled as when it loads. `owner` may be null.
    explicit frmAbout(QWidget* owner = nullptr);
    ~frmAbout() override;

    // Help > About Stampel: shows a new About box modal to `owner` (the main
    // window) and returns when it has closed.
    static void showAbout(QWidget* owner);

    // The tray menu's About Stampel: closes the About box that is open, if
    // any, then shows a new one modal without owner, so that it appears even
    // while the main window is hidden. Returns when it has closed.
    static void showFromTray();

    // The About box that is open at the moment, or null.
    static frmAbout* current();

    // The System Info button: starts a system information program, or says
    // that there is none.
    void StartSysInfo();

    // The "Version 1.2.3" text of the running program.
    static QString versionText();

    // Test seam: how the maker's web address is opened (an empty function
    // restores QDesktopServices::openUrl); the program's one opener, setUrlOpener.
    using UrlOpener = std::function<void(const QUrl&)>;
    static void setUrlOpener(UrlOpener opener);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void load();
    void Label1_Click();

    QLabel* picIcon_ = nullptr;
    QLabel* lblTitle_ = nullptr;
    QLabel* lblVersion_ = nullptr;
    QLabel* lblDescription_ = nullptr;
    QLabel* Label1_ = nullptr;
    QLabel* lblDisclaimer_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdSysInfo_ = nullptr;
};

}  // namespace stampel
