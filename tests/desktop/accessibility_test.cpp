// The desktop window as a screen reader meets it: every control of the frame and of the menu has
// a name, the tree's rows are read with their depth and open or closed state, and Qt's own texts
// follow the host's language where Qt ships a translation for it.
#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QTreeView>
#include <set>

#include "environment/frontends/desktop/message_dialog.h"
#include "environment/frontends/desktop/qt_translations.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktoptest {
namespace {

// Every accessible object under the node, the node first.
void Collect(QAccessibleInterface* node, std::vector<QAccessibleInterface*>& all) {
    // A null child ends its branch here, so the recursion needs no check of its own.
    if (!node)
        return;
    all.push_back(node);
    for (int i = 0; i < node->childCount(); ++i)
        Collect(node->child(i), all);
}

QString NameOf(QWidget* widget) {
    // Asks the accessible interface, as a screen reader does, instead of the widget's own
    // properties; the widget must have one.
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

class Accessibility : public DesktopFixture {};

TEST_F(Accessibility, EveryControlHasANameAndTheCaptionlessOnesTakeTheirTipOrAName) {
    ASSERT_TRUE(OpenOnDesktop());
    std::vector<QAccessibleInterface*> all;
    Collect(QAccessible::queryAccessibleInterface(&Frame()), all);
    // Only roles a user operates are held to the rule; layout containers and plain labels may stay
    // nameless.
    const std::set<QAccessible::Role> controls = {
        QAccessible::PushButton, QAccessible::CheckBox, QAccessible::EditableText,
        QAccessible::ComboBox,   QAccessible::Tree,     QAccessible::PageTabList,
        QAccessible::MenuItem,   QAccessible::PageTab};
    int named = 0;
    for (QAccessibleInterface* node : all) {
        // Invisible controls are not required to have a name and do not count towards the minimum
        // below.
        if (!controls.contains(node->role()) || node->state().invisible)
            continue;
        // On failure the role and class identify the control. Some accessible nodes have no
        // QObject behind them, hence the fallback text.
        EXPECT_FALSE(node->text(QAccessible::Name).isEmpty())
            << node->role() << " "
            << (node->object() ? node->object()->metaObject()->className() : "(no object)");
        ++named;
    }
    // Without a minimum, a walk that reached no controls would pass the loop unnoticed.
    EXPECT_GE(named, 10);
    struct Expected {
        int control;
        const char* name;
        const char* description;
    };
    // Name and description are compared separately because they can differ: the exact-search box
    // is named "Buscar Exactamente" but described as "Exactamente".
    for (const Expected& e : {
             Expected{kevo::kLocFind, "Buscar", "Buscar"},
             Expected{kevo::kLocExact, "Buscar Exactamente", "Exactamente"},
             Expected{kevo::kButton7, "Expandir Todo", "Expandir Todo"},
             Expected{kevo::kButton1, "Definidos por Usuario", "Definidos por Usuario"},
             Expected{kevo::kButton4, "Hide the window", "Hide the window"},
             Expected{kevo::kList1, "Nombre del Procedimiento", "Nombre del Procedimiento"},
             Expected{kevo::kList2, "Drop-down list", "Drop-down list"},
         }) {
        SCOPED_TRACE(e.name);
        QAccessibleInterface* control =
            QAccessible::queryAccessibleInterface(Menu()->ControlWidget(e.control));
        EXPECT_EQ(control->text(QAccessible::Name).toStdString(), e.name);
        EXPECT_EQ(control->text(QAccessible::Description).toStdString(), e.description);
    }
}

TEST_F(Accessibility, TreeRowsAreReadWithTheirTextDepthAndState) {
    ASSERT_TRUE(OpenOnDesktop());
    QAccessibleInterface* tree =
        QAccessible::queryAccessibleInterface(Menu()->ControlWidget(kevo::kList1));
    // The rows as read, by their text (the first of equal ones), and how many there are.
    auto rows = [tree] {
        // try_emplace keeps the first row of a given text, while count includes the repeated ones,
        // so it can exceed the size of the map.
        std::map<std::string, QAccessibleInterface*> read;
        std::size_t count = 0;
        // The role check passes over children that are not rows, such as header cells.
        for (int i = 0; i < tree->childCount(); ++i)
            if (QAccessibleInterface* row = tree->child(i); row->role() == QAccessible::TreeItem) {
                read.try_emplace(row->text(QAccessible::Name).toStdString(), row);
                ++count;
            }
        return std::pair{read, count};
    };
    auto [closed, closed_count] = rows();
    EXPECT_EQ(closed_count, 3u);
    // This has to stop the test if the row is absent: operator[] would insert a null pointer, and
    // the next line would dereference it.
    ASSERT_TRUE(closed.contains("Salud Ocupacional"));
    EXPECT_EQ(closed["Salud Ocupacional"]->text(QAccessible::Description), "level 1, closed");
    EXPECT_TRUE(closed["Salud Ocupacional"]->state().expandable);
    EXPECT_FALSE(closed["Salud Ocupacional"]->state().expanded);

    ASSERT_TRUE(
        Act([this] { QTest::mouseClick(ControlOf<QPushButton>(kevo::kButton7), Qt::LeftButton); }));
    // The rows are collected afresh after the click. The count rises from 3 to 141 because rows
    // inside closed branches are not offered until their branches open.
    auto [open, open_count] = rows();
    EXPECT_EQ(open_count, 141u);
    ASSERT_TRUE(open.contains("Historia Ocupacional"));
    EXPECT_TRUE(open["Salud Ocupacional"]->state().expanded);
    EXPECT_EQ(open["Salud Ocupacional"]->text(QAccessible::Description), "level 1, open");
    // The expected depth comes from the model, not from a fixed number. Index 6 must be the first
    // row with this text, since the map holds the first of equal ones; a change in the menu's
    // order would need a new index.
    EXPECT_EQ(open["Historia Ocupacional"]->text(QAccessible::Description).toStdString(),
              "level " + std::to_string(Menu()->TreeModel(kevo::kList1)->Rows()[6].depth));
}

TEST_F(Accessibility, MessageBoxesAreReadAsTheirCaptionAndText) {
    winrt::MessageBoxRequest request;
    request.caption = "Search results";
    request.text = "'xyz' not found.|Continue search from beginning?";
    request.buttons = winrt::kYes | winrt::kNo;
    // Made without a parent, so the unique_ptr owns the box. It is read without ever being shown.
    std::unique_ptr<QMessageBox> box(desktop::MessageDialogOf(request, nullptr));
    EXPECT_EQ(NameOf(box.get()), "Search results");
    // The request's | separates lines and has to reach the reader as a line break.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(box.get())->text(QAccessible::Description),
              "'xyz' not found.\nContinue search from beginning?");
}

// Qt's own buttons and the entry's context menu, in Spanish from Qt's translations; a language
// Qt has none for changes nothing.
TEST_F(Accessibility, QtsOwnTextsFollowTheLanguageWhereQtShipsATranslation) {
    // Both refusals come before the English texts are taken, so the checks on those texts also
    // show that a refused language left nothing installed.
    EXPECT_FALSE(desktop::InstallQtTranslations(""));
    EXPECT_FALSE(desktop::InstallQtTranslations("xx"));
    QLineEdit entry;
    // Builds a new menu and a new message box on each call, so the texts are looked up under the
    // translators installed at that moment. The caller owns the context menu, hence the
    // unique_ptr.
    auto texts = [&entry] {
        std::unique_ptr<QMenu> menu(entry.createStandardContextMenu());
        QStringList shown;
        for (const QAction* action : menu->actions())
            shown << action->text();
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
        shown << box.button(QMessageBox::Yes)->text() << box.button(QMessageBox::Cancel)->text();
        return shown.join("|").toStdString();
    };
    const std::string english = texts();
    // Confirms the starting language; otherwise the Spanish texts found later would not prove that
    // anything changed.
    EXPECT_NE(english.find("&Undo"), std::string::npos) << english;
    EXPECT_NE(english.find("&Yes"), std::string::npos) << english;
    ASSERT_TRUE(desktop::InstallQtTranslations("es"));
    const std::string spanish = texts();
    // The & marks the shortcut letter and is part of the translated text.
    EXPECT_NE(spanish.find("&Deshacer"), std::string::npos) << spanish;
    EXPECT_NE(spanish.find("&Sí"), std::string::npos) << spanish;
    EXPECT_NE(spanish.find("Cancelar"), std::string::npos) << spanish;
    // Translators belong to the application, not to this test, so they are taken out here;
    // otherwise later tests in the same process would read Spanish texts.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>())
        QCoreApplication::removeTranslator(translator);
}

} // namespace
} // namespace desktoptest
