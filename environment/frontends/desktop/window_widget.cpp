/*
 * Builds a window's Qt controls from its definition, then keeps them in step with the runtime's
 * snapshots and sends back what the person does. Build runs once and fills widgets_ and trees_,
 * keyed by control number, through which the later steps find a control. Show applies a snapshot
 * with showing_ set, so that the signals Qt raises meanwhile are not sent back as input. Input
 * leaves through Send, while requests to open closed branches go to the runtime directly and are
 * followed by their tickets. The status listener is told after each applied snapshot and each
 * focus change.
 */
#include "environment/frontends/desktop/window_widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTreeView>
#include <array>

#include "environment/frontends/desktop/accessible_names.h"
#include "environment/frontends/desktop/drop_list.h"
#include "environment/frontends/desktop/font_faces.h"
#include "environment/frontends/desktop/image_files.h"
#include "environment/frontends/desktop/platform_colour.h"
#include "environment/frontends/desktop/row_delegate.h"
#include "environment/frontends/desktop/tree_rows_model.h"
#include "environment/runtime/control_reading.h"
#include "environment/runtime/tree_rows.h"

namespace desktop {

using winrt::ControlDefinition;
using winrt::ControlKind;

// What the window remembers of one tree list between snapshots. The pointers do not own: the view
// is a child of the window and the model a child of the view.
struct WindowWidget::Tree {
    QTreeView* view = nullptr;
    TreeRowsModel* model = nullptr;
    int selected = 0;                // the source position the last snapshot selected
    int revealing = 0;               // a selected row in a closed branch, being brought into view
    std::uint64_t reveal_ticket = 0; // the input that asked the window to open its branches
};

namespace {

struct HotKeyFace {
    std::int32_t code;
    QKeyCombination keys;
};
const std::array kHotKeys = {HotKeyFace{winrt::kKeyAltF11, Qt::ALT | Qt::Key_F11},
                             HotKeyFace{winrt::kKeyAltF12, Qt::ALT | Qt::Key_F12}};

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A negative colour leaves the widget with its inherited palette. The background must be filled by
// the widget itself, or the colour set for it might not show.
void Paint(QWidget* widget, QPalette::ColorRole role, std::int32_t colour) {
    const auto shown = ColourOf(colour);
    if (!shown)
        return;
    QPalette palette = widget->palette();
    palette.setColor(role, *shown);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

WindowWidget::WindowWidget(const winrt::WindowSnapshot& snapshot, const WindowLook& look,
                           QWidget* parent)
    : QWidget(parent), definition_(*snapshot.definition) {
    // The id and thread are set ahead of the first Show, because input is sent under shown_.id.
    shown_.id = snapshot.id;
    shown_.thread = snapshot.thread;
    Build(look);
}

// The children go after the members: focus moving away from them must not reach this widget.
WindowWidget::~WindowWidget() {
    // The watch would otherwise still run when the children lose the focus, and read members
    // already destroyed.
    disconnect(focus_watch_);
    status_listener_ = nullptr;
}

void WindowWidget::Build(const WindowLook& look) {
    // The font comes first: the base units are measured from it, and every size below is computed
    // in those units.
    setFont(FontOf(definition_.font, look.warn));
    units_ = BaseUnits::Of(font());
    natural_ = QSize(units_.X(definition_.width), units_.Y(definition_.height));
    // The tree list that can give up most sets the window's least height. With a natural height of
    // 400, a tree of 250 and a shortest tree of 60, the window may shrink by 190, to 210. A tree
    // already below the shortest height adds nothing.
    int shrinkable = 0;
    for (const ControlDefinition& control : definition_.controls)
        if (control.kind == ControlKind::TreeList)
            shrinkable = std::max(shrinkable, units_.Y(control.height) - units_.Y(kShortestTree));
    setMinimumSize(natural_.width(), natural_.height() - shrinkable);
    // The window can shrink to the minimum but does not grow past its natural size.
    setMaximumSize(natural_);
    Paint(this, QPalette::Window, definition_.background);
    // Built in the definition's order, and a tab looks its sheet up in widgets_, so the sheet has
    // to come before its tabs. ConnectInput likewise needs the entry that BuildTree leaves in
    // trees_.
    for (const ControlDefinition& control : definition_.controls) {
        QWidget* widget = BuildControl(control, look);
        widgets_[control.number] = widget;
        if (!control.tip.empty())
            widget->setToolTip(Text(control.tip));
        widget->setAccessibleName(AccessibleNameOf(control));
        widget->setAccessibleDescription(AccessibleDescriptionOf(control));
        ConnectInput(control, widget);
    }
    // Controls on a sheet's page are placed in the window's coordinates, above the sheet.
    for (const ControlDefinition& control : definition_.controls)
        if (control.kind != ControlKind::Sheet && control.kind != ControlKind::Tab)
            widgets_[control.number]->raise();
    // Chains the focusable controls in the definition's order, passing over those that take no
    // focus.
    QWidget* previous = nullptr;
    for (const ControlDefinition& control : definition_.controls) {
        QWidget* widget = widgets_[control.number];
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
    // The signal covers the whole application, so the status is also worked out again when the
    // focus goes to another window.
    focus_watch_ = connect(qApp, &QApplication::focusChanged, this, [this] { NotifyStatus(); });
}

QSize WindowWidget::sizeHint() const {
    return natural_;
}

// A tree list gives up the height the window lacks; the controls above it keep their places.
void WindowWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Worked out from the defined height, not the current one, so that repeated resizes do not add
    // up. At a height of 360 against a natural 400, a tree of 250 becomes 210, and it regains its
    // 250 when the height returns.
    const int lacking = natural_.height() - height();
    for (const ControlDefinition& control : definition_.controls)
        if (control.kind == ControlKind::TreeList)
            if (QWidget* tree = ControlWidget(control.number))
                tree->resize(tree->width(), units_.Y(control.height) - lacking);
}

QWidget* WindowWidget::BuildControl(const ControlDefinition& control, const WindowLook& look) {
    QWidget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::Button: {
        auto* button = new QPushButton(Text(control.text), this);
        if (!control.icon.empty())
            if (const auto image = ReadImage(look.images, control.icon, look.warn)) {
                button->setIcon(QIcon(QPixmap::fromImage(*image)));
                button->setIconSize(image->size());
            }
        widget = button;
        break;
    }
    case ControlKind::TreeList:
        widget = BuildTree(control, look);
        break;
    case ControlKind::Sheet: {
        auto* sheet = new QTabWidget(this);
        // The bar stays out of the tab order and cannot take the focus from a control.
        sheet->tabBar()->setFocusPolicy(Qt::NoFocus);
        sheet->tabBar()->setAccessibleName(AccessibleNameOf(control));
        widget = sheet;
        break;
    }
    case ControlKind::Tab: {
        auto* sheet = qobject_cast<QTabWidget*>(ControlWidget(control.parent));
        // A tab whose parent is not a sheet becomes a plain child of the window.
        widget = new QWidget(sheet ? static_cast<QWidget*>(sheet) : this);
        if (sheet) {
            const int page = sheet->addTab(widget, Text(control.text));
            // An untitled page's tab is read by the page's name.
            sheet->tabBar()->setAccessibleTabName(page, AccessibleNameOf(control));
        }
        widget->setFocusPolicy(Qt::NoFocus);
        // Returns before the geometry is set, since the sheet places its own pages.
        return widget;
    }
    case ControlKind::CheckBox:
        widget = new QCheckBox(Text(control.text), this);
        break;
    case ControlKind::Entry: {
        auto* entry = new QLineEdit(this);
        // A capacity of 0 leaves Qt's own limit in place.
        if (control.text_capacity > 0)
            entry->setMaxLength(control.text_capacity);
        Paint(entry, QPalette::Base, control.background);
        widget = entry;
        break;
    }
    case ControlKind::DropList:
        widget = BuildDropList(control);
        break;
    }
    // Set before the size is worked out, as sizeHint depends on the font.
    if (!control.font.face.empty())
        widget->setFont(FontOf(control.font, look.warn));
    // A control with either measure missing takes the widget's preferred size for both.
    const QSize size = control.width > 0 && control.height > 0
                           ? QSize(units_.X(control.width), units_.Y(control.height))
                           : widget->sizeHint();
    widget->setGeometry(QRect(QPoint(units_.X(control.x), units_.Y(control.y)), size));
    return widget;
}

QWidget* WindowWidget::BuildTree(const ControlDefinition& control, const WindowLook& look) {
    const winrt::ListFormat format = winrt::ParseListFormat(control.format);
    auto tree = std::make_unique<Tree>();
    tree->view = new QTreeView(this);
    tree->model = new TreeRowsModel();
    // The view deletes its model with itself, which setModel alone would not do.
    tree->model->setParent(tree->view);
    tree->model->SetTip(Text(format.tip));
    // Asks the window's style for the icon, not the classic style given to the view below.
    tree->model->SetRowIcon([this] { return style()->standardIcon(QStyle::SP_FileIcon); });
    QTreeView* view = tree->view;
    // The classic style draws the expand marks as boxes joined by dotted lines.
    if (QStyle* classic = QStyleFactory::create("Windows")) {
        // setStyle does not take ownership, so the view is made the style's parent.
        classic->setParent(view);
        view->setStyle(classic);
    }
    view->setModel(tree->model);
    view->setHeaderHidden(true);
    // Lets the view measure one row for all, which keeps long lists quick.
    view->setUniformRowHeights(true);
    // A double click activates the row, and must not open or close its branch as well.
    view->setExpandsOnDoubleClick(false);
    view->setItemDelegate(new RowDelegate(units_.X(format.indent), view));
    if (format.width > 0)
        view->header()->setMinimumSectionSize(units_.X(format.width));
    view->header()->setStretchLastSection(true);
    Paint(view->viewport(), QPalette::Base, control.background);
    if (!control.cursor.empty())
        view->viewport()->setCursor(CursorOf(look.images, control.cursor, look.warn));
    // Moving the struct's owner leaves the struct where it is, and view was copied out before.
    trees_[control.number] = std::move(tree);
    return view;
}

QWidget* WindowWidget::BuildDropList(const ControlDefinition& control) {
    const winrt::ListFormat format = winrt::ParseListFormat(control.format);
    auto* drop = new DropList(winrt::DroppedRows(control), this);
    auto* list = new QListView(drop);
    drop->setView(list);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The column is wider than the control; the open list scrolls it.
    if (format.width > 0)
        list->setMinimumWidth(units_.X(format.width));
    // The classic closed field is drawn in the button colour.
    Paint(drop, QPalette::Base, control.background);
    Paint(drop, QPalette::Button, control.background);
    Paint(list, QPalette::Base, control.background);
    return drop;
}

// Chooses the signals by the widget's actual class. The lambdas keep the control's number, and
// their input passes through Send, which drops it while a snapshot is being applied.
void WindowWidget::ConnectInput(const ControlDefinition& control, QWidget* widget) {
    const int number = control.number;
    if (auto* button = qobject_cast<QPushButton*>(widget))
        connect(button, &QPushButton::clicked, this,
                [this, number] { Send(winrt::Input::Press(number)); });
    if (auto* box = qobject_cast<QCheckBox*>(widget))
        connect(box, &QCheckBox::clicked, this,
                [this, number] { Send(winrt::Input::Check(number)); });
    if (auto* entry = qobject_cast<QLineEdit*>(widget)) {
        connect(entry, &QLineEdit::returnPressed, this, [this, number, entry] {
            Send(winrt::Input::Type(number, entry->text().toStdString(), true));
        });
        // What was typed reaches the window before whatever the person does next elsewhere.
        connect(entry, &QLineEdit::editingFinished, this, [this, number, entry] {
            // Enter raises this signal too, but the entry then still has the focus, so the text is
            // not sent a second time. An entry nobody typed in has nothing to send.
            if (entry->isModified() && !entry->hasFocus())
                Send(winrt::Input::Type(number, entry->text().toStdString(), false));
        });
    }
    if (auto* drop = dynamic_cast<DropList*>(widget))
        drop->SetChoiceListener([this, number, drop](int index) {
            // The item's data is the row's source position, which may differ from its index in the
            // list.
            Send(winrt::Input::Choose(number, drop->itemData(index).toInt()));
        });
    const auto tree = trees_.find(number);
    if (tree == trees_.end())
        return;
    QTreeView* view = tree->second->view;
    TreeRowsModel* model = tree->second->model;
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, number, model](const QModelIndex& current) {
                // Position 0 stands for no row, as when the current index is cleared, and sends
                // nothing.
                if (const int position = model->PositionOf(current))
                    Send(winrt::Input::Select(number, position));
            });
    connect(view, &QTreeView::activated, this, [this, number, model](const QModelIndex& index) {
        if (const int position = model->PositionOf(index))
            Send(winrt::Input::AcceptRowOf(number, position));
    });
    // Sends a toggle just where the row's mark is still the state being left. When ShowTree
    // expands a row already marked Open, the mark does not match Closed and nothing is sent.
    const auto toggled = [this, number, model](const QModelIndex& index, winrt::NodeMark from) {
        const winrt::TreeRow* row = model->RowOf(index);
        if (row && row->mark == from)
            Send(winrt::Input::Toggle(number, row->position));
    };
    connect(view, &QTreeView::expanded, this,
            [toggled](const QModelIndex& index) { toggled(index, winrt::NodeMark::Closed); });
    connect(view, &QTreeView::collapsed, this,
            [toggled](const QModelIndex& index) { toggled(index, winrt::NodeMark::Open); });
}

