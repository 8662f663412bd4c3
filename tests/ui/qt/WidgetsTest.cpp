// What the Qt widgets behind the dialog show: the look of the form file, the focus cue, the
// artwork at both scales, and the names and roles assistive technology reads.
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <set>

#include "Main.h"
#include "support/ui/TestHooks.h"
#include "ui/Application.h"
#include "ui/ComboBox.h"
#include "ui/ListBox.h"
#include "ui/SelectDirDlg.h"
#include "ui/qt/Accessibility_qt.h"
#include "ui/qt/Glyph_qt.h"
#include "ui/qt/Widgetset_qt.h"

using vorsilan::TApplication;
using vorsilan::TBitBtn;
using vorsilan::TControl;
using vorsilan::qtws::Widget;

namespace {

// Gives null when the widget behind the control isn't a T, so T has to be the Qt class the
// widgetset uses for that kind of control, or a base of it.
template <typename T>
T* As(const TControl* control) {
    return qobject_cast<T*>(Widget(*control));
}

// The path is that of the strip at normal scale; the double-scale name is derived from it where
// needed.
QString GlyphPath(const TBitBtn* button) {
    return vorsilan::qtws::GlyphResource(button->Glyph());
}

}  // namespace

class WidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void formAsStored();
    void controlsHaveAccessibleNames();
    void everyKindIsReadAsItsRole();
    void onlyTheKeyboardsFocusShowsItsCue();
    void anArrowThroughTheGroupShowsTheFocusCue();
    void glyphsAndIconStaySharpAtTwiceTheScale();
    void everyRowOfTheChoosersFoldersShowsTheSharedFolderIcon();
    void aDisabledControlHasNoDefaultAction();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TApplication> application_;
    // Not deleted here: it goes with application_, which cleanup confirms by finding no top-level
    // widget left. The pointer is valid only between init and cleanup.
    TdlgMain* form_ = nullptr;
};

void WidgetsTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    // Set before the application and the form exist, so that settings looked up under this
    // variable come from the temporary folder and not from the user's own configuration.
    qputenv("XDG_CONFIG_HOME", (dir_->path() + "/config").toUtf8());
    application_ = std::make_unique<TApplication>();
    application_->SetErrorPresenter([](const std::string&, const std::string&) {});
    form_ = new TdlgMain;
    application_->CreateForm(form_);
}

