#include "app/mainwindow/sessionslist.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>
#include <memory>

#include "base/colours.h"
#include "session/frmDocument.h"

namespace stampel {

struct SessionsList::Row {
    frmDocument* doc = nullptr;
    qsizetype slot = 0;  // its place in Model::slots_
    std::array<QString, ColumnCount> texts;
    std::array<int, ColumnCount> widths{};  // measured; 0 while not yet
    bool warnNext = false;
    bool failed = false;
};

// The rows in the order they came. A removed row leaves an empty slot behind,
// and a count of the rows in every stretch of slots (a Fenwick tree) turns a
// slot into a row number and back in a time that grows with the logarithm of
// the rows: removing rows one by one as their windows close stays linear.
class SessionsList::Model : public QAbstractTableModel {
public:
    explicit Model(QObject* parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const Row* r = row(index.row());
        if (!r || index.column() < 0 || index.column() >= ColumnCount)
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return r->texts[static_cast<std::size_t>(index.column())];
        case Qt::ForegroundRole:
            if (warned(*r, index.column()))
                return QBrush(warning);
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
            return QAbstractTableModel::headerData(section, orientation, role);
        const QString titles[ColumnCount] = {SessionsList::tr("Session"),     SessionsList::tr("State"),
                                             SessionsList::tr("Next rename"), SessionsList::tr("Last rename"),
                                             SessionsList::tr("Result"),      SessionsList::tr("Input file")};
        return titles[section];
    }

    static bool warned(const Row& r, int column)
    {
        return column == NextRename ? r.warnNext : (column == Result || column == LastRename) && r.failed;
    }

    Row* find(const frmDocument* doc) const { return byDoc_.value(doc, nullptr); }

    Row* row(int number) const
    {
        if (number < 0 || number >= rows_)
            return nullptr;
        // The slot holding the row: the first whose count before it and in it is number + 1.
        const auto size = static_cast<qsizetype>(tree_.size());
        qsizetype slot = 0;
        int left = number + 1;
        for (qsizetype step = highestBit(size); step > 0; step /= 2) {
            if (slot + step <= size && tree_[static_cast<std::size_t>(slot + step - 1)] < left) {
                slot += step;
                left -= tree_[static_cast<std::size_t>(slot - 1)];
            }
        }
        return slots_[static_cast<std::size_t>(slot)].get();
    }

    int numberOf(const Row& r) const
    {
        int before = 0;
        for (qsizetype i = r.slot + 1; i > 0; i -= i & -i)
            before += tree_[static_cast<std::size_t>(i - 1)];
        return before - 1;
    }

    Row& append(frmDocument* doc)
    {
        if (slots_.size() == slots_.capacity() && slots_.size() >= 64 &&
            rows_ < static_cast<int>(slots_.size()) / 2)
            compact();
        const int number = rows_;
        beginInsertRows({}, number, number);
        auto row = std::make_unique<Row>();
        row->doc = doc;
        row->slot = static_cast<qsizetype>(slots_.size());
        Row& out = *row;
        slots_.push_back(std::move(row));
        grow();
        add(out.slot, 1);
        ++rows_;
        byDoc_.insert(doc, &out);
        endInsertRows();
        return out;
    }

    // Returns the removed row's widths, to give back.
    std::array<int, ColumnCount> remove(const frmDocument* doc)
    {
        Row* r = find(doc);
        if (!r)
            return {};
        const int number = numberOf(*r);
        const std::array<int, ColumnCount> widths = r->widths;
        beginRemoveRows({}, number, number);
        byDoc_.remove(doc);
        add(r->slot, -1);
        --rows_;
        slots_[static_cast<std::size_t>(r->slot)].reset();
        endRemoveRows();
        return widths;
    }

    void changed(const Row& r)
    {
        emit dataChanged(index(numberOf(r), 0), index(numberOf(r), ColumnCount - 1));
    }

    template <typename F>
    void forEach(F f)
    {
        for (const auto& r : slots_) {
            if (r)
                f(*r);
        }
    }

    QColor warning;

private:
    static qsizetype highestBit(qsizetype n)
    {
        qsizetype bit = 1;
        while (bit * 2 <= n)
            bit *= 2;
        return n > 0 ? bit : 0;
    }

