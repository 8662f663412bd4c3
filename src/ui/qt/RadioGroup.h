#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QList>
#include <QRadioButton>
#include <QStringList>

namespace vorsilan {

// A framed group of radio buttons built from a list of items and laid out in columns. Its item
// index is -1 (no selection) or the index of the checked item; setting it clamps to that range.
// Disabling the group greys the buttons and keeps the selection.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ Items WRITE SetItems)
    Q_PROPERTY(int columns READ Columns WRITE SetColumns)
    Q_PROPERTY(int itemIndex READ ItemIndex WRITE SetItemIndex)
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    QStringList Items() const { return items_; }
    void SetItems(const QStringList& items);
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    int ItemIndex() const;
    void SetItemIndex(int index);

    // The radio button of item index, or null.
    QRadioButton* Button(int index) const { return buttons_.value(index); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ArrangeButtons();

    QStringList items_;
    int columns_ = 1;
    QList<QRadioButton*> buttons_;
    QButtonGroup group_;
};

}  // namespace vorsilan
