// The Qt views of the list boxes: a plain list is a QListView, an outline list a tree whose
// every level is always open, so that the indentation alone shows the path. Both show the rows of
// one model of the list's items.
#include <QAbstractItemModel>
#include <QListView>
#include <QStyle>
#include <QTreeView>

#include "Widgetset_qt.h"
#include "ui/ListBox.h"
#include "ui/Widgetset.h"

namespace vorsilan {

using namespace qtws;

namespace {

// A list's items as rows for its view, each row below the last one a level up. The view asks
// only for the rows it shows, so that a fill of thousands makes no object per row; the rows
// share the folder icons, asked of the style once per fill (it looks each up in the icon theme,
// which for thousands of rows cost more than the rows themselves).
class RowModel final : public QAbstractItemModel {
public:
    using QAbstractItemModel::QAbstractItemModel;

    void SetRows(const QWidget* view, const std::vector<TListItem>& items) {
        beginResetModel();
        items_ = items;
        top_.clear();
        parent_.assign(items.size(), -1);
        place_.assign(items.size(), 0);
        children_.assign(items.size(), {});
        std::vector<int> chain;
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto level = static_cast<std::size_t>(std::max(items[i].Level, 0));
            chain.resize(std::min(level, chain.size()));
            std::vector<int>& siblings = chain.empty() ? top_ : children_[chain.back()];
            parent_[i] = chain.empty() ? -1 : chain.back();
            place_[i] = static_cast<int>(siblings.size());
            siblings.push_back(static_cast<int>(i));
            chain.push_back(static_cast<int>(i));
        }
        bool glyphs = std::any_of(items.begin(), items.end(), [](const TListItem& item) {
            return item.Glyph != TListGlyph::None;
        });
        openIcon_ = glyphs ? view->style()->standardIcon(QStyle::SP_DirOpenIcon) : QIcon();
        closedIcon_ = glyphs ? view->style()->standardIcon(QStyle::SP_DirClosedIcon) : QIcon();
        endResetModel();
    }

    // The index of the item at place item of the list, or none.
    QModelIndex IndexOf(int item) const {
        if (item < 0 || item >= static_cast<int>(items_.size())) return {};
        return createIndex(place_[item], 0, static_cast<quintptr>(item));
    }
    // The items that have items below them, in list order.
    std::vector<int> Parents() const {
        std::vector<int> parents;
        for (std::size_t i = 0; i < children_.size(); ++i)
            if (!children_[i].empty()) parents.push_back(static_cast<int>(i));
        return parents;
    }
    // The place in the list of the item at index, or -1.
    static int ItemOf(const QModelIndex& index) {
        return index.isValid() ? static_cast<int>(index.internalId()) : -1;
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override {
        const std::vector<int>& rows = Children(parent);
        if (column != 0 || row < 0 || row >= static_cast<int>(rows.size())) return {};
        return createIndex(row, 0, static_cast<quintptr>(rows[row]));
    }
    QModelIndex parent(const QModelIndex& child) const override {
        int up = child.isValid() ? parent_[child.internalId()] : -1;
        return up < 0 ? QModelIndex() : createIndex(place_[up], 0, static_cast<quintptr>(up));
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.column() > 0 ? 0 : static_cast<int>(Children(parent).size());
    }
    int columnCount(const QModelIndex& /*parent*/ = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const TListItem& item = items_[index.internalId()];
        switch (role) {
            case Qt::DisplayRole: return ToQt(item.Text);
            case Qt::DecorationRole:
                switch (item.Glyph) {
                    case TListGlyph::OpenFolder: return openIcon_;
                    case TListGlyph::ClosedFolder: return closedIcon_;
                    case TListGlyph::None: break;
                }
                break;
            default: break;
        }
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

private:
    const std::vector<int>& Children(const QModelIndex& parent) const {
        return parent.isValid() ? children_[parent.internalId()] : top_;
    }

    std::vector<TListItem> items_;
    std::vector<int> top_, parent_, place_;  // the top rows; each item's parent and its row there
    std::vector<std::vector<int>> children_;
    QIcon openIcon_, closedIcon_;
};

RowModel* ModelOf(const QWidget* widget) {
    return static_cast<RowModel*>(static_cast<const QAbstractItemView*>(widget)->model());
}

void ReportDoubleClick(WidgetHandle* handle) {
    if (Reporting(handle)) static_cast<TListBox*>(handle->Control)->WidgetDoubleClicked();
}

// The view's rows, its double click reported; every row is one line of text, beside a folder
// or not, so its height is measured once, not for each row.
void ShowRows(QAbstractItemView* view, WidgetHandle* handle) {
    view->setModel(new RowModel(view));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QObject::connect(view, &QAbstractItemView::doubleClicked, view,
                     [handle] { ReportDoubleClick(handle); });
}

}  // namespace

QWidget* qtws::CreateListWidget(WidgetHandle* handle, QWidget* parent) {
    auto* list = new QListView(parent);
    list->setUniformItemSizes(true);
    ShowRows(list, handle);
    return list;
}

QWidget* qtws::CreateOutlineWidget(WidgetHandle* handle, QWidget* parent) {
    auto* tree = new QTreeView(parent);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setIndentation(12);
    tree->setExpandsOnDoubleClick(false);
    tree->setUniformRowHeights(true);
    // Every level is always open; the indentation alone shows the path, without branch arrows.
    tree->setStyleSheet("QTreeView::branch { image: none; border-image: none; }");
    ShowRows(tree, handle);
    return tree;
}

// The plain list's state and items, for its row (ControlKind_qt).
void qtws::SetListRows(QWidget* widget, const std::vector<TListItem>& items) {
    ModelOf(widget)->SetRows(widget, items);
}

// The item shown selected, which a reader's selection moves too, not only the current one.
int qtws::ListRow(const QWidget* widget) {
    QModelIndexList selected =
        static_cast<const QAbstractItemView*>(widget)->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : RowModel::ItemOf(selected.front());
}

void qtws::SetListRow(QWidget* widget, int index) {
    auto* view = static_cast<QAbstractItemView*>(widget);
    QModelIndex item = ModelOf(widget)->IndexOf(index);
    view->setCurrentIndex(item);
    if (item.isValid()) view->scrollTo(item);
}

// The outline's, every level open.
void qtws::SetTreeRows(QWidget* widget, const std::vector<TListItem>& items) {
    RowModel* model = ModelOf(widget);
    model->SetRows(widget, items);
    auto* tree = static_cast<QTreeView*>(widget);
    for (int item : model->Parents()) tree->expand(model->IndexOf(item));
    tree->setCurrentIndex({});
}

int qtws::TreeRow(const QWidget* widget) {
    return ListRow(widget);
}

void qtws::SetTreeRow(QWidget* widget, int index) {
    SetListRow(widget, index);
}

}  // namespace vorsilan
