// The start-up floor: a Qt Widgets program that shows one empty window of the dialog's size.
// With --with-text the window holds one line of text instead, which shows what the fonts alone
// cost, since an empty window never loads any.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    bool withText = argc > 1 && std::strcmp(argv[1], "--with-text") == 0;
    QLabel window(withText ? "GPL folder" : "");
    window.setWindowTitle("Floor");
    window.resize(298, 171);
    window.show();
    return QApplication::exec();
}
