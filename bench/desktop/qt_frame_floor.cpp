// The floor under the desktop's start: the anchor's program with what kevo-host's desktop window
// cannot do without and nothing of the host's own work. It loads the module with its libraries as
// the host does, then shows a frame like the host's, built from plain Qt widgets: the menu bar
// with the same menus, the status bar with its message and path, the procedures' area, and the
// menu's panel docked at the left (the search sheet, the buttons with their images, the tree of
// the same rows in the window's fonts), focused on the search field like the host's frame.
// Arguments: the rows file and the images folder.
#include <dlfcn.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTreeWidget>
#include <cstdlib>
#include <iostream>

#include "bench/desktop/tree_of_rows.h"

namespace {

// Positions in dialog units: a quarter of the font's average character across, an eighth of its
// line down.
class Units {
  public:
    explicit Units(const QFont& font) : metrics_(font) {}
    QRect Rect(int x, int y, int width, int height) const {
        return {X(x), Y(y), X(width), Y(height)};
    }
    int X(int units) const { return units * metrics_.averageCharWidth() / 4; }
    int Y(int units) const { return units * metrics_.height() / 8; }

  private:
    QFontMetrics metrics_;
};

QFont Face(const char* family, bool bold) {
    QFont font(family);
    font.setPointSize(8);
    font.setBold(bold);
    return font;
}

void Fill(QWidget& widget, QPalette::ColorRole role, QColor colour) {
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

QPushButton* Button(QWidget* parent, const QString& text, const QString& image, QRect place) {
    auto* button = new QPushButton(text, parent);
    if (!image.isEmpty()) {
        const QPixmap picture(image);
        button->setIcon(picture);
        button->setIconSize(picture.size());
    }
    button->setGeometry(place);
    return button;
}

// The menu's panel: its controls where the menu's window places them; the search field is
// returned through entry.
QWidget* Panel(const std::string& rows, const QString& images, QLineEdit*& entry) {
    auto* panel = new QWidget;
    panel->setFont(Face("Liberation Sans", false));
    const Units units(panel->font());
    panel->setFixedSize(units.X(207), units.Y(357));
    Fill(*panel, QPalette::Window, QColor(0xC8, 0xDE, 0xE3));
    auto* sheet = new QTabWidget(panel);
    sheet->setGeometry(units.Rect(3, 1, 200, 44));
    auto* page = new QWidget;
    sheet->addTab(page, QString());
    entry = new QLineEdit(panel);
    entry->setGeometry(units.Rect(7, 16, 14, 10));
    auto* drop = new QComboBox(panel);
    drop->setGeometry(units.Rect(22, 16, 161, 10));
    auto* exact = new QCheckBox(panel);
    exact->move(units.X(185), units.Y(16));
    Button(panel, "Contraer Todo", images + "/contraer.ico", units.Rect(9, 29, 75, 14));
    Button(panel, "&Expandir Todo", images + "/expandir.ico", units.Rect(87, 29, 75, 14));
    Button(panel, QString(), images + "/subir1.ico", units.Rect(167, 29, 31, 14));
    Button(panel, "&Definidos por Usuario", QString(), units.Rect(3, 46, 200, 14));
    auto* tree = new QTreeWidget(panel);
    tree->setStyle(QStyleFactory::create("Windows"));
    tree->setFont(Face("Liberation Sans", true));
    tree->setHeaderHidden(true);
    tree->setGeometry(units.Rect(4, 61, 198, 292));
    Fill(*tree->viewport(), QPalette::Base, Qt::white);
    tree->viewport()->setCursor(QCursor(QPixmap(images + "/mano.cur")));
    bench::FillTree(*tree, rows);
    tree->setCurrentItem(tree->topLevelItem(0));
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(panel);
    scroll->setMinimumWidth(panel->width() + scroll->verticalScrollBar()->sizeHint().width());
    return scroll;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    if (dlopen(KEVO_MODULE_PATH, RTLD_NOW | RTLD_LOCAL) == nullptr) {
        std::cerr << "cannot load " << KEVO_MODULE_PATH << ": " << dlerror() << "\n";
        return 1;
    }
    // As the host: with no session bus there is no global menu to look for.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication application(argc, argv);
    const QString images = QString::fromLocal8Bit(argv[2]);
    QApplication::setWindowIcon(QPixmap(images + "/expandir.ico"));
    QMainWindow frame;
    frame.setWindowTitle("Sistema de Salud Ocupacional — KEVO");
    frame.setCentralWidget(new QMdiArea);
    frame.menuBar()->addMenu("&File")->addAction("&Quit", QKeySequence::Quit, &frame,
                                                 &QWidget::close);
    QMenu* windows = frame.menuBar()->addMenu("&Window");
    windows->addAction("Show the &menu", QKeySequence(Qt::Key_F2), [] {});
    windows->addSeparator();
    windows->addAction("Sistema de Salud Ocupacional", [] {});
    frame.menuBar()->addMenu("&Help")->addAction("&Keys", [] {});
    auto* status = new QWidget;
    auto* line = new QHBoxLayout(status);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new QLabel("Buscar"));
    line->addWidget(new QLabel("Administracion"), 1);
    frame.statusBar()->addWidget(status, 1);
    auto* dock = new QDockWidget;
    dock->setTitleBarWidget(new QWidget(dock));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    QLineEdit* entry = nullptr;
    dock->setWidget(Panel(argv[1], images, entry));
    frame.addDockWidget(Qt::LeftDockWidgetArea, dock);
    entry->setFocus();
    frame.resize(760, 660);
    frame.show();
    // Without a window manager nothing else gives the frame the keyboard.
    frame.activateWindow();
    return application.exec();
}
