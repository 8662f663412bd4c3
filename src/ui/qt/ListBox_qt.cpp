// The Qt widgets of the list boxes: a plain list is a QListWidget, an outline list a tree whose
// every level is always open, so that the indentation alone shows the path.
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidget>

#include "Widgetset_qt.h"
#include "ui/ListBox.h"
#include "ui/Widgetset.h"

namespace vorsilan {

using namespace qtws;

namespace {

constexpr int kIndexRole = Qt::UserRole;

QIcon GlyphIcon(const QWidget* widget, TListGlyph glyph) {
    switch (glyph) {
        case TListGlyph::OpenFolder: return widget->style()->standardIcon(QStyle::SP_DirOpenIcon);
        case TListGlyph::ClosedFolder:
            return widget->style()->standardIcon(QStyle::SP_DirClosedIcon);
        case TListGlyph::None: break;
    }
    return {};
}

// The outline's items in list order, walking the tree depth first.
QList<QTreeWidgetItem*> TreeItems(const QTreeWidget* tree) {
    QList<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator at(const_cast<QTreeWidget*>(tree)); *at; ++at) items << *at;
    return items;
}

void ReportDoubleClick(WidgetHandle* handle) {
    if (Reporting(handle)) static_cast<TListBox*>(handle->Control)->WidgetDoubleClicked();
}

}  // namespace

QWidget* qtws::CreateListWidget(WidgetHandle* handle, QWidget* parent) {
    auto* list = new QListWidget(parent);
    QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                     [handle] { ReportDoubleClick(handle); });
    return list;
}

QWidget* qtws::CreateOutlineWidget(WidgetHandle* handle, QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setIndentation(12);
    tree->setExpandsOnDoubleClick(false);
    // Every level is always open; the indentation alone shows the path, without branch arrows.
    tree->setStyleSheet("QTreeView::branch { image: none; border-image: none; }");
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, tree,
                     [handle] { ReportDoubleClick(handle); });
    return tree;
}

// The plain list's state and items, for its row (ControlKind_qt).
void qtws::SetListRows(QWidget* widget, const std::vector<TListItem>& items) {
    auto* list = static_cast<QListWidget*>(widget);
    list->clear();
    for (const TListItem& item : items)
        list->addItem(new QListWidgetItem(GlyphIcon(list, item.Glyph), ToQt(item.Text)));
}

// The item shown selected, which a reader's selection moves too, not only the current one.
int qtws::ListRow(const QWidget* widget) {
    auto* list = static_cast<const QListWidget*>(widget);
    QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
}

void qtws::SetListRow(QWidget* widget, int index) {
    auto* list = static_cast<QListWidget*>(widget);
    list->setCurrentRow(index);
    if (QListWidgetItem* item = list->item(index)) list->scrollToItem(item);
}

// The outline's, each item below the last one a level up.
void qtws::SetTreeRows(QWidget* widget, const std::vector<TListItem>& items) {
    auto* tree = static_cast<QTreeWidget*>(widget);
    tree->clear();
    std::vector<QTreeWidgetItem*> parents;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TListItem& item = items[i];
        auto level = static_cast<std::size_t>(std::max(item.Level, 0));
        parents.resize(std::min(level, parents.size()));
        auto* node =
            parents.empty() ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(parents.back());
        node->setText(0, ToQt(item.Text));
        node->setIcon(0, GlyphIcon(tree, item.Glyph));
        node->setData(0, kIndexRole, static_cast<int>(i));
        parents.push_back(node);
    }
    tree->expandAll();
    tree->setCurrentItem(nullptr);
}

int qtws::TreeRow(const QWidget* widget) {
    QList<QTreeWidgetItem*> selected = static_cast<const QTreeWidget*>(widget)->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->data(0, kIndexRole).toInt();
}

void qtws::SetTreeRow(QWidget* widget, int index) {
    auto* tree = static_cast<QTreeWidget*>(widget);
    QList<QTreeWidgetItem*> items = TreeItems(tree);
    QTreeWidgetItem* item = index >= 0 && index < items.size() ? items[index] : nullptr;
    tree->setCurrentItem(item);
    if (item) tree->scrollToItem(item);
}

namespace widgetset {

void SimulateDoubleClick(WidgetHandle* list, int index) {
    auto* view = WidgetAs<QAbstractItemView>(list);
    if (!view || !view->isEnabled()) return;
    SetItemIndex(list, index);
    QRect area = view->visualRect(view->currentIndex());
    if (!area.isValid()) return;
    QWidget* viewport = view->viewport();
    QPointF at = QRectF(area).center();
    QPointF global = viewport->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
}

}  // namespace widgetset
}  // namespace vorsilan