void WidgetsTest::cleanup() {
    // The application, and the form with it, goes while the folder and the variable are still in
    // place.
    application_.reset();
    dir_.reset();
    qunsetenv("XDG_CONFIG_HOME");
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void WidgetsTest::formAsStored() {
    QWidget* window = Widget(*form_);
    QCOMPARE(window->objectName(), QString("dlgMain"));
    QCOMPARE(window->windowTitle(), QString("Vorsilan"));
    QCOMPARE(window->size(), QSize(298, 171));
    QCOMPARE(window->minimumSize(), QSize(298, 171));
    QCOMPARE(window->font().family(), QString("MS Sans Serif"));
    QCOMPARE(window->font().pointSize(), 8);
    QCOMPARE(window->backgroundRole(), QPalette::Button);
    QCOMPARE(Widget(*form_->SpeedButton1)->font(), window->font());
    QCOMPARE(As<QFrame>(form_->pnTop)->frameShadow(), QFrame::Sunken);
    QCOMPARE(As<QFrame>(form_->pnBottom)->frameShape(), QFrame::Panel);
    QCOMPARE(As<QFrame>(form_->pnStrip)->frameShape(), QFrame::NoFrame);
    QCOMPARE(As<QLabel>(form_->Label2)->text(), QString("GPL folder"));
    QCOMPARE(As<QLabel>(form_->Label2)->size(), As<QLabel>(form_->Label2)->sizeHint());
    QCOMPARE(As<QToolButton>(form_->SpeedButton1)->focusPolicy(), Qt::NoFocus);
    QVERIFY(!As<QToolButton>(form_->SpeedButton1)->autoRaise());
    QCOMPARE(Widget(*form_->rgTipus->Button(1))->objectName(), QString("rgTipus_item1"));
    for (TBitBtn* button : {form_->btnOk, form_->btnCancel}) {
        auto* push = As<QPushButton>(button);
        QVERIFY(!push->isDefault() && !push->autoDefault());
        QImage strip(GlyphPath(button));
        QCOMPARE(strip.size(), QSize(36, 18));
        QCOMPARE(strip.pixelColor(0, 17), QColor(0x80, 0x80, 0x00));  // olive
        QImage normal = push->icon().pixmap(18, 18, QIcon::Normal).toImage();
        QImage disabled = push->icon().pixmap(18, 18, QIcon::Disabled).toImage();
        QCOMPARE(normal.pixelColor(0, 17).alpha(), 0);
        QCOMPARE(normal.pixelColor(9, 9).alpha(), 255);
        QCOMPARE(disabled.pixelColor(9, 9), QColor(0x80, 0x80, 0x80));  // the greyed half
    }
    QImage icon(":/icons/MAINICON.xpm");
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(!QApplication::windowIcon().isNull());
}

void WidgetsTest::controlsHaveAccessibleNames() {
    form_->Show();
    QVERIFY(QTest::qWaitForWindowActive(Widget(*form_)));
    struct Row {
        QWidget* widget;
        QString name;
        QAccessible::Role role;
    } rows[] = {
        {Widget(*form_->edKonyvtar), "GPL folder", QAccessible::EditableText},
        {Widget(*form_->SpeedButton1), "Choose the GPL folder", QAccessible::Button},
        {Widget(*form_->rgTipus), "Frame rate", QAccessible::Grouping},
        {Widget(*form_->rgTipus->Button(0)), "36 FPS", QAccessible::RadioButton},
        {Widget(*form_->rgTipus->Button(1)), "60 FPS", QAccessible::RadioButton},
        {Widget(*form_->btnOk), "OK", QAccessible::Button},
        {Widget(*form_->btnCancel), "Cancel", QAccessible::Button},
    };
    for (const Row& row : rows) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(row.widget);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), row.name);
        QCOMPARE(accessible->role(), row.role);
    }
    // The description is a text of its own beside the name, so a reader can tell what the button
    // does as well as what it is called.
    QCOMPARE(QAccessible::queryAccessibleInterface(Widget(*form_->SpeedButton1))
                 ->text(QAccessible::Description),
             QString("Opens the directory chooser"));
    // The buddy link is what lets the label's mnemonic lead to the edit, as a QLabel takes no
    // focus itself.
    QCOMPARE(As<QLabel>(form_->Label2)->buddy(), Widget(*form_->edKonyvtar));
}

// Qt's own interfaces read most widgets; each must read as the role the kinds' table gives.
void WidgetsTest::everyKindIsReadAsItsRole() {
    // The dialog has all kinds but the chooser's lists and drop-down box.
    form_->Adopt(std::make_unique<vorsilan::TListBox>(form_, "list"));
    form_->Adopt(std::make_unique<vorsilan::TOutlineListBox>(form_, "outline"));
    form_->Adopt(std::make_unique<vorsilan::TComboBox>(form_, "drives"));
    form_->Show();
    std::set<vorsilan::TControlKind> read;
    std::vector<const TControl*> pending{form_};
    while (!pending.empty()) {
        const TControl* control = pending.back();
        pending.pop_back();
        if (auto* container = dynamic_cast<const vorsilan::TWinControl*>(control))
            pending.insert(pending.end(), container->Controls().begin(),
                           container->Controls().end());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Widget(*control));
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), vorsilan::qtws::QtRole(*control));
        read.insert(control->Kind());
    }
    QCOMPARE(read.size(), vorsilan::kControlKindCount);
}

// The style draws the focus cue once the keyboard has moved the focus in the window: Tab, an
// arrow through the group, Alt and a label's letter, all of which the component layer moves
// itself. The program's own focus, at the first activation among others, shows none.
void WidgetsTest::onlyTheKeyboardsFocusShowsItsCue() {
    form_->Show();
    QWidget* window = Widget(*form_);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QVERIFY(form_->FocusedControl() != nullptr);
    form_->btnCancel->SetFocus();
    QVERIFY(!window->testAttribute(Qt::WA_KeyboardFocusChange));
    SimulateKey(*form_, vorsilan::TKey::Tab);
    QVERIFY(window->testAttribute(Qt::WA_KeyboardFocusChange));

    vorsilan::TSelectDirDlg chooser;
    chooser.Show();
    QVERIFY(QTest::qWaitForWindowActive(Widget(chooser)));
    QVERIFY(!Widget(chooser)->testAttribute(Qt::WA_KeyboardFocusChange));
    SimulateAltKey(chooser, 'r');
    QCOMPARE(chooser.FocusedControl(), chooser.DriveList);
    QVERIFY(Widget(chooser)->testAttribute(Qt::WA_KeyboardFocusChange));
}