void WindowWidget::Send(winrt::Input input) {
    if (showing_)
        return;
    // A ticket of 0 leaves inputs_sent_ at the last input that got a ticket.
    if (const std::uint64_t ticket = winrt::SendInput(shown_.id, std::move(input)))
        inputs_sent_ = ticket;
}

// The order matters: the controls are shown first, so that the focus goes to one already enabled
// and visible; shown_ is replaced before Reveal, which reads its inputs_taken.
void WindowWidget::Show(const winrt::WindowSnapshot& snapshot) {
    // A skipped snapshot changes no control and does not become shown_.
    if (SkipsForReveal(snapshot))
        return;
    showing_ = true;
    for (const winrt::ControlSnapshot& control : snapshot.controls)
        ShowControl(control);
    ShowHotKeys(snapshot);
    // The focus moves where the window last put it, each time it puts it somewhere.
    if (snapshot.focus_moves != adopted_focus_moves_) {
        adopted_focus_moves_ = snapshot.focus_moves;
        if (QWidget* focused = ControlWidget(snapshot.focus))
            focused->setFocus(Qt::OtherFocusReason);
    }
    shown_ = snapshot;
    showing_ = false;
    // Runs after showing_ is cleared, with the rows and the current selection already in the
    // views.
    for (auto& [number, tree] : trees_)
        Reveal(number, *tree);
    // A focus change above has already told the listener, but with the previous snapshot's path;
    // this call gives it the new one.
    NotifyStatus();
}

