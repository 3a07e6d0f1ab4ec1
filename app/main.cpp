// Entry point of tovexe: the window, or a batch run with --batch.
#include <QApplication>
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return 0;
}