    void add(qsizetype slot, int change)
    {
        for (qsizetype i = slot + 1; i <= static_cast<qsizetype>(tree_.size()); i += i & -i)
            tree_[static_cast<std::size_t>(i - 1)] += change;
    }

    // The tree follows the slots; rebuilt whole when their storage grows.
    void grow()
    {
        if (tree_.capacity() < slots_.capacity())
            tree_.reserve(slots_.capacity());
        const qsizetype i = static_cast<qsizetype>(tree_.size()) + 1;  // the new node, empty so far
        // A node covers the slots (i - lowbit(i), i]: the sum of the nodes below it.
        int sum = 0;
        for (qsizetype j = i - 1; j > i - (i & -i); j -= j & -j)
            sum += tree_[static_cast<std::size_t>(j - 1)];
        tree_.push_back(sum);
    }

    // Drops the empty slots; the row numbers stay as they are.
    void compact()
    {
        std::vector<std::unique_ptr<Row>> kept;
        kept.reserve(static_cast<std::size_t>(rows_) * 2);
        for (auto& r : slots_) {
            if (r) {
                r->slot = static_cast<qsizetype>(kept.size());
                kept.push_back(std::move(r));
            }
        }
        slots_ = std::move(kept);
        tree_.assign(slots_.size(), 0);
        for (qsizetype i = 1; i <= static_cast<qsizetype>(tree_.size()); ++i) {
            tree_[static_cast<std::size_t>(i - 1)] += 1;
            const qsizetype parent = i + (i & -i);
            if (parent <= static_cast<qsizetype>(tree_.size()))
                tree_[static_cast<std::size_t>(parent - 1)] += tree_[static_cast<std::size_t>(i - 1)];
        }
    }

    std::vector<std::unique_ptr<Row>> slots_;
    std::vector<int> tree_;
    int rows_ = 0;
    QHash<const frmDocument*, Row*> byDoc_;
};

SessionsList::SessionsList(QWidget* parent) : QTreeView(parent), model_(new Model(this))
{
    setObjectName(QStringLiteral("lstSessions"));
    setAccessibleName(tr("Sessions"));
    setModel(model_);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(true);
    // Each column as wide as its texts, the input file taking the rest: the
    // widths are kept here as the texts change (the header's own sizing to
    // contents would measure every row at every change).
    for (int c = 0; c < InputFile; ++c)
        header()->setSectionResizeMode(c, QHeaderView::Fixed);
    model_->warning = warningColour(palette());
    measureAll();
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (frmDocument* doc = sessionOf(index.row()))
            emit sessionChosen(doc);
    });
}

int SessionsList::rowCount() const
{
    return model_->rowCount();
}

int SessionsList::rowOf(const frmDocument* doc) const
{
    const Row* r = model_->find(doc);
    return r ? model_->numberOf(*r) : -1;
}

frmDocument* SessionsList::sessionOf(int row) const
{
    const Row* r = model_->row(row);
    return r ? r->doc : nullptr;
}

QString SessionsList::text(int row, Column column) const
{
    return model_->index(row, column).data().toString();
}

QColor SessionsList::foreground(int row, Column column) const
{
    const QVariant brush = model_->index(row, column).data(Qt::ForegroundRole);
    return brush.isValid() ? brush.value<QBrush>().color() : palette().color(QPalette::Text);
}

int SessionsList::cellWidth(int row, int column) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = model_->index(row, column);
    return itemDelegateForIndex(index)->sizeHint(option, index).width();
}

int SessionsList::knownCellWidth(int row, int column, const QString& text)
{
    // Enough for the texts a thousand sessions share, and never the texts of
    // every day of a year of renames.
    constexpr qsizetype kMostKnown = 4096;
    QHash<QString, int>& known = knownWidths_[column];
    const auto it = known.constFind(text);
    if (it != known.constEnd())
        return it.value();
    if (known.size() >= kMostKnown)
        known.clear();
    const int width = cellWidth(row, column);
    known.insert(text, width);
    return width;
}