void WindowWidget::ShowControl(const winrt::ControlSnapshot& control) {
    QWidget* widget = ControlWidget(control.number);
    // Snapshots are matched by number, and one without a widget is passed over.
    if (!widget)
        return;
    widget->setEnabled(!control.disabled);
    // The sheet decides which of its pages is visible.
    if (control.kind != ControlKind::Tab)
        widget->setVisible(!control.hidden);
    if (const auto tree = trees_.find(control.number); tree != trees_.end())
        ShowTree(*tree->second, control);
    if (auto* box = qobject_cast<QCheckBox*>(widget))
        box->setChecked(control.value != 0);
    if (auto* entry = qobject_cast<QLineEdit*>(widget)) {
        // The window's text as last taken over. If it is AB and the person has typed ABC, a
        // snapshot that still says AB leaves ABC standing, while one that says X replaces it.
        std::string& adopted = adopted_texts_[control.number];
        // A text the window set itself replaces the typed one; an unchanged one leaves the
        // person's typing alone.
        if (control.text != adopted || !entry->isModified()) {
            adopted = control.text;
            // Setting an equal text would needlessly move the person's cursor to the end.
            if (entry->text().toStdString() != control.text)
                entry->setText(QString::fromStdString(control.text));
        }
    }
    if (auto* drop = qobject_cast<QComboBox*>(widget)) {
        std::uint64_t& drawn = drawn_choices_[control.number];
        // The items are refilled when the choices' generation changes. The count covers the first
        // time, when drawn is 0 and might equal the generation.
        if (drawn != control.choices.Generation() || drop->count() == 0) {
            drawn = control.choices.Generation();
            drop->clear();
            for (const winrt::DropRow& row : control.choices)
                drop->addItem(QString::fromStdString(row.text), row.position);
        }
        // 0 means that nothing is chosen, which Qt expresses as index -1.
        const int chosen = control.chosen_row;
        const bool shows =
            chosen == 0 ? drop->currentIndex() < 0 : drop->currentData().toInt() == chosen;
        // A position missing from the items gives -1 from findData and so clears the field.
        if (!shows)
            drop->setCurrentIndex(chosen == 0 ? -1 : drop->findData(chosen));
    }
}

