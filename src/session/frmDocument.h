#pragma once
// A session window: one scheduled rename job. Its controls are its settings;
// there is no other record of them.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include "core/datetime.h"
#include "core/error.h"
#include "session/sessionstatus.h"

namespace stampel {

class frmDocument : public QWidget {
    Q_OBJECT
public:
    explicit frmDocument(QWidget* parent = nullptr);

    // The caption names the session in history entries and the save prompt.
    QString caption() const { return windowTitle(); }
    void setCaption(const QString& c) { setWindowTitle(c); }

    bool isActive() const { return cmdActivate->text() == QLatin1String("Deactivate"); }

    // Activate or deactivate, after checking that a time and a file are set.
    void cmdActivate_Click();
    // One timer tick: the schedule test and, in the due minute, the rename.
    void Timer1_Timer();
    // The input file browse.
    void cmdInput_Click();

    // A combo box's list position: the selected item's, or -1 when its text is
    // no item of its list (typed, or the placeholder).
    static int listIndex(const QComboBox* box);
    // Selecting a list position from code, as the user's choice does; -1
    // leaves no item selected and an empty text.
    void setListIndex(QComboBox* box, int index);

    LocalDate LastRenameDate;
    // Marked for activation at start-up, which has not reached it yet: it is
    // saved as active all the same.
    bool ActivationPending = false;

    QGroupBox* Frame1;
    QLabel* Label1;
    QLineEdit* Text1;
    QToolButton* cmdInput;
    QLabel* Label7;
    QLineEdit* txtPreAmble;
    QLabel* Label3;
    QLineEdit* Text2;
    QGroupBox* Frame2;
    QLabel* Label6;
    QComboBox* cboHour;
    QLabel* Label5;
    QComboBox* cboMin;
    QComboBox* cboAmPm;
    QLabel* Label4;
    QComboBox* Combo1;
    QPushButton* cmdActivate;
    QLabel* Label2;
    QTimer* Timer1;

    // The outer size of a new session window, in pixels: the designed size,
    // taller by what the description needs in the desktop's font.
    QSize designSize() const;

    // The closing step: offers to save unsaved settings, then forgets the
    // current settings file as far as the main window's caption goes. False
    // when the program was told to end while it asked: it then stops there.
    bool Form_Unload();

    // What the sessions list and the tray icon show of this session.
    SessionStatus status() const;

signals:
    // Something status() gives has changed: an edit, an activation, a rename,
    // or a minute went by.
    void statusChanged();
    // A rename attempt was made, at the set time, by Rename Now or to catch up.
    void renameReported(const stampel::RenameReport& report);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A place and size of the design, in twips, in this window's pixels.
    QRect twips(int left, int top, int width, int height) const;
    void markChanged();
    void reportError(const char* context, const Error& e);
    bool unloaded_ = false;
    int extraHeight_ = 0;
    double scale_ = 1.0;  // this window's font against the design's
};

}  // namespace stampel
