// The Qt widgets of the list boxes: a plain list is a QListWidget, an outline list a tree whose
// every level is always open, so that the indentation alone shows the path.
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidget>
#include <optional>

#include "Widgetset_qt.h"
#include "ui/ListBox.h"
#include "ui/Widgetset.h"

namespace vorsilan {

using namespace qtws;

namespace {

constexpr int kIndexRole = Qt::UserRole;

// The icons of one fill, each asked of the style once: the style looks it up in the icon theme
// every time, which for thousands of rows cost more than the rows themselves. The rows share it.
class GlyphIcons {
public:
    explicit GlyphIcons(const QWidget* widget) : widget_(widget) {}
    const QIcon& operator()(TListGlyph glyph) {
        QStyle::StandardPixmap pixmap = QStyle::SP_DirClosedIcon;
        switch (glyph) {
            case TListGlyph::OpenFolder: pixmap = QStyle::SP_DirOpenIcon; break;
            case TListGlyph::ClosedFolder: pixmap = QStyle::SP_DirClosedIcon; break;
            case TListGlyph::None: return none_;
        }
        std::optional<QIcon>& icon = icons_[glyph == TListGlyph::OpenFolder];
        if (!icon) icon = widget_->style()->standardIcon(pixmap);
        return *icon;
    }

private:
    const QWidget* widget_;
    std::optional<QIcon> icons_[2];
    QIcon none_;
};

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
    list->setUniformItemSizes(true);  // one line each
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
    // Every row is one line of text beside a folder: its height is measured once, not per row.
    tree->setUniformRowHeights(true);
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
    GlyphIcons icons(list);
    for (const TListItem& item : items)
        list->addItem(new QListWidgetItem(icons(item.Glyph), ToQt(item.Text)));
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

// The outline's, each item below the last one a level up. The items are made apart from the
// tree and put in as one, so that the tree takes them in at once instead of item by item.
void qtws::SetTreeRows(QWidget* widget, const std::vector<TListItem>& items) {
    auto* tree = static_cast<QTreeWidget*>(widget);
    tree->clear();
    GlyphIcons icons(tree);
    QList<QTreeWidgetItem*> top;
    std::vector<QTreeWidgetItem*> parents;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TListItem& item = items[i];
        auto level = static_cast<std::size_t>(std::max(item.Level, 0));
        parents.resize(std::min(level, parents.size()));
        auto* node = new QTreeWidgetItem;
        node->setText(0, ToQt(item.Text));
        node->setIcon(0, icons(item.Glyph));
        node->setData(0, kIndexRole, static_cast<int>(i));
        if (parents.empty())
            top.append(node);
        else
            parents.back()->addChild(node);
        parents.push_back(node);
    }
    tree->addTopLevelItems(top);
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