void WindowWidget::ShowTree(Tree& tree, const winrt::ControlSnapshot& control) {
    // A rebuilt model starts collapsed: open what the window shows open.
    if (tree.model->Show(control.rows, control.selected_row))
        for (const winrt::TreeRow& row : tree.model->Rows())
            if (row.mark == winrt::NodeMark::Open)
                tree.view->expand(tree.model->IndexOfPosition(row.position));
    const QModelIndex selected = tree.model->IndexOfPosition(control.selected_row);
    // Stores the new position and compares the old one in a single step. A newly selected row that
    // is not among the rows is noted for Reveal, with the ticket cleared so that it asks; a
    // visible one cancels an earlier wish.
    if (std::exchange(tree.selected, control.selected_row) != control.selected_row) {
        tree.revealing = selected.isValid() ? 0 : control.selected_row;
        tree.reveal_ticket = 0;
    }
    // An unmoved selection is not scrolled to, so the person's own scrolling survives each
    // snapshot.
    if (selected == tree.view->currentIndex())
        return;
    if (!selected.isValid()) {
        tree.view->selectionModel()->clearCurrentIndex();
        return;
    }
    // The window moved the selection: a row it scrolled to the top (a search's) shows at the top.
    tree.view->setCurrentIndex(selected);
    // Comes after the rows are expanded, as the scroll place depends on which branches are open.
    tree.view->scrollTo(selected, control.top_row == control.selected_row
                                      ? QAbstractItemView::PositionAtTop
                                      : QAbstractItemView::EnsureVisible);
}