int SessionsList::widest(int column) const
{
    return widths_[column].isEmpty() ? 0 : widths_[column].lastKey();
}

void SessionsList::countWidth(int column, int width, int change)
{
    if (width <= 0)
        return;
    QMap<int, int>& counts = widths_[column];
    auto it = counts.find(width);
    if (it == counts.end())
        it = counts.insert(width, 0);
    *it += change;
    if (*it <= 0)
        counts.erase(it);
}

void SessionsList::applyWidth(int column)
{
    if (column >= InputFile)
        return;
    const int width = std::max(widest(column), header()->sectionSizeHint(column));
    if (header()->sectionSize(column) != width)
        header()->resizeSection(column, width);
}

void SessionsList::showStatus(frmDocument* doc, const SessionStatus& s)
{
    Row* row = model_->find(doc);
    if (!row)
        row = &model_->append(doc);
    // The plan in the words of the next-run line, warnings and all.
    const QString nextCell = s.warnings.isEmpty() ? s.next : s.next + QStringLiteral(" \u2014 ") + s.warnings;
    const QString texts[ColumnCount] = {s.caption,
                                        s.active ? tr("active") : tr("inactive"),
                                        nextCell,
                                        s.lastTime.isEmpty() ? QStringLiteral("-") : s.lastTime,
                                        s.lastResult.isEmpty() ? QStringLiteral("-") : s.lastResult,
                                        s.inputFile};
    bool changed = row->warnNext != !s.warnings.isEmpty() || row->failed != s.lastFailed;
    row->warnNext = !s.warnings.isEmpty();
    row->failed = s.lastFailed;
    bool remeasure[ColumnCount] = {};
    for (std::size_t c = 0; c < ColumnCount; ++c) {
        if (row->texts[c] != texts[c] || (c < InputFile && row->widths[c] == 0)) {
            row->texts[c] = texts[c];
            changed = true;
            remeasure[c] = true;
        }
    }
    if (!changed)
        return;
    model_->changed(*row);
    // Only the cells that changed are measured again, and only the columns
    // sized to their texts.
    const int number = model_->numberOf(*row);
    for (int c = 0; c < InputFile; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (!remeasure[i])
            continue;
        const int width = knownCellWidth(number, c, row->texts[i]);
        if (width == row->widths[i])
            continue;
        const int widestBefore = widest(c);
        countWidth(c, row->widths[i], -1);
        countWidth(c, width, 1);
        row->widths[i] = width;
        // The column follows its widest text alone: measuring its title
        // again for every row would cost more than the row.
        if (widest(c) != widestBefore)
            applyWidth(c);
    }
}

void SessionsList::removeSession(frmDocument* doc)
{
    const std::array<int, ColumnCount> widths = model_->remove(doc);
    for (int c = 0; c < InputFile; ++c) {
        const int width = widths[static_cast<std::size_t>(c)];
        if (width <= 0)
            continue;
        countWidth(c, width, -1);
        // A column narrows only when its widest text went; at the end of the
        // program no window is left to show it.
        if (widest(c) < width)
            applyWidth(c);
    }
}

void SessionsList::measureAll()
{
    for (QMap<int, int>& counts : widths_)
        counts.clear();
    for (QHash<QString, int>& known : knownWidths_)
        known.clear();
    int number = 0;
    model_->forEach([this, &number](Row& row) {
        for (int c = 0; c < InputFile; ++c) {
            const auto i = static_cast<std::size_t>(c);
            row.widths[i] = knownCellWidth(number, c, row.texts[i]);
            countWidth(c, row.widths[i], 1);
        }
        ++number;
    });
    for (int c = 0; c < InputFile; ++c)
        applyWidth(c);
}

void SessionsList::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        measureAll();
        break;
    case QEvent::PaletteChange:
        model_->warning = warningColour(palette());
        viewport()->update();
        break;
    default:
        break;
    }
}

int SessionsList::wantedWidth() const
{
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c <= InputFile; ++c)
        width += c == InputFile ? header()->sectionSizeHint(c) * 2 : header()->sectionSize(c);
    return std::max(width, header()->length() / 2);
}

}  // namespace stampel