// The arrow keys move the focus through the group themselves (TGroupButton::KeyDown), not by
// Qt's own key handling, which alone would show the cue.
void WidgetsTest::anArrowThroughTheGroupShowsTheFocusCue() {
    form_->Show();
    QWidget* window = Widget(*form_);
    QVERIFY(QTest::qWaitForWindowActive(window));
    form_->rgTipus->SetEnabled(true);  // the stored folder holds no Core.ini here
    form_->rgTipus->SetItemIndex(0);
    form_->rgTipus->Button(0)->SetFocus();
    QVERIFY(!window->testAttribute(Qt::WA_KeyboardFocusChange));
    SimulateKey(*form_, vorsilan::TKey::Right);
    QCOMPARE(form_->FocusedControl(), form_->rgTipus->Button(1));
    QCOMPARE(form_->rgTipus->ItemIndex(), 1);
    QVERIFY(window->testAttribute(Qt::WA_KeyboardFocusChange));
}

void WidgetsTest::glyphsAndIconStaySharpAtTwiceTheScale() {
    for (TBitBtn* button : {form_->btnOk, form_->btnCancel}) {
        QString large = GlyphPath(button).replace(".xpm", "@2x.xpm");
        QImage strip2x(large);
        QCOMPARE(strip2x.size(), QSize(72, 36));
        // The size is in logical pixels: 18 at a ratio of 2 makes 36 device pixels, the size of
        // one half of the 72 x 36 strip.
        QPixmap sharp = As<QPushButton>(button)->icon().pixmap(QSize(18, 18), 2.0, QIcon::Normal);
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        QImage drawn = sharp.toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(drawn.size(), QSize(36, 36));
        // Drawn from the 2x artwork, not the 1x strip blown up: every opaque pixel matches it.
        QImage artwork = strip2x.copy(0, 0, 36, 36).convertToFormat(QImage::Format_ARGB32);
        // Transparent pixels are skipped in the comparison, so an empty picture would pass it
        // without a single check. The count rules that out.
        int opaque = 0;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 36; ++x)
                if (qAlpha(drawn.pixel(x, y)) == 255) {
                    ++opaque;
                    QCOMPARE(drawn.pixel(x, y), artwork.pixel(x, y));
                }
        QVERIFY(opaque > 50);
        QPixmap greyed =
            As<QPushButton>(button)->icon().pixmap(QSize(18, 18), 2.0, QIcon::Disabled);
        QCOMPARE(greyed.toImage().size(), QSize(36, 36));
    }
    // Our direct XPM reading gives what the image reader gives.
    for (const char* resource :
         {":/icons/MAINICON.xpm", ":/icons/MAINICON@2x.xpm", ":/glyphs/ok.xpm"}) {
        QImage read(resource);
        QVERIFY2(!read.isNull(), resource);
        // The reader takes "@2x" in a name as a ratio; we set it where used.
        read.setDevicePixelRatio(1);
        // Both sides are brought to one format, since the pixmap's image may use another than the
        // reader's and QImage compares contents, not storage.
        QCOMPARE(vorsilan::LoadXpm(resource).toImage().convertToFormat(QImage::Format_ARGB32),
                 read.convertToFormat(QImage::Format_ARGB32));
    }
    // The size is in the file's own pixels, twice 32, with no ratio applied. A resource that
    // doesn't exist gives a null pixmap.
    QCOMPARE(vorsilan::LoadXpm(":/icons/MAINICON@2x.xpm").size(), QSize(64, 64));
    QVERIFY(vorsilan::LoadXpm(":/no/such.xpm").isNull());
}

