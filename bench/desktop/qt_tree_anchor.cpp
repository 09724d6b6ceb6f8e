// The desktop benchmarks' anchor: a minimal Qt program, a main window holding a tree of the menu's
// rows (each under the last row of a lesser depth), closed as the menu opens. Enter selects the
// row "Consultas" and shows it, Alt+E opens every node.
#include <QApplication>
#include <QMainWindow>
#include <QShortcut>
#include <QTreeWidget>

#include "bench/desktop/tree_of_rows.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    QMainWindow window;
    auto* tree = new QTreeWidget(&window);
    tree->setHeaderHidden(true);
    bench::FillTree(*tree, argv[1]);
    window.setCentralWidget(tree);
    new QShortcut(QKeySequence(Qt::Key_Return), &window, [tree] {
        const auto found = tree->findItems("Consultas", Qt::MatchExactly | Qt::MatchRecursive);
        if (!found.empty()) {
            tree->setCurrentItem(found.front());
            tree->scrollToItem(found.front());
        }
    });
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_E), &window, [tree] { tree->expandAll(); });
    window.resize(760, 660);
    window.show();
    return application.exec();
}