// A search selects rows inside closed branches too: the window opens every branch above such a row
// in one step, and the row then shows selected at the top. Opening the branches changes neither
// the selection nor the window's current entry.
//
// Where the window moved the selection of rows already drawn into a closed branch and waits for
// input, it is asked at once and the publication is skipped: the next one, which it makes as soon
// as it has taken the request, shows the row in view, and the tree is drawn once.
bool WindowWidget::SkipsForReveal(const winrt::WindowSnapshot& snapshot) {
    // A window that is not waiting may not answer soon, so its snapshot is drawn as it is.
    if (!snapshot.waiting_for_input)
        return false;
    bool asked = false;
    for (auto& [number, tree] : trees_) {
        const winrt::ControlSnapshot* control = snapshot.Control(number);
        // Passes over trees with nothing selected, an unchanged selection, rows not drawn yet, or
        // a selected row already listed.
        if (!control || control->selected_row == 0 || control->selected_row == tree->selected ||
            control->rows.Generation() != tree->model->Rows().Generation() ||
            tree->model->IndexOfPosition(control->selected_row).isValid())
            continue;
        // Setting selected ahead makes ShowTree see no change in the next snapshot, so it keeps
        // the ticket and the wish to reveal. It also stops that snapshot from being skipped for
        // the same row.
        tree->selected = tree->revealing = control->selected_row;
        tree->reveal_ticket =
            winrt::SendInput(snapshot.id, winrt::Input::Reveal(number, control->selected_row));
        // A ticket of 0 asks for no skip: the snapshot is then shown, and Reveal makes the request
        // again.
        asked = asked || tree->reveal_ticket != 0;
    }
    return asked;
}