// In a folder of hundreds of subfolders, every row of the chooser's folder list shows the
// style's folder icon, open for the open folder and its ancestors and closed for its
// subfolders, one icon shared by all the rows of each; the rows come in the list's order.
void WidgetsTest::everyRowOfTheChoosersFoldersShowsTheSharedFolderIcon() {
    QTemporaryDir folder;
    QStringList names;
    for (int i = 0; i < 300; ++i) names << QString("Sub%1").arg(i, 3, 10, QChar('0'));
    // Made backwards, so that no file system lists them in order by chance.
    for (auto name = names.crbegin(); name != names.crend(); ++name)
        QVERIFY(QDir(folder.path()).mkdir(*name));
    vorsilan::TSelectDirDlg chooser;
    std::string open = vorsilan::ExistingFolder(folder.path().toStdString());
    QVERIFY(chooser.OpenFolder(open));
    const std::vector<vorsilan::TListItem>& items = chooser.DirectoryList->Items();
    std::size_t ancestors = 0;
    for (std::string at = open; !at.empty(); at = vorsilan::ParentFolder(at)) ++ancestors;
    QCOMPARE(items.size(), ancestors + names.size());
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(items[items.size() - names.size() + i].Text, names[i].toStdString());

    // The rows in the order the tree shows them, depth first.
    auto* view = As<QAbstractItemView>(chooser.DirectoryList);
    QAbstractItemModel* model = view->model();
    std::vector<QModelIndex> rows;
    std::vector<QModelIndex> pending{QModelIndex()};
    while (!pending.empty()) {
        QModelIndex at = pending.back();
        pending.pop_back();
        if (at.isValid()) rows.push_back(at);
        for (int row = model->rowCount(at) - 1; row >= 0; --row)
            pending.push_back(model->index(row, 0, at));
    }
    QCOMPARE(rows.size(), items.size());
    QStyle* style = view->style();
    const QImage openImage = style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16).toImage();
    const QImage closedImage = style->standardIcon(QStyle::SP_DirClosedIcon).pixmap(16).toImage();
    QVERIFY(!openImage.isNull() && !closedImage.isNull());
    qint64 openKey = 0, closedKey = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QCOMPARE(model->data(rows[i]).toString().toStdString(), items[i].Text);
        auto icon = model->data(rows[i], Qt::DecorationRole).value<QIcon>();
        QVERIFY2(!icon.isNull(), items[i].Text.c_str());
        bool opened = items[i].Glyph == vorsilan::TListGlyph::OpenFolder;
        QCOMPARE(icon.pixmap(16).toImage(), opened ? openImage : closedImage);
        qint64& key = opened ? openKey : closedKey;
        if (!key) key = icon.cacheKey();
        QCOMPARE(icon.cacheKey(), key);
    }
}

// A control the user cannot work offers a reader no action, and one taken all the same does
// nothing, whether the control or its group is disabled.
void WidgetsTest::aDisabledControlHasNoDefaultAction() {
    int clicks = 0;
    for (TControl* control :
         {static_cast<TControl*>(form_->btnOk), static_cast<TControl*>(form_->rgTipus->Button(0)),
          static_cast<TControl*>(form_->rgTipus->Button(1))})
        control->OnClick = [&clicks](vorsilan::TObject*) { ++clicks; };
    form_->Show();
    QVERIFY(QTest::qWaitForWindowActive(Widget(*form_)));
    int chosen = form_->rgTipus->ItemIndex();
    form_->btnOk->SetEnabled(false);
    form_->rgTipus->SetEnabled(false);
    for (TControl* control : {static_cast<TControl*>(form_->btnOk),
                              static_cast<TControl*>(form_->rgTipus->Button(1 - chosen))}) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(Widget(*control));
        QVERIFY(reader && reader->actionInterface());
        QStringList actions = reader->actionInterface()->actionNames();
        QVERIFY2(!actions.contains(QAccessibleActionInterface::pressAction()) &&
                     !actions.contains(QAccessibleActionInterface::toggleAction()),
                 qPrintable(actions.join(", ")));
        reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        reader->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    }
    QCoreApplication::processEvents();
    QCOMPARE(clicks, 0);
    QCOMPARE(form_->rgTipus->ItemIndex(), chosen);
    QVERIFY(form_->IsShowing());
}

QTEST_MAIN(WidgetsTest)
#include "WidgetsTest.moc"
