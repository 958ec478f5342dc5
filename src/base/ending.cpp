#include "base/ending.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <csignal>
#include <utility>
#include <vector>

namespace stampel {

namespace {

// Written by a signal handler: only a plain flag of this type is safe there.
volatile std::sig_atomic_t g_endRequested = 0;

int g_depth = 0;

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> then;
};

std::vector<Waiting>& waiting()
{
    static std::vector<Waiting> w;
    return w;
}

// Posted rather than called: the code that opened the outermost dialog is
// still on the stack, and finishes first.
void post(QObject* context, std::function<void()> then)
{
    QTimer::singleShot(0, context, std::move(then));
}

void releaseWaiting()
{
    std::vector<Waiting> list;
    list.swap(waiting());
    for (Waiting& w : list) {
        if (w.context)
            post(w.context.data(), std::move(w.then));
    }
}

}  // namespace

void noteEndRequested() noexcept
{
    g_endRequested = 1;
}

bool endRequested() noexcept
{
    return g_endRequested != 0;
}

void resetEndRequest()
{
    g_endRequested = 0;
    waiting().clear();
}

int execModal(QDialog& dialog, int cancelResult)
{
    if (endRequested())
        return cancelResult;
    ++g_depth;
    const int result = dialog.exec();
    --g_depth;
    // Whatever the dialog gave, a request to end that came while it was open
    // makes it a cancel: the caller is to stop, not act on the answer.
    const bool ended = endRequested();
    if (g_depth == 0)
        releaseWaiting();
    return ended ? cancelResult : result;
}

int modalDepth()
{
    return g_depth;
}

void endModalDialogs()
{
    // The innermost first: a dialog's loop can only return once the loops
    // opened inside it have. The bound guards against a window that will not
    // leave the modal stack.
    for (int i = 0; i < 64; ++i) {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            break;
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        if (QApplication::activeModalWidget() == w)
            w->hide();
    }
}

void afterModalDialogs(QObject* context, std::function<void()> then)
{
    if (g_depth == 0)
        post(context, std::move(then));
    else
        waiting().push_back({context, std::move(then)});
}

}  // namespace stampel