// Finishes what ShowTree or SkipsForReveal noted, over one or more snapshots. With ticket 7, a
// snapshot that has taken 6 inputs is passed over; at 7 the row is scrolled to the top if it is
// listed, and the wish ends either way.
void WindowWidget::Reveal(int number, Tree& tree) {
    const int wanted = tree.revealing;
    if (wanted == 0 || shown_.inputs_taken < tree.reveal_ticket)
        return;
    const QModelIndex shown = tree.model->IndexOfPosition(wanted);
    if (shown.isValid())
        tree.view->scrollTo(shown, QAbstractItemView::PositionAtTop);
    // Asked once: a row the window did not bring into view stays where it is.
    if (shown.isValid() || tree.reveal_ticket != 0) {
        tree.revealing = 0;
        return;
    }
    // If this gives 0, the wish stays and the next snapshot asks again.
    tree.reveal_ticket = winrt::SendInput(shown_.id, winrt::Input::Reveal(number, wanted));
}

// Creates a shortcut when its key becomes active and deletes it when the key stops being so,
// leaving an inactive key free for others. Shortcuts that already match the snapshot are left
// alone.
void WindowWidget::ShowHotKeys(const winrt::WindowSnapshot& snapshot) {
    for (const HotKeyFace& face : kHotKeys) {
        const auto& active = snapshot.active_hot_keys;
        const bool on = std::find(active.begin(), active.end(), face.code) != active.end();
        const auto existing = hot_keys_.find(face.code);
        if (on && existing == hot_keys_.end()) {
            auto* shortcut = new QShortcut(QKeySequence(face.keys), this);
            // The key works while the focus is inside this window, so two open windows can use the
            // same one.
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            connect(shortcut, &QShortcut::activated, this,
                    [this, code = face.code] { Send(winrt::Input::HotKey(code)); });
            hot_keys_[face.code] = shortcut;
        } else if (!on && existing != hot_keys_.end()) {
            delete existing->second;
            // The map holds a plain pointer, so its entry has to go along with the shortcut.
            hot_keys_.erase(existing);
        }
    }
}

void WindowWidget::FocusAgain() {
    // Uses the last applied snapshot's focus and does nothing if no control has that number.
    if (QWidget* focused = ControlWidget(shown_.focus))
        focused->setFocus(Qt::OtherFocusReason);
}

QWidget* WindowWidget::ControlWidget(int number) const {
    const auto found = widgets_.find(number);
    // Callers rely on nullptr for a number without a widget, such as a snapshot's focus.
    return found == widgets_.end() ? nullptr : found->second;
}

TreeRowsModel* WindowWidget::TreeModel(int number) const {
    const auto found = trees_.find(number);
    return found == trees_.end() ? nullptr : found->second->model;
}

void WindowWidget::SetStatusListener(StatusListener listener) {
    status_listener_ = std::move(listener);
    // Tells a new listener the present state at once, instead of at the next change.
    NotifyStatus();
}

// A control without a status message of its own shows none.
std::optional<QString> WindowWidget::StatusMessage() const {
    QWidget* focused = QApplication::focusWidget();
    for (const ControlDefinition& control : definition_.controls) {
        QWidget* widget = ControlWidget(control.number);
        // The focus may sit on a child of the control, as in a compound widget, so ancestors count
        // too. With the focus outside the controls the result is nullopt, which differs from an
        // empty message.
        if (!widget || !focused || (focused != widget && !widget->isAncestorOf(focused)))
            continue;
        return Text(winrt::StatusMessage(control));
    }
    return std::nullopt;
}

QString WindowWidget::SelectedPath() const {
    for (const auto& [number, tree] : trees_) {
        const winrt::ControlSnapshot* control = shown_.Control(number);
        // The first tree whose selected row is listed gives the path; a row hidden in a closed
        // branch gives none until it is revealed.
        if (control && tree->model->IndexOfPosition(control->selected_row).isValid())
            return QString::fromStdString(winrt::JoinedPath(control->selected_path));
    }
    return {};
}

void WindowWidget::NotifyStatus() {
    // Both parts are worked out afresh on each call, and nothing is done while no listener is set.
    if (status_listener_)
        status_listener_(StatusMessage(), SelectedPath());
}

} // namespace desktop
